/*
 * Registers the paging view's element and runs its drags, page choice and glide. While a finger
 * drags, the base scroll view moves the content and this class samples its world position; at the
 * release those samples and the distance from the page's resting place pick the page. RefreshPage
 * then turns the page into a target position and either starts the tween or places the content at
 * once. OnFrame steps the tween, which writes the content's anchored position until it arrives.
 */
#include "framework/ui/SnapScrollView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"

namespace Vesk::SnapScroll {

namespace {

// `<snap-scroll>`: a horizontal paging view over its first child, which is the content it pages. Its rectangle
// catches drags and cuts what it holds; one page is the view's own width.
const bool SNAP_SCROLL_ELEMENT = [] {
    // The registration runs while the program's static objects are initialised; the constant
    // exists only to trigger it.
    RegisterElement("snap-scroll", [](Node& node, const ElementContext&) {
        auto& image = node.AddComponent<Image>();
        image.colour = Colour::Clear();
        node.AddComponent<Mask>();
        auto& view = node.AddComponent<SnapScrollView>();
        view.horizontal = true;
        view.vertical = false;
    });
    return true;
}();

}  // namespace

// --- The tween ---------------------------------------------------------------------------------------------------

void TweenAnchorPosition::Run(Ref<Node> target, glm::vec2 destination) {
    transform = target;
    // The move starts from wherever the node is now, so a glide begun in the middle of another one
    // does not jump. A null target is accepted here and ends the run at the first step past the
    // delay.
    from = target ? target->Rect().anchoredPosition : glm::vec2(0.0F);
    to = destination;
    time = 0.0F;
    isRunning = true;
}

void TweenAnchorPosition::Step(float deltaTime) {
    if (!isRunning) {
        return;
    }
    // The step that uses up the delay does not move the node; the move begins with the next one.
    if (delay > 0.0F) {
        delay -= deltaTime;
        return;
    }
    Node* node = transform.Get();
    if (node == nullptr) {
        isRunning = false;
        return;
    }
    time += deltaTime;
    // Progress is evaluated only before the end, so a duration of 0 goes straight to the
    // destination and is never divided by.
    if (time < duration) {
        node->Rect().anchoredPosition = from + (to - from) * EvaluateProgress(time, ease, duration);
        return;
    }
    node->Rect().anchoredPosition = to;
    switch (loop) {
        case SnapScroll::Loop::PingPong:
            // Swapping the ends makes the next leg run back the way it came, with the same easing.
            std::swap(from, to);
            time = 0.0F;
            break;
        case SnapScroll::Loop::Loop:
            // The node returns to the start within the same step, so the next round begins there.
            node->Rect().anchoredPosition = from;
            time = 0.0F;
            break;
        case SnapScroll::Loop::None:
            // The run is marked as ended before the callback, so a callback that calls Run again
            // starts a move that stays running.
            isRunning = false;
            if (OnMoveEnd) {
                OnMoveEnd();
            }
            break;
    }
}

float TweenAnchorPosition::EvaluateProgress(float t, SnapScroll::Ease ease, float d) {
    // x runs from 0 to 1 over the whole move, and a from 0 to 2, so the in-out curves switch
    // formula at a = 1, the halfway point. For OutQuart at t = 0.25 of d = 0.5, x is 0.5 and the
    // result is -(0.0625 - 1) = 0.9375.
    const float x = t / d;
    const float a = t / (d / 2.0F);
    const float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InQuad:
            return x * x;
        case Ease::OutQuad:
            return -x * (x - 2.0F);
        case Ease::InOutQuad:
            return a < 1.0F ? a * a / 2.0F : -((a - 1.0F) * ((a - 1.0F) - 2.0F) - 1.0F) / 2.0F;
        case Ease::InCubic:
            return x * x * x;
        case Ease::OutCubic:
            return std::pow(x - 1.0F, 3.0F) + 1.0F;
        case Ease::InOutCubic:
            return a < 1.0F ? a * a * a / 2.0F : (std::pow(a - 2.0F, 3.0F) + 2.0F) / 2.0F;
        case Ease::InQuart:
            return std::pow(x, 4.0F);
        case Ease::OutQuart:
            return -(std::pow(x - 1.0F, 4.0F) - 1.0F);
        case Ease::InOutQuart:
            return a < 1.0F ? std::pow(a, 4.0F) / 2.0F : -(std::pow(a - 2.0F, 4.0F) - 2.0F) / 2.0F;
        case Ease::InQuint:
            return std::pow(x, 5.0F);
        case Ease::OutQuint:
            return std::pow(x - 1.0F, 5.0F) + 1.0F;
        case Ease::InOutQuint:
            return a < 1.0F ? std::pow(a, 5.0F) / 2.0F : (std::pow(a - 2.0F, 5.0F) + 2.0F) / 2.0F;
        case Ease::InSine:
            return 1.0F - std::cos(x * pi / 2.0F);
        case Ease::OutSine:
            return std::sin(x * pi / 2.0F);
        case Ease::InOutSine:
            return -(std::cos(pi * t / d) - 1.0F) / 2.0F;
        case Ease::InExpo:
            // The power alone gives 2^-10, about 0.001, at the start, so 0 is returned explicitly;
            // the other exponential curves pin their ends for the same reason.
            return t == 0.0F ? 0.0F : std::pow(2.0F, 10.0F * (x - 1.0F));
        case Ease::OutExpo:
            return t == d ? 1.0F : 1.0F - std::pow(2.0F, -10.0F * t / d);
        case Ease::InOutExpo:
            if (t == 0.0F) {
                return 0.0F;
            }
            if (t == d) {
                return 1.0F;
            }
            return a < 1.0F ? std::pow(2.0F, 10.0F * (a - 1.0F)) / 2.0F
                            : (2.0F - std::pow(2.0F, -10.0F * (a - 1.0F))) / 2.0F;
        case Ease::InCirc:
            return -(std::sqrt(1.0F - x * x) - 1.0F);
        case Ease::OutCirc:
            return std::sqrt(1.0F - (x - 1.0F) * (x - 1.0F));
        case Ease::InOutCirc:
            return a < 1.0F ? -(std::sqrt(1.0F - a * a) - 1.0F) / 2.0F
                            : (std::sqrt(1.0F - (a - 2.0F) * (a - 2.0F)) + 1.0F) / 2.0F;
    }
    return 0.0F;
}

// --- The view ----------------------------------------------------------------------------------------------------

glm::vec3 SnapScrollView::ContentWorldPosition() const {
    const Node* node = content.Get();
    return node != nullptr ? node->WorldPosition() : glm::vec3(0.0F);
}

void SnapScrollView::SetPage(int newPage, bool isPlayAnimation) {
    // On an inactive view the call is ignored: the page stays as it was and no signal is raised.
    if (!GetNode().ActiveInHierarchy()) {
        return;
    }
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds. With a maxPage of 3, page 5 becomes 3.
    page = std::clamp(newPage, 0, std::max(maxPage, 0));
    RefreshPage(isPlayAnimation);
}

void SnapScrollView::RefreshPage(bool isPlayAnimation) {
    if (Node* node = content.Get()) {
        // Only x is paged and y is kept: with a page size of 300, page 2 rests at x = -600.
        const glm::vec2 target{-pageSize * static_cast<float>(page), node->Rect().anchoredPosition.y};
        if (isPlayAnimation) {
            tween.Run(node, target);
        } else {
            // A glide still running would overwrite the placed position at its next step.
            tween.Stop();
            node->Rect().anchoredPosition = target;
        }
    }
    // Raised as the glide starts, not when it lands, and also when the page is the same as before.
    OnPageChanged.Invoke();
}

void SnapScrollView::OnBeginDrag(PointerEvent& event) {
    ScrollView::OnBeginDrag(event);
    OnMoveStart.Invoke();
    // A glide left running would pull the content away from the finger.
    tween.Stop();
    dragPos = ContentWorldPosition();
    prevDragPos = glm::vec3(0.0F);
}

void SnapScrollView::OnDrag(PointerEvent& event) {
    ScrollView::OnDrag(event);
    // Keeps the position from before this drag event, so the release can measure the last stretch
    // of movement.
    prevDragPos = dragPos;
    dragPos = ContentWorldPosition();
}

void SnapScrollView::OnEndDrag(PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    StopMovement();
    Node* node = content.Get();
    if (node == nullptr) {
        return;
    }
    // Positive when the content lies left of its resting place, towards the next page. With a page
    // size of 300 on page 1, content at -480 gives -300 + 480 = 180, which is past the half page
    // of 150 and turns to page 2.
    const float off = -(pageSize * static_cast<float>(page)) - node->Rect().anchoredPosition.x;
    const float flick = prevDragPos.x - ContentWorldPosition().x;
    int direction = 0;
    // Distance is judged first, and a flick counts only for a shorter drag. The flick is measured
    // in world units, the distance in the content's anchored units.
    if (std::abs(off) >= pageSize / 2.0F) {
        direction = off >= 0.0F ? 1 : -1;
    } else if (std::abs(flick) >= scrollableDistance) {
        direction = flick >= 0.0F ? 1 : -1;
    }
    // One drag turns at most one page. At the first or last page the number stays, and the refresh
    // below glides the content back.
    if (direction > 0 && page < maxPage) {
        ++page;
    } else if (direction < 0 && page > 0) {
        --page;
    }
    RefreshPage(true);
}

void SnapScrollView::OnFrame() {
    // The base runs first, so while a glide is running the tween has the last word on the
    // content's position in this frame.
    ScrollView::OnFrame();
    if (tween.IsRunning()) {
        tween.Step(static_cast<float>(Time::DeltaTime()));
    }
}

}  // namespace Vesk::SnapScroll
