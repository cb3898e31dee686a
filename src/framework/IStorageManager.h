#pragma once

// The little the device keeps: the user's id and uuid, stored encrypted, and a few settings, each under the name
// "VESK_" + its key's name. Every write reaches the store at once; nothing is cached here. The stored formats are
// fixed: a new build reads what an old one wrote. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Vesk {

class IStorageManager {
public:
    enum class WriteKey : int32_t {
        BGM_VOLUME_INT = 0,
        SE_VOLUME_INT = 1,
        SOUND_ENABLED_INT = 2,
        MAILBOX_STAMINA_EXCLUSION_ENABLED_INT = 3,
        TOWER_SORT_TYPE_INT = 4,
        FORMATION_SORT_TYPE_INT = 5,
        SERVER_NAME_OPTION_INT = 6,
        SPECIFIC_SERVER_PROTOCOL_OPTION_STRING = 7,
        SPECIFIC_SERVER_NAME_OPTION_STRING = 8,
        SPECIFIC_SERVER_PORT_OPTION_STRING = 9,
        CONSENT_DEVICE_ID_STRING = 10,
        TUTORIAL_SKIP_DEBUG_BOOL = 11,
        LANG_SETTING = 12,
        PRPTO2_DATA_STRING = 13,
        LANG_STRING = 14,
        NOTIFICATION_STAMINA_RECOVERY_INT = 15,
        NOTIFICATION_COIN_BANK_INT = 16,
        TUTORIAL_PROGRESS_INT = 17,
    };
    static constexpr int32_t WRITE_KEY_COUNT = 18;

    static std::string_view WriteKeyName(WriteKey key);

    /// The default every reader of a key passes (the keys nobody reads give 0 or empty).
    static constexpr int32_t DEFAULT_SOUND_ENABLED = 1;
    /// The music and effect levels are kept as whole percents.
    static constexpr int32_t DEFAULT_VOLUME_PERCENT = 100;
    static constexpr int32_t DEFAULT_SERVER_NAME_OPTION = 2;
    static constexpr std::string_view DEFAULT_SPECIFIC_SERVER_PROTOCOL = "http";
    static constexpr std::string_view DEFAULT_SPECIFIC_SERVER_NAME = "localhost";
    static constexpr std::string_view DEFAULT_SPECIFIC_SERVER_PORT = "8020";
    static constexpr int32_t DEFAULT_NOTIFICATION_ENABLED = 1;

    virtual ~IStorageManager() = default;

    /// Both texts encrypted, under their two keys, in one write.
    virtual void SaveUserData(std::string_view userId, std::string_view uuid) = 0;
    /// Each decrypted text with its trailing NULs (callers strip them), or empty when absent or empty.
    virtual std::pair<std::string, std::string> LoadUserData() = 0;
    virtual void SaveString(WriteKey writeKey, std::string_view value) = 0;
    virtual std::string LoadString(WriteKey writeKey, std::string_view defaultValue) = 0;
    virtual void SaveInt(WriteKey writeKey, int32_t value) = 0;
    virtual int32_t LoadInt(WriteKey writeKey, int32_t defaultValue) = 0;
};

}  // namespace Vesk
