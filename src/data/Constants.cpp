#include "data/Constants.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "core/Json.h"
#include "data/master/MasterContent.h"

namespace Vesk::Constants {

namespace {

// Where the keys setting stands among the content.
constexpr std::string_view KEYS_ADDRESS = "Settings/keys.json";
constexpr size_t AES_KEY_LENGTH = 16;
constexpr size_t SALT_LENGTH = 4;

std::optional<KeySettings>& InstalledKeys() {
    static std::optional<KeySettings> keys;
    return keys;
}

void CheckLength(std::string_view name, const std::string& value, size_t length) {
    if (value.size() != length) {
        throw std::invalid_argument(
            fmt::format("the key setting {} has {} bytes instead of {}", name, value.size(), length));
    }
}

}  // namespace

std::string INQUIRY_TEST_URL() {
    return SERVER_NAME + "/inquiry/index.php";
}

std::string UPLOADING_VIDEO_GUIDELINE_URL() {
    return SERVER_NAME + "/contact/video_guidelines.php";
}

void InstallKeys(KeySettings keys) {
    CheckLength("iv", keys.iv, AES_KEY_LENGTH);
    CheckLength("salt", keys.salt, SALT_LENGTH);
    CheckLength("local_key", keys.local_key, AES_KEY_LENGTH);
    CheckLength("download_key", keys.download_key, AES_KEY_LENGTH);
    InstalledKeys() = std::move(keys);
}

bool LoadKeys(std::string_view jsonText, std::string* error) {
    std::string readError;
    auto keys = Json::TryRead<KeySettings>(jsonText, &readError);
    if (!keys.has_value()) {
        if (error != nullptr) {
            *error = readError;
        }
        return false;
    }
    try {
        InstallKeys(std::move(*keys));
    } catch (const std::invalid_argument& refused) {
        if (error != nullptr) {
            *error = refused.what();
        }
        return false;
    }
    return true;
}

bool HasKeys() {
    return InstalledKeys().has_value();
}

const KeySettings& Keys() {
    if (!InstalledKeys().has_value()) {
        // The content carries the setting; a program that has pointed the content reader at its folder needs no
        // further step.
        std::string error = "no content reader has it";
        const auto text = MasterContent::ReadText(KEYS_ADDRESS);
        if (!text.has_value() || !LoadKeys(*text, &error)) {
            throw std::logic_error(fmt::format("the keys setting {} is not installed: {}", KEYS_ADDRESS, error));
        }
    }
    return *InstalledKeys();
}

std::string_view LOCAL_ENC_KEY() {
    return Keys().local_key;
}

namespace JsonDownloadParam {

std::string_view KEY() {
    return Keys().download_key;
}

std::string_view IV() {
    return Keys().iv;
}

}  // namespace JsonDownloadParam

namespace CustomEventString {

const std::map<int32_t, std::string>& LevelupKeyDict() {
    static const std::map<int32_t, std::string> dict = [] {
        std::map<int32_t, std::string> levels;
        for (const int32_t level : {2, 5, 7, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) {
            levels.emplace(level, fmt::format("player_levelup_{}", level));
        }
        return levels;
    }();
    return dict;
}

}  // namespace CustomEventString

}  // namespace Vesk::Constants
