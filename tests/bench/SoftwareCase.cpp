// The busiest shipped battle drawn in full with no GPU: the ranking stage, whose waves repeat, with eight towers at
// the fastest speed a player can choose, played on its own waves and drawn in the window by SDL's software renderer.
// A run on another renderer starts this program again with SDL told to draw in software (SDL_RENDER_DRIVER), so the
// figures never come from a GPU, nor from a GL driver that draws in software behind a GPU's interface.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include <SDL.h>
#include <sys/wait.h>

#include "battle/BattleManager.h"
#include "battle/EnemyManager.h"
#include "battle/StageData.h"
#include "bench/BattleSetup.h"
#include "bench/BenchCase.h"
#include "bench/Programs.h"
#include "engine/Engine.h"
#include "engine/render/SdlRenderer.h"
#include "server/ServerHarness.h"

namespace Vesk::Bench {
namespace {

constexpr int ENDLESS_BASE = 1000000;

bool DrawsInSoftware(Surface& surface) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(surface.Native(), &info) == 0 && std::string(info.name) == "software";
}

/// This case again in a program of its own, on the software renderer; its lines are printed here.
bool RunInSoftware(const Context& context) {
    Testing::TempFolder folder;
    const std::filesystem::path log = folder.Path() / "log";
    Program again({std::filesystem::read_symlink("/proc/self/exe").string(), "--frames", std::to_string(context.frames),
                   "software"},
                  {{"SDL_RENDER_DRIVER", "software"}}, log);
    int status = 0;
    (void)waitpid(again.Pid(), &status, 0);
    std::ifstream lines(log);
    std::string line;
    bool ran = false;
    while (std::getline(lines, line)) {
        // The case's own lines; the program's heading is this one's.
        if (line.starts_with("  ") || line.starts_with("drawing on")) {
            std::printf("%s%s\n", line.starts_with("drawing on") ? "  (again) " : "", line.c_str());
            ran = true;
        }
    }
    (void)again.Stop();
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ThreadCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

VESK_BENCH_CASE(SoftwareCase, "software",
                "the ranking battle on its own waves, 8 towers at x4, drawn in full by SDL's software renderer") {
    if (!DrawsInSoftware(context.surface)) {
        return RunInSoftware(context);
    }
    if (!UseShippedBattleContent(context)) {
        return false;
    }
    std::printf("  load average %.1f\n", LoadAverage());
    BattleRun run(context.surface.Renderer());
    Ref<BattleManager> battle = StartBattle();
    if (!battle) {
        return false;
    }
    const int frames = std::max(1800, 3 * context.frames);
    FrameTimes wall;
    FrameTimes cpu;
    size_t most = 0;
    const double start = WallSeconds();
    for (int i = 0; i < frames && battle; ++i) {
        battle->model.hp.SetValue(ENDLESS_BASE);
        if (battle->mode == BattleManager::WaveWait) {
            battle->stageDataScript()->OnWaveStart();
        }
        const double frameStart = WallSeconds();
        const double cpuStart = ThreadCpuSeconds();
        context.surface.PumpEvents();
        Engine::Instance().Step(BATTLE_FRAME_SECONDS);
        cpu.Add((ThreadCpuSeconds() - cpuStart) * 1000.0);
        wall.Add((WallSeconds() - frameStart) * 1000.0);
        most = std::max(most, battle->enemyManager()->LivingEnemyCount());
    }
    const double seconds = WallSeconds() - start;
    std::printf(
        "  %zu frames in %.1f s: %.1f frames a second unpaced (target 60); a frame median %.2f ms, p99 %.2f "
        "ms, the game thread's CPU median %.2f ms, p99 %.2f ms; at most %zu enemies on the field\n",
        wall.Count(), seconds, static_cast<double>(wall.Count()) / seconds, wall.Median(), wall.Percentile(0.99),
        cpu.Median(), cpu.Percentile(0.99), most);
    std::printf("  frames over 1/60 s: %.1f %% by the wall clock\n", 100.0 * wall.FractionAbove(1000.0 / 60.0));
    std::printf("  load average %.1f\n", LoadAverage());
    return true;
}

}  // namespace
}  // namespace Vesk::Bench
