#pragma once

// The battle scene's objects, made in code: the controller with its companions, the battle field (its origin at the
// field's bottom-left corner, the screen's (-640, -360)), the parents of enemies, towers, projectiles and effects, the
// formation icons that are dragged onto the deploy slots, and the taps of the start buttons, slots and towers, all
// through the engine's input. The battle's screens and popups hang on it later.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/input/Pointer.h"

namespace Vesk {

class BattleManager;
class DragTowerObjectScript;
class SpriteRenderer;
struct TowerData;

namespace BattleScene {

/// Where the battle field's origin stands in the world.
inline constexpr glm::vec2 FIELD_ORIGIN{-640.0F, -360.0F};
/// Where the first formation icon stands on the screen, and the step to the next one.
inline constexpr glm::vec2 FIRST_ICON{272.0F, -255.0F};
inline constexpr float ICON_STEP = 102.0F;
inline constexpr glm::vec2 ICON_SIZE{96.0F, 96.0F};
/// The tray holds two rows of four: the first four icons stand full size, the last four in the smaller wells of
/// the row below.
inline constexpr int ICONS_PER_ROW = 4;
inline constexpr float SECOND_ROW_Y = -323.0F;
inline constexpr float SECOND_ROW_SCALE = 0.68F;
/// Where the icon of a formation slot stands on the screen.
inline constexpr glm::vec2 IconPlace(int slot) {
    const int column = slot % ICONS_PER_ROW;
    return {FIRST_ICON.x + ICON_STEP * static_cast<float>(column), slot < ICONS_PER_ROW ? FIRST_ICON.y : SECOND_ROW_Y};
}
/// A drag snaps to a slot whose centre lies closer than this.
inline constexpr float SNAP_DISTANCE = 50.0F;
/// Only the mouse (pointer 0) and the first finger (the engine numbers touches from 1) drag a tower; a second
/// finger does not.
inline constexpr int FIRST_TOUCH_POINTER = 1;
/// The field's background lies behind every battle object (smaller z is nearer).
inline constexpr float BACKGROUND_Z = 100000.0F;

struct Options {
    bool checkRootObject = true;
};

/// Builds the scene's objects in the active scene and returns the controller; the set-up starts before the next frame.
BattleManager& Build(const Options& options);

/// A point of the screen in the battle field's space.
glm::vec2 ScreenToField(glm::vec2 screen);
glm::vec2 FieldToScreen(glm::vec2 field);

}  // namespace BattleScene

/// The battle scene's template: builds the scene's objects when the scene starts.
class BattleSceneBuilder : public Component {
protected:
    void OnStart() override;
};

/// A route's start button on the field: a tap starts the waiting wave while the button shows. Shown, it pulses
/// and its arrow points down the road, at the route's target point.
class WaveStartButtonScript : public Component, public IPointerClickHandler {
public:
    int32_t routeIndex = 0;
    /// The button's face, and the arrow on it that turns.
    Ref<SpriteRenderer> _image;
    Ref<Node> _rotate;
    /// Where the arrow points, in the field's space.
    glm::vec2 _targetPoint{0.0F};
    /// The face's scale when the button was first shown; the pulse runs from it.
    float _defaultScale = 1.0F;
    Tween _seq;

    void OnPointerClick(PointerEvent& event) override;
    /// Takes the face and arrow the field's view made for the button.
    void Attach(SpriteRenderer& image, Node& rotate);
    /// The arrow's turn, in degrees anticlockwise, for a button at `from` pointing at `to`.
    static float ArrowRotation(glm::vec2 from, glm::vec2 to);

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void FirstShow();
    bool _shownOnce = false;
};

/// A formation icon's drag: pressing the icon shows its tower's note, and dragging it onto a free slot deploys the
/// tower. While it is dragged the tower follows the finger as a drag object on the field.
class DragTowerScript : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    void Init(int32_t towerId, int32_t groupIndex);
    int32_t towerId() const { return _towerId; }
    bool IsDragging() const { return _dragObject.Get() != nullptr; }
    DragTowerObjectScript* DragObject() const { return _dragObject.Get(); }

    /// The parent of the drag object, and its template.
    Ref<Node> _dragLayer;
    std::string _dragTemplate = "Battle/DragTower";

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void StartDrag();
    void EndDrag();
    void CancelDrag(PointerEvent* event);
    void ShowTowerIconArea(bool isShow);

    int32_t _towerId = 0;
    int32_t _groupIndex = -1;
    std::shared_ptr<const TowerData> _data;
    Ref<DragTowerObjectScript> _dragObject;
    int32_t _snapButton = -1;
    std::shared_ptr<PointerEvent> _lastPointerEvent;
};

/// The tap on the field's background, behind everything else on it.
class BackgroundTapScript : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEvent& event) override;
};

/// The tap on a tower or a slot of the field.
class FieldTapScript : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEvent& event) override;
};

}  // namespace Vesk
