#pragma once

// Small widgets that pages and popups fill from code: a localised duration, a countdown to an end time, a count that
// turns red below zero, and a fill that crops any image along one axis (never squeezing it).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LazyComponent.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class Image;
struct Mesh;

class UiTextTime : public Component {
public:
    static constexpr int SECONDS_PER_DAY = 86400;
    static constexpr int SECONDS_PER_HOUR = 3600;
    static constexpr int SECONDS_PER_MIN = 60;
    static constexpr const char* TOSTRING_FORMAT = "D1";
    static constexpr const char* TOSTRING_FORMAT_DBL = "D2";

    enum class TokenType : int32_t {
        INVALID = -1,
        DAYS = 0,
        DAYS_DBL = 1,
        HOURS = 2,
        HOURS_DBL = 3,
        MINS = 4,
        MINS_DBL = 5,
        SECS = 6,
        SECS_DBL = 7,
        MAX = 8,
    };
    struct TokenToStringFormatPair {
        std::string token;
        std::string format;
    };
    struct TokenTextPair {
        std::string token;
        std::string localizeKey;
        std::string text;
        bool active = false;
    };
    static const std::array<TokenToStringFormatPair, 8>& TOKEN_TO_STRING_FORMATS();

    std::string formatDaysKey = "common_time_format_days";
    std::string formatDaysShortKey = "common_time_format_days_s";
    std::string formatHoursKey = "common_time_format_hours";
    std::string formatHoursShortKey = "common_time_format_hours_s";
    std::string formatMinsKey = "common_time_format_mins";
    std::string formatMinsShortKey = "common_time_format_mins_s";
    std::string formatSecondsKey = "common_time_format_secs";
    std::string addFrontText;
    std::vector<TokenTextPair> tokenTextPairs;

    void SetTimeAmount(float amountInSeconds);
    Label* timeText() { return _timeText.Get(*this); }

protected:
    void OnCreate() override;

private:
    LazyComponent<Label> _timeText;
    int timeInWholeSeconds = 0;
    std::string currentFormatKey;
    bool _hasFormatKey = false;
    std::string currentFormat;
    std::array<bool, 8> activeTimeTokens{};
    std::array<int, 8> timeValues{};
};

/// Hours, minutes and seconds to an end time, refreshed every frame: "27:05:09", and "0:00:00" once it has passed.
class RemainingTimeText : public Component {
public:
    static constexpr int SECONDS_PER_HOUR = 3600;
    static constexpr int SECONDS_PER_MIN = 60;

    /// Unix milliseconds; a negative value clears the text.
    void SetEndTime(int64_t endTime);
    /// The text for a remaining time, in milliseconds.
    static std::string Format(int64_t remainingMilliseconds);

protected:
    void OnFrame() override;

private:
    void Refresh();
    int64_t _endTime = -1;
    LazyComponent<Label> _text;
};

class TextCount : public Component {
public:
    void SetCount(int count);
    static std::string Format(int count);
    Label* text() { return _text.Get(*this); }

private:
    LazyComponent<Label> _text;
};

/// Crops its image's mesh at `FillAmount` of its extent along one axis, from the start side (the left or bottom, or
/// with `isReverse` the right or top). The texture is cut where the cut falls, never squeezed; sliced and tiled
/// images are cut quad by quad.
class ImageFilled : public Component {
public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    float _fillAmount = 1.0F;
    Axis _axis = Axis::Horizontal;
    bool isReverse = false;

    float FillAmount() const { return _fillAmount; }
    void FillAmount(float value);

    /// The cut, on a triangle list of six vertices a quad (what the mesh hook is given, as indexed quads).
    void ModifyMesh(Mesh& mesh) const;

protected:
    void OnCreate() override;
};

}  // namespace Vesk
