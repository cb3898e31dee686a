/*
 * Keeps the registered cases, opens the surface they draw on, and supplies the clocks and
 * statistics behind their figures. Cases enter a name-keyed map during static initialisation,
 * through the variable that VESK_BENCH_CASE defines, and Cases() later lists them in name order.
 * Surface hides whether an SdlRenderer belongs to a window or to an offscreen picture, so a case
 * draws the same way on both.
 */
#include "bench/BenchCase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <numeric>

#include <SDL.h>

#include "core/Keys.h"
#include "engine/platform/Window.h"
#include "engine/render/SdlRenderer.h"

namespace Vesk::Bench {
namespace {

class WindowSurface : public Surface {
public:
    explicit WindowSurface(const WindowOptions& options) : _window(options) {}
    SdlRenderer& Renderer() override { return _window.NativeRenderer(); }
    void PumpEvents() override {
        while (_window.PollEvent()) {
        }
    }

private:
    Window _window;
};

class OffscreenSurface : public Surface {
public:
    explicit OffscreenSurface(std::unique_ptr<OffscreenRenderer> renderer) : _renderer(std::move(renderer)) {}
    SdlRenderer& Renderer() override { return *_renderer; }

private:
    std::unique_ptr<OffscreenRenderer> _renderer;
};

// Tells only that a display is named, since a variable set to an empty string counts as unset.
// Whether the display works shows when the window is made.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// A local static is built on first use, so a case registering from another source file's static
// initialiser finds the map ready, whatever order the files initialise in.
std::map<std::string, Case>& Registry() {
    static std::map<std::string, Case> cases;
    return cases;
}

}  // namespace

// Null alone means failure: after a fallback, error may still hold the reason the window could not
// be made.
std::unique_ptr<Surface> Surface::Open(std::string& error) {
    if (HasDisplay()) {
        try {
            WindowOptions options;
            options.title = "Vesk benchmark";
            options.vsync = false;  // frames are timed as fast as they go
            return std::make_unique<WindowSurface>(options);
        } catch (const PlatformError& failure) {
            error = failure.what();  // fall back to a picture, saying why
        }
    }
    auto renderer = OffscreenRenderer::Create(1280, 720, error);
    if (!renderer) {
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(std::move(renderer));
}

SDL_Renderer* Surface::Native() {
    return Renderer().Native();
}

std::string Surface::Description() {
    SDL_RendererInfo info{};
    const std::string name = SDL_GetRendererInfo(Native(), &info) == 0 ? info.name : "unknown";
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(Native(), &width, &height);
    const bool window = dynamic_cast<OffscreenRenderer*>(&Renderer()) == nullptr;
    return std::string(window ? "window" : "offscreen picture") + ", renderer " + name + ", " + std::to_string(width) +
           "x" + std::to_string(height) + " pixels";
}

double FrameTimes::Percentile(double fraction) const {
    if (_values.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = _values;
    std::ranges::sort(sorted);
    // With 10 values, 0.95 gives ceil(9.5) = 10, the largest, and 0.5 gives rank 5, the lower
    // middle value rather than an average. The clamp keeps a fraction of 0 at rank 1 and one above
    // 1 at the last value.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double FrameTimes::Mean() const {
    if (_values.empty()) {
        return 0.0;
    }
    return std::accumulate(_values.begin(), _values.end(), 0.0) / static_cast<double>(_values.size());
}

double FrameTimes::FractionAbove(double milliseconds) const {
    if (_values.empty()) {
        return 0.0;
    }
    const auto above = std::count_if(_values.begin(), _values.end(), [&](double each) { return each > milliseconds; });
    return static_cast<double>(above) / static_cast<double>(_values.size());
}

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

bool InstallContentKeys(const Context& context) {
    std::string error;
    auto keys = Keys::LoadFromContent(context.content, &error);
    if (!keys) {
        std::printf("  the content's keys: %s\n", error.c_str());
        return false;
    }
    Keys::Install(std::move(*keys));
    return true;
}

bool RegisterCase(std::string name, std::string summary, CaseBody body) {
    // Copied first because the right side of the assignment is evaluated before the subscript,
    // when name has already been moved from. A second case of the same name replaces the first.
    const std::string key = name;
    Registry()[key] = Case{std::move(name), std::move(summary), std::move(body)};
    return true;
}

std::vector<const Case*> Cases() {
    std::vector<const Case*> cases;
    for (const auto& [name, each] : Registry()) {
        // Map elements keep their address when others are added, so these pointers stay valid.
        cases.push_back(&each);
    }
    return cases;
}

}  // namespace Vesk::Bench
