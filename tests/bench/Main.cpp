// vesk-bench [--frames N] [--list] [CASE...]: runs the named cases (all of them by default) and prints their figures.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include <SDL.h>

#include "bench/BenchCase.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UiContext.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: vesk-bench [--frames N] [--list] [CASE...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Vesk;
    int frames = 600;
    std::set<std::string, std::less<>> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
            if (frames <= 0) {
                return Usage();
            }
        } else if (argument == "--list") {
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
        if (!wanted.empty() && !wanted.contains(each->name)) {
            continue;
        }
        std::printf("\n%s: %s\n", each->name.c_str(), each->summary.c_str());
        std::fflush(stdout);
        if (!each->body(context)) {
            std::printf("  %s could not run\n", each->name.c_str());
            allRan = false;
        }
        std::fflush(stdout);
    }
    UiContext::Reset();
    surface.reset();
    SDL_Quit();
    return allRan ? 0 : 1;
}
