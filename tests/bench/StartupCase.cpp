// The real game program as a player starts it, watched from outside: how long after its start the first frame is
// shown, beside a bare SDL window started the same way in the same run; how much memory it and its server hold on the
// title; and how much of a core both use while the title stands still and while the window is minimised. The game
// runs unchanged, with a small library loaded ahead of SDL that notes its first frame and, on a signal, hands it the
// window system's "minimised" (see the probe's own file). Each start uses a fresh data folder, as a first start does.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchCase.h"
#include "bench/Programs.h"
#include "server/ServerHarness.h"

namespace Vesk::Bench {
namespace {

constexpr int ROUNDS = 3;
/// Long enough for the splash and the title's own start to be over.
constexpr double SETTLE_SECONDS = 8.0;
constexpr double IDLE_SECONDS = 10.0;
constexpr double FIRST_FRAME_TARGET_MS = 200.0;
constexpr double IDLE_TARGET_PERCENT = 2.0;

std::string Self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

double Milliseconds(long long nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct Idle {
    double gamePercent = 0;
    double serverPercent = 0;
    double framesPerSecond = 0;
};

/// The share of a core the game and the processes below it use over `seconds`, and how many frames it showed.
Idle MeasureIdle(pid_t game, const std::filesystem::path& probe, double seconds) {
    const std::vector<pid_t> tree = ProcessTree(game);
    const std::vector<pid_t> server(tree.begin() + 1, tree.end());
    const double gameBefore = CpuSeconds({game});
    const double serverBefore = CpuSeconds(server);
    const std::vector<long long> countsBefore = Numbers(probe, "presents");
    const long long start = MonotonicNanoseconds();
    Sleep(seconds);
    const double elapsed = static_cast<double>(MonotonicNanoseconds() - start) / 1e9;
    const std::vector<long long> countsAfter = Numbers(probe, "presents");
    Idle idle;
    idle.gamePercent = (CpuSeconds({game}) - gameBefore) / elapsed * 100.0;
    idle.serverPercent = (CpuSeconds(server) - serverBefore) / elapsed * 100.0;
    if (!countsBefore.empty() && !countsAfter.empty()) {
        idle.framesPerSecond = static_cast<double>(countsAfter.back() - countsBefore.back()) / elapsed;
    }
    return idle;
}

void PrintIdle(const char* what, const Idle& idle) {
    std::printf(
        "  %-28s game %.2f %% + server %.2f %% of a core = %.2f %% (target under %.0f %%); %.1f frames shown a "
        "second\n",
        what, idle.gamePercent, idle.serverPercent, idle.gamePercent + idle.serverPercent, IDLE_TARGET_PERCENT,
        idle.framesPerSecond);
}

VESK_BENCH_CASE(StartupCase, "startup",
                "the game program from outside: its first frame beside a bare SDL window's, its memory on the title, "
                "its use of a core on the still title and minimised") {
    (void)context;
    Testing::TempFolder folder;
    const std::filesystem::path log = folder.Path() / "log";
    std::printf("  load average %.1f\n", LoadAverage());

    std::vector<double> bare;
    std::vector<double> game;
    double bareResident = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const std::filesystem::path bareFile = folder.Path() / ("bare" + std::to_string(round));
        Program window({Self(), "--bare-window", bareFile.string(), "3"}, {}, log);
        const auto bareFirst = WaitForNumber(bareFile, "first", 20);
        if (!window.Running() || !bareFirst) {
            std::printf("  the bare window showed no frame\n");
            return false;
        }
        bare.push_back(Milliseconds(*bareFirst - window.StartedNanoseconds()));
        Sleep(0.5);
        bareResident = std::max(bareResident, ResidentMebibytes({window.Pid()}));
        window.Stop();

        // The last start stays up for the memory and idle figures.
        const std::filesystem::path probe = folder.Path() / ("game" + std::to_string(round));
        const std::filesystem::path home = folder.Path() / ("home" + std::to_string(round));
        std::filesystem::create_directories(home);
        Program player(
            {VESK_GAME_PROGRAM},
            {{"LD_PRELOAD", VESK_PROBE_LIBRARY}, {"VESK_PROBE_FILE", probe.string()}, {"XDG_DATA_HOME", home.string()}},
            folder.Path() / ("game-log" + std::to_string(round)));
        const auto gameFirst = WaitForNumber(probe, "first", 20);
        if (!player.Running() || !gameFirst) {
            std::printf("  the game showed no frame\n");
            return false;
        }
        game.push_back(Milliseconds(*gameFirst - player.StartedNanoseconds()));
        std::printf("  round %d: first frame of a bare window after %.1f ms, of the game after %.1f ms (%+.1f ms)\n",
                    round + 1, bare.back(), game.back(), game.back() - bare.back());
        if (round + 1 < ROUNDS) {
            continue;
        }

        Sleep(SETTLE_SECONDS);
        const std::vector<pid_t> tree = ProcessTree(player.Pid());
        const double gameResident = ResidentMebibytes({player.Pid()});
        const double serverResident = ResidentMebibytes(std::vector<pid_t>(tree.begin() + 1, tree.end()));
        std::printf(
            "  on the title: game %.1f MiB + server %.1f MiB resident (%zu processes), bare window %.1f MiB: "
            "%.1f MiB above it (target at most 130 MiB)\n",
            gameResident, serverResident, tree.size(), bareResident, gameResident + serverResident - bareResident);
        PrintIdle("the title, standing still:", MeasureIdle(player.Pid(), probe, IDLE_SECONDS));
        kill(player.Pid(), SIGUSR1);
        Sleep(2.0);
        PrintIdle("minimised:", MeasureIdle(player.Pid(), probe, IDLE_SECONDS));
        if (!player.Stop()) {
            std::printf("  the game had ended by itself before the end of the case\n");
        }
    }
    std::ranges::sort(bare);
    std::ranges::sort(game);
    std::printf("  first frame, median of %d: bare window %.1f ms, game %.1f ms: %+.1f ms (target within %.0f ms)\n",
                ROUNDS, bare[ROUNDS / 2], game[ROUNDS / 2], game[ROUNDS / 2] - bare[ROUNDS / 2], FIRST_FRAME_TARGET_MS);
    std::printf("  load average %.1f\n", LoadAverage());
    return true;
}

}  // namespace
}  // namespace Vesk::Bench
