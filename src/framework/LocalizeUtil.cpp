/*
 * Keeps one process-wide state: the table of texts, the language descriptors, the current language
 * and the font chain derived from it. A lookup fills the table from the local copy if it is still
 * empty, finds the row and picks the column of the current language. SetLang is the point where a
 * language takes effect: it switches the descriptor, tells the UI and rebuilds the fallback fonts,
 * in that order. At startup SetupDefaultLang picks a language from the device when storage holds
 * none. The descriptors at the end supply fonts and date forms per language.
 */
#include "framework/LocalizeUtil.h"

#include <cctype>
#include <map>
#include <string>

#include <SDL_locale.h>

#include "core/Fault.h"
#include "core/Json.h"
#include "core/Time.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"

namespace Vesk {

namespace {

using LocalizeUtil::Lang;

// The maps compare with std::less<> so that a string_view can be looked up without building a
// string. A null `current` means no language has been set yet.
struct State {
    std::map<std::string, LocalizeDataRow, std::less<>> map;
    std::map<std::string, std::shared_ptr<LangData>, std::less<>> languages;
    std::shared_ptr<LangData> current;
    std::string currentLower;
    FontAsset baseFont;
    std::vector<FontAsset> fallbacks;
    std::function<std::string()> systemLanguage;
};

State& S() {
    // Built on first call, so it is ready even for code that runs during static initialisation.
    static State state;
    return state;
}

void EnsureLanguages() {
    State& state = S();
    if (!state.languages.empty()) {
        return;
    }
    // The map keys must equal what LangName returns, because SetLang and SetupFallbackFont find
    // the descriptors by that name.
    state.languages.emplace("Ja", std::make_shared<LangJaData>());
    state.languages.emplace("En", std::make_shared<LangEnData>());
    state.languages.emplace("Zh_hant", std::make_shared<LangZhTwData>());
}

/// The family of the content's fonts that serves a font address: Noto Sans CJK TC for the Chinese ones, M PLUS 2
/// for the rest.
std::string FamilyOf(std::string_view address) {
    return address.find("zh-tw") != std::string_view::npos ? "NotoSansTC" : "MPlus2";
}

void FillTableOnDemand() {
    State& state = S();
    // An empty table counts as not yet loaded. A table loaded earlier through Load therefore keeps
    // the local copy from being read, and a failed read is tried again at the next lookup.
    if (!state.map.empty()) {
        return;
    }
    Assets* assets = FrameworkServices::Current().assets;
    if (assets == nullptr) {
        ReportFault("the localisation table cannot be read: no assets");
        return;
    }
    AssetHandle<std::string> text = assets->LoadNow<std::string>(std::string(LocalizeUtil::LOCAL_TABLE_ADDRESS));
    if (text) {
        LocalizeUtil::Load(*text);
    }
}

// The pointer leads into the table itself, so it must not be kept across a Load or Reset, which
// clear the rows.
const LocalizeDataRow* FindRow(std::string_view key) {
    FillTableOnDemand();
    const auto found = S().map.find(key);
    return found != S().map.end() ? &found->second : nullptr;
}

std::string SystemLanguage() {
    // An installed provider replaces the system query completely, even when it returns an empty
    // tag.
    if (S().systemLanguage) {
        return S().systemLanguage();
    }
    std::string tag;
    // SDL lists the locales in order of preference and ends the list with an entry whose language
    // is null, hence the check before the first one is used. Language "ja" with country "JP" gives
    // "ja_JP"; no locale gives an empty tag.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) {
            tag = locales[0].language;
            if (locales[0].country != nullptr) {
                tag += std::string("_") + locales[0].country;
            }
        }
        // The whole list is a single allocation owned by the caller, and the tag has copied what
        // it needs by now.
        SDL_free(locales);
    }
    return tag;
}

// Null while there is no GameManager; the caller then goes on without stored settings.
IStorageManager* Storage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->storageManager() : nullptr;
}

}  // namespace

namespace LocalizeUtil {

std::string_view LangName(Lang lang) {
    switch (lang) {
        case Lang::Ja:
            return "Ja";
        case Lang::En:
            return "En";
        case Lang::Zh_hant:
            return "Zh_hant";
    }
    // Reached by a number cast to Lang that is none of the three, such as 0. The empty name
    // matches no descriptor, which is how SetLang detects it.
    return "";
}

std::string LowerLangName(Lang lang) {
    std::string name(LangName(lang));
    for (char& each : name) {
        each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    }
    return name;
}

std::string GetText(std::string_view key) {
    const LocalizeDataRow* row = FindRow(key);
    if (row == nullptr) {
        ReportFault("missing text: " + std::string(key));
        return std::string(key);
    }
    switch (lang()) {
        case Lang::Ja:
            return row->ja;
        case Lang::En:
            return row->en;
        case Lang::Zh_hant:
            return row->zh_hant;
    }
    return {};
}

std::string GetTextWithArgs(std::string_view key, std::span<const Format::FormatArg> args) {
    return Format::Composite(GetText(key), args);
}

std::string GetTextWithTextSize(std::string_view key, int mainSize, std::vector<std::string>& args) {
    if (!args.empty()) {
        // The first argument closes the shrunk size, stands at full size and opens it again. With
        // mainSize 60, "5" becomes "</size>5<size=60%>", and the text "{0} left" ends as
        // "<size=60%></size>5<size=60%> left</size>".
        args[0] = Format::String("</size>{0}<size={1}%>", args[0], mainSize);
    }
    const std::string pattern = Format::String("<size={0}%>{1}</size>", mainSize, GetText(key));
    std::vector<Format::FormatArg> list(args.begin(), args.end());
    return Format::Composite(pattern, list);
}

bool ContainsKey(std::string_view key) {
    return FindRow(key) != nullptr;
}

std::string GetPossessionCountNumberText(int count) {
    // A negative count is shown as a red 0, not as the number itself; zero stays plain.
    return count < 0 ? "<color=red>0</color>" : std::to_string(count);
}

std::string GetPossessionCountText(int count) {
    return GetText("common_possession_count", GetPossessionCountNumberText(count));
}

bool Load(std::string_view json) {
    FrameworkDebug::Log("LocalizeUtil#Load");
    std::string error;
    // Parsed completely before the old table is touched, so a bad file leaves the present texts in
    // use.
    std::optional<LocalizeDataRoot> root = Json::TryRead<LocalizeDataRoot>(json, &error);
    if (!root) {
        ReportFault("the localisation table cannot be read: " + error);
        return false;
    }
    State& state = S();
    state.map.clear();
    for (LocalizeDataRow& row : root->rows) {
        // Copied first because the row, its key included, is moved in the same call.
        std::string key = row.key;
        state.map.insert_or_assign(std::move(key), std::move(row));
    }
    return true;
}

// The base font and the installed language provider stay. Dropping the descriptors also drops the
// fallback fonts they kept, and references obtained from CurrentLang become invalid.
void Reset() {
    State& state = S();
    state.map.clear();
    state.current.reset();
    state.currentLower.clear();
    state.fallbacks.clear();
    state.languages.clear();
}

// Answers Ja while nothing is set, without setting it; CurrentLang and CurrentLowerStringLang
// really switch to Ja in that case, with the UI and font changes that brings.
Lang lang() {
    return S().current != nullptr ? S().current->lang() : Lang::Ja;
}

const LangData& CurrentLang() {
    if (S().current == nullptr) {
        SetLang(Lang::Ja);
    }
    return *S().current;
}

const std::string& CurrentLowerStringLang() {
    if (S().current == nullptr) {
        SetLang(Lang::Ja);
    }
    return S().currentLower;
}

// Makes new descriptors at each call, separate from the shared ones, so a fallback font made
// through them is not seen by the font chain.
std::vector<std::shared_ptr<LangData>> GetLanguages() {
    return {std::make_shared<LangJaData>(), std::make_shared<LangEnData>(), std::make_shared<LangZhTwData>()};
}

void SetLang(Lang setLang) {
    EnsureLanguages();
    const auto found = S().languages.find(LangName(setLang));
    // An unknown value reports a fault and leaves the language, the UI and the fonts as they were.
    if (found == S().languages.end()) {
        ReportFault("no such language: " + std::to_string(static_cast<int>(setLang)));
        return;
    }
    S().current = found->second;
    S().currentLower = LowerLangName(setLang);
    // Labels take the fonts of the UI's language: the chain that starts with this language's family.
    UiContext::SetLanguage(S().currentLower);
    // Has to follow the assignment of `current`, which it reads without a null check.
    SetupFallbackFont();
}

Lang GetLangFromDeviceSetting() {
    std::string tag = SystemLanguage();
    for (char& each : tag) {
        each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    }
    // Matching works on the lower-cased tag, so "ja_JP" and "JA-jp" both give Ja, "zh-TW" gives
    // Zh_hant, and "zh_CN", other languages and an empty tag end at En.
    if (tag.starts_with("ja")) {
        return Lang::Ja;
    }
    // Traditional Chinese: the script named, or a region that writes it.
    if (tag.starts_with("zh") && (tag.find("hant") != std::string::npos || tag.find("tw") != std::string::npos ||
                                  tag.find("hk") != std::string::npos || tag.find("mo") != std::string::npos)) {
        return Lang::Zh_hant;
    }
    return Lang::En;
}

void SetupDefaultLang() {
    FrameworkDebug::Log("LocalizeUtil#SetupDefaultLang()");
    IStorageManager* storage = Storage();
    // 0 can stand for "nothing stored" because the values of Lang start at 1. Those values are
    // what is written below, so renumbering the enum would change the meaning of settings already
    // saved.
    if (storage != nullptr && storage->LoadInt(IStorageManager::WriteKey::LANG_SETTING, 0) != 0) {
        return;
    }
    const Lang chosen = GetLangFromDeviceSetting();
    // Without storage the device's language still takes effect, but is worked out again at the
    // next start.
    if (storage != nullptr) {
        storage->SaveInt(IStorageManager::WriteKey::LANG_SETTING, static_cast<int32_t>(chosen));
    }
    SetLang(chosen);
}

// Spelled out instead of cast from the enum, so the numbers sent do not move with it. With no
// language set, the answer is 1.
int GetLangAsZuboqxIntValue() {
    switch (lang()) {
        case Lang::Ja:
            return 1;
        case Lang::Zh_hant:
            return 3;
        default:
            return 2;
    }
}

void SetSystemLanguageProvider(std::function<std::string()> provider) {
    S().systemLanguage = std::move(provider);
}

const FontAsset& BaseFontAsset() {
    State& state = S();
    // An empty address marks the font as not yet made; it depends on constants alone, so it
    // outlives changes of language.
    if (state.baseFont.address.empty()) {
        state.baseFont = {std::string(BaseFontPath), FamilyOf(BaseFontPath), true};
    }
    return state.baseFont;
}

const std::vector<FontAsset>& FallbackFonts() {
    return S().fallbacks;
}

// The current language's ready-made font comes first, then the plain fonts of the others in the
// order Ja, En, Zh_hant. English has neither, so for En the chain is the Japanese and the Chinese
// plain fonts, and for Ja it is the ready-made Japanese one followed by the plain Chinese one.
void SetupFallbackFont() {
    State& state = S();
    FrameworkDebug::Log("ASCII Base Font Asset: " + BaseFontAsset().address);
    state.fallbacks.clear();
    if (std::optional<FontAsset> own = state.current->LoadFontAsset()) {
        FrameworkDebug::Log("Language Dynamic Font Asset: " + own->address);
        state.fallbacks.push_back(*own);
    }
    for (const Lang each : {Lang::Ja, Lang::En, Lang::Zh_hant}) {
        if (each == state.current->lang()) {
            continue;
        }
        if (std::optional<FontAsset> other = state.languages.at(std::string(LangName(each)))->GetFallbackFontAsset()) {
            FrameworkDebug::Log("Other Language Dynamic Font Asset: " + other->address);
            state.fallbacks.push_back(*other);
        }
    }
}

}  // namespace LocalizeUtil

std::optional<FontAsset> LangData::LoadFontAsset() {
    // A language that becomes the current one gives up its plain fallback font;
    // GetFallbackFontAsset makes it anew once another language takes over.
    _fallbackFontAsset.reset();
    const std::optional<std::string> path = fontAssetPath();
    if (!path) {
        return std::nullopt;
    }
    FrameworkDebug::Log("LoadFontAsset Lang Font Asset: " + *path);
    return FontAsset{*path, FamilyOf(*path), true};
}

std::optional<FontAsset> LangData::GetFallbackFontAsset() {
    const std::optional<std::string> path = fontPath();
    if (!path) {
        return std::nullopt;
    }
    if (!_fallbackFontAsset) {
        FrameworkDebug::Log("LoadFontAsset Lang Font Asset: " + *path);
        _fallbackFontAsset = FontAsset{*path, FamilyOf(*path), false};
    }
    return _fallbackFontAsset;
}

std::string LangData::ToLocalDateTimeString(int64_t unixTime, std::string_view format, Format::DateCulture culture) {
    return Format::Date(Timestamp::FromUnixMilliseconds(unixTime).ToLocal(), format, culture);
}

// Month and hour are unpadded and the day has two digits: 3 April, 9:05 gives "4/03 9:05".
std::string LangJaData::FormatShortDateTime(int64_t time) const {
    return ToLocalDateTimeString(time, "M/dd H:mm");
}

std::string LangJaData::FormatGeneralDateTime(int64_t time) const {
    return ToLocalDateTimeString(time, "yyyy/MM/dd H:mm:ss");
}

std::string LangEnData::FormatGeneralDateTime(int64_t time) const {
    // "G" is the general date and time pattern, whose layout comes from the culture; that is why
    // EnUs is passed here while the Japanese and Chinese forms spell out their order.
    return ToLocalDateTimeString(time, "G", Format::DateCulture::EnUs);
}

std::string LangZhTwData::FormatGeneralDateTime(int64_t time) const {
    return ToLocalDateTimeString(time, "yyyy/M/d H:mm:ss");
}

// Time comes before date, joined by fixed English words: "at", the time, "on", the month and day.
// Both halves convert the same instant to local time.
std::string LangEnData::FormatShortDateTime(int64_t time) const {
    return "at " + ToLocalDateTimeString(time, Format::EN_US_SHORT_TIME_PATTERN, Format::DateCulture::EnUs) + " on " +
           ToLocalDateTimeString(time, Format::EN_US_MONTH_DAY_PATTERN, Format::DateCulture::EnUs);
}

std::string LangZhTwData::FormatShortDateTime(int64_t time) const {
    return ToLocalDateTimeString(time, "M/dd H:mm");
}

}  // namespace Vesk
