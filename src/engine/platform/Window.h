#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/platform/EventTranslator.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/Geometry.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Vesk {

/// The game's one window: SDL's video and events, a resizable window drawn at its real pixel density, and its events
/// in game units.
///
/// The game always sees a 1280 x 720 screen; the window scales it to fit and letterboxes the rest. Only one window
/// exists at a time, on the main thread. SDL's video and event subsystems live as long as the window.

/// The platform could not give a window: no display, no video driver, no renderer. `what()` is one line to print
/// before exiting with a failure.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Vesk";
    /// The window's size in screen points; shrunk (keeping its shape) when the screen is smaller.
    int width = 1280;
    int height = 720;
    bool vsync = true;
    /// Not shown (for tests in a real window that need no picture).
    bool hidden = false;
};

class Window {
public:
    /// Opens the window, or throws `PlatformError`.
    explicit Window(const WindowOptions& options = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    IRenderer& Renderer() { return *_renderer; }
    SdlRenderer& NativeRenderer() { return *_renderer; }

    /// The next event, translated, or nothing when none is waiting. Events that mean nothing to the game are
    /// skipped.
    std::optional<InputEvent> PollEvent();
    bool IsMinimised() const { return _translator.IsMinimised(); }

    /// The window's size in screen points, and its output in pixels (more on a high-density screen).
    glm::ivec2 SizeInPoints() const;
    glm::ivec2 SizeInPixels() const;

private:
    void UpdateViewport();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    EventTranslator _translator;
};

}  // namespace Vesk
