// A library the benchmark loads into the real game program ahead of SDL, so that the game runs unchanged while the
// benchmark learns what only the game's own window sees. It writes to the file named by VESK_PROBE_FILE:
//   first <ns>       the monotonic clock when the first frame was presented
//   presents <n>     the frames presented so far, about once a second and as each signal below is taken
// SIGUSR1 makes the next event the game takes a minimise of its window, and SIGUSR2 a restore, as the window system
// would send them; the game's answer to them is its own.
//
// When VESK_PROBE_INPUT names a file, the lines added to it are read as they come:
//   tap <x> <y>      a left click at the game's point (x, y): screen units, the origin at the centre, y up; the
//                    press in one frame and the release in the next, as a mouse gives them
//   back             the Escape key pressed and released, a frame apart
//   shot <file>      the next frame presented, as the window shows it, written to <file> as a BMP

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include <SDL.h>
#include <dlfcn.h>

namespace {

std::atomic<long long> presents{0};
std::atomic<int> wanted{0};  // 0 nothing, 1 minimise, 2 restore
std::atomic<Uint32> windowId{0};

std::FILE* Out() {
    static std::FILE* file = [] {
        const char* name = std::getenv("VESK_PROBE_FILE");
        return name != nullptr ? std::fopen(name, "w") : nullptr;
    }();
    return file;
}

long long NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void OnSignal(int signal) {
    wanted = signal == SIGUSR1 ? 1 : 2;
}

/// A click or a key waiting to be handed to the game: the press first, the release once a frame has been presented
/// after it.
struct PendingTap {
    bool back = false;
    float x = 0;
    float y = 0;
    bool pressed = false;
    long long pressedAt = 0;  // the presents counted when the press was handed over
};

std::deque<PendingTap> taps;
std::string shotFile;
/// A shot asks for a frame to be drawn: a still screen presents none, so the window is told it was uncovered.
bool exposeWanted = false;
long inputOffset = 0;
long long lastInputRead = 0;

/// Reads the commands added to the input file since the last read, at most twenty times a second.
void ReadInput(long long now) {
    static const char* name = std::getenv("VESK_PROBE_INPUT");
    if (name == nullptr || now - lastInputRead < 50000000LL) {
        return;
    }
    lastInputRead = now;
    std::FILE* in = std::fopen(name, "r");
    if (in == nullptr) {
        return;
    }
    std::fseek(in, inputOffset, SEEK_SET);
    char line[1024];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        std::string text(line);
        if (text.empty() || text.back() != '\n') {
            break;  // a line still being written is read whole next time
        }
        inputOffset += static_cast<long>(text.size());
        text.pop_back();
        float x = 0;
        float y = 0;
        if (std::sscanf(text.c_str(), "tap %f %f", &x, &y) == 2) {
            taps.push_back({.back = false, .x = x, .y = y});
        } else if (text == "back") {
            taps.push_back({.back = true});
        } else if (text.rfind("shot ", 0) == 0) {
            shotFile = text.substr(5);
            exposeWanted = true;
        }
    }
    std::fclose(in);
}

/// The window's point for a game point: the game's 1280 x 720 screen is scaled to fit the window whole and centred.
void ToWindow(const PendingTap& tap, Sint32& x, Sint32& y) {
    int width = 1280;
    int height = 720;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(window, &width, &height);
    }
    const float scale = std::fmin(static_cast<float>(width) / 1280.0F, static_cast<float>(height) / 720.0F);
    x = static_cast<Sint32>(std::lround(static_cast<float>(width) / 2.0F + tap.x * scale));
    y = static_cast<Sint32>(std::lround(static_cast<float>(height) / 2.0F - tap.y * scale));
}

/// The next event of the click in front, when one is due: its press, or its release a frame later.
bool NextTapEvent(SDL_Event* event) {
    if (taps.empty()) {
        return false;
    }
    PendingTap& tap = taps.front();
    if (tap.pressed && presents.load() <= tap.pressedAt) {
        return false;
    }
    *event = {};
    if (tap.back) {
        event->type = tap.pressed ? SDL_KEYUP : SDL_KEYDOWN;
        event->key.windowID = windowId;
        event->key.state = tap.pressed ? SDL_RELEASED : SDL_PRESSED;
        event->key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event->key.keysym.sym = SDLK_ESCAPE;
        event->key.timestamp = SDL_GetTicks();
    } else {
        Sint32 x = 0;
        Sint32 y = 0;
        ToWindow(tap, x, y);
        event->type = tap.pressed ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
        event->button.windowID = windowId;
        event->button.which = 0;
        event->button.button = SDL_BUTTON_LEFT;
        event->button.state = tap.pressed ? SDL_RELEASED : SDL_PRESSED;
        event->button.clicks = 1;
        event->button.x = x;
        event->button.y = y;
        event->button.timestamp = SDL_GetTicks();
    }
    if (tap.pressed) {
        taps.pop_front();
    } else {
        tap.pressed = true;
        tap.pressedAt = presents.load();
    }
    return true;
}

/// Writes what the renderer has drawn for this frame, before it is presented.
void WriteShot(SDL_Renderer* renderer) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0) {
        const std::string part = shotFile + ".part";
        if (SDL_SaveBMP(surface, part.c_str()) == 0) {
            std::rename(part.c_str(), shotFile.c_str());
        }
    }
    SDL_FreeSurface(surface);
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const bool INSTALLED = [] {
    std::signal(SIGUSR1, &OnSignal);
    std::signal(SIGUSR2, &OnSignal);
    return true;
}();

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto* next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (!shotFile.empty()) {
        WriteShot(renderer);
        shotFile.clear();
    }
    next(renderer);
    if (presents.fetch_add(1) == 0) {
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
            windowId = SDL_GetWindowID(window);
        }
        if (std::FILE* out = Out()) {
            std::fprintf(out, "first %lld\n", NowNanoseconds());
            std::fflush(out);
        }
    }
}

int SDL_PollEvent(SDL_Event* event) {
    static auto* next = Next<int (*)(SDL_Event*)>("SDL_PollEvent");
    static long long lastCount = 0;
    const long long now = NowNanoseconds();
    if (now - lastCount >= 1000000000LL) {
        lastCount = now;
        if (std::FILE* out = Out()) {
            std::fprintf(out, "presents %lld\n", presents.load());
            std::fflush(out);
        }
    }
    const int change = wanted.exchange(0);
    if (change != 0 && event != nullptr) {
        if (std::FILE* out = Out()) {
            std::fprintf(out, "presents %lld\n", presents.load());
            std::fflush(out);
        }
        *event = {};
        event->type = SDL_WINDOWEVENT;
        event->window.windowID = windowId;
        event->window.event = change == 1 ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
        event->window.timestamp = SDL_GetTicks();
        return 1;
    }
    ReadInput(now);
    if (event != nullptr && windowId != 0 && exposeWanted) {
        exposeWanted = false;
        *event = {};
        event->type = SDL_WINDOWEVENT;
        event->window.windowID = windowId;
        event->window.event = SDL_WINDOWEVENT_EXPOSED;
        event->window.timestamp = SDL_GetTicks();
        return 1;
    }
    if (event != nullptr && windowId != 0 && NextTapEvent(event)) {
        return 1;
    }
    return next(event);
}
}
