#pragma once

// The battle scene's objects, made in code: the controller with its companions, the battle field (its origin at the
// field's bottom-left corner, the screen's (-640, -360)), the parents of enemies, towers, projectiles and effects, the
// formation icons that are dragged onto the deploy slots, and the taps of the start buttons, slots and towers, all
// through the engine's input. The battle's screens and popups hang on it later.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/input/Pointer.h"

namespace Vesk {

class BattleManager;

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

/// A route's start button on the field: a tap starts the waiting wave while the button shows.
class WaveStartButtonScript : public Component, public IPointerClickHandler {
public:
    int32_t routeIndex = 0;
    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnFrame() override;
};

/// A formation icon: pressing it and dragging onto a free slot deploys its tower.
class DragTowerScript : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    void Init(int32_t towerId, int32_t groupIndex);
    int32_t towerId() const { return _towerId; }
    bool IsDragging() const { return _dragging; }
    /// Where the dragged tower stands now, in the field's space.
    glm::vec2 DragPosition() const { return _dragPos; }

    // What the icon shows, refreshed each frame: out while its tower is on the field, coloured while the energy
    // covers its cost, barred when the challenge mode leaves its tower out.
    bool iconShown = true;
    bool iconEnabled = false;
    bool barred = false;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void EndDrag();
    void CancelDrag(PointerEvent* event);

    int32_t _towerId = 0;
    int32_t _groupIndex = -1;
    bool _dragging = false;
    glm::vec2 _dragPos{0.0F};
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
