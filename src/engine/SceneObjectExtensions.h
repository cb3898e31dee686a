#pragma once

#include <string_view>

#include "engine/Node.h"
#include "engine/Ref.h"

/// Small helpers over a node and its subtree.
namespace Vesk::SceneObjectExtensions {

/// Destroys every direct child, at the end of the frame.
void DestroyAllChildren(Node& node);
/// Sets `layer` on the node and its subtree, depth first, skipping (but still descending into) nodes whose layer is
/// `exclusionLayer`.
void SetLayerRecursively(Node& node, int layer, int exclusionLayer);
/// The same for tags, compared as text.
void SetTagRecursively(Node& node, std::string_view tag, std::string_view exclusionTag);
/// Depth first, child by child (each child, then its subtree): the first descendant on `layer`. The node itself is
/// not tested.
Node* FindObjectWithLayer(const Node& node, int layer);
/// Whether some direct child is itself active.
bool AnyActiveChild(const Node& node);
/// The parent, or null for a root.
Node* GetParentObject(const Node& node);
/// Shows or hides the node a reference points at, or the node of the component it points at; nothing when there is
/// none.
void SetActive(const Ref<Node>& node, bool active);
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (T* each = component.Get()) {
        each->GetNode().SetActive(active);
    }
}

}  // namespace Vesk::SceneObjectExtensions
