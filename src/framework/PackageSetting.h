#pragma once

// The build's own settings: whether the package is a debug package, and the game server's base address for each
// environment. Read once per process from the content's Settings/packageSetting.json; a shipped package has `debug`
// false and an empty `no_debug_mode_server_url`, which makes the game start its own local server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Record.h"

namespace Vesk {

struct PackageSetting {
    enum class ServerEnvType : int32_t {
        DEV = 0,
        STAGING = 1,
        REVIEW = 2,
        PRODUCTION = 3,
        OTHER = 4,
    };

    /// The address of the settings below the content.
    static constexpr std::string_view ADDRESS = "Settings/packageSetting.json";

    bool debug = false;
    std::string dev_server_url;
    std::string stg_server_url;
    std::string review_server_url;
    std::string prod_server_url;
    std::string no_debug_mode_server_url;
    VESK_FIELDS(debug, dev_server_url, stg_server_url, review_server_url, prod_server_url, no_debug_mode_server_url)

    /// Tested in the order production, review, staging, development, by exact equality; OTHER when none matches.
    ServerEnvType GetServerEnvTypeFromUrl(std::string_view serverName) const;
    /// The same for the server in use (Constants::SERVER_NAME).
    ServerEnvType GetCurrentUsingServerEnvType() const;

    /// The release package's server: `no_debug_mode_server_url`, or, when that is empty, the local server that the
    /// program started (empty until it has).
    std::string ReleaseServerUrl() const;
    /// Where the program's own local server listens; set once it has said so.
    static void SetLocalServerUrl(std::string url);
    static const std::string& LocalServerUrl();

    /// Reads the settings from JSON text; none, with the reason, when the text is no such record.
    static std::optional<PackageSetting> Parse(std::string_view json, std::string* error = nullptr);
};

}  // namespace Vesk
