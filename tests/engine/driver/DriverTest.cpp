/*
 * Plays scenes through a `Driver` and checks what its taps, drags, typing, clock, background
 * waits, faults and pictures report. The fixture's cases share the pattern of building nodes,
 * making a gesture with `driver()`, then reading both the returned `problem` or `receiver` and
 * what a small component on the node recorded. The plain `TEST` cases build their own `Driver`,
 * because they set its options or need something in place before it exists. Nodes are made once
 * the driver is up, and values set on them before the next step are what the first frame sees.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Random.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/LoopbackServer.h"
#include "engine/Node.h"
#include "engine/TemporaryFolder.h"
#include "engine/driver/DriverFixture.h"
#include "engine/input/Pointer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/SdlRenderer.h"
#include "engine/support/TestFonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

using Testing::DriverTest;
using Testing::Received;

// A root node, so the paths the tests expect begin with "Canvas/".
Node& MakeCanvas() {
    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
}

// The `Image` is what makes the box catch touches, even with a colour of alpha 0, which the covers
// below rely on. Directly under the canvas, `at` is also the point the driver names in its
// problems, counted from the middle of the screen.
Node& MakeBox(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, Colour colour) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    node.AddComponent<Image>().colour = colour;
    return node;
}

// The listener keeps a reference to `clicks`, so the counter has to outlive every tap on this
// button.
Node& MakeButton(Node& parent, std::string name, glm::vec2 at, int& clicks) {
    Node& node = MakeBox(parent, std::move(name), at, {160, 60}, {80, 180, 90, 255});
    node.AddComponent<Button>().onClick.AddListener(node, [&clicks] { ++clicks; });
    return node;
}

/// Fills its parent's rectangle.
void Stretch(Node& node) {
    // With the anchors on the parent's corners, `sizeDelta` is what is added to the parent's size,
    // so zero fits it exactly. `anchoredPosition` is left alone: a node that was moved before
    // would fill a shifted rectangle.
    node.Rect().anchorMin = {0, 0};
    node.Rect().anchorMax = {1, 1};
    node.Rect().sizeDelta = {0, 0};
}

void ClearScene() {
    const auto roots = Engine::Instance().ActiveScene().Roots();
    // A list of its own, because destroying a root changes the scene's list during the loop. The
    // shared pointers also keep each node alive until its turn.
    const std::vector<std::shared_ptr<Node>> copy(roots.begin(), roots.end());
    for (const auto& root : copy) {
        DestroyNow(*root);
    }
}

// Lets a node without a `Button` take a tap, such as one that has just a collider.
class ClickCatcher : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEvent& /*event*/) override { ++clicks; }
};

// Notes when the press and the release arrive. Both times start equal, so if neither callback came
// the difference would be 0 and a test for a minimum hold would fail.
class PressTimer : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    double down = -1.0;
    double up = -1.0;
    void OnPointerDown(PointerEvent& /*event*/) override { down = Time::RealTime(); }
    void OnPointerUp(PointerEvent& /*event*/) override { up = Time::RealTime(); }
};

// Moves its node by each event's delta, so the node ends where the pointer does. The two switches
// make it turn a drag down at the start or break it off on the way.
class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    bool refuse = false;
    bool cancel = false;  // after its first move
    int moves = 0;
    bool ended = false;
    // Clearing `dragging` here is how an owner refuses a drag; no `OnDrag` follows.
    void OnBeginDrag(PointerEvent& event) override { event.dragging = !refuse; }
    void OnDrag(PointerEvent& event) override {
        GetNode().Rect().anchoredPosition += event.delta;
        // `moves` goes up just while `cancel` is set, so moves of an earlier drag do not count.
        // The first one makes it 1 and the drag goes on; the second makes it 2 and cancels, after
        // the node has already moved twice.
        if (cancel && ++moves > 1) {
            event.CancelDrag();
        }
    }
    void OnEndDrag(PointerEvent& /*event*/) override { ended = true; }
};

TEST_F(DriverTest, TapsGoThroughTheHitTestAndFailWhereAPlayerCouldNotTap) {
    // One change to a fresh canvas and button, and the exact problem the tap must then give.
    struct Case {
        const char* what;
        std::function<void(Node& canvas, Node& button)> change;
        const char* problem;  // null: the tap is taken
    };
    const Case cases[] = {
        {"as it stands", [](Node&, Node&) {}, nullptr},
        {"hidden", [](Node&, Node& button) { button.SetActive(false); }, "'Canvas/Ok' is hidden"},
        {"under a hidden parent",
         [](Node& canvas, Node& button) {
             // The button itself stays active and just its parent is switched off. Its path grows
             // by the panel's name, as the expected problem shows.
             Node& panel = Node::Create("Panel", &canvas);
             Stretch(panel);
             button.SetParent(&panel);
             panel.SetActive(false);
         },
         "'Canvas/Panel/Ok' is hidden"},
        {"covered", [](Node& canvas, Node&) { Stretch(MakeBox(canvas, "Cover", {}, {}, {0, 0, 0, 0})); },
         "'Canvas/Ok' is covered by 'Canvas/Cover' at (100, -50)"},
        {"under a cover that lets touches through",
         [](Node& canvas, Node&) {
             // The same full cover as in the case before, and partly visible too; the group alone
             // makes the difference.
             Node& cover = MakeBox(canvas, "Cover", {}, {}, {0, 0, 0, 128});
             Stretch(cover);
             cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
         },
         nullptr},
        {"unwired", [](Node&, Node& button) { button.GetComponent<Button>()->onClick.RemoveAllListeners(); },
         "'Canvas/Ok' took the tap, but nothing is wired to it"},
        {"disabled", [](Node&, Node& button) { button.GetComponent<Button>()->interactable = false; },
         "'Canvas/Ok' took the tap, but it is disabled"},
        {"in a group that is not interactable",
         [](Node& canvas, Node&) { canvas.AddComponent<CanvasGroup>().interactable = false; },
         "'Canvas/Ok' took the tap, but it is disabled"},
        {"off the screen", [](Node&, Node& button) { button.Rect().anchoredPosition = {700, 0}; },
         "'Canvas/Ok' is outside the screen, at (700, 0)"},
        // A tap that replaces the page takes its own button away in the frame it lands; it was still taken.
        {"gone with the page its tap replaced",
         [](Node& canvas, Node& button) {
             // Added beside the listener that counts, so `clicks` still reaches 1 while the canvas
             // goes.
             button.GetComponent<Button>()->onClick.AddListener(button, [&canvas] { Destroy(canvas); });
         },
         nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // All cases run on one driver, so a cover or a second "Ok" left from the last case would
        // decide this one.
        ClearScene();
        int clicks = 0;
        Node& canvas = MakeCanvas();
        Node& button = MakeButton(canvas, "Ok", {100, -50}, clicks);
        // Taken before the tap, since in the last case the button may no longer exist when the
        // receiver is compared.
        const std::string path = NodePath(button);
        each.change(canvas, button);
        const GestureResult result = driver().Tap("Ok");
        if (each.problem == nullptr) {
            EXPECT_TRUE(Received(result));
            EXPECT_EQ(result.receiver, path);
            EXPECT_EQ(clicks, 1);
        } else {
            EXPECT_FALSE(result.received);
            EXPECT_EQ(result.problem, each.problem);
            // Zero also where the button took the tap but was disabled or unwired: reaching a
            // button is not enough to count as received.
            EXPECT_EQ(clicks, 0);
        }
    }
}

TEST_F(DriverTest, FindsNodesByPathNameAndShownText) {
    int clicks = 0;
    Node& canvas = MakeCanvas();
    Node& button = MakeButton(canvas, "Start", {0, 0}, clicks);
    Node& caption = Node::Create("Caption", &button);
    Stretch(caption);
    caption.AddComponent<Label>().SetText("<b>Play</b> now");
    Node& hiddenCaption = Node::Create("Old", &canvas);
    hiddenCaption.AddComponent<Label>().SetText("Play now");
    // Shows the same words as the caption, so a search that overlooked hidden nodes could return
    // the wrong one.
    hiddenCaption.SetActive(false);

    EXPECT_EQ(driver().Find("Canvas/Start/Caption"), &caption);
    EXPECT_EQ(driver().Find("Caption"), &caption);
    EXPECT_EQ(driver().Find("Canvas"), &canvas);
    // A path that leads nowhere gives null and reports no fault, or the fixture would fail the
    // test.
    EXPECT_EQ(driver().Find("Canvas/Nothing"), nullptr);
    EXPECT_EQ(driver().FindText("Play now"), &caption);  // what it shows; the hidden one does not count
    // The text as it was set, tags included, finds the label as well as the text it shows.
    EXPECT_EQ(driver().FindText("<b>Play</b> now"), &caption);

    // Tapping the text reaches the button that holds it.
    EXPECT_TRUE(Received(driver().Tap("Play now")));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(driver().Tap("Quit").problem, "no node is named or shows 'Quit'");
}

TEST_F(DriverTest, TapsReachWorldCollidersBelowTheUi) {
    Node& toy = Node::Create("Toy");
    toy.transform.position = {200, 100, 0};
    toy.AddComponent<Collider2D>().size = {50, 50};
    auto& catcher = toy.AddComponent<ClickCatcher>();
    EXPECT_TRUE(Received(driver().Tap(toy)));
    EXPECT_EQ(catcher.clicks, 1);

    // A canvas over it takes the touch first.
    Node& canvas = MakeCanvas();
    // Fully transparent, yet it stands between the touch and the toy.
    Stretch(MakeBox(canvas, "Shade", {}, {}, {0, 0, 0, 0}));
    EXPECT_EQ(driver().Tap(toy).problem, "'Toy' is covered by 'Canvas/Shade' at (200, 100)");
    EXPECT_EQ(catcher.clicks, 1);
    // Something is hit here but has no handler for a tap, which is a different problem from
    // hitting nothing, as two lines further down.
    EXPECT_EQ(driver().TapAt({-600, 300}).problem, "'Canvas/Shade' at (-600, 300) takes no tap");
    // Destroyed at once, so the next tap already finds the canvas gone.
    DestroyNow(canvas);
    EXPECT_EQ(driver().TapAt({-600, 300}).problem, "nothing at (-600, 300) takes a touch");
}

TEST_F(DriverTest, LongPressHoldsForTheTimeAsked) {
    Node& canvas = MakeCanvas();
    Node& pad = MakeBox(canvas, "Pad", {0, 0}, {200, 200}, Colour::White());
    auto& timer = pad.AddComponent<PressTimer>();
    EXPECT_TRUE(Received(driver().LongPress(pad, 0.5)));
    // The tiny allowance is for rounding when frame times are added up. The upper bound leaves two
    // frames, since press and release land on whole frames: at 0.02 s a frame, a hold of up to
    // 0.54 s would pass.
    EXPECT_GE(timer.up - timer.down, 0.5 - 1e-9);
    EXPECT_LE(timer.up - timer.down, 0.5 + 2 * driver().FrameSeconds());
}

TEST_F(DriverTest, DragsMoveWithTheirOwnerAndFailWhenRefused) {
    Node& canvas = MakeCanvas();
    Node& card = MakeBox(canvas, "Card", {0, 0}, {100, 140}, Colour::White());
    auto& dragger = card.AddComponent<Dragger>();
    Node& slot = MakeBox(canvas, "Slot", {300, -100}, {100, 140}, {0, 0, 0, 0});
    // The slot comes after the card in the same canvas and so lies nearer. Once the card is
    // dropped there, a slot that caught touches would cover it and spoil the drags that follow.
    slot.GetComponent<Image>()->raycastTarget = false;

    EXPECT_TRUE(Received(driver().Drag(card, slot)));
    EXPECT_TRUE(dragger.ended);
    // The card moves by deltas alone, so this also shows that they add up to the whole way, with
    // none lost at the start of the drag.
    EXPECT_EQ(card.Rect().anchoredPosition, glm::vec2(300, -100));

    dragger.refuse = true;
    EXPECT_EQ(driver().Drag(card, {0, 0}).problem, "'Canvas/Card' refused the drag");
    // Still at the slot: the refused drag sent it no move.
    EXPECT_EQ(card.Rect().anchoredPosition, glm::vec2(300, -100));
    dragger.refuse = false;
    dragger.cancel = true;
    EXPECT_EQ(driver().Drag(card, {0, 0}).problem, "'Canvas/Card' cancelled the drag");

    // A drag from a place nothing drags from, and one from under a cover.
    Node& label = MakeBox(canvas, "Still", {-300, 200}, {100, 100}, Colour::White());
    EXPECT_EQ(driver().Drag(label, {0, 0}).problem, "'Canvas/Still' at (-300, 200) takes no drag");
    // The cancelled drag left the card somewhere on its way. It goes back to a known place, which
    // the problem below names.
    card.Rect().anchoredPosition = {300, -100};
    Stretch(MakeBox(canvas, "Cover", {}, {}, {0, 0, 0, 0}));
    EXPECT_EQ(driver().Drag(card, {0, 0}).problem, "'Canvas/Card' is covered by 'Canvas/Cover' at (300, -100)");
}

TEST_F(DriverTest, TypesIntoTheFieldThatHasTheKeyboard) {
    Node& canvas = MakeCanvas();
    Node& field = MakeBox(canvas, "Name", {0, 0}, {300, 60}, Colour::White());
    Node& text = Node::Create("Text", &field);
    Stretch(text);
    auto& input = field.AddComponent<TextInput>();
    input.textLabel = &text.AddComponent<Label>();

    EXPECT_FALSE(driver().Type("lost"));  // nothing has the keyboard yet
    // The tap is what gives the field the keyboard; without it the next `Type` would fail like the
    // one above.
    EXPECT_TRUE(Received(driver().Tap(field)));
    EXPECT_TRUE(driver().Type("Momo"));
    driver().PressKey(KeyCode::BACKSPACE);
    EXPECT_EQ(input.Text(), "Mom");
}

TEST_F(DriverTest, BackKeyAndMinimiseArriveThroughTheInputPass) {
    Node& listener = Node::Create("Listener");
    int backs = 0;
    std::vector<bool> pauses;
    Input::BackKey().AddListener(listener, [&backs] { ++backs; });
    Input::Paused().AddListener(listener, [&pauses](bool paused) { pauses.push_back(paused); });

    driver().PressBack();
    EXPECT_EQ(backs, 1);

    driver().Minimise();
    // Read after `Minimise`, so that any frame the call itself runs is not counted. The second
    // stepped next must then add exactly nothing.
    const double gameTime = Time::GameTime();
    driver().StepSeconds(1.0);
    EXPECT_EQ(Time::GameTime(), gameTime);  // the game sees a pause
    EXPECT_FALSE(driver().Renderer().IsVisible());
    driver().Restore();
    driver().Step(2);
    EXPECT_GT(Time::GameTime(), gameTime);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// Reads the clock once a frame, so `seen` holds one time for each frame stepped.
class ClockReader : public Component {
public:
    std::vector<std::int64_t> seen;

protected:
    void OnFrame() override { seen.push_back(Clock::NowUnixMilliseconds()); }
};

TEST(DriverClock, ControlsUnixAndRealTimeAndTellsOthersFirst) {
    // Held for the whole test, around the driver's scope, so that the last line can see whether
    // the driver put this clock back when it ended.
    const auto outer = Clock::SetFixed(5000);
    {
        DriverOptions options;
        options.startUnixMilliseconds = 1'000'000;
        options.frameSeconds = 0.02;
        std::vector<std::int64_t> told;
        // `told` is declared before the driver and so outlives it, whatever the driver still
        // reports as it ends.
        options.onClock = [&told](std::int64_t now) { told.push_back(now); };
        Driver driver(std::move(options));
        EXPECT_EQ(Clock::NowUnixMilliseconds(), 1'000'000);

        auto& reader = Node::Create("Reader").AddComponent<ClockReader>();
        driver.Step(3);
        EXPECT_EQ(reader.seen, (std::vector<std::int64_t>{1'000'020, 1'000'040, 1'000'060}));
        // Each time was told before the frame that read it.
        EXPECT_EQ(told, (std::vector<std::int64_t>{1'000'000, 1'000'020, 1'000'040, 1'000'060}));

        driver.StepSeconds(1.0);
        // Three frames of 0.02 s and then 1 s more, which is 50 frames: 0.06 + 1.0. The Unix clock
        // moved by the same 1060 ms.
        EXPECT_DOUBLE_EQ(Time::RealTime(), 1.06);
        EXPECT_EQ(Clock::NowUnixMilliseconds(), 1'001'060);

        driver.JumpClock(Timestamp::MS_PER_DAY);
        EXPECT_EQ(told.back(), 1'001'060 + Timestamp::MS_PER_DAY);
        EXPECT_EQ(Clock::NowUnixMilliseconds(), 1'001'060 + Timestamp::MS_PER_DAY);
        EXPECT_DOUBLE_EQ(Time::RealTime(), 1.06);  // a jump steps no frame

        int frames = 0;
        // `frames` counts how often the condition is asked. It holds at the sixth asking, and the
        // time expected below allows 0.1 s for it, which is five frames: so it is asked once
        // before the first step. The next call never succeeds and uses up its full 0.1 s.
        EXPECT_TRUE(driver.StepUntil([&frames] { return ++frames > 5; }, 1.0));
        EXPECT_FALSE(driver.StepUntil([] { return false; }, 0.1));
        EXPECT_DOUBLE_EQ(Time::RealTime(), 1.06 + 0.1 + 0.1);
    }
    EXPECT_EQ(Clock::NowUnixMilliseconds(), 5000);  // the clock that was there comes back
}

TEST(DriverChance, EachDriverStartsTheSharedDrawsFromItsSeed) {
    // Draws made before the driver, by whatever ran earlier in the process, must not reach into its run.
    Random::Seed(99);
    (void)Random::Range(0, 10);
    // Each call makes and ends its own driver, so no two of them are alive together.
    const auto drawsOf = [](std::uint64_t seed) {
        DriverOptions options;
        options.seed = seed;
        Driver driver(std::move(options));
        std::vector<int32_t> draws;
        draws.reserve(8);
        for (int i = 0; i < 8; ++i) {
            draws.push_back(Random::Range(0, 1'000'000));
        }
        return draws;
    };
    const auto first = drawsOf(7);
    // The first run has already moved the shared generator on, so the same draws can come again
    // just because the new driver seeds it. Eight draws from a range of a million make a chance
    // match with another seed next to impossible.
    EXPECT_EQ(drawsOf(7), first);
    EXPECT_NE(drawsOf(8), first);
}

/// Sends a request as it starts and notes the frame in which the answer is seen.
class Fetcher : public Component {
public:
    // Not owned. It and `url` must be set before the first step, as `OnStart` sends the request
    // with them.
    HttpClient* http = nullptr;
    std::string url;
    // Below zero until the answer is seen, which is what `FetchFrame` waits on.
    std::int64_t answeredInFrame = -1;
    int status = 0;

protected:
    void OnStart() override { StartRoutine(Fetch()); }

private:
    Routine<> Fetch() {
        HttpRequest request;
        request.url = url;
        const auto transfer = http->Send(request);
        // The routine rests here until the transfer is over, and goes on inside a frame of the
        // engine, so the frame count read next is the one that saw the answer.
        co_await transfer;
        answeredInFrame = Time::FrameCount();
        status = transfer->Status();
    }
};

/// The frame in which a fetch from a server that takes `delay` to answer is seen, and the real time then.
std::pair<std::int64_t, double> FetchFrame(std::chrono::milliseconds delay) {
    // Server, client and driver are declared in this order so that they end in reverse: the driver
    // lets go of the client first, and the server goes last.
    Testing::LoopbackServer server;
    server.Routes().Get("/slow", [delay](const httplib::Request&, httplib::Response& response) {
        // Sleeps on the server's side in true time, which the driver's clock does not follow.
        std::this_thread::sleep_for(delay);
        response.set_content("ok", "text/plain");
    });
    server.Start();
    HttpClient http;
    DriverOptions options;
    // Gives the driver the client whose transfers it has to wait for.
    options.http = &http;
    Driver driver(std::move(options));
    auto& fetcher = Node::Create("Fetcher").AddComponent<Fetcher>();
    fetcher.http = &http;
    fetcher.url = server.Url("/slow");
    // The limit is in the driver's seconds and keeps a lost answer from hanging the test. The
    // result is not needed, since `status` would then still be 0 and fail the next check.
    driver.StepUntil([&fetcher] { return fetcher.answeredInFrame >= 0; }, 5.0);
    EXPECT_EQ(fetcher.status, 200);
    return {fetcher.answeredInFrame, Time::RealTime()};
}

TEST(DriverWork, HoldsTheClockWhileATransferIsInFlightSoRunsRepeat) {
    std::vector<std::string> faults;
    const FaultCapture capture([&faults](const std::string& fault) { faults.push_back(fault); });
    const auto quick = FetchFrame(std::chrono::milliseconds(0));
    const auto slow = FetchFrame(std::chrono::milliseconds(400));
    // Compares the frame and the driver's time together. Had frames gone on during the 400 ms, the
    // slow run would have seen its answer later.
    EXPECT_EQ(quick, slow);
    // Equal runs could both be late; this shows that the answer came within the first few frames.
    EXPECT_LE(slow.first, 3);
    // `front` is evaluated just when the check fails, so there is a fault to read.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(DriverWork, ReportsWorkThatOutlastsItsLimit) {
    std::vector<std::string> faults;
    const FaultCapture capture([&faults](const std::string& fault) { faults.push_back(fault); });
    Testing::LoopbackServer server;
    server.Routes().Get("/stuck", [&server](const httplib::Request&, httplib::Response& response) {
        // Up to 200 waits of 10 ms, about 2 s, which is well past the 0.2 s limit below. Checking
        // `Stopping` lets the handler leave early, so the server's end need not wait for the rest.
        for (int i = 0; i < 200 && !server.Stopping(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        response.set_content("late", "text/plain");
    });
    server.Start();
    HttpClient http;
    DriverOptions options;
    options.http = &http;
    options.workLimitSeconds = 0.2;
    Driver driver(std::move(options));
    HttpRequest request;
    request.url = server.Url("/stuck");
    // Sent before the step, so the work is already under way when the frame asks for it.
    const auto transfer = http.Send(request);
    driver.Step(1);
    // The frame still ran: the limit ends the wait, not the run.
    EXPECT_EQ(Time::FrameCount(), 1);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "background work was still under way after 0.2 s; the frames went on without it");
    transfer->Cancel();
}

class Thrower : public Component {
protected:
    void OnStart() override { StartRoutine(Throw()); }

private:
    static Routine<> Throw() {
        // Waits a frame so that the exception leaves a resumed routine and not the call made in
        // `OnStart`.
        co_await NextFrame();
        throw std::runtime_error("the toy box is empty");
    }
};

TEST_F(DriverTest, FaultsOfTheRunReachTheTest) {
    Node::Create("Thrower").AddComponent<Thrower>();
    Node& canvas = MakeCanvas();
    Node::Create("Icon", &canvas).AddComponent<Image>().SetSprite("Nowhere/none");
    driver().Step(3);
    // Takes the faults away from the fixture, which would otherwise fail the test for each of them
    // at its end.
    const auto faults = TakeFaults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "missing sprite: Nowhere/none");
    // Searched for and not compared, as the report may say more than the exception's own words.
    EXPECT_NE(faults[1].find("the toy box is empty"), std::string::npos) << faults[1];
}

TEST_F(DriverTest, SavesPicturesAndCollectsTextThatDoesNotFit) {
    UiContext::SetFonts("en", Testing::KitChain("en"));
    Node& canvas = MakeCanvas();
    Stretch(MakeBox(canvas, "Panel", {}, {}, {0xFF, 0xF4, 0xDC, 0xFF}));
    // Made after the panel, so it is drawn over it in the middle of the screen.
    MakeBox(canvas, "Red", {0, 0}, {100, 100}, {220, 40, 40, 255});
    Node& fits = Node::Create("Fits", &canvas);
    fits.Rect().anchoredPosition = {0, 200};
    fits.Rect().sizeDelta = {600, 60};
    auto& title = fits.AddComponent<Label>();
    title.SetText("A picture of a frame");
    title.style.colour = {0x4A, 0x2C, 0x2A, 255};
    title.style.size = 40;
    title.style.horizontal = HorizontalAlign::Centre;
    Node& cramped = Node::Create("Cramped", &canvas);
    cramped.Rect().anchoredPosition = {0, -200};
    cramped.Rect().sizeDelta = {80, 30};
    auto& tight = cramped.AddComponent<Label>();
    tight.SetText("Far too long for its box");
    // Without wrapping the text stays on one line, far wider than its box of 80.
    tight.style.wrap = false;
    tight.style.colour = {0x4A, 0x2C, 0x2A, 255};

    driver().Step(1);
    EXPECT_EQ(driver().LastFrame(), FrameOutcome::Drawn);
    driver().Step(1);
    EXPECT_EQ(driver().LastFrame(), FrameOutcome::Unchanged);  // a still screen draws nothing

    Testing::TemporaryFolder folder;
    std::string error;
    // The test does not make the "frames" folder, so saving has to.
    const auto file = folder.Path() / "frames" / "still.png";
    ASSERT_TRUE(driver().SavePicture(file, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(driver().Renderer().PixelAt(960, 540), (Colour{220, 40, 40, 255}));  // the centre of 1920 x 1080
    // Near a corner and away from the other nodes, so the panel's colour shows.
    EXPECT_EQ(driver().Renderer().PixelAt(20, 20), (Colour{0xFF, 0xF4, 0xDC, 0xFF}));

    const auto problems = driver().TakeTextProblems();
    // Just the cramped label: the title in its wide box must not be listed.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].node, "Canvas/Cramped");
    EXPECT_TRUE(problems[0].overflow);
    // Too long and lacking glyphs are told apart; this text has the first problem alone.
    EXPECT_TRUE(problems[0].missing.empty());
}

}  // namespace
}  // namespace Vesk
