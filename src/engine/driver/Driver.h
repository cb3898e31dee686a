#pragma once

// The driver runs the engine for tests and tools: it owns the frame loop, the clock, the input and a picture to draw
// in, so that a run with the same steps and the same input repeats exactly, whatever the machine's speed.
//
// Guarantees:
// - Time is the driver's alone while it lives: frames are a fixed length, real time is the sum of the frames stepped,
//   and the core clock's Unix time is the start time plus that sum (plus any jump). The previous clock comes back
//   when the driver ends. Whoever else keeps time (a server run for a test) is told each new time before the frame
//   that sees it.
// - The shared random stream is seeded from the options as the driver starts, so draws repeat from run to run.
// - Before each frame the driver hands back the results of background work (HTTP transfers, asset loads) and, while
//   any is still under way, waits for it without moving its clock, so a result always arrives in the same frame.
// - Taps, presses and drags go through the engine's own input pass and hit test, aimed at where a node is drawn.
//   Each says whether anything took it: a hidden node, one covered by another, or a button that is disabled or has
//   nothing wired to it fails, with a sentence that says why.
// - Text that a label cannot fit or draw is collected (`TextProblems`); faults go wherever the caller's
//   `FaultCapture` sends them.
//
// One driver at a time: the engine, its input and its UI context are process-wide, and the driver resets the engine
// when it starts and when it ends. Everything runs on the thread that made it.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiContext.h"

namespace Vesk {

class Assets;
class HttpClient;
class Node;
class OffscreenRenderer;
struct InputEvent;

/// What a tap, press or drag came to.
struct GestureResult {
    bool received = false;
    /// The node that took it, as a path from its root; empty when nothing did.
    std::string receiver;
    /// Why nothing took it, naming the node and the point; empty when something did.
    std::string problem;

    explicit operator bool() const { return received; }
};

struct DriverOptions {
    /// The length of every frame, in seconds.
    double frameSeconds = 1.0 / 60.0;
    /// Where the Unix clock starts, and the local offset it reads in.
    std::int64_t startUnixMilliseconds = 1775001600000;  // 2026-04-01 00:00 UTC
    std::int32_t offsetMinutes = 0;
    /// What the shared random stream is seeded with as the driver starts.
    std::uint64_t seed = 1;
    /// Builds a scene when one is loaded (see Engine::Options).
    std::function<void(std::string_view sceneName)> buildScene;
    /// Background work the driver polls each frame and waits for.
    HttpClient* http = nullptr;
    Assets* assets = nullptr;
    /// How long, in wall seconds, one wait for background work may last before it is reported as a fault and the
    /// frames go on.
    double workLimitSeconds = 30.0;
    /// Told each new Unix time, in milliseconds, before the frame that sees it.
    std::function<void(std::int64_t unixMilliseconds)> onClock;
    /// The picture frames are drawn into, in pixels. Frames are drawn each step unless `drawEveryFrame` is false;
    /// a picture is drawn whenever one is saved.
    int width = 1920;
    int height = 1080;
    bool drawEveryFrame = true;
    /// Where templates, fonts and sprites are read from; empty leaves them as they are.
    std::string contentRoot;
};

class Driver {
public:
    explicit Driver(DriverOptions options = {});
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    ~Driver();

    // --- Time ----------------------------------------------------------------------------------------------------
    void Step(int frames = 1);
    /// Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds);
    /// Steps until `done` holds (checked before each frame) or `limitSeconds` of real time have passed; whether it
    /// held.
    bool StepUntil(const std::function<bool()>& done, double limitSeconds);
    /// Moves the Unix clock on without stepping a frame: a day passing while the game is away.
    void JumpClock(std::int64_t milliseconds);
    std::int64_t UnixMilliseconds() const;
    double FrameSeconds() const { return _options.frameSeconds; }

    // --- Finding -------------------------------------------------------------------------------------------------
    /// A node by path from a root ("Popup/Ok") or, without a slash, by name anywhere (depth first, the kept scene
    /// before the active one); null when there is none.
    Node* Find(std::string_view nameOrPath) const;
    /// The front-most active label showing `text` (its source, or what it shows without tags); null when none does.
    Node* FindText(std::string_view text) const;
    /// Where a node is drawn, in screen units: the centre of its rectangle, or its place seen through the camera.
    static glm::vec2 ScreenPlace(const Node& node);

    // --- Input ---------------------------------------------------------------------------------------------------
    /// Presses and releases on the node, a frame apart. Received when a click reached a handler on the node, above it
    /// or below it, and that handler would act on it.
    GestureResult Tap(Node& node);
    /// The node found by name or path, else by its text.
    GestureResult Tap(std::string_view nameOrText);
    /// Received when any handler that would act took the click.
    GestureResult TapAt(glm::vec2 point);
    /// Holds the press for `seconds` before releasing. Received when something on, above or below the node took the
    /// press and still held it at the release.
    GestureResult LongPress(Node& node, double seconds);
    /// Presses on the node, moves to `to` (screen units) in `moves` frames and releases. Received when a drag began
    /// with a handler on, above or below the node and was neither refused nor cancelled before the release.
    GestureResult Drag(Node& node, glm::vec2 to, int moves = 8);
    GestureResult Drag(Node& from, Node& to, int moves = 8);
    /// Types committed text into what has the keyboard; false, typing nothing, when nothing has it.
    bool Type(std::string_view text);
    void PressKey(std::int32_t key, std::uint32_t modifiers = 0);
    /// Escape, pressed and released: the back key.
    void PressBack();
    /// The app goes to the background and comes back: pause and resume.
    void Minimise();
    void Restore();

    // --- Pictures ------------------------------------------------------------------------------------------------
    OffscreenRenderer& Renderer() { return *_renderer; }
    /// Draws the current frame and writes it as a PNG; false, with `error` set, when it cannot.
    bool SavePicture(const std::filesystem::path& file, std::string& error);
    /// How the last frame's drawing came out.
    FrameOutcome LastFrame() const { return _lastFrame; }

    // --- Problems ------------------------------------------------------------------------------------------------
    const std::vector<UiContext::TextProblem>& TextProblems() const { return _textProblems; }
    std::vector<UiContext::TextProblem> TakeTextProblems();

private:
    struct Probe;

    void Frame();
    void WaitForWork();
    void PollWork();
    bool WorkPending() const;
    /// True while a transfer or a read under way has not yet ended.
    bool WorkArriving() const;
    void Push(const InputEvent& event);
    void HandleInput(const InputEvent& event);
    void Tell(double realSeconds);
    GestureResult Press(Node* target, glm::vec2 point, double holdSeconds);
    std::optional<glm::vec2> Aim(Node& node, GestureResult& result) const;

    DriverOptions _options;
    std::unique_ptr<OffscreenRenderer> _renderer;
    std::optional<Clock::Override> _clock;
    /// The clock's reading, kept apart from the engine's time so that other threads may read it.
    std::atomic<std::int64_t> _now{0};
    std::int64_t _jumped = 0;
    FrameOutcome _lastFrame = FrameOutcome::Unchanged;
    std::unique_ptr<Probe> _probe;
    std::vector<UiContext::TextProblem> _textProblems;
};

}  // namespace Vesk
