#include "platform/Browser.h"

#include "framework/FrameworkDebug.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformServices.h"

namespace Vesk::Browser {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsOpenable(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow, and nothing in the address may be a space or a control character.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        FrameworkDebug::LogError("Browser: refused an address that is not an absolute http or https one");
        return false;
    }
    // The address is not logged: it may carry the user's id.
    return PlatformServices::Current().browser->OpenURL(url);
}

}  // namespace Vesk::Browser
