// vesk-bench [--frames N] [--list] [CASE...]: runs the named cases (all of them by default) and prints their figures.
// vesk-bench --bare-window FILE SECONDS: the yardstick the start-up and memory cases hold the game to, as a program of
// its own: a plain SDL window that shows one cleared frame, notes when in FILE, and stays open SECONDS.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include <SDL.h>

#include "bench/BenchCase.h"
#include "bench/Programs.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UiContext.h"

namespace {

/// A window made as the game makes its own (the same flags, size and renderer), with nothing in it.
int BareWindow(const char* file, double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vesk-bench: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    // A failed window leaves the renderer null too, so the single check below covers both calls,
    // and SDL_GetError still holds the message of whichever one failed.
    SDL_Renderer* renderer = window != nullptr
                                 ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                 : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "vesk-bench: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // The time is read only after the present call has returned, so it covers making the window
    // and its first frame. If FILE can't be opened, no time is written, but the window still stays
    // open and the exit code is still 0.
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "first %lld\n", Vesk::Bench::MonotonicNanoseconds());
        std::fclose(out);
    }
    // The deadline is in nanoseconds on the same clock as the loop: 1.5 seconds adds 1500000000.
    const long long end = Vesk::Bench::MonotonicNanoseconds() + static_cast<long long>(seconds * 1e9);
    SDL_Event event;
    while (Vesk::Bench::MonotonicNanoseconds() < end) {
        // The 100 ms limit makes the loop look at the deadline again even when no events arrive. A
        // zero return means that no event was filled in, so the type is tested only after a
        // non-zero one.
        if (SDL_WaitEventTimeout(&event, 100) != 0 && event.type == SDL_QUIT) {
            break;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Gives exit code 2, the code for a bad command line; a run that fails gives 1.
int Usage() {
    std::fprintf(stderr, "usage: vesk-bench [--frames N] [--list] [CASE...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Vesk;
    int frames = 600;
    // Repeated names collapse into one, and an empty set means that every case runs.
    std::set<std::string, std::less<>> wanted;
    // Matches only with exactly two values after it; otherwise the option loop rejects the word as
    // an unknown option.
    if (argc == 4 && std::string_view(argv[1]) == "--bare-window") {
        return BareWindow(argv[2], std::atof(argv[3]));
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // As the last argument, "--frames" has no value and falls through to the usage message.
        // Text that isn't a number becomes 0 in atoi and is refused as well.
        if (argument == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
            if (frames <= 0) {
                return Usage();
            }
        } else if (argument == "--list") {
            // Acts as soon as it is reached, so later arguments are never read and earlier case
            // names are not checked.
            for (const Bench::Case* each : Bench::Cases()) {
                std::printf("%-10s %s\n", each->name.c_str(), each->summary.c_str());
            }
            return 0;
        } else if (argument.starts_with("-")) {
            return Usage();
        } else {
            wanted.emplace(argument);
        }
    }
    // Every name is checked before anything is opened or run, so one misspelt case stops the whole
    // run at once.
    for (const std::string& name : wanted) {
        bool known = false;
        for (const Bench::Case* each : Bench::Cases()) {
            known = known || each->name == name;
        }
        if (!known) {
            std::fprintf(stderr, "vesk-bench: no case named '%s' (--list shows them)\n", name.c_str());
            return 2;
        }
    }

    const std::filesystem::path content = Assets::ContentFolderOfProgram();
    if (!std::filesystem::is_directory(content)) {
        std::fprintf(stderr, "vesk-bench: no content at %s: build it first\n", content.c_str());
        return 1;
    }
    std::string error;
    auto surface = Bench::Surface::Open(error);
    // The error text has two uses: with no surface it says why the run ends, and with a surface it
    // says why drawing is offscreen.
    if (!surface) {
        std::fprintf(stderr, "vesk-bench: nothing to draw on: %s\n", error.c_str());
        return 1;
    }
    if (!error.empty()) {
        std::printf("no window (%s): drawing offscreen\n", error.c_str());
    }
    std::printf("drawing on: %s\n", surface->Description().c_str());

    bool allRan = true;
    Bench::Context context{*surface, content, frames};
    for (const Bench::Case* each : Bench::Cases()) {
        // Cases run in the order of Cases(), whatever order they were named in.
        if (!wanted.empty() && !wanted.contains(each->name)) {
            continue;
        }
        std::printf("\n%s: %s\n", each->name.c_str(), each->summary.c_str());
        // Flushed so that the heading is out before a long case starts, even when stdout is a pipe
        // or a file.
        std::fflush(stdout);
        if (!each->body(context)) {
            std::printf("  %s could not run\n", each->name.c_str());
            // A failed case doesn't stop the later ones; it only turns the final exit code into 1.
            allRan = false;
        }
        std::fflush(stdout);
    }
    UiContext::Reset();
    // Released by hand because the destructor would otherwise run at the return, after SDL_Quit.
    surface.reset();
    SDL_Quit();
    return allRan ? 0 : 1;
}
