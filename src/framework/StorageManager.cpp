/*
 * Saves and loads device settings and the user's login pair in the key-value store of
 * FrameworkServices. Settings go through KeyName as strings or integers; the user id and uuid go
 * through EncryptUserText and DecryptUserText and are written together. Every save and load looks
 * the store up afresh, so the manager holds no state of its own. Without a store a save is
 * dropped, and a load gives the caller's default or an empty pair.
 */
#include "framework/StorageManager.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "core/Bytes.h"
#include "core/CryptUtil.h"
#include "core/Fault.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"

namespace Vesk {

namespace {

// Indexed by the WriteKey value, so the order must follow the enum: moving a line would make a key
// read another setting's entry. Too many names fail to compile, while too few leave empty names at
// the end.
constexpr std::array<std::string_view, IStorageManager::WRITE_KEY_COUNT> WRITE_KEY_NAMES = {
    "BGM_VOLUME_INT",
    "SE_VOLUME_INT",
    "SOUND_ENABLED_INT",
    "MAILBOX_STAMINA_EXCLUSION_ENABLED_INT",
    "TOWER_SORT_TYPE_INT",
    "FORMATION_SORT_TYPE_INT",
    "SERVER_NAME_OPTION_INT",
    "SPECIFIC_SERVER_PROTOCOL_OPTION_STRING",
    "SPECIFIC_SERVER_NAME_OPTION_STRING",
    "SPECIFIC_SERVER_PORT_OPTION_STRING",
    "CONSENT_DEVICE_ID_STRING",
    "TUTORIAL_SKIP_DEBUG_BOOL",
    "LANG_SETTING",
    "PRPTO2_DATA_STRING",
    "LANG_STRING",
    "NOTIFICATION_STAMINA_RECOVERY_INT",
    "NOTIFICATION_COIN_BANK_INT",
    "TUTORIAL_PROGRESS_INT",
};

std::string UpperPrefix() {
    std::string prefix(StorageManager::PREFIX);
    for (char& each : prefix) {
        // Only ASCII a to z change; digits and the underscore pass through, and no locale is
        // involved.
        if (each >= 'a' && each <= 'z') {
            each = static_cast<char>(each - 'a' + 'A');
        }
    }
    return prefix;
}

}  // namespace

std::string_view IStorageManager::WriteKeyName(WriteKey key) {
    const auto index = static_cast<size_t>(key);
    // The range check comes first, so at() cannot throw; keys past the table would all share the
    // one name UNKNOWN.
    return index < WRITE_KEY_NAMES.size() ? WRITE_KEY_NAMES.at(index) : std::string_view("UNKNOWN");
}

// For example, BGM_VOLUME_INT is stored under VESK_BGM_VOLUME_INT. A changed prefix or name leaves
// values already on the device unread.
std::string StorageManager::KeyName(WriteKey writeKey) {
    return UpperPrefix() + std::string(WriteKeyName(writeKey));
}

KeyValueStore* StorageManager::Store() {
    // The fault is reported at each call that finds no store; the null still reaches the caller,
    // which has to check it.
    KeyValueStore* store = FrameworkServices::Current().store;
    if (store == nullptr) {
        ReportFault("the device storage has no key-value store");
    }
    return store;
}

std::string StorageManager::EncryptUserText(std::string_view text) {
    // DecryptUserText must use the same key and IV, or texts already stored can no longer be read.
    // Base64 comes last because the cipher's bytes are not text.
    const Bytes encrypted = CryptUtil::Encrypt(StringExtension::ToUtf8(text), AsBytes(Constants::LOCAL_ENC_KEY()),
                                               CryptUtil::AES_DEFAULT_IV());
    return StringExtension::ToBase64(encrypted);
}

std::optional<std::string> StorageManager::DecryptUserText(std::string_view stored) {
    std::optional<Bytes> encrypted = StringExtension::FromBase64(stored);
    if (!encrypted) {
        return std::nullopt;
    }
    const Bytes plain =
        CryptUtil::Decrypt(*encrypted, AsBytes(Constants::LOCAL_ENC_KEY()), CryptUtil::AES_DEFAULT_IV());
    return StringExtension::FromUtf8(plain);
}

void StorageManager::SaveUserData(std::string_view userId, std::string_view uuid) {
    KeyValueStore* store = Store();
    if (store == nullptr) {
        return;
    }
    // One write for both: an id stored beside another account's uuid could never log in again. Neither is logged.
    const std::string idKey = UpperPrefix() + std::string(KEY_USER_ID);
    const std::string uuidKey = UpperPrefix() + std::string(KEY_UUID);
    const std::string idText = EncryptUserText(userId);
    const std::string uuidText = EncryptUserText(uuid);
    store->SetStrings({{idKey, idText}, {uuidKey, uuidText}});
}

std::pair<std::string, std::string> StorageManager::LoadUserData() {
    KeyValueStore* store = Store();
    if (store == nullptr) {
        return {};
    }
    auto load = [store](std::string_view name) {
        // An absent key and a stored empty text look the same here: both mean no user, and no
        // fault is reported.
        const std::string stored = store->GetString(UpperPrefix() + std::string(name), "");
        if (stored.empty()) {
            return std::string();
        }
        std::optional<std::string> text = DecryptUserText(stored);
        if (!text) {
            // Nothing in the game writes such a text; a damaged one reads as no user, so the title makes a new one.
            ReportFault("the stored " + std::string(name) + " is not Base64");
            return std::string();
        }
        return std::move(*text);
    };
    // The halves are decoded separately, so one damaged text gives an empty half beside a good
    // one; a caller has to check both.
    return {load(KEY_USER_ID), load(KEY_UUID)};
}

void StorageManager::SaveString(WriteKey writeKey, std::string_view value) {
    const std::string key = KeyName(writeKey);
    // Logged before the store is looked up, so the line shows the request and not a completed
    // write.
    FrameworkDebug::Log(fmt::format("端末に保存:{0}={1}", key, value));
    if (KeyValueStore* store = Store()) {
        store->SetString(key, value);
    }
}

std::string StorageManager::LoadString(WriteKey writeKey, std::string_view defaultValue) {
    const std::string key = KeyName(writeKey);
    KeyValueStore* store = Store();
    // The default covers two cases: no store at all, and, handed on to GetString, a key without a
    // value.
    std::string value = store != nullptr ? store->GetString(key, defaultValue) : std::string(defaultValue);
    FrameworkDebug::Log(fmt::format("端末から読込:{0}={1}", key, value));
    return value;
}

void StorageManager::SaveInt(WriteKey writeKey, int32_t value) {
    const std::string key = KeyName(writeKey);
    FrameworkDebug::Log(fmt::format("端末に保存:{0}={1}", key, value));
    if (KeyValueStore* store = Store()) {
        store->SetInt(key, value);
    }
}

int32_t StorageManager::LoadInt(WriteKey writeKey, int32_t defaultValue) {
    const std::string key = KeyName(writeKey);
    KeyValueStore* store = Store();
    const int32_t value = store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
    FrameworkDebug::Log(fmt::format("端末から読込:{0}={1}", key, value));
    return value;
}

}  // namespace Vesk
