#pragma once

#include <glm/vec2.hpp>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/input/Pointer.h"

namespace Vesk {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

/// A view onto a larger content rectangle that a drag or the wheel moves. On release the content glides on and
/// slows down (inertia); an elastic view lets the content be pulled past its edges and springs it back. Motion runs on
/// real frame time, so the same frame times give the same glide.
///
/// The content is a child of the viewport (by default the view's own node); its bounds are its rectangle. Content
/// smaller than the viewport rests at the viewport's top (and left).
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<Node> content;
    Ref<Node> viewport;  ///< null: the view's own node
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1F;  ///< seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135F;  ///< what is left of the speed after one second
    float scrollSensitivity = 40.0F;  ///< units a wheel notch
    Signal<glm::vec2> onValueChanged;

    void StopMovement() { _velocity = glm::vec2(0.0F); }
    bool IsDragging() const { return _dragging; }
    /// 0 to 1: where the content stands within how far it can move (x from the left, y from the bottom).
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;

protected:
    /// Without content set, the view's first child is its content.
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

    Node& Viewport() const;
    /// How far the content must move to sit within its bounds if it moved by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);

private:
    glm::vec2 PointerInViewport(glm::vec2 screen) const;

    glm::vec2 _velocity{0.0F};
    glm::vec2 _pointerStart{0.0F};
    glm::vec2 _contentStart{0.0F};
    glm::vec2 _previousPosition{0.0F};
    bool _dragging = false;
};

}  // namespace Vesk
