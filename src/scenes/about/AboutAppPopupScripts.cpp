/*
 * Runs the about popup's buttons and the popups behind them. A button that opens a popup logs its
 * name and hands a template to `ShowPopup`, which makes the popup, passes it to the popup manager
 * and waits for it. The opened scripts fill themselves: the legal popups and the credits read
 * their text in `OnCreate`, while the web view popup must be given its address between being made
 * and being shown, because it loads in `OnStart`. The Close handlers all go through
 * `ClosePopupOf`, which closes the `PopupScript` found from the calling script.
 */
#include "scenes/about/AboutAppPopupScripts.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/Fault.h"
#include "data/Constants.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageVersion.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "platform/Browser.h"
#include "platform/WebviewScript.h"
#include "scenes/account/DeleteAccountPopupScripts.h"

namespace Vesk {

namespace {

void LogCalled(std::string_view method) {
    FrameworkDebug::Log("called AboutAppPopupScript#{}", method);
}

void ClosePopupOf(Component& component) {
    if (auto* popup = component.GetComponent<PopupScript>()) {
        popup->Close();
    }
}

}  // namespace

// The address must be relative, as in "Legal/Rights.txt": joining an absolute path with `/` would
// drop the content folder. Binary mode keeps the bytes as shipped, with no line-ending conversion
// on Windows.
std::string ReadShippedText(std::string_view address) {
    const std::filesystem::path path = std::filesystem::path(UiContext::ContentFolder()) / std::string(address);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ReportFault("missing shipped text: " + std::string(address));
        return {};
    }
    std::ostringstream text;
    // An empty file copies nothing here and sets the stream's fail bit, but `str()` still returns
    // an empty string. Unlike a missing file, it reports no fault.
    text << file.rdbuf();
    return text.str();
}

// --- Legal popups ---

void LegalTextPopupScript::Bind(Binder& bind) {
    bind.Child("note", _note);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

// The derived class chooses the file through `TextAddress`, and the label is filled once, when the
// popup is made. After a missing file the popup still opens, with an empty note.
void LegalTextPopupScript::OnCreate() {
    _note->SetText(ReadShippedText(TextAddress()));
}

std::string LocalisedLegalPopupScript::TextAddress() const {
    // Only Japanese has a text of its own; every other language reads the English one.
    return LocalizeUtil::lang() == LocalizeUtil::Lang::Ja ? _textAssetJa : _textAssetEn;
}

// --- Staff credits ---

void StaffCreditPopupScript::Bind(Binder& bind) {
    bind.Child("internalVersion", _internalVersionText);
    bind.Child("note", _note);
    bind.Handler("OnClickVeskLogo", &StaffCreditPopupScript::OnClickVeskLogo);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

void StaffCreditPopupScript::OnCreate() {
    _note->SetText(ReadShippedText(_textAsset));
    // The hidden node doubles as the flag that the version has not been shown yet;
    // `OnClickVeskLogo` tests it.
    _internalVersionText->GetNode().SetActive(false);
}

void StaffCreditPopupScript::OnClickVeskLogo() {
    ++_veskLogoClickCount;
    // Taps 1 to 9 stop at the count. The tenth gets through because the version is still hidden,
    // and from the eleventh on the active node stops them, so one popup switches the frame-rate
    // display at most once. The count belongs to the popup, so a newly made one needs ten taps
    // again, which switch the display back.
    if (_veskLogoClickCount <= 9 || _internalVersionText->GetNode().ActiveSelf()) {
        return;
    }
    _internalVersionText->SetText(PackageUtil::GetVersionCode());
    _internalVersionText->GetNode().SetActive(true);
    if (GameManager* root = GameManager::Instance()) {
        root->setShowFps(!root->showFps());
    }
}

// --- The web view popup ---

void SimpleWebviewPopupScript::Bind(Binder& bind) {
    bind.Child("title", _titleText);
    bind.Child("webview", _webview);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

// The title is set at once, so the label must already be bound; the address is only stored, for
// `OnStart` to load.
void SimpleWebviewPopupScript::Init(const std::string& popupTitle, const std::string& url) {
    _url = url;
    _titleText->SetText(popupTitle);
}

void SimpleWebviewPopupScript::OnStart() {
    // Without an address the web view is left uninitialised, but the popup itself stays open and
    // can still be closed.
    if (_url.empty()) {
        FrameworkDebug::Log("SimpleWebviewPopupScript: set the address with Init before the popup starts");
        return;
    }
    _webview->Init(_url);
}

// --- The about popup ---

void AboutAppPopupScript::Bind(Binder& bind) {
    bind.Child("deleteAccountButton", _deleteAccountButton);
    // The methods that wait for a popup return `Routine<>` and are bound with `Routine`; those
    // that return at once are bound with `Handler`.
    bind.Routine("OnTermsOfServiceButtonClicked", &AboutAppPopupScript::OnTermsOfServiceButtonClicked);
    bind.Routine("OnPrivacyPolicyButtonClicked", &AboutAppPopupScript::OnPrivacyPolicyButtonClicked);
    bind.Routine("OnRightsButtonClicked", &AboutAppPopupScript::OnRightsButtonClicked);
    bind.Routine("OnLegalPaymentServiceButtonClicked", &AboutAppPopupScript::OnLegalPaymentServiceButtonClicked);
    bind.Routine("OnLegalSpecifiedCommerceButtonClicked", &AboutAppPopupScript::OnLegalSpecifiedCommerceButtonClicked);
    bind.Routine("OnStaffCreditButtonClicked", &AboutAppPopupScript::OnStaffCreditButtonClicked);
    bind.Handler("OnUploadingVideosGuidelineButtonClicked",
                 &AboutAppPopupScript::OnUploadingVideosGuidelineButtonClicked);
    bind.Handler("OnDeleteAccountButton", &AboutAppPopupScript::OnDeleteAccountButton);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

void AboutAppPopupScript::OnCreate() {
    // The controller is added in every scene; in the title scene only the button that reaches it
    // is hidden.
    _deleteAccountPopupControer = GetNode().AddComponent<DeleteAccountPopupControerScript>();
    // An account is deleted from the home side only: the title has no account logged in to delete.
    _deleteAccountButton->GetNode().SetActive(Engine::Instance().ActiveScene().Name() != "TitleScene");
}

// The coroutine keeps a copy of the view, not of its characters, so the template name must outlive
// the call, as the class constants do. The manager is checked before anything is made, so no popup
// is created that could not be shown.
Routine<> AboutAppPopupScript::ShowPopup(std::string_view popupTemplate) {
    GameManager* root = GameManager::Instance();
    if (root == nullptr || root->popupManager() == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(popupTemplate);
    co_await root->popupManager()->ShowPopup(popup);
}

// Title and address are taken by value, so the coroutine owns them and a caller may pass
// temporaries.
Routine<> AboutAppPopupScript::ShowSimpleWebviewPopup(std::string title, std::string url) {
    GameManager* root = GameManager::Instance();
    if (root == nullptr || root->popupManager() == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(SIMPLE_WEBVIEW_TEMPLATE);
    // `Init` has to come before the wait below: `OnStart` reads the address, and setting it after
    // the popup had closed would be too late.
    if (auto* webview = popup.GetComponent<SimpleWebviewPopupScript>()) {
        webview->Init(title, url);
    }
    co_await root->popupManager()->ShowPopup(popup);
}

Routine<> AboutAppPopupScript::OnTermsOfServiceButtonClicked() {
    LogCalled("OnTermsOfServiceButtonClicked");
    co_await ShowPopup(TERMS_OF_SERVICE_TEMPLATE);
}

Routine<> AboutAppPopupScript::OnPrivacyPolicyButtonClicked() {
    LogCalled("OnPrivacyPolicyButtonClicked");
    co_await ShowPopup(PRIVACY_POLICY_TEMPLATE);
}

Routine<> AboutAppPopupScript::OnRightsButtonClicked() {
    LogCalled("OnRightsButtonClicked");
    co_await ShowPopup(RIGHTS_TEMPLATE);
}

Routine<> AboutAppPopupScript::OnLegalPaymentServiceButtonClicked() {
    LogCalled("OnLegalPaymentServiceButtonClicked");
    co_await ShowPopup(PAYMENT_SERVICE_TEMPLATE);
}

Routine<> AboutAppPopupScript::OnLegalSpecifiedCommerceButtonClicked() {
    LogCalled("OnLegalSpecifiedCommerceButtonClicked");
    co_await ShowPopup(SPECIFIED_COMMERCE_TEMPLATE);
}

Routine<> AboutAppPopupScript::OnStaffCreditButtonClicked() {
    LogCalled("OnStaffCreditButtonClicked");
    co_await ShowPopup(STAFF_CREDIT_TEMPLATE);
}

// Nothing is shown in a popup here, so this is a plain handler, and the result of opening the
// browser is dropped on purpose.
void AboutAppPopupScript::OnUploadingVideosGuidelineButtonClicked() {
    LogCalled("OnUploadingVideosGuidelineButtonClicked");
    (void)Browser::OpenURL(Constants::UPLOADING_VIDEO_GUIDELINE_URL());
}

// Goes through `Init`, not `Delete`, so the player gets the first confirmation before the sum.
void AboutAppPopupScript::OnDeleteAccountButton() {
    _deleteAccountPopupControer->Init();
}

// One line for each concrete popup script. The two legal base classes have none, as neither can be
// made on its own: one is abstract, the other has a protected constructor.
VESK_SCRIPT(TermsOfServicePopupScript);
VESK_SCRIPT(PrivacyPolicyPopupScript);
VESK_SCRIPT(LegalPaymentServicePopupScript);
VESK_SCRIPT(LegalSpecifiedPopupScript);
VESK_SCRIPT(RightsPopupScript);
VESK_SCRIPT(StaffCreditPopupScript);
VESK_SCRIPT(SimpleWebviewPopupScript);
VESK_SCRIPT(AboutAppPopupScript);

}  // namespace Vesk
