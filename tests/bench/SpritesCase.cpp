// The sprite cases: what the engine costs over a bare loop that draws as many quads, and what a screen that stands
// still costs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <SDL.h>

#include "bench/BenchCase.h"
#include "bench/SpriteScene.h"
#include "engine/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/SceneDrawing.h"

namespace Vesk::Bench {
namespace {

// The game time passed to the engine for a step and the bare loop's time per frame number. Both
// advance by this much however long a frame really takes.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int WARM_UP_FRAMES = 60;
// Frames drawn by one side before the other takes its turn.
constexpr int BLOCK_FRAMES = 50;

/// The same picture straight through SDL: one textured quad per sprite and per glyph, built afresh every frame and
/// drawn with one `SDL_RenderGeometry` call per texture, as lean as such a loop gets.
class BareLoop {
public:
    // `glyphQuads` is the number of quads drawn on top of the sprites and must not be negative.
    // The viewport is kept as a copy, so a later change of window size would not reach this loop.
    BareLoop(SDL_Renderer* renderer, const Viewport& viewport, int glyphQuads)
        : _renderer(renderer), _viewport(viewport), _glyphQuads(glyphQuads) {
        const std::vector<std::uint8_t> blob = BlobPixels();
        _blob = MakeTexture(BLOB_PIXELS, BLOB_PIXELS, blob);
        // A sheet of 16 x 16 cells standing in for a glyph atlas.
        std::vector<std::uint8_t> sheet(size_t{256} * 256 * 4, 0);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // Inside each cell, x from 4 to 11 and y from 2 to 13 hold a pattern of 2 x 2
                // squares; the rest is a clear margin, which keeps filtering from picking up the
                // neighbouring cell.
                const bool ink = (x % 16) > 3 && (x % 16) < 12 && (y % 16) > 1 && (y % 16) < 14 && ((x ^ y) & 2) != 0;
                std::fill_n(&sheet[(static_cast<std::size_t>(y) * 256 + x) * 4], 4, ink ? 255 : 0);
            }
        }
        _glyphs = MakeTexture(256, 256, sheet);
    }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;
    ~BareLoop() {
        SDL_DestroyTexture(_blob);
        SDL_DestroyTexture(_glyphs);
    }

    // Must be checked before `Frame`, since a failed texture leaves a null pointer and the
    // constructor reports nothing.
    bool IsReady() const { return _blob != nullptr && _glyphs != nullptr; }

    // Time comes from the frame number, not from a clock: frame 60 is second 1 on any machine, so
    // a slow run draws the same pictures as a fast one.
    void Frame(std::int64_t frame) {
        const double seconds = static_cast<double>(frame) * FRAME_SECONDS;
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);

        // The vertex and index lists are shared by both passes, so they are emptied before each
        // one and drawn before the next begins.
        Begin();
        const float half = SPRITE_SIZE * 0.5F;
        for (int i = 0; i < SPRITE_COUNT; ++i) {
            const glm::vec2 place = SpritePlace(i, seconds);
            Quad(place - half, place + half, {0.0F, 0.0F}, {1.0F, 1.0F});
        }
        Draw(_blob);

        Begin();
        // Quads are dealt out across the labels in turn, which spreads any total evenly. Quad 120
        // is slot 2 of label 20, 28 units right of that label's corner.
        for (int quad = 0; quad < _glyphQuads; ++quad) {
            const int label = quad % LABEL_COUNT;
            const int slot = quad / LABEL_COUNT;
            // The cell changes with the frame, as a counter's digits do.
            const auto cell = static_cast<int>((frame * (label + 7) * 37 / (slot + 1)) % 256);
            const glm::vec2 corner = LabelCorner(label) + glm::vec2(static_cast<float>(slot) * 14.0F, 12.0F);
            // The cell number becomes a place in the 16 x 16 sheet. In frame 10, label 3, slot 1:
            // 10 * 10 * 37 / 2 = 1850, modulo 256 is 58, so column 10, row 3.
            const int column = cell % 16;
            const int row = cell / 16;
            const glm::vec2 uv{static_cast<float>(column) / 16.0F, static_cast<float>(row) / 16.0F};
            Quad(corner, corner + glm::vec2(12.0F, 17.0F), uv, uv + glm::vec2(1.0F / 16.0F));
        }
        Draw(_glyphs);
        SDL_RenderPresent(_renderer);
    }

private:
    // Returns null when SDL cannot make the texture. The pixels are tightly packed rows of four
    // bytes each, hence the pitch of `width * 4`.
    SDL_Texture* MakeTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
        SDL_Texture* texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
            // Blended and linearly filtered, as every texture of the game is.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        return texture;
    }

    void Begin() {
        // clear() keeps the capacity, so once the lists have grown to their largest size, later
        // frames allocate nothing for them.
        _vertices.clear();
        _indices.clear();
    }

    /// A quad from `low` to `high` in screen units (y up), its texture from `uvLow` (top left) to `uvHigh`.
    void Quad(glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh) {
        // Indices count from the start of the whole list, so each quad offsets its corners by the
        // vertices already there.
        const auto base = static_cast<int>(_vertices.size());
        // Screen units go up and pixels go down, so the top left takes its x from `low` and its y
        // from `high`. Swapping them would draw the picture upside down.
        const glm::vec2 topLeft = _viewport.ToPixels({low.x, high.y});
        const glm::vec2 bottomRight = _viewport.ToPixels({high.x, low.y});
        const SDL_Color white{255, 255, 255, 255};
        _vertices.push_back({{topLeft.x, topLeft.y}, white, {uvLow.x, uvLow.y}});
        _vertices.push_back({{bottomRight.x, topLeft.y}, white, {uvHigh.x, uvLow.y}});
        _vertices.push_back({{bottomRight.x, bottomRight.y}, white, {uvHigh.x, uvHigh.y}});
        _vertices.push_back({{topLeft.x, bottomRight.y}, white, {uvLow.x, uvHigh.y}});
        // Two triangles that share the diagonal from corner 0 to corner 2: four vertices and six
        // indices a quad.
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            _indices.push_back(base + corner);
        }
    }

    void Draw(SDL_Texture* texture) {
        SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
    }

    SDL_Renderer* _renderer;
    Viewport _viewport;
    int _glyphQuads;
    SDL_Texture* _blob = nullptr;
    SDL_Texture* _glyphs = nullptr;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

// Milliseconds from an earlier `WallSeconds()` reading until now.
double Milliseconds(double fromSeconds) {
    return (WallSeconds() - fromSeconds) * 1000.0;
}

/// The engine with its scene drawing and input, drawing on the surface; counts how each frame's drawing came out.
struct EngineRun {
    int drawn = 0;
    int unchanged = 0;
    int hidden = 0;

    // The draw callback holds `this`, so the object must neither move nor end while the engine can
    // still call it. That is why copying is deleted and the destructor resets the engine with
    // empty options.
    explicit EngineRun(Surface& surface) {
        Engine::Options options;
        options.renderer = &surface.Renderer();
        options.input = &Input::HandleEvent;
        options.draw = [this](IRenderer& renderer) {
            switch (SceneDrawing::Draw(renderer)) {
                case FrameOutcome::Drawn:
                    ++drawn;
                    break;
                case FrameOutcome::Unchanged:
                    ++unchanged;
                    break;
                case FrameOutcome::Hidden:
                    ++hidden;
                    break;
            }
        };
        Engine::Instance().Reset(std::move(options));
    }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;
    ~EngineRun() { Engine::Instance().Reset({}); }

    // Drops the counts of the frames that came before the measured ones.
    void CountFromHere() { drawn = unchanged = hidden = 0; }
};

// Turns the vertices of the engine's latest draw list into quads, at four vertices each, to match
// how the bare loop builds its own.
std::size_t QuadsDrawn() {
    return SceneDrawing::LastList().Stats().vertices / 4;
}

}  // namespace

VESK_BENCH_CASE(SpritesCase, "sprites",
                "300 moving sprites and 50 changing labels: the engine against a bare SDL loop") {
    Surface& surface = context.surface;
    // Declared before the scene is built because its constructor resets the engine.
    EngineRun run(surface);
    if (!BuildEngineScene(surface.Renderer(), context.content.string(), true)) {
        return false;
    }
    // The bare loop draws as many quads as the engine did on average; the labels' lengths vary a little.
    std::size_t quadSum = 0;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        surface.PumpEvents();
        Engine::Instance().Step(FRAME_SECONDS);
        quadSum += QuadsDrawn();
    }
    // A whole-number average. If it came to 850, the bare loop would draw 300 sprites and 550
    // glyph quads.
    const std::size_t quads = quadSum / WARM_UP_FRAMES;
    const std::size_t batches = SceneDrawing::LastList().Stats().batches;
    // Fewer quads than sprites means the scene was not drawn as meant, and the subtraction below
    // would give a negative glyph count.
    if (quads < static_cast<std::size_t>(SPRITE_COUNT)) {
        std::printf("the engine drew %zu quads where at least %d were expected\n", quads, SPRITE_COUNT);
        return false;
    }
    BareLoop bare(surface.Native(), surface.Renderer().CurrentViewport(), static_cast<int>(quads) - SPRITE_COUNT);
    if (!bare.IsReady()) {
        std::printf("the bare loop could not make its textures: %s\n", SDL_GetError());
        return false;
    }
    // Runs on through the warm-up and all blocks, so the bare loop's animation never starts over
    // between blocks.
    std::int64_t bareFrame = 0;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        surface.PumpEvents();
        bare.Frame(bareFrame++);
    }

    // Blocks of each in turn, so that whatever else the machine does falls on both alike.
    FrameTimes bareTimes;
    FrameTimes engineTimes;
    // The frame count is rounded down to whole blocks: 620 asks for 12 blocks, or 600 frames a
    // side. Anything under 100 gives a single block.
    const int blocks = std::max(1, context.frames / BLOCK_FRAMES);
    for (int block = 0; block < blocks; ++block) {
        for (int i = 0; i < BLOCK_FRAMES; ++i) {
            surface.PumpEvents();
            // The clock starts after the events are taken, on both sides, so the times cover only
            // updating and drawing.
            const double start = WallSeconds();
            bare.Frame(bareFrame++);
            bareTimes.Add(Milliseconds(start));
        }
        for (int i = 0; i < BLOCK_FRAMES; ++i) {
            surface.PumpEvents();
            const double start = WallSeconds();
            Engine::Instance().Step(FRAME_SECONDS);
            engineTimes.Add(Milliseconds(start));
        }
    }

    std::printf("  %d moving sprites and %d changing labels, %zu frames each\n", SPRITE_COUNT, LABEL_COUNT,
                engineTimes.Count());
    std::printf("  bare SDL loop   median %7.3f ms   p99 %7.3f ms   (%zu quads, 2 draw calls)\n", bareTimes.Median(),
                bareTimes.Percentile(0.99), quads);
    std::printf("  engine          median %7.3f ms   p99 %7.3f ms   (%zu quads, %zu batches)\n", engineTimes.Median(),
                engineTimes.Percentile(0.99), QuadsDrawn(), batches);
    // Above 1 the engine is slower than the bare loop; 1.5 means it takes half as long again.
    std::printf("  engine / bare   %.2f at the median, %.2f at p99\n", engineTimes.Median() / bareTimes.Median(),
                engineTimes.Percentile(0.99) / bareTimes.Percentile(0.99));
    return true;
}

VESK_BENCH_CASE(StillCase, "still",
                "a screen that does not change: frames drawn, and the CPU it takes at 60 frames a second") {
    Surface& surface = context.surface;
    const int frames = std::max(60, context.frames / 2);

    // What a loop that only takes events and sleeps costs, for scale.
    const double idleWall = WallSeconds();
    // Measured before the engine is set up, so this baseline holds none of the scene's cost.
    const double idleCpu = ProcessCpuSeconds();
    auto deadline = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        surface.PumpEvents();
        // The deadline moves by a fixed step of about 1/60 s instead of from the present moment,
        // so oversleeping does not add up; after a late frame the next sleep is shorter.
        deadline += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(deadline);
    }
    // CPU seconds per wall second: 0.05 s used over 5 s is 0.01, printed as 1 %.
    const double idleShare = (ProcessCpuSeconds() - idleCpu) / (WallSeconds() - idleWall);

    EngineRun run(surface);
    if (!BuildEngineScene(surface.Renderer(), context.content.string(), false)) {
        return false;
    }
    // The first frames have a new scene to draw, so a few pass before the counts are cleared and
    // the timing begins.
    for (int i = 0; i < 3; ++i) {
        Engine::Instance().Step(FRAME_SECONDS);
    }
    run.CountFromHere();
    FrameTimes times;
    const double wall = WallSeconds();
    const double cpu = ProcessCpuSeconds();
    // Set anew, or the time spent building the scene would count as lateness and the first frames
    // would run without sleeping.
    deadline = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        surface.PumpEvents();
        const double start = WallSeconds();
        Engine::Instance().Step(FRAME_SECONDS);
        // Taken before the sleep, so the frame times show the engine's work alone, while the CPU
        // share covers the whole paced loop.
        times.Add(Milliseconds(start));
        deadline += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(deadline);
    }
    const double share = (ProcessCpuSeconds() - cpu) / (WallSeconds() - wall);

    std::printf("  %d standing sprites and %d labels, %d frames paced at 60 a second\n", SPRITE_COUNT, LABEL_COUNT,
                frames);
    std::printf("  frames drawn %d, unchanged %d, hidden %d\n", run.drawn, run.unchanged, run.hidden);
    std::printf("  engine frame    median %7.3f ms   p99 %7.3f ms\n", times.Median(), times.Percentile(0.99));
    std::printf("  CPU             %.2f %% of a core (a loop that only takes events and sleeps: %.2f %%)\n",
                share * 100.0, idleShare * 100.0);
    return true;
}

}  // namespace Vesk::Bench
