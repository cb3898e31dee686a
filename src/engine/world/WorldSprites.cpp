/*
 * Maps points between world and screen through the first usable camera, tests points against
 * colliders and finds nodes by tag. Cameras enter a shared list when enabled and leave it when
 * disabled; Camera::Main walks that list, and the two static mappings hand points back unchanged
 * when it finds no camera.
 */
#include "engine/world/WorldSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/UiContext.h"

namespace Vesk {
namespace {

std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

glm::vec2 Rotate(glm::vec2 point, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * point.x - s * point.y, s * point.x + c * point.y};
}

void CollectTagged(Node& node, std::string_view tag, std::vector<Node*>& found) {
    // An inactive node ends the search for its whole subtree; a match is added before its children
    // are visited, so parents come first.
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (node.tag == tag) {
        found.push_back(&node);
    }
    for (const auto& child : node.Children()) {
        CollectTagged(*child, tag, found);
    }
}

}  // namespace

void SpriteRenderer::SetSprite(std::string_view address) {
    sprite = address.empty() ? nullptr : UiContext::FindSprite(address);
}

void Camera::OnEnable() {
    Cameras().emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Cameras(), [this](const Ref<Camera>& each) { return !each || each.Get() == this; });
}

Camera* Camera::Main() {
    auto& cameras = Cameras();
    // Refs whose camera is gone are removed first, so the loop can follow each one; the earliest
    // enabled camera wins.
    std::erase_if(cameras, [](const Ref<Camera>& each) { return !each; });
    for (const Ref<Camera>& each : cameras) {
        if (each->IsActiveAndEnabled()) {
            return each.Get();
        }
    }
    return nullptr;
}

glm::vec2 Camera::WorldToScreen(glm::vec2 world) const {
    const glm::vec3 place = GetNode().WorldPosition();
    // Undoes the camera's place, then its turn, then scales. Unrotated at (100, 0) with size 180,
    // the zoom is 360 / 180 = 2, so (110, 5) maps to (20, 10). ScreenToWorld runs the same steps
    // backwards.
    return Rotate(world - glm::vec2(place), -GetNode().WorldRotation()) * Zoom();
}

glm::vec2 Camera::ScreenToWorld(glm::vec2 screen) const {
    const glm::vec3 place = GetNode().WorldPosition();
    return Rotate(screen / Zoom(), GetNode().WorldRotation()) + glm::vec2(place);
}

glm::vec2 Camera::MainWorldToScreen(glm::vec2 world) {
    const Camera* camera = Main();
    return camera != nullptr ? camera->WorldToScreen(world) : world;
}

glm::vec2 Camera::MainScreenToWorld(glm::vec2 screen) {
    const Camera* camera = Main();
    return camera != nullptr ? camera->ScreenToWorld(screen) : screen;
}

bool Collider2D::OverlapPoint(glm::vec2 world) const {
    // Testing in the node's space lets turned or scaled nodes use plain box and circle tests;
    // points on the edge count as inside.
    const glm::vec2 local = GetNode().WorldToLocal(world) - offset;
    if (shape == ColliderShape::Circle) {
        return local.x * local.x + local.y * local.y <= radius * radius;
    }
    return std::abs(local.x) <= size.x * 0.5F && std::abs(local.y) <= size.y * 0.5F;
}

std::vector<Node*> FindNodesWithTag(std::string_view tag) {
    std::vector<Node*> found;
    Engine& engine = Engine::Instance();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            CollectTagged(*root, tag, found);
        }
    }
    return found;
}

}  // namespace Vesk
