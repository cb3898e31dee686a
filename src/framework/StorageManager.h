#pragma once

// The device storage manager: a component of the root object over the engine's key-value store. See IStorageManager.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "framework/IStorageManager.h"

namespace Vesk {

class KeyValueStore;

class StorageManager final : public Component, public IStorageManager {
public:
    static constexpr std::string_view PREFIX = "VESK_";
    static constexpr std::string_view KEY_USER_ID = "USER_ID_STRING";
    static constexpr std::string_view KEY_UUID = "UUID_STRING";

    /// "VESK_" and the key's name.
    static std::string KeyName(WriteKey writeKey);

    void SaveUserData(std::string_view userId, std::string_view uuid) override;
    std::pair<std::string, std::string> LoadUserData() override;
    void SaveString(WriteKey writeKey, std::string_view value) override;
    std::string LoadString(WriteKey writeKey, std::string_view defaultValue) override;
    void SaveInt(WriteKey writeKey, int32_t value) override;
    int32_t LoadInt(WriteKey writeKey, int32_t defaultValue) override;

    /// The stored form of a user text: Base64 of AES over its UTF-8 bytes, with the device-storage key.
    static std::string EncryptUserText(std::string_view text);
    /// Its inverse, keeping the trailing NULs of the padding; none when the text is not Base64.
    static std::optional<std::string> DecryptUserText(std::string_view stored);

private:
    KeyValueStore* Store();
};

}  // namespace Vesk
