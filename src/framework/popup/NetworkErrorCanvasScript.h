#pragma once

// The network-error screen, a canvas of the root object above everything else. `Init` fills it from the session's
// network status (a maintenance reply wins over a version error); its one button closes it and opens the page that is
// the way out: the maintenance page, or the app's store page for a client too old. Only an absolute http or https
// address is ever opened, and never through a shell.

#include <functional>
#include <string>
#include <string_view>

#include "data/api/NetworkStatus.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/INetworkErrorScreen.h"
#include "framework/PackageSetting.h"

namespace Vesk {

class Label;
class Button;

class NetworkErrorCanvasScript : public Component, public INetworkErrorScreen {
public:
    static constexpr std::string_view STORE_PAGE_URL = "https://play.google.com/store/apps/details?id=com.vesk.game";
    static constexpr std::string_view FIRST_RELEASE_TEXT = "公開準備中です。\nしばらくおまちください。";

    Ref<Button> _okButton;
    Ref<Label> _titleText;
    Ref<Label> _bodyText;
    Ref<Label> _buttonText;

    /// Opens a page in the platform's browser; the app wires it to the platform's adapter.
    static std::function<void(const std::string& url)>& UrlOpener();
    /// Which server the game talks to: the root object's package settings' answer, replaceable for tests. Without a
    /// root the screen acts as on the production server and shows no failure details.
    static std::function<PackageSetting::ServerEnvType()>& ServerEnv();
    /// Whether `url` may be opened: an absolute http or https address with a host and no control characters.
    static bool IsOpenableUrl(std::string_view url);
    /// Whether the session holds a maintenance reply.
    static bool HasMaintenance(const NetworkStatus& status);

    void Init() override;
    bool IsShow() const override { return _isShow; }
    /// Ends once the screen has been closed; checks at once, then once a frame.
    Routine<> WaitClosed();
    void OnOkButton();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    bool _isShow = true;
    NetworkStatus::VersionStatus _versionStatus = NetworkStatus::VersionStatus::VALID;
};

}  // namespace Vesk
