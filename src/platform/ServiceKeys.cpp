/*
 * Holds one process-wide set of service keys and hands them out by reference. Parse takes the four
 * members from JSON text and accepts them all or none, with Read checking length and characters.
 * The set arrives through Install or, failing that, is loaded from the content folder by the first
 * Current(). The four accessor functions go through Current(), so they can trigger that load and
 * can throw as it does.
 */
#include "platform/ServiceKeys.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "core/Fault.h"
#include "core/Json.h"
#include "core/Keys.h"
#include "engine/Template.h"

namespace Vesk::Constants::SDKKey {
namespace {

std::optional<ServiceKeys>& Installed() {
    static std::optional<ServiceKeys> keys;
    return keys;
}

// Plain range checks do not depend on the locale and, unlike std::isdigit, are well defined for
// negative char values.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsLowerHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

/// Reads one member; the message names the member and what it must be, never the value.
bool Read(const nlohmann::json& root, const char* name, size_t length, bool (*allowed)(char), const char* what,
          std::string& value, std::string* error) {
    const auto found = root.find(name);
    bool ok = found != root.end() && found->is_string();
    if (ok) {
        const auto& text = found->get_ref<const std::string&>();
        // A length of 0 means any length but empty. With length 9, a text of 8 characters fails
        // here, and one of 9 containing 'A' fails IsLowerHex in the loop below.
        ok = (length == 0 ? !text.empty() : text.size() == length);
        for (const char c : text) {
            ok = ok && allowed(c);
        }
        if (ok) {
            // Written only after the checks pass, so a refused member leaves the caller's value
            // untouched.
            value = text;
        }
    }
    if (!ok && error != nullptr) {
        *error = std::string(Keys::FILE) + ": \"" + name + "\" must be " + what;
    }
    return ok;
}

}  // namespace

std::optional<ServiceKeys> ServiceKeys::Parse(std::string_view json, std::string* error) {
    nlohmann::json root;
    if (!Keys::ReadObject(json, root, error)) {
        return std::nullopt;
    }
    ServiceKeys keys;
    // The checks stop at the first failure, so the error names the first wrong member in this
    // order, even when several are wrong.
    if (!Read(root, "attribution_dev_key", 22, IsLetterOrDigit, "22 ASCII letters and digits", keys.attribution_dev_key,
              error) ||
        !Read(root, "attribution_app_id_ios", 0, IsDigit, "digits", keys.attribution_app_id_ios, error) ||
        !Read(root, "ad_mediation_app_key_android", 9, IsLowerHex, "9 lower-case hex digits",
              keys.ad_mediation_app_key_android, error) ||
        !Read(root, "ad_mediation_app_key_ios", 9, IsLowerHex, "9 lower-case hex digits", keys.ad_mediation_app_key_ios,
              error)) {
        return std::nullopt;
    }
    return keys;
}

std::optional<ServiceKeys> ServiceKeys::LoadFromContent(const std::filesystem::path& contentFolder,
                                                        std::string* error) {
    const std::optional<std::string> text = Keys::ReadText(contentFolder, error);
    return text ? Parse(*text, error) : std::nullopt;
}

void ServiceKeys::Install(ServiceKeys keys) {
    Installed() = std::move(keys);
}

bool ServiceKeys::IsInstalled() {
    // Does not trigger a load: it is false before the first Current() even when the content folder
    // holds valid keys.
    return Installed().has_value();
}

const ServiceKeys& ServiceKeys::Current() {
    // A failed load is not remembered, so each later call reads the content again until it
    // succeeds or keys are installed.
    if (!Installed() && !ContentRoot().empty()) {
        // Read from the content on first use, so a start that did not install them still runs on the packaged keys.
        std::string error;
        Installed() = LoadFromContent(ContentRoot(), &error);
        if (!Installed()) {
            ReportFault("the services' keys could not be read: " + error);
        }
    }
    if (!Installed()) {
        // A failed read above ends here too: there is no set to return a reference to, so the call
        // throws.
        ReportFault("the services' keys were used before they were loaded");
        throw std::logic_error("the services' keys were used before they were loaded");
    }
    return *Installed();
}

const std::string& ATTRIBUTION_DEV_KEY() {
    return ServiceKeys::Current().attribution_dev_key;
}

const std::string& ATTRIBUTION_APP_ID_IOS() {
    return ServiceKeys::Current().attribution_app_id_ios;
}

const std::string& AD_MEDIATION_APP_KEY_ANDROID() {
    return ServiceKeys::Current().ad_mediation_app_key_android;
}

const std::string& AD_MEDIATION_APP_KEY_IOS() {
    return ServiceKeys::Current().ad_mediation_app_key_ios;
}

}  // namespace Vesk::Constants::SDKKey
