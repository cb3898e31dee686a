/*
 * Reveals UTF-8 text step by step and then waits for a tap. Steps works out where the shown text
 * may be cut, and Type shows ever longer prefixes at those offsets. Taps come in through the
 * caller's `takeTap`, so no tap state is kept here.
 */
#include "framework/talk/Typewriter.h"

#include <algorithm>

namespace Vesk::Typewriter {

namespace {
// Reads the character's byte count from the high bits of its first byte: 0xE3 shifted right by 4
// is 0xE, so 3 bytes.
size_t CharacterLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;  // a stray continuation byte: step over it alone rather than stall
}
}  // namespace

// "a<b>c" gives 0, 1, 4, 5, and an empty text gives just 0. A "<" without a later ">" counts as an
// ordinary character.
std::vector<size_t> Steps(const std::string& text) {
    std::vector<size_t> steps{0};
    size_t at = 0;
    while (at < text.size()) {
        at += CharacterLength(static_cast<unsigned char>(text[at]));
        // A character cut off at the end of the text must not push the offset past it.
        at = std::min(at, text.size());
        // A character "<" just shown opens a tag: the rest of it, up to ">", is shown in the same step.
        if (at < text.size() && text[at - 1] == '<') {
            const size_t close = text.find('>', at);
            if (close != std::string::npos) {
                at = close + 1;
            }
        }
        steps.push_back(at);
    }
    return steps;
}

}  // namespace Vesk::Typewriter

#include "engine/Tween.h"
#include "engine/ui/Label.h"
#include "framework/ui/Fades.h"

namespace Vesk::Typewriter {

Routine<> Type(Ref<Label> label, std::string text, double secondsPerStep, std::function<bool()> takeTap) {
    const std::vector<size_t> steps = Steps(text);
    for (size_t step : steps) {
        if (!label) {
            co_return;
        }
        // Asked before each step, so a tap during the wait after the last step is left for
        // WaitForTap.
        if (takeTap()) {
            label->SetText(text);
            co_return;
        }
        label->SetText(std::string_view(text).substr(0, step));
        co_await WaitRealSeconds{secondsPerStep};
    }
}

Routine<> WaitForTap(Ref<Image> marker, std::function<bool()> takeTap) {
    Tween blink;
    if (Image* image = marker.Get()) {
        image->GetNode().SetActive(true);
        image->colour = WithOpacity(image->colour, 0.0F);
        blink = Tween::Sequence();
        blink.Append(FadeGraphic(*image, 1.0F, 1.0).SetEase(Ease::InQuad));
        blink.AppendInterval(1.0);
        blink.Append(FadeGraphic(*image, 0.0F, 1.0).SetEase(Ease::OutQuad));
        blink.SetLoops(-1).SetOwner(*image);
    }
    while (!takeTap()) {
        co_await NextFrame{};
    }
    // The blink loops without end, so it has to be stopped here.
    blink.Kill();
    if (Image* image = marker.Get()) {
        image->GetNode().SetActive(false);
    }
}

Routine<> FadeOutAndClear(Ref<Label> label, double seconds) {
    if (!label) {
        co_return;
    }
    co_await FadeGraphic(*label, 0.0F, seconds);
    if (Label* each = label.Get()) {
        each->SetText("");
        // Made opaque only once the text is empty, so the old text does not reappear.
        each->colour = WithOpacity(each->colour, 1.0F);
    }
}

}  // namespace Vesk::Typewriter
