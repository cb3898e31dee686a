/*
 * Checks how SDL events become the engine's input events, and how a window behaves without a
 * display and on SDL's headless one. Small builders make zeroed SDL events with just the fields a
 * test needs; an EventTranslator turns each into no, one or several InputEvents and queues them,
 * and Drain takes them out in order. The translator tests therefore need no window. The window
 * tests pick the video driver through the environment, which must happen before the Window is
 * constructed.
 */
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/EventTranslator.h"
#include "engine/platform/Window.h"

namespace Vesk {
namespace {

// Leaves the queue empty. Next is called only after HasEvent has said yes.
std::vector<InputEvent> Drain(EventTranslator& translator) {
    std::vector<InputEvent> events;
    while (translator.HasEvent()) {
        events.push_back(translator.Next());
    }
    return events;
}

// x and y are in window points, not pixels, with y downwards. A `which` of SDL_TOUCH_MOUSEID marks
// a mouse event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window, y downwards: (1, 0) is the top right
// corner, (640, 360) in game units.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

TEST(EventTranslator, PlacesPointersInGameUnitsWithoutTheLetterbox) {
    struct Case {
        const char* what;
        glm::vec2 outputPixels;
        float pixelsPerPoint;
        glm::ivec2 point;
        glm::vec2 units;
    };
    // Points become pixels, then units from the centre with y upwards. An output of 1280 x 800
    // leaves bars of 40 pixels above and below, so point (0, 40) is the game's top left and (0, 0)
    // lies outside it at y 400. On the high-density window, point (1280, 0) is pixel (2560, 0),
    // which at two pixels a unit is (640, 360).
    const Case cases[] = {
        {"the centre", {1280, 720}, 1.0f, {640, 360}, {0, 0}},
        {"top left", {1280, 720}, 1.0f, {0, 0}, {-640, 360}},
        {"a high-density window", {2560, 1440}, 2.0f, {1280, 0}, {640, 360}},
        {"letterboxed above and below", {1280, 800}, 1.0f, {0, 40}, {-640, 360}},
        {"on the letterbox", {1280, 800}, 1.0f, {0, 0}, {-640, 400}},
        {"pillarboxed, scaled", {2000, 720}, 1.0f, {360, 720}, {-640, -360}},
    };
    for (const Case& each : cases) {
        EventTranslator translator;
        translator.SetViewport(Viewport::Fit(each.outputPixels.x, each.outputPixels.y), each.pixelsPerPoint);
        translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, each.point.x, each.point.y));
        const auto events = Drain(translator);
        ASSERT_EQ(events.size(), 1u) << each.what;
        EXPECT_EQ(events[0].type, InputEventType::PointerDown);
        EXPECT_EQ(events[0].pointerId, 0);
        EXPECT_NEAR(events[0].position.x, each.units.x, 1e-3f) << each.what;
        EXPECT_NEAR(events[0].position.y, each.units.y, 1e-3f) << each.what;
    }
}

TEST(EventTranslator, TouchesAreTheirOwnPointersAndTheirMouseCopiesAreDropped) {
    EventTranslator translator;
    translator.SetViewport(Viewport::Fit(1280, 720), 1.0f);
    // Fingers get the lowest free id from 1 up, as 0 is the mouse: SDL's 77 becomes 1 and 12
    // becomes 2.
    translator.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID));
    translator.Translate(Finger(SDL_FINGERDOWN, 12, 1.0f, 0.0f));
    translator.Translate(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    translator.Translate(Finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f));                        // takes the freed id
    translator.Translate(Finger(SDL_FINGERMOTION, 99, 0.0f, 0.0f));                     // never went down: ignored
    translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_RIGHT));  // not a press
    const auto events = Drain(translator);
    // Seven SDL events went in. The mouse copy, the unknown finger's motion and the right button
    // leave nothing behind.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].pointerId, 1);
    EXPECT_EQ(events[0].position, glm::vec2(0, 0));
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[1].position, glm::vec2(640, 360));
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(events[3].pointerId, 1);
    EXPECT_EQ(events[3].position, glm::vec2(-640, -360));
}

TEST(EventTranslator, EscapeReleasedIsTheBackKey) {
    EventTranslator translator;
    translator.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    translator.Translate(Key(SDL_KEYUP, SDLK_ESCAPE));
    translator.Translate(Key(SDL_KEYUP, SDLK_a));
    const auto events = Drain(translator);
    // Three key events give four: releasing Escape queues its KeyUp and then Back, while releasing
    // another key queues KeyUp alone.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEventType::KeyDown);
    EXPECT_EQ(events[0].key, KeyCode::ESCAPE);
    EXPECT_EQ(events[1].type, InputEventType::KeyUp);
    EXPECT_EQ(events[2].type, InputEventType::Back);
    EXPECT_EQ(events[3].type, InputEventType::KeyUp);
    EXPECT_EQ(events[3].key, SDLK_a);
}

TEST(EventTranslator, MinimiseAndRestoreAlwaysPair) {
    EventTranslator translator;
    // A new window on X11 reports shown, hidden, shown: that is no pause.
    for (const Uint8 what : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
                             SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                             SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED}) {
        translator.Translate(WindowEvent(what));
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quit comes while the window is minimised, so a Restore is queued ahead of it to close the
    // open pair.
    translator.Translate(quit);
    std::vector<InputEventType> types;
    for (const InputEvent& event : Drain(translator)) {
        types.push_back(event.type);
    }
    // The first four window events give nothing, as no minimise came before them. Of the two
    // MINIMIZED in a row only the first counts, and SHOWN ends that pause, so the RESTORED after
    // it is dropped.
    EXPECT_EQ(types,
              (std::vector<InputEventType>{InputEventType::Minimise, InputEventType::Restore, InputEventType::Minimise,
                                           InputEventType::Restore, InputEventType::Quit}));
    EXPECT_FALSE(translator.IsMinimised());
}

TEST(EventTranslator, PassesTextCompositionAndTheWheel) {
    EventTranslator translator;
    translator.SetViewport(Viewport::Fit(1280, 720), 1.0f);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "にほ");
    // Counted in characters, not bytes: 1 stands after the first kana, which takes three bytes in
    // UTF-8.
    editing.edit.start = 1;
    editing.edit.length = 0;
    translator.Translate(editing);
    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    std::strcpy(input.text.text, "日本");
    translator.Translate(input);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2.0f;
    // FLIPPED means the system has already reversed the sign, so the translator must turn -2 back
    // into 2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The wheel event carries its own mouse position; no earlier motion event is needed to place
    // it.
    wheel.wheel.mouseX = 640;
    wheel.wheel.mouseY = 0;
    translator.Translate(wheel);
    const auto events = Drain(translator);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::TextComposition);
    EXPECT_EQ(events[0].text, "にほ");
    EXPECT_EQ(events[0].compositionCursor, 1);
    EXPECT_EQ(events[1].type, InputEventType::TextInput);
    EXPECT_EQ(events[1].text, "日本");
    EXPECT_EQ(events[2].type, InputEventType::Wheel);
    EXPECT_EQ(events[2].wheel, glm::vec2(0.0f, 2.0f));  // flipped back: scrolling up
    EXPECT_EQ(events[2].position, glm::vec2(0.0f, 360.0f));
}

TEST(Window, WithoutADisplayFailsWithOneClearLine) {
    ::setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    try {
        Window window;
        // Reached only if the constructor did not throw.
        FAIL() << "a window opened with no display";
    } catch (const PlatformError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("no display"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

TEST(Window, FitsTheScreenAndDrawsAtItsOwnSize) {
    // The headless display is 1024 x 768: a 1280 x 720 window shrinks to fit it and keeps its shape.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Window window({.width = 1280, .height = 720, .vsync = false});
    const glm::ivec2 pixels = window.SizeInPixels();
    // At full width the window would be 1024 x 576, a scale of 0.8. A smaller one passes too, as
    // long as it keeps the shape.
    EXPECT_LE(pixels.x, 1024);
    // The tolerance covers sides rounded to whole pixels.
    EXPECT_NEAR(static_cast<float>(pixels.x) / static_cast<float>(pixels.y), 16.0f / 9.0f, 0.01f);
    EXPECT_NEAR(window.Renderer().CurrentViewport().scale, static_cast<float>(pixels.x) / 1280.0f, 0.002f);
    // Takes out the events that opening the window caused, so the count below covers only those
    // pushed here.
    while (window.PollEvent()) {
    }

    // Events come through in game units, whatever the window's size.
    const glm::ivec2 points = window.SizeInPoints();
    // The middle of the window is (0, 0) at any scale. Halving an odd size drops half a point,
    // hence the wide tolerance on the position.
    SDL_Event press = MouseButton(SDL_MOUSEBUTTONDOWN, points.x / 2, points.y / 2);
    press.button.windowID = 0;
    SDL_PushEvent(&press);
    SDL_Event escape = Key(SDL_KEYUP, SDLK_ESCAPE);
    SDL_PushEvent(&escape);
    std::vector<InputEvent> events;
    // One SDL event may yield several input events, handed out one per call: the two pushed here
    // come back as three.
    while (auto event = window.PollEvent()) {
        events.push_back(*event);
    }
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_NEAR(events[0].position.x, 0.0f, 1.5f);
    EXPECT_NEAR(events[0].position.y, 0.0f, 1.5f);
    EXPECT_EQ(events[1].type, InputEventType::KeyUp);
    EXPECT_EQ(events[2].type, InputEventType::Back);

    // A frame with nothing in it must also begin and end without an exception on the headless
    // driver.
    window.Renderer().BeginFrame(Colour::Black());
    window.Renderer().EndFrame();
}

}  // namespace
}  // namespace Vesk
