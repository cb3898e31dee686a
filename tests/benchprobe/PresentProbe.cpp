// A library the benchmark loads into the real game program ahead of SDL, so that the game runs unchanged while the
// benchmark learns what only the game's own window sees. It writes to the file named by VESK_PROBE_FILE:
//   first <ns>       the monotonic clock when the first frame was presented
//   presents <n>     the frames presented so far, about once a second and as each signal below is taken
// SIGUSR1 makes the next event the game takes a minimise of its window, and SIGUSR2 a restore, as the window system
// would send them; the game's answer to them is its own.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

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
    return next(event);
}
}
