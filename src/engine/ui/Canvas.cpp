/*
 * Works out where UI nodes stand and which canvas and canvas groups govern them, by walking up the
 * parents on each call with nothing cached. RectSize is the base: LocalRect and LocalPlace build
 * on it, ToWorld chains the places into one transform, and WorldRect and ScreenToLocal use that
 * transform. A canvas with no canvas above it stands for the screen, and both the size and the
 * transform walk stop there.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include <glm/common.hpp>

#include "engine/Node.h"

namespace Vesk {

void Canvas::OnCreate() {
    // A root canvas's own rectangle is the screen. One below another node keeps what its template gave it, even
    // while no canvas is above it yet: a popup is made at the scene root and only then put under its popup canvas,
    // and its layers must keep their places in it. Whatever its rectangle, a canvas with no canvas above it lays out
    // and draws as the screen.
    Node& node = GetNode();
    UiRect& rect = node.Rect();
    if (node.Parent() == nullptr) {
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.5F);
        rect.anchoredPosition = glm::vec2(0.0F);
        rect.sizeDelta = {SCREEN.width, SCREEN.height};
    }
}

// Finds the nearest enabled canvas that sorts by itself, either because it overrides sorting or
// because no canvas is above it. Other nested canvases are passed over, and null means there is
// none.
Canvas* Canvas::SortingCanvasOf(const Node& node) {
    for (const Node* each = &node; each != nullptr; each = each->Parent()) {
        if (auto* canvas = each->GetComponent<Canvas>(); canvas != nullptr && canvas->IsEnabled()) {
            const Node* parent = each->Parent();
            if (canvas->overrideSorting || parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr) {
                return canvas;
            }
        }
    }
    return nullptr;
}

// Multiplies the alphas of the enabled groups on the way up, so 0.5 inside 0.5 gives 0.25. A group
// that ignores its parents still counts itself before the walk stops.
float CanvasGroup::AlphaOf(const Node& node) {
    float alpha = 1.0F;
    for (const Node* each = &node; each != nullptr; each = each->Parent()) {
        for (const CanvasGroup* group : each->GetComponents<CanvasGroup>()) {
            if (group->IsEnabled()) {
                alpha *= group->alpha;
                if (group->ignoreParentGroups) {
                    return alpha;
                }
            }
        }
    }
    return alpha;
}

namespace {

/// Whether every enabled group from `node` up, to the first that ignores its parents, allows what `allows` reads.
bool AllGroupsAllow(const Node& node, bool CanvasGroup::* allows) {
    for (const Node* each = &node; each != nullptr; each = each->Parent()) {
        for (const CanvasGroup* group : each->GetComponents<CanvasGroup>()) {
            if (group->IsEnabled()) {
                // The group's own flag is read before `ignoreParentGroups`, so a group cut off
                // from its parents can still forbid.
                if (!(group->*allows)) {
                    return false;
                }
                if (group->ignoreParentGroups) {
                    return true;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool CanvasGroup::IsInteractable(const Node& node) {
    return AllGroupsAllow(node, &CanvasGroup::interactable);
}

namespace {

bool IsScreenCanvas(const Node& node) {
    if (node.GetComponent<Canvas>() == nullptr) {
        return false;
    }
    const Node* parent = node.Parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

}  // namespace

// The anchors take a share of the parent's size and sizeDelta is added. In a parent 800 wide,
// anchors at 0.25 and 0.75 with a sizeDelta of -20 give 400 - 20 = 380. A missing parent, or one
// without a rectangle, counts as zero, which leaves sizeDelta alone.
glm::vec2 UiLayout::RectSize(const Node& node) {
    if (!node.rect) {
        return glm::vec2(0.0F);
    }
    if (IsScreenCanvas(node)) {
        return {Canvas::SCREEN.width, Canvas::SCREEN.height};
    }
    const Node* parent = node.Parent();
    const glm::vec2 parentSize = parent != nullptr ? RectSize(*parent) : glm::vec2(0.0F);
    return parentSize * (node.rect->anchorMax - node.rect->anchorMin) + node.rect->sizeDelta;
}

// The origin is the pivot: a size of 100 by 40 with a centred pivot starts at -50, -20.
Rect UiLayout::LocalRect(const Node& node) {
    const glm::vec2 size = RectSize(node);
    const glm::vec2 pivot = node.rect ? node.rect->pivot : glm::vec2(0.5F);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 UiLayout::LocalPlace(const Node& node) {
    if (!node.rect) {
        return {node.transform.position.x, node.transform.position.y};
    }
    if (IsScreenCanvas(node)) {
        return glm::vec2(0.0F);
    }
    const UiRect& rect = *node.rect;
    const Node* parent = node.Parent();
    const glm::vec2 parentSize = parent != nullptr ? RectSize(*parent) : glm::vec2(0.0F);
    const glm::vec2 parentPivot = parent != nullptr && parent->rect ? parent->rect->pivot : glm::vec2(0.5F);
    // The point between the anchors that the pivot is measured from. With both anchors at 1, a
    // parent 800 wide with a centred pivot and an anchoredPosition of -30, the place is 0.5 * 800
    // - 30 = 370 from the parent's pivot.
    const glm::vec2 reference = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
    return (reference - parentPivot) * parentSize + rect.anchoredPosition;
}

Affine UiLayout::LocalAffine(const Node& node, glm::vec2 place) {
    return Affine::Compose(place, node.transform.rotation, node.transform.scale);
}

Affine UiLayout::ToWorld(const Node& node) {
    std::vector<const Node*> chain;
    for (const Node* each = &node; each != nullptr; each = each->Parent()) {
        chain.push_back(each);
        if (IsScreenCanvas(*each)) {
            break;  // a screen canvas stands on the screen, whatever its parents do
        }
    }
    Affine result;
    // The chain was gathered from the node upwards but must be multiplied from the top down, so
    // that each node's transform applies inside its parent's.
    for (const auto* each : std::ranges::reverse_view(chain)) {
        result = result * LocalAffine(*each, LocalPlace(*each));
    }
    return result;
}

Rect UiLayout::WorldRect(const Node& node) {
    const Rect local = LocalRect(node);
    const Affine toWorld = ToWorld(node);
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one. The result is the upright box around them: 100 by 40 turned by 90 degrees
    // becomes 40 by 100.
    const glm::vec2 corners[] = {toWorld.Apply({local.x, local.y}), toWorld.Apply({local.Right(), local.y}),
                                 toWorld.Apply({local.Right(), local.Top()}), toWorld.Apply({local.x, local.Top()})};
    glm::vec2 low = corners[0];
    glm::vec2 high = corners[0];
    for (const glm::vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

glm::vec2 UiLayout::InverseApply(const Affine& m, glm::vec2 point) {
    const float determinant = m.a * m.d - m.b * m.c;
    // A node scaled to zero on an axis has no inverse. The answer is then the local origin, which
    // a caller cannot tell from a real hit on the pivot.
    if (determinant == 0.0F) {
        return glm::vec2(0.0F);
    }
    const glm::vec2 p = point - glm::vec2(m.tx, m.ty);
    return {(m.d * p.x - m.c * p.y) / determinant, (-m.b * p.x + m.a * p.y) / determinant};
}

glm::vec2 UiLayout::ScreenToLocal(const Node& node, glm::vec2 point) {
    return InverseApply(ToWorld(node), point);
}

// Solves RectSize for sizeDelta and leaves the anchors alone. With anchors at 0 and 1 in a parent
// 800 wide, a size of 300 stores -500. The size holds for the parent's present size, and stretched
// anchors still follow later changes. A screen canvas keeps the screen's size whatever is stored.
void UiLayout::SetSize(Node& node, glm::vec2 size) {
    UiRect& rect = node.Rect();
    const glm::vec2 parentSize = node.Parent() != nullptr ? RectSize(*node.Parent()) : glm::vec2(0.0F);
    rect.sizeDelta = size - parentSize * (rect.anchorMax - rect.anchorMin);
}

}  // namespace Vesk
