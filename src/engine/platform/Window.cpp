#include "engine/platform/Window.h"

#include <algorithm>

#include <SDL.h>
#include <fmt/format.h>

namespace Vesk {

Window::Window(const WindowOptions& options) {
    // Touches are reported as touches only, never also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw PlatformError(fmt::format("cannot open a window: no display ({})", SDL_GetError()));
    }

    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the window's frame; keep the shape.
        const float fit = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(width),
                                    static_cast<float>(usable.h) * 0.9f / static_cast<float>(height)});
        width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
    }
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    _window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (_window == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError(fmt::format("cannot open a window: {}", reason));
    }
    SDL_SetWindowMinimumSize(_window, 320, 180);

    // Should the drawing be done on the CPU (no GPU, or SDL told so), the finished picture goes straight to the window
    // rather than through a GL texture that a machine without a GPU would draw on the CPU a second time. The
    // environment may still say otherwise; a GPU's renderer never reads this.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _sdlRenderer = SDL_CreateRenderer(_window, -1, accelerated);
    if (_sdlRenderer == nullptr) {
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_sdlRenderer == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError(fmt::format("cannot draw in the window: {}", reason));
    }
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    // Text input is off until a text field asks for it, so keys are plain keys.
    SDL_StopTextInput();
    UpdateViewport();
}

Window::~Window() {
    _renderer.reset();
    SDL_DestroyRenderer(_sdlRenderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateViewport() {
    _renderer->RefreshOutputSize();
    const glm::ivec2 points = SizeInPoints();
    const glm::ivec2 pixels = SizeInPixels();
    const float pixelsPerPoint = points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
    _translator.SetViewport(_renderer->CurrentViewport(), pixelsPerPoint);
}

std::optional<InputEvent> Window::PollEvent() {
    SDL_Event event;
    while (!_translator.HasEvent()) {
        if (SDL_PollEvent(&event) == 0) {
            return std::nullopt;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // the pixel density may differ on another screen
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    _renderer->Invalidate();
                    break;
                default:
                    break;
            }
        }
        _translator.Translate(event);
        _renderer->SetVisible(!_translator.IsMinimised());
    }
    return _translator.Next();
}

glm::ivec2 Window::SizeInPoints() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {width, height};
}

glm::ivec2 Window::SizeInPixels() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &width, &height);
    return {width, height};
}

}  // namespace Vesk
