/*
 * Shows why the connection failed and, once the button is pressed, closes the screen and may pass
 * a page address to a replaceable opener. Init chooses the texts and keeps a copy of the version
 * status for OnOkButton, which reads the maintenance data from the session again. WaitClosed polls
 * the flag that Init sets and the button clears, so a caller runs Init first and then waits.
 */
#include "framework/popup/NetworkErrorCanvasScript.h"

#include "core/Fault.h"
#include "data/master/MasterText.h"
#include "data/user/SessionData.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/PackageSetting.h"
#include "framework/ui/KitElements.h"

namespace Vesk {

VESK_SCRIPT(NetworkErrorCanvasScript);

namespace {
void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

}  // namespace

// Returns a reference to one shared function, so the opener is installed by assigning to the
// result. It is empty until then, which is why OnOkButton tests it before calling.
std::function<void(const std::string&)>& NetworkErrorCanvasScript::UrlOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

std::function<PackageSetting::ServerEnvType()>& NetworkErrorCanvasScript::ServerEnv() {
    static std::function<PackageSetting::ServerEnvType()> provider = [] {
        // The root is looked up on each call, so the provider may exist before the root does.
        GameManager* root = GameManager::Instance();
        return root != nullptr ? root->packageSetting().GetCurrentUsingServerEnvType()
                               : PackageSetting::ServerEnvType::PRODUCTION;
    };
    return provider;
}

bool NetworkErrorCanvasScript::IsOpenableUrl(std::string_view url) {
    size_t hostStart = 0;
    if (url.starts_with("https://")) {
        hostStart = 8;
    } else if (url.starts_with("http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/') {
        return false;
    }
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20
        // limit; as unsigned they pass. Spaces, control characters, quotes, backslashes and
        // backticks are refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\\' || c == '`') {
            return false;
        }
    }
    return true;
}

bool NetworkErrorCanvasScript::HasMaintenance(const NetworkStatus& status) {
    // Either sign is enough. With only firstRelease set the address is empty, so the button closes
    // the screen and IsOpenableUrl then turns the address down.
    return !status.Maintenance.maintenanceUrl.empty() || status.Maintenance.firstRelease;
}

void NetworkErrorCanvasScript::Bind(Binder& bind) {
    bind.Child("ok", _okButton);
    bind.Child("title", _titleText);
    bind.Child("body", _bodyText);
}

void NetworkErrorCanvasScript::OnCreate() {
    // A label assigned beforehand is kept; otherwise the OK button's own label is used.
    if (!_buttonText) {
        _buttonText = ButtonLabel(_okButton.Get());
    }
    if (Button* ok = _okButton.Get()) {
        ok->onClick.AddListener(*this, &NetworkErrorCanvasScript::OnOkButton);
    }
}

void NetworkErrorCanvasScript::Init() {
    // The last press of the button cleared this flag; unless it is set again, WaitClosed would end
    // at once when the screen is reused.
    _isShow = true;
    GetNode().SetActive(true);
    const SessionData& session = SessionData::Instance();
    const NetworkStatus& status = session.networkStatus;
    // The button acts on this copy, so its page matches the texts even if the session's status
    // changes in the meantime.
    _versionStatus = status.Status;
    FrameworkDebug::Log("NetworkErrorCanvasScript#Init versionStatus:{0}", NetworkStatus::ToString(_versionStatus));

    // The rows that set no title or button leave the template's texts: put them back, so an earlier failure's
    // texts never stay on a later one.
    SetLabel(_titleText, MasterText::Get("system_connection_error_title_base"));
    SetLabel(_buttonText, MasterText::Get("ui_common_ok"));
    if (HasMaintenance(status)) {
        // firstRelease wins over the ordinary maintenance message even when an address is present.
        SetLabel(_bodyText, status.Maintenance.firstRelease
                                ? std::string(FIRST_RELEASE_TEXT)
                                : MasterText::Get("system_connection_error_message_maintenance"));
        SetLabel(_titleText, MasterText::Get("system_connection_error_title_maintenance"));
        return;
    }
    switch (_versionStatus) {
        case NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION:
            SetLabel(_bodyText, MasterText::Get("system_connection_error_message_app_version"));
            SetLabel(_titleText, MasterText::Get("system_connection_error_title_app_version"));
            SetLabel(_buttonText, MasterText::Get("system_connection_error_btn_app_version"));
            return;
        case NetworkStatus::VersionStatus::INVALID_RESOURCE_VERSION:
            SetLabel(_bodyText, MasterText::Get("system_connection_error_message_resource_version"));
            SetLabel(_titleText, MasterText::Get("system_connection_error_title_resource_version"));
            return;
        case NetworkStatus::VersionStatus::VALID:
            break;
    }
    std::string body = MasterText::Get("system_connection_error_message_base");
    // An empty provider counts as production. Only DEV and OTHER add the last connection result to
    // the general message.
    const PackageSetting::ServerEnvType env = ServerEnv() ? ServerEnv()() : PackageSetting::ServerEnvType::PRODUCTION;
    if (env == PackageSetting::ServerEnvType::DEV || env == PackageSetting::ServerEnvType::OTHER) {
        body += "\nmessage:" + session.lastConnectionResult;
    }
    SetLabel(_bodyText, body);
}

Routine<> NetworkErrorCanvasScript::WaitClosed() {
    Ref<NetworkErrorCanvasScript> self(this);
    // The Ref is tested before the flag because the screen may be destroyed between frames; that
    // ends the wait just as closing does.
    while (self && self->_isShow) {
        co_await NextFrame{};
    }
}

void NetworkErrorCanvasScript::OnOkButton() {
    GetNode().SetActive(false);
    // Cleared before any address is looked at, so WaitClosed ends whichever way this method
    // returns.
    _isShow = false;
    FrameworkDebug::Log("NetworkErrorCanvasScript#OnOkButton versionStatus:{0}",
                        NetworkStatus::ToString(_versionStatus));
    const NetworkStatus& status = SessionData::Instance().networkStatus;
    std::string url;
    if (HasMaintenance(status)) {
        url = status.Maintenance.maintenanceUrl;
    } else if (_versionStatus == NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION) {
        FrameworkDebug::Log("NetworkErrorCanvasScript#Open Android Store Page");
        url = STORE_PAGE_URL;
    } else {
        // A resource version error or a general failure has no page to open: the button just
        // closes the screen.
        return;
    }
    if (!IsOpenableUrl(url)) {
        FrameworkDebug::LogError("開けないURLのため開きません");
        return;
    }
    if (UrlOpener()) {
        UrlOpener()(url);
    } else {
        ReportFault("the network-error screen has no way to open a page");
    }
}

}  // namespace Vesk
