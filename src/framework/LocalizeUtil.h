#pragma once

// Every text the player sees is a key, looked up at display time in one table of Japanese, English and Traditional
// Chinese texts. The table is read from the content's local copy on first use, and a downloaded copy replaces it for
// good. A key that is missing is a programming error: the lookup gives the key itself and reports a fault, so a test
// that meets one fails. The current language also chooses the fonts: one base font and a fallback chain behind it,
// so that one label can show all three scripts. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h"
#include "core/Record.h"

namespace Vesk {

struct LocalizeDataRow {
    std::string key;
    std::string ja;
    std::string en;
    std::string zh_hant;
    VESK_FIELDS(key, ja, en, zh_hant)
};

struct LocalizeDataRoot {
    std::vector<LocalizeDataRow> rows;
    VESK_FIELDS(rows)
};

/// A font by its address, and the family of the content's fonts that serves it.
struct FontAsset {
    std::string address;
    std::string family;  // "MPlus2" or "NotoSansTC"
    bool ready = false;  // a ready-made asset rather than one made from a plain font file
    bool operator==(const FontAsset&) const = default;
};

class LangData;

namespace LocalizeUtil {

enum class Lang : int32_t {
    Ja = 1,
    En = 2,
    Zh_hant = 3,
};

/// The address of the local copy of the table.
inline constexpr std::string_view LOCAL_TABLE_ADDRESS = "Local/StaticData/localize.json";
inline constexpr std::string_view BaseFontPath = "Font/rounded-mplus-1p-bold SDF ASCII";

/// "Ja", "En", "Zh_hant"; and their lower-case forms, the language tags of sprite names.
std::string_view LangName(Lang lang);
std::string LowerLangName(Lang lang);

/// The current language's text of the key; the key itself, with a fault, when the table lacks it.
std::string GetText(std::string_view key);
/// The same text used as a composite format with the arguments ("{0}", "{1:N0}").
std::string GetTextWithArgs(std::string_view key, std::span<const Format::FormatArg> args);
template <class... Args>
    requires(sizeof...(Args) > 0)
std::string GetText(std::string_view key, const Args&... args) {
    const std::array<Format::FormatArg, sizeof...(Args)> list = {Format::FormatArg(args)...};
    return GetTextWithArgs(key, list);
}
/// The text with its first argument at full size and the rest shrunk to `mainSize` percent. `args[0]` is replaced
/// by its wrapped form, as callers expect.
std::string GetTextWithTextSize(std::string_view key, int mainSize, std::vector<std::string>& args);
bool ContainsKey(std::string_view key);
std::string GetPossessionCountText(int count);
std::string GetPossessionCountNumberText(int count);

/// Replaces the table with the rows of a localisation file; a later row with the same key wins. False, with the
/// table left as it was, when the text is no such file.
bool Load(std::string_view json);
/// Empties the table and forgets the language (tests).
void Reset();

Lang lang();
const LangData& CurrentLang();
const std::string& CurrentLowerStringLang();
std::vector<std::shared_ptr<LangData>> GetLanguages();
void SetLang(Lang setLang);
/// Without a stored language, the device's decides and is stored; with one, nothing (the caller applies it).
void SetupDefaultLang();
Lang GetLangFromDeviceSetting();
/// The language number the server expects: Ja 1, Zh_hant 3, anything else 2.
int GetLangAsZuboqxIntValue();
/// The device's language tag ("ja_JP", "zh-TW", ...); the desktop reads the system's preferred locale. Tests may
/// install their own.
void SetSystemLanguageProvider(std::function<std::string()> provider);

/// The base font and its fallback chain for the current language.
const FontAsset& BaseFontAsset();
const std::vector<FontAsset>& FallbackFonts();
void SetupFallbackFont();

}  // namespace LocalizeUtil

/// One language's descriptor: its own name, its web path, its fonts and its short date form.
class LangData {
public:
    virtual ~LangData() = default;
    virtual LocalizeUtil::Lang lang() const = 0;
    virtual std::string name() const = 0;
    virtual std::string webviewUrlPath() const = 0;
    virtual std::optional<std::string> fontAssetPath() const = 0;
    virtual std::optional<std::string> fontPath() const = 0;
    /// A Unix time in milliseconds as a short local date and time.
    virtual std::string FormatShortDateTime(int64_t time) const = 0;
    /// A Unix time in milliseconds as a full local date and time, seconds included, in the order the language's
    /// readers write it.
    virtual std::string FormatGeneralDateTime(int64_t time) const = 0;

    /// The language's ready-made font, or none.
    std::optional<FontAsset> LoadFontAsset();
    /// The font made from its plain font file, when it serves as a fallback; made once and kept.
    std::optional<FontAsset> GetFallbackFontAsset();

    /// A Unix time in milliseconds in the device's local time, formatted with `format` in `culture`.
    static std::string ToLocalDateTimeString(int64_t unixTime, std::string_view format,
                                             Format::DateCulture culture = Format::DateCulture::Invariant);

private:
    std::optional<FontAsset> _fallbackFontAsset;
};

class LangJaData final : public LangData {
public:
    LocalizeUtil::Lang lang() const override { return LocalizeUtil::Lang::Ja; }
    std::string name() const override { return "日本語"; }
    std::string webviewUrlPath() const override { return "ja"; }
    std::optional<std::string> fontAssetPath() const override { return "Font/ja/rounded-mplus-1p-bold SDF dynamic"; }
    std::optional<std::string> fontPath() const override { return "Font/ja/rounded-mplus-1p-bold"; }
    std::string FormatShortDateTime(int64_t time) const override;
    std::string FormatGeneralDateTime(int64_t time) const override;
};

class LangEnData final : public LangData {
public:
    LocalizeUtil::Lang lang() const override { return LocalizeUtil::Lang::En; }
    std::string name() const override { return "English"; }
    std::string webviewUrlPath() const override { return "en"; }
    std::optional<std::string> fontAssetPath() const override { return std::nullopt; }
    std::optional<std::string> fontPath() const override { return std::nullopt; }
    std::string FormatShortDateTime(int64_t time) const override;
    std::string FormatGeneralDateTime(int64_t time) const override;
};

class LangZhTwData final : public LangData {
public:
    LocalizeUtil::Lang lang() const override { return LocalizeUtil::Lang::Zh_hant; }
    std::string name() const override { return "繁體中文"; }
    std::string webviewUrlPath() const override { return "zh-tw"; }
    std::optional<std::string> fontAssetPath() const override { return "Font/zh-tw/NotoSansTC-Black SDF dynamic"; }
    std::optional<std::string> fontPath() const override { return "Font/zh-tw/NotoSansTC-Black"; }
    std::string FormatShortDateTime(int64_t time) const override;
    std::string FormatGeneralDateTime(int64_t time) const override;
};

}  // namespace Vesk
