#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace Vesk {

class IRenderer;
struct InputEvent;

/// A scene: the root nodes of one screen. The engine has one active scene and one that never unloads, which holds
/// the nodes kept across scenes.
class Scene {
public:
    const std::string& Name() const { return _name; }
    std::span<const std::shared_ptr<Node>> Roots() const { return _roots; }
    /// A root node by name, or a descendant by path ("Canvas/Header"); null when there is none.
    Node* Find(std::string_view path) const;

private:
    friend class Engine;
    friend class Node;
    friend class World;
    std::string _name;
    std::vector<std::shared_ptr<Node>> _roots;
};

/// Time as the game sees it. Game time is scaled; real time is not. The fixed step is always `FIXED_STEP` seconds
/// long: the time scale changes how many run in a frame, never their length, and a scale of 0 runs none.
namespace Time {
inline constexpr double FIXED_STEP = 0.02;
double DeltaTime();          // scaled seconds of this frame (FIXED_STEP inside a fixed step)
double UnscaledDeltaTime();  // real seconds of this frame
double GameTime();           // scaled seconds since start-up
// Real seconds since start-up: the sum of the frame times given to `Step`, so whoever steps the frames (the app from
// the clock, a test driver from its own) controls it.
double RealTime();
double TimeScale();
void SetTimeScale(double scale);  // >= 0
int64_t FrameCount();
}  // namespace Time

/// The frame loop. Everything runs on the thread that calls `Step`.
///
/// One `Step` is one frame, in this order: pending starts, fixed steps (callbacks, then routines waiting for a fixed
/// step), input, pending starts, frame callbacks, routines, tweens, after-frame callbacks, destroys, scene change,
/// drawing. With the same seed, the same input and the same frame times, a run repeats exactly.
class Engine {
public:
    struct Options {
        /// Drawing goes here; null draws nothing (the tree, routines and animations still run).
        IRenderer* renderer = nullptr;
        /// Builds a scene by name when it is loaded (the app usually instantiates the template "Scenes/<name>").
        std::function<void(std::string_view sceneName)> buildScene;
        /// Takes each input event pushed since the last frame, in the input pass, in the order they came.
        std::function<void(const InputEvent& event)> input;
        /// Draws the tree in the drawing pass; called only with a renderer and while not paused.
        std::function<void(IRenderer& renderer)> draw;
    };

    static Engine& Instance();
    /// Starts afresh: destroys every scene, node and routine, resets time. Tests call it between runs.
    void Reset(Options options);

    /// Asks for a scene. The change happens at the end of the frame: the old scene is wholly destroyed before the
    /// new one is built. Several requests in one frame give one change, to the last one asked; the active scene can
    /// be reloaded.
    void LoadScene(std::string name);
    Scene& ActiveScene();
    Scene& PersistentScene();

    /// Input for the next frame's input pass, in game units.
    void PushInput(const InputEvent& event);

    /// Runs one frame that lasted `realSeconds`.
    void Step(double realSeconds);

    /// True while the app is minimised: nothing is drawn, and the game sees a pause.
    void SetPaused(bool paused);
    bool IsPaused() const;

private:
    Engine() = default;
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Vesk
