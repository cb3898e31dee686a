// A battle in full swing on the shipped content: eight towers on the ranking stage's slots, 200 enemies kept on the
// field (and then 800), at speed x4. What is timed is a frame's game work up to its finished draw list: the fixed
// steps, routines, tweens and the walk that collects what to draw, but not the drawing itself, which a renderer that
// only keeps textures swallows. A long ranking battle then shows how the memory grows.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include <unistd.h>

#include "battle/BattleManager.h"
#include "battle/BattleModel.h"
#include "battle/BattleScene.h"
#include "battle/BattleSpeedManager.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "battle/StageData.h"
#include "battle/TowerManager.h"
#include "bench/BattleSetup.h"
#include "bench/BenchCase.h"
#include "core/Random.h"
#include "core/TextTable.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/UiContext.h"

namespace Vesk::Bench {
namespace {

constexpr int32_t WALKER = 1;
constexpr int32_t ENDLESS_BASE = 1000000;

/// Keeps the surface's textures, so that sprites and text can be made, and swallows every draw.
class ListOnlyRenderer final : public IRenderer {
public:
    explicit ListOnlyRenderer(IRenderer& textures) : _textures(textures) {}
    TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override {
        return _textures.CreateTexture(width, height, rgba);
    }
    void UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba, int pitch) override {
        _textures.UpdateTexture(texture, area, rgba, pitch);
    }
    void DestroyTexture(TextureId texture) override { _textures.DestroyTexture(texture); }
    void BeginFrame(Colour /*letterbox*/) override {}
    void DrawTriangles(TextureId /*texture*/, std::span<const Vertex> /*vertices*/, std::span<const int> /*indices*/,
                       const PixelRect* /*clip*/) override {}
    void EndFrame() override {}
    Viewport CurrentViewport() const override { return _textures.CurrentViewport(); }
    bool IsVisible() const override { return true; }
    std::uint64_t ContentRevision() const override { return ++_revision; }

private:
    IRenderer& _textures;
    mutable std::uint64_t _revision = 0;  // every frame is drawn, as in a battle that never stands still
};

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Tops the field up to `count` walkers spread along the first route, and keeps the base alive.
void KeepEnemies(BattleManager& battle, size_t count, Random& random) {
    EnemyManager& enemies = *battle.enemyManager();
    while (enemies.LivingEnemyCount() < count) {
        const auto distance = static_cast<float>(random.NextRange(0, 600));
        (void)enemies.SummonEnemy(WALKER, 0, 0, 1, distance, 0, std::nullopt);
    }
    battle.model.hp.SetValue(battle.model.maxHp.value());
}

/// The game thread's own CPU time: on a shared machine the wall clock also counts the time it waited for a core.
double ThreadCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

struct TimedFrames {
    FrameTimes wall;
    FrameTimes cpu;
};

TimedFrames TimeFrames(BattleManager& battle, size_t enemies, int frames, Random& random) {
    TimedFrames times;
    for (int i = 0; i < frames; ++i) {
        KeepEnemies(battle, enemies, random);
        const double start = WallSeconds();
        const double startCpu = ThreadCpuSeconds();
        Engine::Instance().Step(BATTLE_FRAME_SECONDS);
        times.cpu.Add((ThreadCpuSeconds() - startCpu) * 1000.0);
        times.wall.Add((WallSeconds() - start) * 1000.0);
    }
    return times;
}

VESK_BENCH_CASE(BattleCase, "battle",
                "8 towers and 200 (then 800) enemies at x4: a frame's game work up to its draw list; a long "
                "ranking battle's memory") {
    if (!UseShippedBattleContent(context)) {
        return false;
    }
    Random random(7);

    ListOnlyRenderer renderer(context.surface.Renderer());
    {
        BattleRun run(renderer);
        Ref<BattleManager> battle = StartBattle();
        if (!battle) {
            return false;
        }
        const int frames = std::max(120, context.frames);
        (void)TimeFrames(*battle, 200, 120, random);  // warm up: templates, atlases, glyphs
        const TimedFrames two = TimeFrames(*battle, 200, frames, random);
        (void)TimeFrames(*battle, 800, 120, random);
        const TimedFrames eight = TimeFrames(*battle, 800, frames, random);
        std::printf("  200 enemies: median %.2f ms  p99 %.2f ms  (%zu towers, %zu frames)\n", two.wall.Median(),
                    two.wall.Percentile(0.99), battle->towerManager()->allTower().size(), two.wall.Count());
        std::printf("  800 enemies: median %.2f ms  p99 %.2f ms  (%.1f x the median of 200)\n", eight.wall.Median(),
                    eight.wall.Percentile(0.99), eight.wall.Median() / two.wall.Median());
        std::printf("  the game thread's CPU time: 200 enemies median %.2f ms, 800 enemies median %.2f ms (%.1f x)\n",
                    two.cpu.Median(), eight.cpu.Median(), eight.cpu.Median() / two.cpu.Median());
    }

    // The ranking battle as it is played: its own waves, nobody topping them up, for ten minutes of game time.
    {
        BattleRun run(renderer);
        Ref<BattleManager> battle = StartBattle();
        if (!battle) {
            return false;
        }
        const int minute = static_cast<int>(60.0 / (BATTLE_FRAME_SECONDS * BATTLE_SPEED));
        double afterMinute = 0;
        int played = 0;
        for (; played < 10 * minute && battle; ++played) {
            // The base never falls: several enemies can reach it within one frame's steps, so it holds far more
            // than they can take in a frame, and the ranking's waves repeat until its ten minutes are up.
            battle->model.hp.SetValue(ENDLESS_BASE);
            // The player starts each wave as soon as it waits.
            if (battle->mode == BattleManager::WaveWait) {
                battle->stageDataScript()->OnWaveStart();
            }
            Engine::Instance().Step(BATTLE_FRAME_SECONDS);
            if (played + 1 == minute) {
                afterMinute = ResidentMegabytes();
            }
        }
        const double atEnd = ResidentMegabytes();
        std::printf(
            "  ranking battle: %.0f s of game time; resident %.1f MB after its first minute, %.1f MB at the "
            "end (%+.1f %%); at the end wave %d of %d, %zu enemies on the field\n",
            played * BATTLE_FRAME_SECONDS * BATTLE_SPEED, afterMinute, atEnd, (atEnd / afterMinute - 1.0) * 100.0,
            battle ? battle->model.currentWave.value() : 0, battle ? battle->model.maxWave.value() : 0,
            battle ? battle->enemyManager()->LivingEnemyCount() : 0);
    }
    return true;
}

}  // namespace
}  // namespace Vesk::Bench
