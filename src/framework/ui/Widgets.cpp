/*
 * Turns times, counts and a fill fraction into label text or mesh changes. The duration widget
 * picks a localised format by the size of the time, caches it with its fixed tokens already
 * filled, and then only puts in the numbers. The countdown instead compares its stored end time
 * with the clock on every frame. The fill widget hangs a hook on the graphic beside it, so its
 * crop is worked out whenever that hook is given a mesh, from the fraction held at that moment.
 */
#include "framework/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Format.h"
#include "core/Time.h"
#include "data/master/MasterText.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace Vesk {

// --- UiTextTime --------------------------------------------------------------------------------------------------

const std::array<UiTextTime::TokenToStringFormatPair, 8>& UiTextTime::TOKEN_TO_STRING_FORMATS() {
    // The row order is a contract: SetTimeAmount uses one index for this table, activeTimeTokens
    // and timeValues, so a row added or moved here must be matched there.
    static const std::array<TokenToStringFormatPair, 8> table{{
        {TOKEN_DAYS, TOSTRING_FORMAT},
        {TOKEN_DAYS_DBL, TOSTRING_FORMAT_DBL},
        {TOKEN_HOURS, TOSTRING_FORMAT},
        {TOKEN_HOURS_DBL, TOSTRING_FORMAT_DBL},
        {TOKEN_MINS, TOSTRING_FORMAT},
        {TOKEN_MINS_DBL, TOSTRING_FORMAT_DBL},
        {TOKEN_SECS, TOSTRING_FORMAT},
        {TOKEN_SECS_DBL, TOSTRING_FORMAT_DBL},
    }};
    return table;
}

namespace {
void ReplaceAll(std::string& text, std::string_view token, std::string_view with) {
    if (token.empty()) {
        return;
    }
    // The search goes on behind the inserted text, so a replacement that contains the token itself
    // cannot loop for ever.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size())) {
        text.replace(at, token.size(), with);
    }
}
/// Our text files write a brace as "{{" (every text is a composite format there), so "{{d}}" is the token "{d}".
/// A text that writes its tokens with single braces is used as it stands.
std::string UnescapeBraces(std::string text) {
    ReplaceAll(text, "{{", "{");
    ReplaceAll(text, "}}", "}");
    return text;
}
}  // namespace

// Looks up the fixed texts once, before they are baked into a format. A pair without a key keeps
// the text it was given.
void UiTextTime::OnCreate() {
    for (TokenTextPair& pair : tokenTextPairs) {
        if (!pair.localizeKey.empty()) {
            pair.text = MasterText::Get(pair.localizeKey);
        }
    }
}

void UiTextTime::SetTimeAmount(float amountInSeconds) {
    // Rounded up, so 0.2 seconds left still reads as 1. The double matters for the range test: it
    // holds the highest int exactly, while a float would round it up to 2147483648 and let that
    // value through.
    const double up = std::ceil(static_cast<double>(amountInSeconds));
    // Out of range (positive infinity among them) gives the lowest int, as the platform's conversion does.
    const int whole =
        std::isfinite(up) && up >= std::numeric_limits<int>::min() && up <= std::numeric_limits<int>::max()
            ? static_cast<int>(up)
            : std::numeric_limits<int>::min();
    // Amounts within the same whole second stop here, before any text is built: 12.9 and 12.1 both
    // give 13.
    if (whole == timeInWholeSeconds) {
        return;
    }
    timeInWholeSeconds = whole;

    // 90061 seconds split into 1 day (rest 3661), 1 hour (rest 61), 1 minute and 1 second.
    const int days = whole / SECONDS_PER_DAY;
    const int rest = whole % SECONDS_PER_DAY;
    const int hours = rest / SECONDS_PER_HOUR;
    const int rest2 = rest % SECONDS_PER_HOUR;
    const int minutes = rest2 / SECONDS_PER_MIN;
    const int seconds = rest2 % SECONDS_PER_MIN;
    // Each value stands twice, for its plain and its two-digit token, in the order of
    // TOKEN_TO_STRING_FORMATS.
    timeValues = {days, days, hours, hours, minutes, minutes, seconds, seconds};

    // The largest unit that is not zero picks the format, and the short one is taken when the next
    // unit down is zero. 7230 seconds are 2 hours, 0 minutes and 30 seconds, so the short hours
    // format is used; the seconds have no say. Negative amounts reach none of the branches and
    // keep the seconds format.
    const std::string* key = &formatSecondsKey;
    if (days >= 1) {
        key = hours != 0 ? &formatDaysKey : &formatDaysShortKey;
    } else if (hours >= 1) {
        key = minutes != 0 ? &formatHoursKey : &formatHoursShortKey;
    } else if (minutes >= 1) {
        key = seconds != 0 ? &formatMinsKey : &formatMinsShortKey;
    }
    // The flag lets the first pass through even if the chosen key equals the still empty
    // currentFormatKey. After that the format is rebuilt only when the key changes, so a later
    // change to tokenTextPairs shows only from the next rebuild.
    if (!_hasFormatKey || *key != currentFormatKey) {
        _hasFormatKey = true;
        currentFormatKey = *key;
        currentFormat = UnescapeBraces(MasterText::Get(*key));
        for (const TokenTextPair& pair : tokenTextPairs) {
            ReplaceAll(currentFormat, pair.token, pair.text);
        }
        // Searched after the fixed texts are in, so a time token that came with one of them is
        // found too.
        for (size_t i = 0; i < activeTimeTokens.size(); ++i) {
            activeTimeTokens[i] = currentFormat.find(TOKEN_TO_STRING_FORMATS()[i].token) != std::string::npos;
        }
    }

    // Works on a copy, because currentFormat must keep its tokens for the next second.
    std::string text = currentFormat;
    for (size_t i = 0; i < activeTimeTokens.size(); ++i) {
        if (activeTimeTokens[i]) {
            const TokenToStringFormatPair& pair = TOKEN_TO_STRING_FORMATS()[i];
            ReplaceAll(text, pair.token, Format::Number(static_cast<int64_t>(timeValues[i]), pair.format));
        }
    }
    if (!addFrontText.empty()) {
        text = MasterText::Format(addFrontText, {text});
    }
    if (Label* label = timeText()) {
        label->SetText(text);
    }
}

// --- RemainingTimeText -------------------------------------------------------------------------------------------

std::string RemainingTimeText::Format(int64_t remainingMilliseconds) {
    // Part seconds are dropped, so 1999 ms show as 1 second, and a passed end time stays at zero.
    // Hours are not carried into days: 97509000 ms are 97509 seconds, giving 27 hours, 5 minutes
    // and 9 seconds.
    const int64_t seconds = remainingMilliseconds <= -1000 ? 0 : remainingMilliseconds / 1000;
    const int64_t hours = seconds / SECONDS_PER_HOUR;
    const int64_t minutes = (seconds % SECONDS_PER_HOUR) / SECONDS_PER_MIN;
    const int64_t secs = seconds % SECONDS_PER_MIN;
    // Before "::" the compiler looks only for namespaces and types, so this Format is not the
    // method it stands in.
    return Format::Number(hours, "0") + ":" + Format::Number(minutes, "00") + ":" + Format::Number(secs, "00");
}

// Refreshes at once, so the label does not show the old end time until the next frame.
void RemainingTimeText::SetEndTime(int64_t endTime) {
    _endTime = endTime;
    Refresh();
}

void RemainingTimeText::OnFrame() {
    Refresh();
}

void RemainingTimeText::Refresh() {
    Label* label = _text.Get(*this);
    if (label == nullptr) {
        return;
    }
    label->SetText(_endTime < 0 ? std::string() : Format(_endTime - Clock::NowUnixMilliseconds()));
}

// --- TextCount ---------------------------------------------------------------------------------------------------

std::string TextCount::Format(int count) {
    // Grouped in thousands, as every other amount the player reads.
    const std::string digits = Format::String("{0:N0}", count);
    // Zero stays plain; the tag starts at -1.
    return count < 0 ? "<color=red>" + digits + "</color>" : digits;
}

void TextCount::SetCount(int count) {
    if (Label* label = text()) {
        label->SetText(Format(count));
    }
}

// --- ImageFilled -------------------------------------------------------------------------------------------------

void ImageFilled::OnCreate() {
    if (auto* image = GetComponent<Graphic>()) {
        // The hook is stored in the graphic, not in this widget, so it holds a Ref and tests it on
        // each call instead of keeping a bare pointer.
        Ref<ImageFilled> self(this);
        image->meshModifier = [self](Mesh& mesh) {
            if (self) {
                self->ModifyMesh(mesh);
            }
        };
    }
}

void ImageFilled::FillAmount(float value) {
    _fillAmount = std::clamp(value, 0.0F, 1.0F);
}

void ImageFilled::ModifyMesh(Mesh& mesh) const {
    // The loop below steps four vertices at a time, so a mesh that is not made of whole quads is
    // left as it is.
    if (mesh.vertices.empty() || mesh.vertices.size() % 4 != 0) {
        return;
    }
    const bool vertical = _axis == Axis::Vertical;
    auto position = [vertical](Vertex& vertex) -> float& { return vertical ? vertex.y : vertex.x; };
    // The extent is that of the whole mesh, not of one quad, so the fraction runs across all the
    // pieces of a sliced image.
    float min = std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::lowest();
    for (Vertex& vertex : mesh.vertices) {
        min = std::min(min, position(vertex));
        max = std::max(max, position(vertex));
    }
    const float start = isReverse ? max : min;
    const float end = isReverse ? min : max;
    // Clamped again because _fillAmount is public and can be set without the setter.
    const float amount = std::clamp(_fillAmount, 0.0F, 1.0F);
    // With x from 0 to 200 and an amount of 0.25 the cut lies at 50; reversed, start is 200 and
    // the cut lies at 150.
    const float cut = start + (end - start) * amount;

    // Quad by quad: a vertex beyond the cut moves onto it, and takes the texture coordinate that the quad has at the
    // cut, so the picture is cropped there and never squeezed.
    for (size_t first = 0; first < mesh.vertices.size(); first += 4) {
        Vertex* quad = &mesh.vertices[first];
        // The ends are found by position, since the order of the corners in a quad is not assumed.
        const Vertex* low = quad;
        const Vertex* high = quad;
        for (int i = 1; i < 4; ++i) {
            if (position(quad[i]) < position(const_cast<Vertex&>(*low))) {
                low = &quad[i];
            }
            if (position(quad[i]) > position(const_cast<Vertex&>(*high))) {
                high = &quad[i];
            }
        }
        const float from = vertical ? low->y : low->x;
        const float to = vertical ? high->y : high->x;
        const float uvFrom = vertical ? low->v : low->u;
        const float uvTo = vertical ? high->v : high->u;
        float t = from == to ? 0.0F : (cut - from) / (to - from);
        // A quad wholly past the cut gets a t outside 0 to 1; the clamp keeps its texture
        // coordinate within the quad, and all its corners land on the cut, leaving it no area.
        t = std::clamp(t, 0.0F, 1.0F);
        const float uvCut = uvFrom + (uvTo - uvFrom) * t;
        for (int i = 0; i < 4; ++i) {
            float& at = position(quad[i]);
            // The distance from the start side as a fraction, so one comparison serves both
            // directions. Reversed, a vertex at x 0 gives (0 - 200) / (0 - 200) = 1 and is moved.
            const float n = start == end ? 0.0F : std::clamp((at - start) / (end - start), 0.0F, 1.0F);
            if (amount < n) {
                at = cut;
                (vertical ? quad[i].v : quad[i].u) = uvCut;
            }
        }
    }
}

}  // namespace Vesk
