/*
 * Keeps the scene tree consistent: parent links, child lists, scene membership and active flags
 * change together here, while `World` runs the callbacks, the build queue and the destruction. A
 * parent's child list, or the scene's root list, owns each linked node through shared pointers,
 * and the pointer back to the parent is plain. Creation and moves link the node first and settle
 * its activity last, so callbacks find it in its final place. World positions, scales and
 * rotations are worked out by walking the parents on each call.
 */
#include "engine/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <ranges>
#include <string>

#include <glm/geometric.hpp>

#include "core/Fault.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/UiRectExtensions.h"
#include "engine/scene/World.h"

namespace Vesk {

namespace Detail {
bool IsLiveComponent(const Component* component) {
    return component != nullptr && component->IsAlive();
}

// Numbers start at 1, and the atomic counter gives separate callers separate ids.
std::uint32_t NextComponentClassId() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

std::uint32_t ComponentClassIdOf(const Component* component) {
    return component->_classId;
}
}  // namespace Detail

namespace {

constexpr float DEGREES = std::numbers::pi_v<float> / 180.0F;

// Turns a point anticlockwise about the origin: (1, 0) by 90 degrees gives about (0, 1). Exactly 0
// degrees returns the point untouched, free of rounding.
glm::vec2 Rotate(glm::vec2 point, float degrees) {
    if (degrees == 0.0F) {
        return point;
    }
    const float c = std::cos(degrees * DEGREES);
    const float s = std::sin(degrees * DEGREES);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

/// Where the node's origin (its pivot, for a rectangle) stands in its parent's space.
glm::vec2 LocalPlace(const Node& node) {
    return UiRectExtensions::GetLocalPosition(node);
}

}  // namespace

Node::Node(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

Node::~Node() {
    // Kept children and components may outlive this node; they must not reach back to it.
    for (const auto& child : _children) {
        child->_parent = nullptr;
    }
    for (const auto& component : _components) {
        component->_node = nullptr;
    }
}

Node& Node::Create(std::string name, Node* parent) {
    World& world = World::Get();
    Scene& scene = parent != nullptr ? *parent->_scene : world.active;
    // Plain `new`, because `std::make_shared` cannot reach the private constructor.
    std::shared_ptr<Node> node(new Node(std::move(name), scene));
    node->_creationIndex = world.nextNodeOrder++;
    if (parent != nullptr) {
        node->_parent = parent;
        parent->_children.push_back(node);
    } else {
        scene._roots.push_back(node);
    }
    // During a build, a root or a node under an active parent is queued instead of activated, so
    // its callbacks do not see a half-built tree.
    if (world.building > 0 && (parent == nullptr || parent->_activeInHierarchy)) {
        world.awaitingActivation.push_back(node);
    } else {
        World::Activate(*node);
    }
    return *node;
}

// The answer follows `_parent` and `_scene` as they are now, so a move must take the node out
// before it changes either.
std::vector<std::shared_ptr<Node>>& Node::Siblings() const {
    return _parent != nullptr ? _parent->_children : _scene->_roots;
}

// Drops the tree's owning pointer. The caller must hold another one, or the node may die inside
// this call.
void Node::Detach() {
    auto& siblings = Siblings();
    const auto found = std::ranges::find_if(siblings, [this](const auto& each) { return each.get() == this; });
    if (found != siblings.end()) {
        siblings.erase(found);
    }
    _parent = nullptr;
}

// Empty parts are skipped, so "Panel//Ok" equals "Panel/Ok", and an empty path gives the node
// itself. Each part takes the first live child of that name with no backtracking: if two children
// are called "Panel" and only the second holds "Ok", the result is null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == part && child->IsAlive()) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Node*>(current);  // NOLINT(cppcoreguidelines-pro-type-const-cast): the tree is not const
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child of the same name.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name && child->IsAlive()) {
            return child.get();
        }
        if (Node* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool keepWorldPlace) {
    // A cycle would make every walk up the parents endless.
    if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
        ReportFault("'" + _name + "' cannot be moved under itself");
        return;
    }
    if (!IsAlive() || (parent != nullptr && !parent->IsAlive())) {
        return;
    }
    // Read before the node is detached, since these values come from the old parents.
    const glm::vec3 worldPosition = WorldPosition();
    const float worldRotation = WorldRotation();
    const glm::vec2 worldScale = WorldScale();

    // Keeps the node alive between leaving the old list and joining the new one.
    const auto self = shared_from_this();
    Scene& scene = parent != nullptr ? *parent->_scene : *_scene;
    Detach();
    _parent = parent;
    if (&scene != _scene) {
        World::MoveToScene(*this, scene);
    }
    Siblings().push_back(self);
    // A node numbered 3 that moves under a parent numbered 8 is renumbered; one made after its new
    // parent keeps its number.
    if (parent != nullptr && _creationIndex < parent->_creationIndex) {
        World::Renumber(*this);  // callbacks keep running parent first
    }

    // Local values are solved from the saved world ones: world scale 2 under a parent of scale 4
    // becomes 0.5. A parent scale of 0 cannot be divided out, so the world scale is then used as
    // it is.
    if (keepWorldPlace) {
        const float parentRotation = parent != nullptr ? parent->WorldRotation() : 0.0F;
        const glm::vec2 parentScale = parent != nullptr ? parent->WorldScale() : glm::vec2(1.0F);
        transform.rotation = worldRotation - parentRotation;
        transform.scale = {parentScale.x != 0.0F ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0.0F ? worldScale.y / parentScale.y : worldScale.y};
        SetWorldPosition(worldPosition);
    }

    // Compares the activity the new place calls for with the present one, so a move between two
    // active parents triggers neither call.
    const bool shouldBeActive = _activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    if (shouldBeActive && !_activeInHierarchy) {
        World::Activate(*this);
    } else if (!shouldBeActive && _activeInHierarchy) {
        World::Deactivate(*this);
    }
}

int Node::SiblingIndex() const {
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// `index` is the final position, counted after the node is taken out: in A, B, C, D, moving A to 2
// gives B, C, A, D. Values outside the list go to the nearest end. The early return also keeps
// `std::clamp` from getting an upper bound below 0 for an empty list.
void Node::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int from = SiblingIndex();
    if (from < 0) {
        return;
    }
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto self = siblings[static_cast<size_t>(from)];
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* node = _parent; node != nullptr; node = node->_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

void Node::SetActive(bool active) {
    // Once the closing callbacks are under way, requests are ignored, so a callback cannot switch
    // the node back on.
    if (_activeSelf == active || _finishing) {
        return;
    }
    _activeSelf = active;
    if (active) {
        if (World::Get().building > 0 && (_parent == nullptr || _parent->_activeInHierarchy)) {
            World::Get().awaitingActivation.push_back(weak_from_this());
        } else {
            World::Activate(*this);
        }
    } else {
        World::Deactivate(*this);
    }
}

UiRect& Node::Rect() {
    if (!rect) {
        rect.emplace();
    }
    return *rect;
}

// Depth is a plain sum up the parents; scale and rotation affect x and y only.
glm::vec3 Node::WorldPosition() const {
    const glm::vec2 local = LocalPlace(*this);
    if (_parent == nullptr) {
        return {local, transform.position.z};
    }
    const glm::vec2 world = _parent->LocalToWorld(local);
    return {world, _parent->WorldPosition().z + transform.position.z};
}

void Node::SetWorldPosition(glm::vec3 position) {
    const glm::vec2 wanted =
        _parent != nullptr ? _parent->WorldToLocal({position.x, position.y}) : glm::vec2(position.x, position.y);
    const float parentZ = _parent != nullptr ? _parent->WorldPosition().z : 0.0F;
    if (rect) {
        // Anchors add their own offset, so the rectangle is shifted by the difference: standing at
        // 30 and wanted at 50, it moves by 20.
        rect->anchoredPosition += wanted - LocalPlace(*this);
    } else {
        transform.position.x = wanted.x;
        transform.position.y = wanted.y;
    }
    transform.position.z = position.z - parentZ;
}

glm::vec2 Node::WorldScale() const {
    glm::vec2 scale = transform.scale;
    for (const Node* node = _parent; node != nullptr; node = node->_parent) {
        scale *= node->transform.scale;
    }
    return scale;
}

// The sum is not wrapped: 270 under 180 gives 450.
float Node::WorldRotation() const {
    float rotation = 0.0F;
    for (const Node* node = this; node != nullptr; node = node->_parent) {
        rotation += node->transform.rotation;
    }
    return rotation;
}

// Each level scales, then rotates, then shifts. With scale 2, rotation 90 and the node at (5, 5),
// the point (10, 0) becomes (20, 0), (0, 20), then (5, 25).
glm::vec2 Node::LocalToWorld(glm::vec2 local) const {
    glm::vec2 point = local;
    for (const Node* node = this; node != nullptr; node = node->_parent) {
        point = Rotate(point * node->transform.scale, node->transform.rotation) + LocalPlace(*node);
    }
    return point;
}

// Undoes `LocalToWorld` from the root down, which is why the chain is collected first and read
// backwards. An axis with scale 0 has no inverse and gives 0.
glm::vec2 Node::WorldToLocal(glm::vec2 world) const {
    std::vector<const Node*> chain;
    for (const Node* node = this; node != nullptr; node = node->_parent) {
        chain.push_back(node);
    }
    glm::vec2 point = world;
    for (auto& each : std::ranges::reverse_view(chain)) {
        const Node& node = *each;
        point = Rotate(point - LocalPlace(node), -node.transform.rotation);
        point.x = node.transform.scale.x != 0.0F ? point.x / node.transform.scale.x : 0.0F;
        point.y = node.transform.scale.y != 0.0F ? point.y / node.transform.scale.y : 0.0F;
    }
    return point;
}

void Node::Attach(const std::shared_ptr<Component>& component, unsigned callbacks, std::uint32_t classId) {
    World& world = World::Get();
    component->_node = this;
    component->_classId = classId;
    component->_callbacks = callbacks;
    component->_order = world.nextComponentOrder++;
    constexpr unsigned STEPPED = Detail::ON_START | Detail::ON_FIXED_STEP | Detail::ON_FRAME | Detail::ON_AFTER_FRAME;
    // A component with none of these callbacks counts as started from the outset; one with just a
    // frame callback still begins as not started.
    component->_started = (callbacks & STEPPED) == 0;
    _components.push_back(component);
    World::Register(*component);
    // Comes last, because `OnCreate` may run here and needs the component linked, numbered and
    // registered.
    if (_activeInHierarchy) {
        World::Awaken(*component);
    }
}

void Destroy(Node& node) {
    World::QueueDestroy(node);
}

void Destroy(Component& component) {
    World::QueueDestroy(component);
}

void DestroyNow(Node& node) {
    // The shared pointer passed along keeps the node's memory valid while the tree lets go of it.
    World::DestroyTrees({node.shared_from_this()});
}

void KeepAcrossScenes(Node& node) {
    World::KeepAcrossScenes(node);
}

}  // namespace Vesk
