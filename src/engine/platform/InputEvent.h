#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace Vesk {

/// What the window reports, in the game's terms: positions are in game units (origin at the screen's centre, y up,
/// the letterbox taken away), so a point on the letterbox lies outside -640..640 x -360..360. Mouse and touch are one
/// kind of pointer: the mouse is pointer 0 and each touch has an id of its own from 1 up while it lasts.

enum class InputEventType {
    PointerDown,
    PointerMove,  ///< also sent for a mouse that moves with no button held
    PointerUp,
    Wheel,
    KeyDown,
    KeyUp,
    /// The platform's back key: Escape, released. Follows that key's `KeyUp`.
    Back,
    /// Committed text, UTF-8.
    TextInput,
    /// The text an input method is composing, not yet committed; an empty `text` ends the composition.
    TextComposition,
    /// Minimise and Restore always come in pairs, in that order: pause and resume.
    Minimise,
    Restore,
    /// The output's size in pixels changed.
    Resized,
    Quit,
};

/// Key codes of the keys the game handles by name (the values are SDL's). Other keys carry SDL's code as well.
namespace KeyCode {
inline constexpr std::int32_t ESCAPE = 27;
inline constexpr std::int32_t RETURN = 13;
inline constexpr std::int32_t BACKSPACE = 8;
inline constexpr std::int32_t TAB = 9;
inline constexpr std::int32_t SPACE = 32;
inline constexpr std::int32_t DELETE = 127;
inline constexpr std::int32_t RIGHT = (1 << 30) | 79;
inline constexpr std::int32_t LEFT = (1 << 30) | 80;
inline constexpr std::int32_t DOWN = (1 << 30) | 81;
inline constexpr std::int32_t UP = (1 << 30) | 82;
inline constexpr std::int32_t HOME = (1 << 30) | 74;
inline constexpr std::int32_t END = (1 << 30) | 77;
inline constexpr std::int32_t KEYPAD_ENTER = (1 << 30) | 88;
}  // namespace KeyCode

/// Modifier keys held, as a bit set.
namespace KeyModifiers {
inline constexpr std::uint32_t SHIFT = 1;
inline constexpr std::uint32_t CONTROL = 2;
inline constexpr std::uint32_t ALT = 4;
inline constexpr std::uint32_t COMMAND = 8;
}  // namespace KeyModifiers

struct InputEvent {
    InputEventType type = InputEventType::Quit;
    /// Seconds since the platform started, from its own event clock.
    double time = 0.0;

    /// Pointer events and the wheel: which pointer, and where, in game units.
    int pointerId = 0;
    glm::vec2 position{0.0f, 0.0f};
    /// Wheel: how far, in notches; y positive away from the user (scroll up), x positive to the right.
    glm::vec2 wheel{0.0f, 0.0f};

    /// Key events: the key's code (see `Keys`), modifiers held, and whether the key is repeating.
    std::int32_t key = 0;
    std::uint32_t modifiers = 0;
    bool repeat = false;

    /// Text input and composition: the text. Composition: where the cursor and the selection are within it, in
    /// characters.
    std::string text;
    int compositionCursor = 0;
    int compositionLength = 0;

    /// Resized: the output's new size in pixels.
    glm::ivec2 size{0, 0};
};

}  // namespace Vesk
