#include "engine/Engine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/Log.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/World.h"

namespace Vesk {

namespace {

/// A frame longer than this (a hitch, a breakpoint) advances game time by this much only, so the fixed steps
/// never have to catch up more than a few frames' worth.
constexpr double MAX_FRAME_SECONDS = 0.25;
/// Summed frame times are not exact; a step that is due within this much runs.
constexpr double STEP_EPSILON = 1e-9;

/// Runs one of the app's own passes (input, scene building, drawing), reporting an exception that escapes it, so a
/// fault in one handler neither skips the rest of the frame nor leaves the loop unable to step again.
template <class Pass>
void RunReported(const char* what, Pass&& pass) {
    try {
        pass();
    } catch (const std::exception& error) {
        ReportFault(std::string(what) + " threw: " + error.what());
    } catch (...) {
        ReportFault(std::string(what) + " threw");
    }
}

}  // namespace

struct Engine::State {
    Options options;
    std::vector<InputEvent> input;
    std::vector<InputEvent> inputInWork;
    bool stepping = false;
};

Node* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() == first && root->IsAlive()) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Engine& Engine::Instance() {
    static Engine engine;
    if (!engine._state) {
        engine._state = std::make_unique<State>();
        // Debug lines are prefixed with the frame being run.
        Log::SetFrameCountProvider([] { return Time::FrameCount(); });
    }
    return engine;
}

void Engine::Reset(Options options) {
    World::Get().ResetAll();
    Detail::ClearTweens();
    _state->options = std::move(options);
    _state->input.clear();
}

void Engine::LoadScene(std::string name) {
    World& world = World::Get();
    world.pendingScene = std::move(name);
    world.sceneRequested = true;
}

Scene& Engine::ActiveScene() {
    return World::Get().active;
}

Scene& Engine::PersistentScene() {
    return World::Get().persistent;
}

void Engine::PushInput(const InputEvent& event) {
    _state->input.push_back(event);
}

void Engine::SetPaused(bool paused) {
    World::Get().paused = paused;
}

bool Engine::IsPaused() const {
    return World::Get().paused;
}

void Engine::Step(double realSeconds) {
    World& world = World::Get();
    if (_state->stepping) {
        ReportFault("a frame was stepped from inside a frame");
        return;
    }
    _state->stepping = true;
    // Cleared however the frame ends, so that one escaped exception cannot stop every later frame.
    struct SteppingScope {
        bool& stepping;
        ~SteppingScope() { stepping = false; }
    } const steppingScope{_state->stepping};
    realSeconds = std::max(realSeconds, 0.0);
    ++world.frameCount;
    world.unscaledDeltaTime = realSeconds;
    world.realTime += realSeconds;
    world.deltaTime = world.paused ? 0.0 : std::min(realSeconds, MAX_FRAME_SECONDS) * world.timeScale;
    world.gameTime += world.deltaTime;

    world.RunStarts();

    // Fixed steps: the accumulator runs on scaled time, so the scale changes how many steps run, never their length.
    world.accumulator += world.deltaTime;
    while (world.accumulator + STEP_EPSILON >= Time::FIXED_STEP) {
        world.accumulator -= Time::FIXED_STEP;
        ++world.fixedStepCount;
        world.inFixedStep = true;
        world.fixedStep.ForEach([](Component& component) {
            if (component._started && component.IsActiveAndEnabled()) {
                const auto keep = component.shared_from_this();
                World::Call(component, &Component::OnFixedStep, "OnFixedStep");
            }
        });
        world.routines.RunFixedStep();
        world.inFixedStep = false;
    }
    world.accumulator = std::max(world.accumulator, 0.0);

    _state->inputInWork.swap(_state->input);
    for (const InputEvent& event : _state->inputInWork) {
        if (_state->options.input) {
            RunReported("the input pass", [&] { _state->options.input(event); });
        }
    }
    _state->inputInWork.clear();

    world.RunStarts();
    world.frame.ForEach([](Component& component) {
        if (component._started && component.IsActiveAndEnabled()) {
            const auto keep = component.shared_from_this();
            World::Call(component, &Component::OnFrame, "OnFrame");
        }
    });
    world.routines.RunFrame();
    Detail::StepTweens();
    world.afterFrame.ForEach([](Component& component) {
        if (component._started && component.IsActiveAndEnabled()) {
            const auto keep = component.shared_from_this();
            World::Call(component, &Component::OnAfterFrame, "OnAfterFrame");
        }
    });

    world.RunDestroys();

    if (world.sceneRequested) {
        // The old scene is wholly gone before the new one is built.
        // The name is taken first: a load asked for by an OnDestroy of the old scene is the next frame's change.
        world.sceneRequested = false;
        std::string next = std::move(world.pendingScene);
        world.pendingScene.clear();
        World::DestroyScene(world.active);
        world.active._name = std::move(next);
        if (_state->options.buildScene) {
            RunReported("building the scene", [&] { _state->options.buildScene(world.active._name); });
        }
    }

    if (_state->options.renderer != nullptr && !world.paused && _state->options.draw) {
        RunReported("drawing", [&] { _state->options.draw(*_state->options.renderer); });
    }
}

namespace Time {

double DeltaTime() {
    const World& world = World::Get();
    return world.inFixedStep ? FIXED_STEP : world.deltaTime;
}

double UnscaledDeltaTime() {
    return World::Get().unscaledDeltaTime;
}

double GameTime() {
    return World::Get().gameTime;
}

double RealTime() {
    return World::Get().realTime;
}

double TimeScale() {
    return World::Get().timeScale;
}

void SetTimeScale(double scale) {
    if (!(scale >= 0.0)) {
        ReportFault("the time scale cannot be negative");
        scale = 0.0;
    }
    World::Get().timeScale = scale;
}

int64_t FrameCount() {
    return World::Get().frameCount;
}

}  // namespace Time

}  // namespace Vesk
