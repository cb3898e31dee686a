/*
 * Tells which environment a server address belongs to and picks the address a release package
 * uses. The local server's address is one string shared by the whole process, not part of a
 * settings record, so ReleaseServerUrl may answer differently once SetLocalServerUrl has been
 * called.
 */
#include "framework/PackageSetting.h"

#include "core/Json.h"
#include "data/Constants.h"

namespace Vesk {

// The whole text must match, so a trailing slash is enough to give OTHER. If staging and
// development hold the same address, the answer is STAGING.
PackageSetting::ServerEnvType PackageSetting::GetServerEnvTypeFromUrl(std::string_view serverName) const {
    if (serverName == prod_server_url) {
        return ServerEnvType::PRODUCTION;
    }
    if (serverName == review_server_url) {
        return ServerEnvType::REVIEW;
    }
    if (serverName == stg_server_url) {
        return ServerEnvType::STAGING;
    }
    if (serverName == dev_server_url) {
        return ServerEnvType::DEV;
    }
    return ServerEnvType::OTHER;
}

PackageSetting::ServerEnvType PackageSetting::GetCurrentUsingServerEnvType() const {
    return GetServerEnvTypeFromUrl(Constants::SERVER_NAME);
}

namespace {
std::string& LocalServer() {
    static std::string url;
    return url;
}
}  // namespace

std::string PackageSetting::ReleaseServerUrl() const {
    return no_debug_mode_server_url.empty() ? LocalServer() : no_debug_mode_server_url;
}

void PackageSetting::SetLocalServerUrl(std::string url) {
    LocalServer() = std::move(url);
}

const std::string& PackageSetting::LocalServerUrl() {
    return LocalServer();
}

std::optional<PackageSetting> PackageSetting::Parse(std::string_view json, std::string* error) {
    return Json::TryRead<PackageSetting>(json, error);
}

}  // namespace Vesk
