/*
 * Applies small operations to a node's children or subtree, recursing parent first through the
 * child lists.
 */
#include "engine/SceneObjectExtensions.h"

#include <string>

namespace Vesk::SceneObjectExtensions {

// Relies on Destroy putting the removal off to the end of the frame, so the child list stays
// intact during the loop.
void DestroyAllChildren(Node& node) {
    for (const auto& child : node.Children()) {
        Destroy(*child);
    }
}

void SetLayerRecursively(Node& node, int layer, int exclusionLayer) {
    // With layer 8 and exclusion 5, a node on 5 stays on 5 while its child on 0 moves to 8.
    if (node.layer != exclusionLayer) {
        node.layer = layer;
    }
    for (const auto& child : node.Children()) {
        SetLayerRecursively(*child, layer, exclusionLayer);
    }
}

void SetTagRecursively(Node& node, std::string_view tag, std::string_view exclusionTag) {
    if (node.tag != exclusionTag) {
        node.tag = std::string(tag);
    }
    for (const auto& child : node.Children()) {
        SetTagRecursively(*child, tag, exclusionTag);
    }
}

Node* FindObjectWithLayer(const Node& node, int layer) {
    for (const auto& child : node.Children()) {
        if (child->layer == layer) {
            return child.get();
        }
        if (Node* found = FindObjectWithLayer(*child, layer)) {
            return found;
        }
    }
    return nullptr;
}

bool AnyActiveChild(const Node& node) {
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) {
            return true;
        }
    }
    return false;
}

Node* GetParentObject(const Node& node) {
    return node.Parent();
}

// A reference that points at nothing gives null from Get, and the call does nothing.
void SetActive(const Ref<Node>& node, bool active) {
    if (Node* each = node.Get()) {
        each->SetActive(active);
    }
}

}  // namespace Vesk::SceneObjectExtensions
