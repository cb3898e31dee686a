#pragma once

// A horizontal paging scroll view: the content is dragged freely and, on release, glides to a whole page, chosen by
// how far it was dragged or by a flick. Page p rests at the content's anchored x = -pageSize x p. The view moves the
// content with its own small position tween and easing table, on scaled frame time.

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Signal.h"
#include "engine/Ref.h"
#include "engine/ui/ScrollView.h"

namespace Vesk::SnapScroll {

enum class Ease : int32_t {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InQuart = 7,
    OutQuart = 8,
    InOutQuart = 9,
    InQuint = 10,
    OutQuint = 11,
    InOutQuint = 12,
    InSine = 13,
    OutSine = 14,
    InOutSine = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
};

enum class Loop : int32_t { None = 0, Loop = 1, PingPong = 2 };

class TweenAnchorPosition {
public:
    bool IsRunning() const { return isRunning; }
    float Duration() const { return duration; }
    void Duration(float value) { duration = value; }
    float Delay() const { return delay; }
    void Delay(float value) { delay = value; }
    SnapScroll::Ease Ease() const { return ease; }
    void Ease(SnapScroll::Ease value) { ease = value; }
    SnapScroll::Loop Loop() const { return loop; }
    void Loop(SnapScroll::Loop value) { loop = value; }

    std::function<void()> OnMoveEnd;

    void Run(Ref<Node> transform, glm::vec2 to);
    void Stop() { isRunning = false; }
    /// Advances the move by `deltaTime` seconds.
    void Step(float deltaTime);

    static float EvaluateProgress(float t, SnapScroll::Ease ease, float duration);

private:
    bool isRunning = false;
    float time = 0.0F;
    Ref<Node> transform;
    glm::vec2 from{0.0F};
    glm::vec2 to{0.0F};
    float duration = 0.5F;
    float delay = 0.0F;
    SnapScroll::Ease ease = SnapScroll::Ease::OutQuart;
    SnapScroll::Loop loop = SnapScroll::Loop::None;
};

class SnapScrollView : public ScrollView {
public:
    int Page() const { return page; }
    int MaxPage() const { return maxPage; }
    void MaxPage(int value) { maxPage = value; }
    float PageSize() const { return pageSize; }
    void PageSize(float value) { pageSize = value; }
    float ScrollableDistance() const { return scrollableDistance; }
    void ScrollableDistance(float value) { scrollableDistance = value; }
    TweenAnchorPosition& Tween() { return tween; }

    Signal<> OnPageChanged;
    Signal<> OnMoveStart;
    /// Raised when a move that does not loop ends.
    void SetOnMoveEnd(std::function<void()> listener) { tween.OnMoveEnd = std::move(listener); }

    void SetPage(int newPage, bool isPlayAnimation);
    void RefreshPage(bool isPlayAnimation);

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnFrame() override;

private:
    glm::vec3 ContentWorldPosition() const;

    int page = 0;
    int maxPage = 0;
    float pageSize = 0.0F;
    float scrollableDistance = 2.0F;
    TweenAnchorPosition tween;
    glm::vec3 dragPos{0.0F};
    glm::vec3 prevDragPos{0.0F};
};

}  // namespace Vesk::SnapScroll
