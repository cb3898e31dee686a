#pragma once

// The outside services' account keys, read from the content's keys setting beside the build's own keys. A phone build
// replaces the placeholder values the repository carries. Never logged: errors name a member, never its value.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::Constants::SDKKey {

struct ServiceKeys {
    std::string attribution_dev_key;           // 22 letters and digits
    std::string attribution_app_id_ios;        // the store's application id, digits
    std::string ad_mediation_app_key_android;  // 9 lower-case hex digits
    std::string ad_mediation_app_key_ios;      // 9 lower-case hex digits

    /// Reads and checks the members from the keys setting's JSON text; none, with the reason, when one is wrong.
    static std::optional<ServiceKeys> Parse(std::string_view json, std::string* error = nullptr);
    static std::optional<ServiceKeys> LoadFromContent(const std::filesystem::path& contentFolder,
                                                      std::string* error = nullptr);
    static void Install(ServiceKeys keys);
    static bool IsInstalled();
    /// Reports a fault and throws std::logic_error when none were installed.
    static const ServiceKeys& Current();
};

// The keys by their names in the game.
const std::string& ATTRIBUTION_DEV_KEY();
const std::string& ATTRIBUTION_APP_ID_IOS();
const std::string& AD_MEDIATION_APP_KEY_ANDROID();
const std::string& AD_MEDIATION_APP_KEY_IOS();

}  // namespace Vesk::Constants::SDKKey
