#pragma once

// Components that fit a scene to the screen the root measured at start-up. Each waits, a frame at a time, until the
// root's start-up has ended, then fits its node once; a scene that starts before the root is ready simply waits.
// Nothing refits on resize: the window scales the whole 1280 x 720 game itself.
//
// Template elements: `<fitted-canvas>` (a canvas, with the canvas element's attributes), `<content-area>`,
// `<safe-area>` and `<main-camera>`.

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Camera;

/// The canvas's scaling: matched to the reference height, or to its width on a screen narrower than 16:9. The
/// engine draws every canvas at 1280 x 720 and letterboxes the rest, so these are what the canvas is fitted by.
class CanvasScaleInitializer final : public Component {
public:
    glm::vec2 referenceResolution{0.0F};
    /// 1 matches the height, 0 the width.
    float matchWidthOrHeight = 0.0F;

protected:
    void OnStart() override;

private:
    Routine<> Fit();
};

/// Makes its rectangle the 1280 x 720 reference area.
class ContentAreaScaler final : public Component {
protected:
    void OnStart() override;

private:
    Routine<> Fit();
};

/// Sets the scene's main camera to show the reference height, or the whole screen height on a narrower screen.
class MainCameraScript final : public Component {
public:
    Ref<Camera> mainCamera;

protected:
    void OnStart() override;

private:
    Routine<> Fit();
};

/// Keeps the panel clear of notches at the sides and of the gesture area at the bottom.
class SafeAreaFitter final : public Component {
public:
    static constexpr int SafeOffsetY = 10;

protected:
    void OnStart() override;

private:
    Routine<> Fit();
};

}  // namespace Vesk
