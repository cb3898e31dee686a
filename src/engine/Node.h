#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Lifetime.h"
#include "engine/Ref.h"

namespace Vesk {

class Component;
class Scene;

/// Where a node stands. Units are pixels of the 1280 x 720 screen, y up; the screen's centre is the origin of the
/// world and of every canvas. `z` orders what shares a layer and an order: smaller is nearer.
struct Transform {
    glm::vec3 position{0.0F};  // relative to the parent
    float rotation = 0.0F;     // degrees, anticlockwise
    glm::vec2 scale{1.0F};
};

/// A UI rectangle inside its parent's rectangle. Anchors and pivot run from 0 to 1, from the bottom left.
/// A node with a rectangle stands where its rectangle puts its pivot; its transform's x and y are not used, its z,
/// rotation and scale are. A parent without a rectangle counts as one of size 0 with its pivot at its origin.
struct UiRect {
    glm::vec2 anchorMin{0.5F};
    glm::vec2 anchorMax{0.5F};
    glm::vec2 pivot{0.5F};
    glm::vec2 anchoredPosition{0.0F};  // the pivot's offset from the anchor reference point
    glm::vec2 sizeDelta{100.0F};       // the size beyond the anchors' span (the size itself when the anchors meet)
};

/// A node of the scene tree: a name, a transform (or a UI rectangle), children and components.
///
/// The tree owns its nodes; hold a `Ref<Node>` across frames. `Destroy` takes effect at the end of the frame: the node
/// and its subtree run `OnDisable` where they were active, then every `OnDestroy` of the subtree (parent before child,
/// components as listed), and only after the last of these has run do their handles test empty, so a dying tree can
/// still be read from any `OnDestroy`. Detaching (`SetParent`) takes effect at once. Callbacks always run in creation
/// order, parent before child, components in the order they were added; a node moved under a parent made after it
/// takes its place in that order after its new parent, with its subtree.
class Node final : public Lifetime, public std::enable_shared_from_this<Node> {
public:
    /// A new, active root node in the active scene, or under `parent`.
    static Node& Create(std::string name, Node* parent = nullptr);

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // --- Hierarchy ---------------------------------------------------------------------------------------------
    Node* Parent() const { return _parent; }
    Scene& GetScene() const { return *_scene; }
    std::span<const std::shared_ptr<Node>> Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Node& Child(size_t index) const { return *_children.at(index); }
    /// A descendant by a path of names separated by '/', e.g. "Panel/Ok/Label"; null when there is none.
    Node* Find(std::string_view path) const;
    /// The first descendant with this name, depth first, the node itself not included.
    Node* FindDeep(std::string_view name) const;
    /// Moves the node under `parent` (null: to the root of its scene), as its last child, at once.
    /// `keepWorldPlace` keeps where it stands on screen; otherwise it keeps its local values.
    void SetParent(Node* parent, bool keepWorldPlace = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsDescendantOf(const Node& ancestor) const;  // false for the node itself

    // --- Activity ----------------------------------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Deactivation runs `OnDisable` at once, for the subtree; activation runs `OnCreate` for components that never
    /// had it, then `OnEnable`.
    void SetActive(bool active);
    /// True from `Destroy` on, while the node waits for the frame's end.
    bool IsDestroying() const { return _destroying; }

    // --- Layer and tag ----------------------------------------------------------------------------------------
    int layer = 0;
    std::string tag;

    // --- Place ------------------------------------------------------------------------------------------------
    Transform transform;
    /// Present for a node inside a canvas.
    std::optional<UiRect> rect;
    UiRect& Rect();  // the rectangle, created with defaults when absent

    /// The world matrix parts, computed from the parents (cached; invalidated by any change up the chain).
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(glm::vec3 position);
    glm::vec2 WorldScale() const;
    float WorldRotation() const;
    glm::vec2 WorldToLocal(glm::vec2 world) const;
    glm::vec2 LocalToWorld(glm::vec2 local) const;

    // --- Components -------------------------------------------------------------------------------------------
    /// Adds a component. Its `OnCreate` runs at once when the node is active in the hierarchy, otherwise at its
    /// first activation; `OnStart` runs before its first frame or fixed step. Inside `Instantiate`, `OnCreate`
    /// runs only once the whole template is built and bound.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // the node itself first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;  // the node itself first

    std::span<const std::shared_ptr<Component>> Components() const { return _components; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class World;

    Node(std::string name, Scene& scene);
    void Attach(const std::shared_ptr<Component>& component, unsigned callbacks, std::uint32_t classId);
    void Detach();  // out of its parent's children or its scene's roots
    std::vector<std::shared_ptr<Node>>& Siblings() const;

    std::string _name;
    Scene* _scene = nullptr;
    Node* _parent = nullptr;
    std::vector<std::shared_ptr<Node>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    uint64_t _creationIndex = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    bool _finishing = false;  // its OnDisable and OnDestroy calls are under way
};

/// Marks the node and its subtree for destruction at the end of the frame.
void Destroy(Node& node);
void Destroy(Component& component);
/// Destroys at once: `OnDisable`, every `OnDestroy`, then the handles test empty, all before it returns.
void DestroyNow(Node& node);
/// Keeps a root node alive across scene loads.
void KeepAcrossScenes(Node& node);

}  // namespace Vesk

#include "engine/Node.inl"  // IWYU pragma: keep
