/*
 * Computes sizes, corners and edges of UI rectangles from their anchors, pivot, anchored position
 * and size delta, and writes some of them back. Sizes are not stored: GetSize and ParentSize call
 * each other up the tree until a parent has no rectangle. The top-left helpers measure from the
 * parent's top-left corner with y up, so a point inside the parent has a negative y.
 * ResizeToContents builds on these to fit a rectangle around its children.
 */
#include "engine/UiRectExtensions.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/Fault.h"
#include "engine/Component.h"
#include "engine/ui/Layout.h"

namespace Vesk::UiRectExtensions {

namespace {

const UiRect DEFAULT_RECT{};

// Gives shared defaults for a node without a rectangle, so the helpers that only read never add
// one to the node.
const UiRect& RectOf(const Node& node) {
    return node.rect ? *node.rect : DEFAULT_RECT;
}

glm::vec2 ParentSize(const Node& rect) {
    const Node* parent = rect.Parent();
    return parent != nullptr && parent->rect ? GetSize(*parent) : glm::vec2(0.0F);
}

void NotBelow(const Node& rect, const Node& ancestor) {
    ReportFault("'" + rect.Name() + "' is not below '" + ancestor.Name() + "'");
}

}  // namespace

glm::vec2 PresetAnchor(AnchorLayout layout, Anchor which) {
    return PresetAnchorDict().at(layout).at(which);
}

glm::vec2 GetSize(const Node& rect) {
    const UiRect& own = RectOf(rect);
    // A span between the anchors stretches with the parent: anchors 0 and 1 in a parent 200 wide
    // with a delta of -20 give 180. When the anchors coincide, the size is the delta itself.
    return ParentSize(rect) * (own.anchorMax - own.anchorMin) + own.sizeDelta;
}

glm::vec2 GetLocalPosition(const Node& rect) {
    if (!rect.rect) {
        return {rect.transform.position.x, rect.transform.position.y};
    }
    const UiRect& own = *rect.rect;
    const Node* parent = rect.Parent();
    const glm::vec2 parentPivot = parent != nullptr && parent->rect ? parent->rect->pivot : glm::vec2(0.5F);
    const glm::vec2 reference = own.anchorMin + (own.anchorMax - own.anchorMin) * own.pivot;
    // The parent's space starts at its pivot, hence the subtraction. In a parent 200 wide with
    // pivot 0.5, anchors at 0 and an anchored x of 10 give (0 - 0.5) * 200 + 10 = -90. Without a
    // parent rectangle the product is 0 and the anchored position remains.
    return (reference - parentPivot) * ParentSize(rect) + own.anchoredPosition;
}

void SetAnchor(Node& rect, AnchorLayout layout, glm::vec3 position) {
    UiRect& own = rect.Rect();
    own.anchorMin = PresetAnchor(layout, Anchor::Min);
    own.anchorMax = PresetAnchor(layout, Anchor::Max);
    // The pivot can take either point because a preset's two are equal. With no span left between
    // the anchors, the rectangle's size becomes its sizeDelta.
    own.pivot = PresetAnchor(layout, Anchor::Max);
    own.anchoredPosition = {position.x, position.y};
}

glm::vec2 GetCenterPosition(const Node& rect) {
    // Steps from the pivot to the middle: pivot 0 and width 100 move x by +50.
    return GetLocalPosition(rect) - (RectOf(rect).pivot - 0.5F) * GetSize(rect);
}

glm::vec2 GetCenterWorldPosition(const Node& rect) {
    const glm::vec3 world = rect.WorldPosition();
    return glm::vec2(world.x, world.y) - (RectOf(rect).pivot - 0.5F) * GetSize(rect);
}

bool CheckIsDescendant(const Node& rect, const Node& ancestor) {
    return rect.IsDescendantOf(ancestor);
}

glm::vec2 CalcPivotTopLeftOffset(glm::vec2 size, glm::vec2 pivot) {
    // The way from the pivot to the top-left corner: size (100, 40) with a centred pivot gives
    // (-50, 20).
    return {-pivot.x * size.x, (1.0F - pivot.y) * size.y};
}

glm::vec2 CalcAnchorTopLeftOffset(glm::vec2 parentSize, glm::vec2 anchor) {
    // The way from the parent's top-left corner to the anchor: parent (200, 100) with a centred
    // anchor gives (100, -50). Added to the pivot example above, a centred child has its corner at
    // (50, -30).
    return {anchor.x * parentSize.x, -(1.0F - anchor.y) * parentSize.y};
}

glm::vec2 CalcTopLeftAnchoredPos(glm::vec2 anchoredPos, glm::vec2 size, glm::vec2 parentSize, glm::vec2 pivot,
                                 glm::vec2 anchorMin) {
    return anchoredPos + CalcPivotTopLeftOffset(size, pivot) + CalcAnchorTopLeftOffset(parentSize, anchorMin);
}

glm::vec2 CalcTopLeftAnchoredPos(const Node& rect) {
    const UiRect& own = RectOf(rect);
    return CalcTopLeftAnchoredPos(own.anchoredPosition, GetSize(rect), ParentSize(rect), own.pivot, own.anchorMin);
}

glm::vec2 CalcTopLeftAncestorOffset(const Node& rect, const Node& ancestor) {
    glm::vec2 offset(0.0F);
    // Both ends are left out, so a direct child of `ancestor` gets (0, 0). If `ancestor` is not
    // above, the walk runs on through the root, which is why callers that need a true answer check
    // first.
    for (const Node* node = rect.Parent(); node != nullptr && node != &ancestor; node = node->Parent()) {
        offset += CalcTopLeftAnchoredPos(*node);
    }
    return offset;
}

glm::vec2 CalcTopLeftAnchoredPosRelativeTo(const Node& rect, const Node& ancestor) {
    if (!CheckIsDescendant(rect, ancestor)) {
        NotBelow(rect, ancestor);
        return glm::vec2(0.0F);
    }
    return CalcTopLeftAnchoredPos(rect) + CalcTopLeftAncestorOffset(rect, ancestor);
}

void SetAnchoredPosRelativeTo(glm::vec2 newPos, Node& rect, const Node& ancestor) {
    rect.Rect().anchoredPosition = newPos - CalcTopLeftAncestorOffset(rect, ancestor);
}

std::pair<float, float> CalcLeftAndRight(const Node& rect) {
    const UiRect& own = RectOf(rect);
    const glm::vec2 size = GetSize(rect);
    const float left = own.anchoredPosition.x - size.x * own.pivot.x + ParentSize(rect).x * own.anchorMin.x;
    return {left, left + size.x};
}

std::pair<float, float> CalcTopAndBottom(const Node& rect) {
    const UiRect& own = RectOf(rect);
    const glm::vec2 size = GetSize(rect);
    const float top =
        own.anchoredPosition.y + size.y * (1.0F - own.pivot.y) - ParentSize(rect).y * (1.0F - own.anchorMin.y);
    // Y points up, so the bottom is the smaller number: a centred child 40 high in a parent 100
    // high gives (-30, -70).
    return {top, top - size.y};
}

std::pair<float, float> CalcTopAndBottomRelativeTo(const Node& rect, const Node& ancestor) {
    if (!CheckIsDescendant(rect, ancestor)) {
        NotBelow(rect, ancestor);
        return {0.0F, 0.0F};
    }
    float top = CalcTopAndBottom(rect).first;
    for (const Node* node = rect.Parent(); node != nullptr && node != &ancestor; node = node->Parent()) {
        // Only the tops add up along the way; the height is that of `rect` alone.
        top += CalcTopAndBottom(*node).first;
    }
    return {top, top - GetSize(rect).y};
}

void ResizeToContents(Node& rect, float paddingLeft, float paddingTop, float paddingRight, float paddingBottom) {
    if (rect.ChildCount() == 0) {
        return;
    }
    UiRect& own = rect.Rect();
    // The size before any change, which the children's present positions depend on; their corners
    // and the shift below are both worked out from it.
    const glm::vec2 oldSize = GetSize(rect);

    // The children's bounds, measured from the rectangle's top-left corner.
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
    for (const auto& child : rect.Children()) {
        if (!child->rect || !child->ActiveSelf()) {
            continue;  // a hidden child takes no room, as in a layout group
        }
        // A label or image that sizes itself to its contents may not have done so since its text or sprite changed;
        // it does now, so the rectangle fits what will be drawn.
        UiLayout::LayoutNow(*child);
        glm::vec2 size = GetSize(*child);
        if (const auto* layout = child->GetComponent<ILayoutSource>()) {
            size = {layout->PreferredWidth(), layout->PreferredHeight()};
        }
        // Scaling happens about the pivot, so the corner is computed from the scaled size.
        size *= child->transform.scale;
        const glm::vec2 corner = CalcTopLeftAnchoredPos(child->rect->anchoredPosition, size, oldSize,
                                                        child->rect->pivot, child->rect->anchorMin);
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x + size.x);
        maxY = std::max(maxY, corner.y);
        minY = std::min(minY, corner.y - size.y);
    }
    // The starting extremes are still in place when every child was skipped, hidden ones included;
    // the rectangle then stays as it was.
    if (minX > maxX) {
        return;  // no child has a rectangle
    }

    // The new size, along the current anchors.
    const glm::vec2 pivot = own.pivot;
    const glm::vec2 newSize(maxX - minX + paddingLeft + paddingRight, maxY - minY + paddingTop + paddingBottom);
    // GetSize solved for the delta, so that it returns newSize under the same anchors.
    own.sizeDelta = newSize - ParentSize(rect) * (own.anchorMax - own.anchorMin);

    // Move the rectangle onto the bounds, and the children back to where they stood.
    const glm::vec2 grown = newSize - oldSize;
    // The pivot's shift. An old width of 100, pivot 0.5 and bounds from 10 to 60 without padding
    // give grown -50 and dx = 10 - 25 = -15: the pivot goes from 50 to 35.
    const float dx = minX - paddingLeft + pivot.x * grown.x;
    const float dy = maxY + paddingTop - (1.0F - pivot.y) * grown.y;
    own.anchoredPosition += glm::vec2(dx, dy);
    for (const auto& child : rect.Children()) {
        if (child->rect) {
            // Takes back how far each child's anchor moved. In the example above an anchor at 0
            // moved by -15 + 25 = 10, so 10 is subtracted. Hidden children are corrected too, and
            // so stand in the right place when shown.
            child->rect->anchoredPosition -= glm::vec2(dx + grown.x * (child->rect->anchorMin.x - pivot.x),
                                                       dy + grown.y * (child->rect->anchorMin.y - pivot.y));
        }
    }
}

}  // namespace Vesk::UiRectExtensions
