#pragma once

// The typewriter shared by the talk player and the system message window: it shows a rich text one character at a
// time, a tag as one step, never a part of a character, on real time, until the text is whole or a tap asks for it.
// Then a marker blinks until the next tap. Both routines are awaited by their popup's own routine, so they end with it.

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Label;
class Image;

namespace Typewriter {

/// The byte offsets at which the shown part of `text` may end, in typing order: 0, each character's end, and a
/// tag's whole length at once. The last is the text's length.
std::vector<size_t> Steps(const std::string& text);

/// Types `text` into `label`, one step every `secondsPerStep` of real time. `takeTap` answers, and clears, whether
/// a tap came: one shows the whole text at once.
Routine<> Type(Ref<Label> label, std::string text, double secondsPerStep, std::function<bool()> takeTap);

/// Shows `marker` blinking (in over 1 s, held 1 s, out over 1 s, again) until a tap, then hides it.
Routine<> WaitForTap(Ref<Image> marker, std::function<bool()> takeTap);

/// Fades `label` out over `seconds`, empties it and shows it again at once.
Routine<> FadeOutAndClear(Ref<Label> label, double seconds);

}  // namespace Typewriter
}  // namespace Vesk
