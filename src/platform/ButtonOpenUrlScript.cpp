/*
 * On a click, builds the address of one of two pages named in the settings and hands it to
 * Browser. OnCreate picks the page and wires the button, while GetUrl puts the address together
 * anew each time, so user data and language are those of the moment. The device facts are shared
 * by all these buttons.
 */
#include "platform/ButtonOpenUrlScript.h"

#include <sys/utsname.h>

#include "core/FormatUtil.h"
#include "core/HashUtil.h"
#include "data/api/PackageUtil.h"
#include "data/master/SettingUtil.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "framework/LocalizeUtil.h"
#include "platform/Browser.h"
#include "platform/PlatformServices.h"

namespace Vesk {

VESK_SCRIPT(ButtonOpenUrlScript);

namespace {

/// The lower-case name of the platform the game runs on.
std::string PlatformName() {
    using Kind = PackageUtil::PlatformKind;
    // The device kind decides first, so a phone gives "ios" or "android" whatever PackageUtil
    // reports. Only Desktop goes on to the second switch, where OSXEditor, for example, gives
    // "osxeditor".
    switch (PlatformServices::Current().device) {
        case DeviceKind::Ios:
            return "ios";
        case DeviceKind::Android:
            return "android";
        case DeviceKind::Desktop:
            break;
    }
    switch (PackageUtil::CurrentPlatformKind()) {
        case Kind::Android:
            return "android";
        case Kind::IPhonePlayer:
            return "iphoneplayer";
        case Kind::WindowsPlayer:
            return "windowsplayer";
        case Kind::WindowsEditor:
            return "windowseditor";
        case Kind::OSXPlayer:
            return "osxplayer";
        case Kind::OSXEditor:
            return "osxeditor";
        case Kind::LinuxPlayer:
            return "linuxplayer";
        case Kind::LinuxEditor:
            return "linuxeditor";
        case Kind::Other:
            break;
    }
    return "other";
}

// Starts from fallback values that stay if uname fails. On success a Linux machine gives, for
// example, "Linux 5.15.0" and "PC x86_64".
ButtonOpenUrlScript::DeviceFacts MachineFacts() {
    ButtonOpenUrlScript::DeviceFacts facts{.osVersion = "unknown", .deviceModel = "PC"};
    utsname name{};
    if (uname(&name) == 0) {
        facts.osVersion = std::string(name.sysname) + " " + name.release;
        facts.deviceModel = std::string("PC ") + name.machine;
    }
    return facts;
}

}  // namespace

ButtonOpenUrlScript::DeviceFacts& ButtonOpenUrlScript::Device() {
    // Filled on the first call only. The reference is writable, so facts the app puts here show up
    // in every link built afterwards.
    static DeviceFacts facts = MachineFacts();
    return facts;
}

// With any other tag openUrlName keeps its value, which is the inquiry page by default. A node
// without a Button gets no click listener.
void ButtonOpenUrlScript::OnCreate() {
    // The template names the page by the node's tag, as the settings key: "inquiry_url" or "guidelines_url".
    if (GetNode().tag == "guidelines_url") {
        openUrlName = OPEN_URL_NAME::GUIDELINES_URL;
    } else if (GetNode().tag == "inquiry_url") {
        openUrlName = OPEN_URL_NAME::INQUIRY_URL;
    }
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(*this, &ButtonOpenUrlScript::OnClick);
    }
}

std::string ButtonOpenUrlScript::GetUrl() const {
    const bool guidelines = openUrlName == OPEN_URL_NAME::GUIDELINES_URL;
    // Taken as a copy, because the inquiry branch appends to it and the setting itself must stay
    // unchanged.
    std::string url = SettingUtil::Find(guidelines ? "guidelines_url" : "inquiry_url").string_value;
    if (guidelines) {
        return url;
    }
    // May be null before the user data is loaded; the link is still built then, with uid 0.
    const auto user = UserData::Instance();
    const std::string uuid = user ? user->uuid : std::string();
    const auto digest = HashUtil::CreateMd5(ByteView(reinterpret_cast<const uint8_t*>(uuid.data()), uuid.size()));
    FormatUtil::AppendQueryString(url, "uid", std::to_string(user ? user->userId : 0), true);
    FormatUtil::AppendQueryString(url, "os", PlatformName(), false);
    FormatUtil::AppendQueryString(url, "os_ver", Device().osVersion, false);
    FormatUtil::AppendQueryString(url, "device", Device().deviceModel, false);
    FormatUtil::AppendQueryString(url, "app_ver", PackageUtil::GetAppVersion(), false);
    FormatUtil::AppendQueryString(url, "lang", LocalizeUtil::LowerLangName(LocalizeUtil::lang()), false);
    FormatUtil::AppendQueryString(url, "isu", HashUtil::LowerHex(digest), false);
    return url;
}

void ButtonOpenUrlScript::OnClick() {
    // The result is not needed: Browser logs an address it refuses, an empty setting included, and
    // no page opens.
    Browser::OpenURL(GetUrl());
}

}  // namespace Vesk
