/*
 * Runs the engine's loop frame by frame with an offscreen picture, a clock of its own and a seeded
 * random source, and plays gestures, text and keys into it as input events. Stepping and input all
 * go through Frame, which waits for background work, moves the clock and then steps the engine
 * once. A gesture finds its point, clears the shared probe and pushes its events with frames
 * between them. HandleInput fills the probe around the input pass, and the gesture reads it
 * afterwards to name the receiver or the reason there was none. The probe serves one gesture at a
 * time.
 */
#include "engine/driver/Driver.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Random.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/input/Pointer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

/// The driver's gestures use a touch of their own, so the mouse's hover is never disturbed.
constexpr int POINTER = 1;

bool g_driverLives = false;

std::string Describe(const Node* node) {
    return node != nullptr ? "'" + NodePath(*node) + "'" : "nothing";
}

std::string At(glm::vec2 point) {
    return fmt::format("({:.0f}, {:.0f})", point.x, point.y);
}

// Holds in both directions: aiming at a label inside a button fits the button, and aiming at a
// panel fits a child that takes the touch. Two siblings are not related.
bool Related(const Node& a, const Node& b) {
    return &a == &b || a.IsDescendantOf(b) || b.IsDescendantOf(a);
}

// A disabled canvas does not end the walk; an enabled one further up still counts.
bool InCanvas(const Node& node) {
    for (const Node* each = &node; each != nullptr; each = each->Parent()) {
        if (const Canvas* canvas = each->GetComponent<Canvas>(); canvas != nullptr && canvas->IsEnabled()) {
            return true;
        }
    }
    return false;
}

/// The nearest node from `node` up with an enabled click handler, as the input pass finds it.
Node* ClickHandlerOf(Node* node) {
    for (Node* each = node; each != nullptr; each = each->Parent()) {
        // A hidden node is passed over, but its parents are still asked.
        if (!each->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& component : each->Components()) {
            if (component->IsEnabled() && dynamic_cast<IPointerClickHandler*>(component.get()) != nullptr) {
                return each;
            }
        }
    }
    return nullptr;
}

/// Whether a click on `node` would do anything; `why` says what stops it.
bool ActsOnClick(const Node& node, std::string& why) {
    // The first handler that would act settles it. When several refuse, `why` holds the last one's
    // reason, so it means something only when the answer is false. A handler that is neither a
    // button nor another selectable is taken to act.
    for (const auto& component : node.Components()) {
        if (!component->IsEnabled() || dynamic_cast<IPointerClickHandler*>(component.get()) == nullptr) {
            continue;
        }
        if (const auto* button = dynamic_cast<const Button*>(component.get())) {
            if (!button->IsInteractable()) {
                why = "it is disabled";
            } else if (!button->HasAction()) {
                why = "nothing is wired to it";
            } else {
                return true;
            }
        } else if (const auto* control = dynamic_cast<const Selectable*>(component.get())) {
            if (control->IsInteractable()) {
                return true;
            }
            why = "it is disabled";
        } else {
            return true;
        }
    }
    return false;
}

bool TakesText(const Node& node) {
    for (const auto& component : node.Components()) {
        if (component->IsEnabled() && dynamic_cast<ITextReceiver*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

std::string ShownText(const Label& label) {
    std::string shown;
    for (const StyledChar& each : ParseRichText(label.Text(), label.style.plain).chars) {
        Utf8::Append(shown, each.character);
    }
    return shown;
}

// Visits a parent before its children, in child order. It walks the live child lists, so `visit`
// must not add or remove nodes.
template <class Visit>
void ForEachNode(Node& node, const Visit& visit) {
    visit(node);
    for (const auto& child : node.Children()) {
        ForEachNode(*child, visit);
    }
}

// The persistent scene comes first and the active one second; FindText keeps the last match, so
// the active scene wins there.
template <class Visit>
void ForEachLoadedNode(const Visit& visit) {
    Engine& engine = Engine::Instance();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            ForEachNode(*root, visit);
        }
    }
}

}  // namespace

/// What the input pass showed of the driver's own pointer while a gesture ran.
struct Driver::Probe {
    bool active = false;
    Ref<Node> hitAtPress;
    Ref<Node> pressNode;
    Ref<Node> dragCandidate;  // what would take a drag from the press
    bool dragBegan = false;
    Ref<Node> dragOwner;
    // At the release, before the input pass took it.
    Ref<Node> hitAtRelease;
    Ref<Node> heldBy;
    bool stillDragging = false;
    Ref<Node> clickNode;
    bool clickActs = false;
    std::string clickWhyNot;
    // What the gesture was aimed at, and the click's taker as it stood at the release: a tap whose handler
    // replaces the page destroys the taker in the same frame, and the result is still told from these.
    Ref<Node> target;
    bool hadTarget = false;
    std::string clickPath;
    bool clickOnTarget = false;
};

Driver::Driver(DriverOptions options) : _options(std::move(options)), _probe(std::make_unique<Probe>()) {
    if (g_driverLives) {
        ReportFault("a second driver was made while one lives; the engine has only one loop");
    }
    g_driverLives = true;
    std::string error;
    _renderer = OffscreenRenderer::Create(_options.width, _options.height, error);
    if (!_renderer) {
        // The destructor does not run when the constructor throws, so the mark is cleared here;
        // otherwise the next driver would be reported as a second one.
        g_driverLives = false;
        throw std::runtime_error("the driver has no picture to draw in: " + error);
    }
    if (!_options.contentRoot.empty()) {
        SetContentRoot(_options.contentRoot);
    }
    UiContext::SetRenderer(_renderer.get());
    UiContext::SetTextProblemSink([this](const UiContext::TextProblem& problem) { _textProblems.push_back(problem); });
    Input::Reset();

    Engine::Options engine;
    engine.buildScene = _options.buildScene;
    engine.input = [this](const InputEvent& event) { HandleInput(event); };
    if (_options.drawEveryFrame) {
        engine.renderer = _renderer.get();
        engine.draw = [this](IRenderer& renderer) { _lastFrame = SceneDrawing::Draw(renderer); };
    }
    Engine::Instance().Reset(std::move(engine));

    Random::Seed(_options.seed);
    // Set before the clock is installed, because the clock reads this value through `this`
    // whenever it is asked.
    _now = _options.startUnixMilliseconds;
    _clock.emplace(Clock::Set([this] { return _now.load(); }, _options.offsetMinutes));
    if (_options.onClock) {
        _options.onClock(_now);
    }
}

Driver::~Driver() {
    // The engine's callbacks hold `this` and may hold the raw renderer, so the engine lets go of
    // them first, while both still stand. The renderer is freed only after the UI context has
    // dropped it too.
    Engine::Instance().Reset({});
    Input::Reset();
    UiContext::SetTextProblemSink(nullptr);
    UiContext::SetRenderer(nullptr);
    _clock.reset();
    _renderer.reset();
    g_driverLives = false;
}

// --- Time ----------------------------------------------------------------------------------------------------------

void Driver::Tell(double realSeconds) {
    // Worked out from totals, not added up frame by frame, so rounding to milliseconds never piles
    // up. With a start of 1000000, a jump of 60000 and 1.5 s of real time, the clock reads
    // 1061500.
    _now = _options.startUnixMilliseconds + _jumped + std::llround(realSeconds * 1000.0);
    if (_options.onClock) {
        _options.onClock(_now);
    }
}

void Driver::Frame() {
    // Comes before the clock moves, so whatever the poll runs still reads the previous frame's
    // time.
    WaitForWork();
    const std::int64_t before = _now;
    // The frame adds its length to real time as it starts, so the clock reads the frame's own time throughout it.
    _now = _options.startUnixMilliseconds + _jumped + std::llround((Time::RealTime() + _options.frameSeconds) * 1000.0);
    // A very short frame can round to the same millisecond, and then no change is told.
    if (_options.onClock && _now != before) {
        _options.onClock(_now);
    }
    Engine::Instance().Step(_options.frameSeconds);
}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
}

void Driver::StepSeconds(double seconds) {
    // Rounds up to whole frames: 0.25 s in frames of 0.1 s takes 3. The small subtraction absorbs
    // floating-point error, so a quotient of 3.0000000000000004 gives 3 frames and not 4.
    const auto frames = static_cast<int>(std::ceil(seconds / _options.frameSeconds - 1e-9));
    Step(frames);
}

bool Driver::StepUntil(const std::function<bool()>& done, double limitSeconds) {
    double passed = 0.0;
    // The condition is asked before the first frame and again after the last one, so one that
    // already holds costs no frame, and one met by the final frame still counts.
    while (!done()) {
        if (passed >= limitSeconds - 1e-9) {
            return false;
        }
        Frame();
        passed += _options.frameSeconds;
    }
    return true;
}

void Driver::JumpClock(std::int64_t milliseconds) {
    // Only the clock moves: no frame runs and the engine's real time stays as it was. The jump is
    // kept in a sum because each frame works the clock out anew and would otherwise lose it.
    _jumped += milliseconds;
    Tell(Time::RealTime());
}

std::int64_t Driver::UnixMilliseconds() const {
    return _now;
}

void Driver::PollWork() {
    // HTTP goes first: when the assets fetch through this client, bytes handed on here can become
    // objects in the assets' poll right after.
    if (_options.http != nullptr) {
        _options.http->Poll();
    }
    if (_options.assets != nullptr) {
        _options.assets->Poll();
    }
}

bool Driver::WorkPending() const {
    return (_options.http != nullptr && _options.http->InFlight() > 0) ||
           (_options.assets != nullptr && _options.assets->Pending() > 0);
}

// Asks only whether bytes are still on their way. WorkPending also counts work whose bytes are
// there but whose results have not been handed on, which needs a poll and not more waiting.
bool Driver::WorkArriving() const {
    return (_options.http != nullptr && _options.http->Unended() > 0) ||
           (_options.assets != nullptr && _options.assets->Reading());
}

void Driver::WaitForWork() {
    // Results are handed on only once every transfer and read under way has ended, and then in one poll, in the
    // order they were started: which of two requests sent side by side happens to be answered first must not change
    // what the game does, or a run would not repeat on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(_options.workLimitSeconds);
    const auto overdue = [&] {
        if (std::chrono::steady_clock::now() <= deadline) {
            return false;
        }
        ReportFault(fmt::format("background work was still under way after {} s; the frames went on without it",
                                _options.workLimitSeconds));
        return true;
    };
    // A poll may start new work, such as a loader that loads further assets, so the loop goes back
    // to waiting until a poll leaves nothing pending or the time is up.
    while (true) {
        while (WorkArriving()) {
            if (overdue()) {
                // Time is up: what has arrived is still handed on, and the rest is left for later
                // frames.
                PollWork();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PollWork();
        // The deadline is looked at only while work is still pending, so work that finishes just
        // past it reports no fault.
        if (!WorkPending() || overdue()) {
            return;
        }
    }
}

// --- Finding -------------------------------------------------------------------------------------------------------

Node* Driver::Find(std::string_view nameOrPath) const {
    Engine& engine = Engine::Instance();
    // A slash makes the text a path, and it is then not tried as a plain name. Either way the
    // persistent scene is searched first and wins when both scenes hold a match.
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
            if (Node* found = scene->Find(nameOrPath)) {
                return found;
            }
        }
        return nullptr;
    }
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            if (root->Name() == nameOrPath && root->IsAlive()) {
                return root.get();
            }
            if (Node* found = root->FindDeep(nameOrPath)) {
                return found;
            }
        }
    }
    return nullptr;
}

Node* Driver::FindText(std::string_view text) const {
    // Later in the walk is drawn later, so nearer; within a canvas that is the order the walk draws in.
    Node* found = nullptr;
    ForEachLoadedNode([&](Node& node) {
        if (!node.ActiveInHierarchy()) {
            return;
        }
        for (const Label* label : node.GetComponents<Label>()) {
            // Matches the label's raw text or the text left once its markup is parsed away, so a
            // caller can search for what is read on the screen.
            if (label->IsEnabled() && (label->Text() == text || ShownText(*label) == text)) {
                found = &node;
            }
        }
    });
    return found;
}

glm::vec2 Driver::ScreenPlace(const Node& node) {
    // A node in a canvas is met at the middle of its rectangle: one at (100, 40) sized 200 by 60
    // gives (200, 70). Any other node's world position is turned into a screen point by the main
    // camera.
    if (node.rect && InCanvas(node)) {
        const Rect rect = UiLayout::WorldRect(node);
        return {rect.x + rect.width * 0.5F, rect.y + rect.height * 0.5F};
    }
    const glm::vec3 place = node.WorldPosition();
    return Camera::MainWorldToScreen({place.x, place.y});
}

// --- Input ---------------------------------------------------------------------------------------------------------

void Driver::Push(const InputEvent& event) {
    Engine::Instance().PushInput(event);
}

void Driver::HandleInput(const InputEvent& event) {
    Probe& probe = *_probe;
    const bool ours = probe.active && event.pointerId == POINTER;
    if (ours && event.type == InputEventType::PointerUp) {
        // What the release will meet, read just as the input pass will read it.
        Node* hit = SceneDrawing::Raycast(event.position);
        probe.hitAtRelease = hit;
        if (const auto state = Input::PointerState(POINTER)) {
            probe.heldBy = state->pressNode;
            probe.stillDragging = state->dragging && state->dragOwner;
            Node* handler = ClickHandlerOf(hit);
            // A click needs the handler under the release to be the one noted at the press;
            // sliding onto another node before letting go gives none.
            if (state->eligibleForClick && state->clickNode && handler == state->clickNode.Get()) {
                probe.clickNode = handler;
                probe.clickActs = ActsOnClick(*handler, probe.clickWhyNot);
                probe.clickPath = NodePath(*handler);
                // Judged now, because the handler may destroy the target in this very frame. A tap
                // at a bare point has no target, so whatever takes it is right.
                const Node* aimed = probe.target.Get();
                probe.clickOnTarget = !probe.hadTarget || (aimed != nullptr && Related(*aimed, *handler));
            }
        }
    }
    // Events of other pointers pass through here as well; only the probe is kept to the driver's
    // own.
    Input::HandleEvent(event);
    if (!ours) {
        return;
    }
    // The press and the moves are read after the input pass, since it is the pass that finds the
    // node hit and starts a drag.
    if (const auto state = Input::PointerState(POINTER)) {
        if (event.type == InputEventType::PointerDown) {
            probe.hitAtPress = state->hit;
            probe.pressNode = state->pressNode;
            probe.dragCandidate = state->dragOwner;
        } else if (event.type == InputEventType::PointerMove && state->dragging && state->dragOwner) {
            probe.dragBegan = true;
            probe.dragOwner = state->dragOwner;
        }
    }
}

std::optional<glm::vec2> Driver::Aim(Node& node, GestureResult& result) const {
    if (!node.IsAlive() || node.IsDestroying()) {
        result.problem = Describe(&node) + " is being destroyed";
        return std::nullopt;
    }
    if (!node.ActiveInHierarchy()) {
        result.problem = Describe(&node) + " is hidden";
        return std::nullopt;
    }
    // The point comes from the node's rectangle, so layouts are brought up to date before it is
    // read.
    SceneDrawing::UpdateLayouts();
    const glm::vec2 point = ScreenPlace(node);
    if (!Canvas::SCREEN.Contains(point)) {
        result.problem = Describe(&node) + " is outside the screen, at " + At(point);
        return std::nullopt;
    }
    return point;
}

// With no hold this is a tap, judged by the click its release makes; with a hold it is judged by
// the node that still has the press at the release. The press has a frame of its own before the
// hold's, so 0.5 s in frames of 0.1 s puts 6 frames between press and release.
GestureResult Driver::Press(Node* target, glm::vec2 point, double holdSeconds) {
    // The gesture's frames may destroy its target (a tap that changes the scene): it is held by a handle and read
    // again once they have run.
    const Ref<Node> aimed(target);
    *_probe = Probe{};
    _probe->active = true;
    _probe->target = aimed;
    _probe->hadTarget = target != nullptr;
    InputEvent down;
    down.type = InputEventType::PointerDown;
    down.pointerId = POINTER;
    down.position = point;
    Push(down);
    Frame();
    if (holdSeconds > 0.0) {
        StepSeconds(holdSeconds);
    }
    InputEvent up = down;
    up.type = InputEventType::PointerUp;
    Push(up);
    Frame();
    _probe->active = false;
    // Null from here on if the gesture destroyed the target; the checks against the target are
    // then skipped.
    target = aimed.Get();

    const Probe& probe = *_probe;
    GestureResult result;
    Node* hit = probe.hitAtRelease.Get();
    Node* taker = holdSeconds > 0.0 ? probe.heldBy.Get() : probe.clickNode.Get();
    bool acts = probe.clickActs;
    if (taker == nullptr && holdSeconds <= 0.0 && !probe.clickPath.empty()) {
        // The click's taker is gone: its own handler destroyed it (a tap that replaces the page). It is judged as
        // it stood at the release.
        if (!probe.clickOnTarget) {
            result.problem = Describe(target) + " is covered by '" + probe.clickPath + "' at " + At(point);
        } else if (!probe.clickActs) {
            result.problem = "'" + probe.clickPath + "' took the tap, but " + probe.clickWhyNot;
        } else {
            result.received = true;
            result.receiver = probe.clickPath;
        }
        return result;
    }
    if (taker == nullptr && holdSeconds <= 0.0 && probe.pressNode && TakesText(*probe.pressNode)) {
        // A text field is tapped to take the keyboard; it needs no click.
        taker = probe.pressNode.Get();
        acts = true;
    }
    // Nobody took it, so the reason is sought from the node under the release: there is none, it
    // is unrelated to the target and so covers it, or it is the right place but takes no such
    // gesture.
    if (taker == nullptr) {
        if (hit == nullptr) {
            result.problem = "nothing at " + At(point) + " takes a touch";
        } else if (target != nullptr && !Related(*target, *hit)) {
            result.problem = Describe(target) + " is covered by " + Describe(hit) + " at " + At(point);
        } else {
            result.problem =
                Describe(hit) + " at " + At(point) + (holdSeconds > 0.0 ? " takes no press" : " takes no tap");
        }
        return result;
    }
    if (target != nullptr && !Related(*target, *taker)) {
        result.problem = Describe(target) + " is covered by " + Describe(taker) + " at " + At(point);
        return result;
    }
    // Whether a click would act matters to a tap only; a hold needs just the node that has the
    // press.
    if (holdSeconds <= 0.0 && !acts) {
        result.problem = Describe(taker) + " took the tap, but " + probe.clickWhyNot;
        return result;
    }
    result.received = true;
    result.receiver = NodePath(*taker);
    return result;
}

GestureResult Driver::Tap(Node& node) {
    GestureResult result;
    const auto point = Aim(node, result);
    return point ? Press(&node, *point, 0.0) : result;
}

GestureResult Driver::Tap(std::string_view nameOrText) {
    Node* node = Find(nameOrText);
    // Names come before shown text, so a node named like some label's text is the one tapped.
    if (node == nullptr) {
        node = FindText(nameOrText);
    }
    if (node == nullptr) {
        GestureResult result;
        result.problem = fmt::format("no node is named or shows '{}'", nameOrText);
        return result;
    }
    return Tap(*node);
}

GestureResult Driver::TapAt(glm::vec2 point) {
    return Press(nullptr, point, 0.0);
}

GestureResult Driver::LongPress(Node& node, double seconds) {
    GestureResult result;
    const auto point = Aim(node, result);
    // Lasts at least one frame, because Press would judge a hold of 0 s as a tap.
    return point ? Press(&node, *point, std::max(seconds, _options.frameSeconds)) : result;
}

GestureResult Driver::Drag(Node& from, Node& to, int moves) {
    // The end point is read here without Aim, so it needs its own layout update; it is also not
    // checked against the screen's bounds.
    SceneDrawing::UpdateLayouts();
    return Drag(from, ScreenPlace(to), moves);
}

GestureResult Driver::Drag(Node& node, glm::vec2 to, int moves) {
    GestureResult result;
    const auto start = Aim(node, result);
    if (!start) {
        return result;
    }
    // As with a tap, the dragged node may be gone once the gesture's frames have run.
    const Ref<Node> aimed(node);
    *_probe = Probe{};
    _probe->active = true;
    InputEvent event;
    event.type = InputEventType::PointerDown;
    event.pointerId = POINTER;
    event.position = *start;
    Push(event);
    Frame();
    // At least one move, which also keeps the division below from dividing by zero.
    moves = std::max(1, moves);
    for (int i = 1; i <= moves; ++i) {
        event.type = InputEventType::PointerMove;
        // Each point is measured from the start, and the last one is the end: from x 100 to 200 in
        // 4 moves gives 125, 150, 175 and 200.
        event.position = *start + (to - *start) * (static_cast<float>(i) / static_cast<float>(moves));
        Push(event);
        Frame();
    }
    // The event still holds the last move's position, so the release happens at the end point.
    event.type = InputEventType::PointerUp;
    Push(event);
    Frame();
    _probe->active = false;
    const Node* dragged = aimed.Get();
    const auto relatedToDragged = [dragged](const Node& other) {
        // A node destroyed during the drag can no longer be compared, so it counts as related and
        // the result rests on the other checks.
        return dragged == nullptr || Related(*dragged, other);
    };

    const Probe& probe = *_probe;
    Node* hit = probe.hitAtPress.Get();
    Node* candidate = probe.dragCandidate.Get();
    Node* owner = probe.dragOwner.Get();
    // Follows the gesture in order: something was hit, it offers a drag, it belongs to the aimed
    // node, the drag began, and it still ran at the release. The first step that fails gives the
    // reason.
    if (hit == nullptr) {
        result.problem = "nothing at " + At(*start) + " takes a touch";
    } else if (candidate == nullptr) {
        result.problem = relatedToDragged(*hit)
                             ? Describe(hit) + " at " + At(*start) + " takes no drag"
                             : Describe(dragged) + " is covered by " + Describe(hit) + " at " + At(*start);
    } else if (!relatedToDragged(*candidate)) {
        result.problem = Describe(dragged) + " is covered by " + Describe(candidate) + ", which took the drag";
    } else if (!probe.dragBegan || owner == nullptr) {
        result.problem = Describe(candidate) + " refused the drag";
    } else if (!probe.stillDragging) {
        result.problem = Describe(owner) + " cancelled the drag";
    }
    if (!result.problem.empty()) {
        return result;
    }
    result.received = true;
    // The owner is not null here: a null one has set a problem above and returned.
    result.receiver = NodePath(*owner);
    return result;
}

bool Driver::Type(std::string_view text) {
    // Text needs a focused receiver, so a field is usually tapped first. Without one no event is
    // pushed and no frame runs.
    if (Input::Focused() == nullptr) {
        return false;
    }
    InputEvent event;
    event.type = InputEventType::TextInput;
    event.text = std::string(text);
    Push(event);
    Frame();
    return true;
}

void Driver::PressKey(std::int32_t key, std::uint32_t modifiers) {
    InputEvent event;
    event.type = InputEventType::KeyDown;
    event.key = key;
    event.modifiers = modifiers;
    // Both the press and the release of the key are queued before the one frame, so they reach the
    // game together.
    Push(event);
    event.type = InputEventType::KeyUp;
    Push(event);
    Frame();
}

void Driver::PressBack() {
    InputEvent event;
    event.key = KeyCode::ESCAPE;
    event.type = InputEventType::KeyDown;
    Push(event);
    event.type = InputEventType::KeyUp;
    Push(event);
    // Follows the escape key's press and release within the same frame, so handlers of the key and
    // handlers of the back event are both reached.
    event.type = InputEventType::Back;
    Push(event);
    Frame();
}

void Driver::Minimise() {
    // Visibility changes before the event is pushed, so the frame that handles it already runs
    // with the new state.
    _renderer->SetVisible(false);
    InputEvent event;
    event.type = InputEventType::Minimise;
    Push(event);
    Frame();
}

void Driver::Restore() {
    _renderer->SetVisible(true);
    InputEvent event;
    event.type = InputEventType::Restore;
    Push(event);
    Frame();
}

// --- Pictures and problems -----------------------------------------------------------------------------------------

bool Driver::SavePicture(const std::filesystem::path& file, std::string& error) {
    // Draws afresh, so the picture shows the present state even when frames are not drawn or
    // nothing has stepped since a change.
    _lastFrame = SceneDrawing::Draw(*_renderer);
    std::error_code ignored;
    if (file.has_parent_path()) {
        // The error-code form reports a file system failure without throwing; the result told to
        // the caller is that of SavePng.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    return _renderer->SavePng(file, error);
}

std::vector<UiContext::TextProblem> Driver::TakeTextProblems() {
    // Hands the list over and leaves an empty one, so a problem is given out once.
    return std::exchange(_textProblems, {});
}

}  // namespace Vesk
