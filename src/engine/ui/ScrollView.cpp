/*
 * Moves a content node inside a viewport in answer to drags, the wheel and its own motion each
 * frame. The pointer handlers and OnFrame work out a wanted anchored position, CalculateOffset
 * says how far that lies out of bounds, and SetContentPosition is where the result is written and
 * the change announced. A drag leaves its speed in the shared velocity, which OnFrame measures
 * while the drag lasts and spends once it ends. Bounds are worked out in the viewport's space,
 * where y grows upwards.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace Vesk {
namespace {

/// How far content pulled `overStretching` past an edge goes: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    // The size divides below, so an empty view gives no stretch. The result nears viewSize but
    // never reaches it: 100 past the edge of a 400 view gives (1 - 1 / 1.1375) * 400, about 48.
    if (viewSize <= 0.0F) {
        return 0.0F;
    }
    return (1.0F - (1.0F / ((std::abs(overStretching) * 0.55F / viewSize) + 1.0F))) * viewSize *
           (overStretching < 0.0F ? -1.0F : 1.0F);
}

/// A critically damped spring towards `target`, as smooth motion towards a goal is usually written.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001F, smoothTime);
    const float omega = 2.0F / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side. The result then lands on
    // the target and the speed becomes 0, so the spring doesn't swing past. The division needs dt
    // above zero, which OnFrame checks before calling.
    if ((target - current > 0.0F) == (result > target)) {
        result = target;
        speed = (result - target) / dt;
    }
    return result;
}

}  // namespace

Node& ScrollView::Viewport() const {
    return viewport ? *viewport : GetNode();
}

glm::vec2 ScrollView::PointerInViewport(glm::vec2 screen) const {
    // Drags are measured against the viewport because it stays put while the content moves; in the
    // content's own space each move would shift the pointer's reading.
    return UiLayout::ScreenToLocal(Viewport(), screen);
}

glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0F);
    if (movement == ScrollMovement::Unrestricted || !content) {
        return offset;
    }
    // Both rectangles in the viewport's space.
    const Rect view = UiLayout::LocalRect(Viewport());
    // The content's rectangle is relative to its own origin, so its place in the viewport, moved
    // by delta, is added to get the edges to compare.
    const Rect inner = UiLayout::LocalRect(*content);
    const glm::vec2 place = UiLayout::LocalPlace(*content) + delta;
    const glm::vec2 low{place.x + inner.x, place.y + inner.y};
    const glm::vec2 high{low.x + inner.width, low.y + inner.height};
    if (horizontal) {
        // With a view from 0 to 100 and content 300 wide, a left edge at 20 gives -20, and one at
        // -250 has its right edge at 50 and gives 50. An axis that is switched off keeps an offset
        // of 0.
        if (inner.width <= view.width || low.x > view.x) {
            offset.x = view.x - low.x;  // rests at the left when it fits, and never starts right of it
        } else if (high.x < view.Right()) {
            offset.x = view.Right() - high.x;
        }
    }
    if (vertical) {
        if (inner.height <= view.height || high.y < view.Top()) {
            offset.y = view.Top() - high.y;  // rests at the top when it fits, and never starts below it
        } else if (low.y > view.y) {
            offset.y = view.y - low.y;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 position) {
    if (!content) {
        return;
    }
    UiRect& rect = content->Rect();
    // An axis that is switched off keeps its present coordinate, whatever the caller worked out
    // for it.
    if (!horizontal) {
        position.x = rect.anchoredPosition.x;
    }
    if (!vertical) {
        position.y = rect.anchoredPosition.y;
    }
    // Listeners hear only of real changes, and the position is stored first so that the value they
    // receive is the new one.
    if (position != rect.anchoredPosition) {
        rect.anchoredPosition = position;
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    if (!content || !IsActiveAndEnabled()) {
        event.CancelDrag();
        return;
    }
    // Taking hold of gliding content stops it. The start is the press position, not the present
    // one, so the distance covered before the drag began counts too.
    _velocity = glm::vec2(0.0F);
    _dragging = true;
    _pointerStart = PointerInViewport(event.pressPosition);
    _contentStart = content->Rect().anchoredPosition;
}

void ScrollView::OnDrag(PointerEvent& event) {
    // OnDisable clears the flag, so later events of a drag it cut short move nothing.
    if (!_dragging || !content) {
        return;
    }
    const glm::vec2 pointer = PointerInViewport(event.position);
    // Worked out from the start of the drag rather than from the last event, so the stretch
    // applied below doesn't build up from one event to the next.
    glm::vec2 position = _contentStart + (pointer - _pointerStart);
    const glm::vec2 offset = CalculateOffset(position - content->Rect().anchoredPosition);
    position += offset;
    // The position now sits on the edge. The offset points back inside, so subtracting its damped
    // size moves the content outwards again: an offset of -100 in a 400 view leaves it about 48
    // past the edge.
    if (movement == ScrollMovement::Elastic) {
        const Rect view = UiLayout::LocalRect(Viewport());
        if (offset.x != 0.0F) {
            position.x -= RubberDelta(offset.x, view.width);
        }
        if (offset.y != 0.0F) {
            position.y -= RubberDelta(offset.y, view.height);
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEvent& /*event*/) {
    _dragging = false;
}

void ScrollView::OnScroll(PointerEvent& event) {
    if (!content) {
        return;
    }
    glm::vec2 delta = event.scroll;
    delta.y = -delta.y;  // away from the player shows what is above
    // A view that scrolls on one axis takes the larger of the two wheel movements, so a plain
    // wheel also moves a horizontal view.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) {
        delta.y = delta.x;
    }
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) {
        delta.x = delta.y;
    }
    glm::vec2 position = content->Rect().anchoredPosition + delta * scrollSensitivity;
    // The wheel stops at the edges even in an elastic view; only a drag pulls past them.
    if (movement != ScrollMovement::Unrestricted) {
        position += CalculateOffset(position - content->Rect().anchoredPosition);
    }
    SetContentPosition(position);
}

void ScrollView::OnCreate() {
    if (!content && Viewport().ChildCount() > 0) {
        content = &Viewport().Child(0);
    }
}

void ScrollView::OnDisable() {
    _dragging = false;
    _velocity = glm::vec2(0.0F);
}

void ScrollView::OnFrame() {
    if (!content) {
        return;
    }
    const auto dt = static_cast<float>(Time::UnscaledDeltaTime());
    // The steps below divide by dt, so a frame without time is skipped.
    if (dt <= 0.0F) {
        return;
    }
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0F));
    const glm::vec2 current = content->Rect().anchoredPosition;
    if (!_dragging && (offset != glm::vec2(0.0F) || _velocity != glm::vec2(0.0F))) {
        glm::vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = _velocity[axis];
            // Each axis chooses for itself: one can spring back while the other still glides.
            // Speeds under 1 unit a second become 0, which lets the motion end.
            if (movement == ScrollMovement::Elastic && offset[axis] != 0.0F) {
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0F) {
                    speed = 0.0F;
                }
            } else if (inertia) {
                // Raising the rate to dt makes the loss independent of the frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1.0F) {
                    speed = 0.0F;
                }
                position[axis] += speed * dt;
            } else {
                speed = 0.0F;
            }
        }
        if (movement == ScrollMovement::Clamped) {
            position += CalculateOffset(position - current);
        }
        SetContentPosition(position);
    }
    if (_dragging && inertia) {
        const glm::vec2 moved = (content->Rect().anchoredPosition - _previousPosition) / dt;
        // Blends the measured speed in over about a tenth of a second: a frame of 0.02 s takes a
        // fifth of the difference, one of 0.1 s or more takes it all. Holding still before letting
        // go therefore wears the glide down.
        _velocity += (moved - _velocity) * std::min(1.0F, dt * 10.0F);
    }
    // Recorded on frames without a drag too, so the first measurement of a new drag starts from
    // where the content last stood.
    _previousPosition = content->Rect().anchoredPosition;
    if (!horizontal) {
        _velocity.x = 0.0F;
    }
    if (!vertical) {
        _velocity.y = 0.0F;
    }
}

glm::vec2 ScrollView::NormalizedPosition() const {
    if (!content) {
        return glm::vec2(0.0F);
    }
    const Rect view = UiLayout::LocalRect(Viewport());
    const Rect inner = UiLayout::LocalRect(*content);
    const glm::vec2 place = UiLayout::LocalPlace(*content);
    glm::vec2 result(0.0F);
    const float spareX = inner.width - view.width;
    const float spareY = inner.height - view.height;
    if (spareX > 0.0F) {
        // An axis without spare length stays 0, and content pulled past an edge still reads 0 or
        // 1. For y, content 300 high in a 100 view has 200 spare; with its bottom edge 200 below
        // the view's it shows its top and reads 1.
        result.x = std::clamp((view.x - (place.x + inner.x)) / spareX, 0.0F, 1.0F);
    }
    if (spareY > 0.0F) {
        result.y = std::clamp((view.y - (place.y + inner.y)) / spareY, 0.0F, 1.0F);
    }
    return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    if (!content) {
        return;
    }
    const Rect view = UiLayout::LocalRect(Viewport());
    const Rect inner = UiLayout::LocalRect(*content);
    const glm::vec2 place = UiLayout::LocalPlace(*content);
    glm::vec2 anchored = content->Rect().anchoredPosition;
    if (const float spare = inner.width - view.width; spare > 0.0F) {
        // The wanted edge less the present edge is the shift to add, whatever the anchors are.
        // With 200 spare and y at 0.25 the bottom edge belongs 50 below the view's; from 200
        // below, that is a shift of +150.
        anchored.x += (view.x - spare * position.x) - (place.x + inner.x);
    }
    if (const float spare = inner.height - view.height; spare > 0.0F) {
        anchored.y += (view.y - spare * position.y) - (place.y + inner.y);
    }
    SetContentPosition(anchored);
}

}  // namespace Vesk
