/*
 * Runs the title screen from its first frame to the load of the main scene. OnCreate puts the
 * stored language and debug options into the controls, and OnStart launches a routine that resets
 * the session and starts the music. A tap travels from TitleTapArea through OnTouchUp to the
 * consent step, whose callbacks report to ConsentRoutine through _consentWaiting and
 * _consentFailed. Unless consent failed, LoadMainScene starts LoadingChain, which logs in or
 * creates an account before it starts the services that need a user id. The overlay's active flag
 * and _showingExitPopup keep loading and the quit popup apart.
 */
#include "scenes/title/TitleSceneScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "api/GachaApiService.h"
#include "api/LoginApiService.h"
#include "api/MissionApiService.h"
#include "data/Constants.h"
#include "data/api/PackageUtil.h"
#include "data/user/LoginSync.h"
#include "data/user/SessionData.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/ILoadingProgressBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeComponents.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageSetting.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/Fades.h"
#include "platform/AdConsentService.h"
#include "platform/AdQualityManager.h"
#include "platform/AdServices.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/NotificationService.h"
#include "platform/OfferwallManager.h"
#include "platform/PlatformIapManager.h"
#include "platform/PlatformServices.h"
#include "platform/ServiceKeys.h"
#include "scenes/settings/SettingPopupScripts.h"

namespace Vesk {

VESK_SCRIPT(TitleSceneScript);
VESK_SCRIPT(ExitPopupScript);
VESK_SCRIPT(TitleSceneAnalyticsCheckScript);
VESK_SCRIPT(TitleTapArea);

namespace {

using Key = IStorageManager::WriteKey;
namespace Percent = Constants::LoadProgressPercent;

constexpr const char* EXIT_POPUP_TEMPLATE = "Title/ExitPopup";
constexpr const char* ATTRIBUTION_CALLBACK_TEMPLATE = "Title/AttributionCallbackObject";
constexpr const char* LOADING_TIPS_TEMPLATE = "Title/LoadingTips";
// Typed as the consent test device id, these words take the failure paths without a real error:
// the first fails the consent update, the second the form.
constexpr const char* CONSENT_ERROR_TEST = "consentError";
constexpr const char* FORM_ERROR_TEST = "formError";
// One blink of the tap text lasts 0.5 + 0.75 + 0.75 = 2 seconds: a pause, a fade out and a fade
// in.
constexpr double BLINK_PAUSE_SECONDS = 0.5;
constexpr double BLINK_FADE_SECONDS = 0.75;
constexpr double WAIT_TWO_SECONDS = 2.0;
// These numbers are stored on the device under SERVER_NAME_OPTION_INT. Renumbering them would make
// a choice that is already stored select a different toggle.
constexpr int32_t SERVER_SPECIFIED = 0;
constexpr int32_t SERVER_DEVELOPMENT = 1;
constexpr int32_t SERVER_STAGING = 2;

// Holds the one quit function that SetQuitApplication writes and ExitPopupScript::OnClick reads,
// hence the return by reference. It is empty until set, and calling an empty std::function throws,
// so callers test it first.
std::function<void()>& QuitApplication() {
    static std::function<void()> quit;
    return quit;
}

// Strips NULs from the end only: "12\0\0" becomes "12". One in the middle stays, and
// ParseStoredUserId then rejects the text as not a number.
std::string WithoutTrailingNul(std::string text) {
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

// Null stands both for no game manager and for a manager without storage, so callers have a single
// pointer to test.
IStorageManager* Storage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->storageManager() : nullptr;
}

// A missing toggle counts as off, just as a missing input reads as empty text in TextOf.
bool IsOn(const Ref<Toggle>& toggle) {
    const Toggle* each = toggle.Get();
    return each != nullptr && each->IsOn();
}

std::string TextOf(const Ref<TextInput>& input) {
    const TextInput* each = input.Get();
    return each != nullptr ? each->Text() : std::string();
}

void SetInput(const Ref<TextInput>& input, const std::string& text) {
    if (TextInput* each = input.Get()) {
        each->SetText(text);
    }
}

/// A toggle's "check" child is what shows that it is on; its "label" says what it switches.
void WireCheckmark(const Ref<Toggle>& toggle, const std::string& text) {
    if (Toggle* each = toggle.Get()) {
        if (Node* label = each->GetNode().Find("label")) {
            if (auto* shown = label->GetComponent<Label>()) {
                shown->SetText(text);
            }
        }
        if (Node* check = each->GetNode().Find("check")) {
            each->checkmark = *check;
            // ApplyStoredSettings has already set the toggle before this node became its
            // checkmark, so the node is brought into line with the current state here.
            check->SetActive(each->IsOn());
        }
    }
}

std::string_view EnvName(PackageSetting::ServerEnvType type) {
    switch (type) {
        case PackageSetting::ServerEnvType::DEV:
            return "DEV";
        case PackageSetting::ServerEnvType::STAGING:
            return "STAGING";
        case PackageSetting::ServerEnvType::REVIEW:
            return "REVIEW";
        case PackageSetting::ServerEnvType::PRODUCTION:
            return "PRODUCTION";
        case PackageSetting::ServerEnvType::OTHER:
            // OTHER shares the return after the switch with values outside the enum. Without a
            // default case, a compiler can warn when a new environment is added.
            break;
    }
    return "OTHER";
}

/// The ad-mediation key of the platform the game runs on; empty off a phone.
std::string AdMediationAppKey() {
    if (PlatformServices::IsAndroid()) {
        return Constants::SDKKey::AD_MEDIATION_APP_KEY_ANDROID();
    }
    if (PlatformServices::IsIos()) {
        return Constants::SDKKey::AD_MEDIATION_APP_KEY_IOS();
    }
    // InitAdMediation takes the empty key as the sign to start nothing.
    return {};
}

/// The tips ride on the loading overlay, which outlives the scene; they are made once and shown with it.
void ShowLoadingTips(ILoadingProgressBlockerManager& gauge) {
    // The manager is known here only by its interface, so the cast finds out whether it is also a
    // component with a node. The child's name marks the tips as made: a second loading run finds
    // it and adds no duplicate.
    auto* overlay = dynamic_cast<Component*>(&gauge);
    if (overlay == nullptr || overlay->GetNode().Find("LoadingTips") != nullptr) {
        return;
    }
    Instantiate(LOADING_TIPS_TEMPLATE, &overlay->GetNode()).SetName("LoadingTips");
}

int32_t InstalledUserId() {
    const auto user = UserData::Instance();
    // 0 stands for no loaded user.
    return user ? user->userId : 0;
}

}  // namespace

// --- The stored account's label ---

std::optional<int64_t> ParseStoredUserId(std::string storedUserId) {
    const std::string text = WithoutTrailingNul(std::move(storedUserId));
    // The empty test is needed because all_of is true for an empty range. The digit test is needed
    // because from_chars would take a leading minus: "-5" is refused here instead of becoming -5.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: "9223372036854775808" is one past the int64_t maximum, sets
    // an error and gives no id.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string UserIdLabelText(std::string storedUserId) {
    const std::string text = WithoutTrailingNul(std::move(storedUserId));
    if (text.empty()) {
        return {};
    }
    const std::optional<int64_t> id = ParseStoredUserId(text);
    if (!id) {
        return {};
    }
    // The id is cut into groups of three digits: 12345678 gives 12, 345 and 678, shown as "User
    // ID:012-345-678". The width is a minimum, so an id above 999999999 lengthens the first group:
    // 1234567890 shows 1234-567-890.
    const int64_t n = *id;
    return fmt::format("User ID:{:03}-{:03}-{:03}", n / 1000000, (n / 1000) % 1000, n % 1000);
}

// --- Scene load ---

void TitleSceneScript::Bind(Binder& bind) {
    bind.Child("tapText", _tapText);
    bind.Child("verText", _verText);
    bind.Child("userIdText", _userIdText);
    bind.Child("serverTypeText", _serverTypeText);
    bind.Child("connectStagingEnv", _connectStagingEnv);
    bind.Child("connectDevelopmentEnv", _connectDevelopmentEnv);
    bind.Child("connectSpecifiedEnv", _connectSpecifiedEnv);
    bind.Child("serverProtocol", _envSpecifiedServerProtocolInputText);
    bind.Child("serverName", _envSpecifiedServerNameInputText);
    bind.Child("serverPort", _envSpecifiedServerPortInputText);
    bind.Child("consentTestDeviceId", _consentTestDeviceIdInputText);
    bind.Child("consentDebugEnabled", _consentDebugEnabled);
    bind.Child("tutorialSkip", _tutorialSkip);
    bind.Handler("OnClearSaveData", &TitleSceneScript::OnClearSaveData);
    bind.Routine("OnTransferButtonClicked", &TitleSceneScript::OnTransferButtonClicked);
    bind.Routine("OnAboutButtonClicked", &TitleSceneScript::OnAboutButtonClicked);
    bind.Routine("OnLanguageButtonClicked", &TitleSceneScript::OnLanguageButtonClicked);
}

void TitleSceneScript::OnCreate() {
    GetNode().AddComponent<BackKeyHandler>().onBackKey.AddListener(*this, [this] { OnBack(); });
    // The attribution service answers through an object of this name at the top of the scene.
    if (Engine::Instance().ActiveScene().Find(AttributionCallbackScript::OBJECT_NAME) == nullptr) {
        Instantiate(ATTRIBUTION_CALLBACK_TEMPLATE).SetName(AttributionCallbackScript::OBJECT_NAME);
    }
    // The manager can already exist when the player comes back to the title, and is then kept.
    // This has to precede ApplyStoredSettings, which reaches the storage and the package settings
    // through it.
    if (!GameManager::IsInitDone()) {
        GameManager::InstantiateRootTemplate();
    }
    if (GameManager* root = GameManager::Instance()) {
        // A manager kept from an earlier scene may still count open popups, and the title starts
        // with none.
        if (IPopupManager* popups = root->popupManager(); popups != nullptr && popups->GetPopupCount() > 0) {
            popups->ForceClear();
        }
    }
    ApplyStoredSettings();
    // Labelled once the stored language has been applied.
    for (const auto& [toggle, key] : {std::pair{&_connectStagingEnv, "title_debug_staging_server"},
                                      std::pair{&_connectDevelopmentEnv, "title_debug_development_server"},
                                      std::pair{&_connectSpecifiedEnv, "title_debug_specified_server"},
                                      std::pair{&_consentDebugEnabled, "title_debug_consent_test"},
                                      std::pair{&_tutorialSkip, "title_debug_tutorial_skip"}}) {
        WireCheckmark(*toggle, LocalizeUtil::GetText(key));
    }
    if (TextInput* device = _consentTestDeviceIdInputText.Get(); device != nullptr && device->placeholder) {
        if (auto* hint = device->placeholder->GetComponent<Label>()) {
            hint->SetText(LocalizeUtil::GetText("title_debug_test_device"));
        }
    }
}

void TitleSceneScript::ApplyStoredSettings() {
    IStorageManager* storage = Storage();
    if (storage == nullptr) {
        return;
    }
    // 0 means that no language has been stored, and the current one is left alone.
    if (const int32_t lang = storage->LoadInt(Key::LANG_SETTING, 0); lang != 0) {
        LocalizeUtil::SetLang(static_cast<LocalizeUtil::Lang>(lang));
    }
    // A device with no stored choice starts on the staging server.
    const int32_t server = storage->LoadInt(Key::SERVER_NAME_OPTION_INT, SERVER_STAGING);
    for (const auto& [toggle, option] :
         {std::pair{&_connectStagingEnv, SERVER_STAGING}, std::pair{&_connectDevelopmentEnv, SERVER_DEVELOPMENT},
          std::pair{&_connectSpecifiedEnv, SERVER_SPECIFIED}}) {
        if (Toggle* each = toggle->Get()) {
            // The stored number matches at most one option, so at most one toggle goes on. A
            // number outside the three turns them all off, and in debug mode ResetServerName then
            // leaves the server address as it was.
            each->SetIsOn(server == option, false);
        }
    }
    SetInput(_envSpecifiedServerProtocolInputText,
             storage->LoadString(Key::SPECIFIC_SERVER_PROTOCOL_OPTION_STRING, "http"));
    SetInput(_envSpecifiedServerNameInputText,
             storage->LoadString(Key::SPECIFIC_SERVER_NAME_OPTION_STRING, "localhost"));
    SetInput(_envSpecifiedServerPortInputText, storage->LoadString(Key::SPECIFIC_SERVER_PORT_OPTION_STRING, "8020"));
    SetInput(_consentTestDeviceIdInputText, storage->LoadString(Key::CONSENT_DEVICE_ID_STRING, ""));
    // Has to follow the filling of the three server fields: with the specified server chosen, it
    // builds the address from them and writes them back to storage. Run earlier, it would
    // overwrite the stored values with whatever the fields held before.
    ResetServerName();

    // Listening starts only now, so filling the controls above changed nothing.
    for (const Ref<Toggle>* toggle : {&_connectStagingEnv, &_connectDevelopmentEnv, &_connectSpecifiedEnv}) {
        if (Toggle* each = toggle->Get()) {
            // The new value is ignored because ResetServerName reads all three toggles itself.
            // When a switch changes two of them, the last report leaves the right server selected.
            each->onValueChanged.AddListener(*this, [this](bool) { ResetServerName(); });
        }
    }
    if (Toggle* skip = _tutorialSkip.Get()) {
        skip->SetIsOn(storage->LoadInt(Key::TUTORIAL_SKIP_DEBUG_BOOL, 0) == 1, false);
        skip->onValueChanged.AddListener(*this, [](bool on) {
            if (IStorageManager* each = Storage()) {
                each->SaveInt(Key::TUTORIAL_SKIP_DEBUG_BOOL, on ? 1 : 0);
            }
        });
    }
    if (Toggle* consent = _consentDebugEnabled.Get()) {
        // The consent test mode is not restored from storage and starts off on each visit. Its
        // device id is filled in from storage, but the field accepts edits only while the toggle
        // is on.
        consent->SetIsOn(false, false);
        if (TextInput* device = _consentTestDeviceIdInputText.Get()) {
            device->interactable = false;
        }
        consent->onValueChanged.AddListener(*this, [this](bool on) {
            if (TextInput* device = _consentTestDeviceIdInputText.Get()) {
                device->interactable = on;
            }
        });
    }
}

void TitleSceneScript::OnStart() {
    // Every component of the scene has run its own start-up by the time this runs.
    StartRoutine(AfterSceneLoad());
}

Routine<> TitleSceneScript::AfterSceneLoad() {
    // The id is copied out before Clear() and put back afterwards, so it survives the reset while
    // the rest of the session starts afresh. prevScene is also set after the clearing, or it would
    // be lost.
    const std::string sessionId = SessionData::Instance().sessionId;
    SessionData::Clear();
    SessionData::Instance().sessionId = sessionId;
    SessionData::Instance().prevScene = std::string(Constants::Scenes::TitleScene);

    if (Label* version = _verText.Get()) {
        version->SetText("ver " + PackageUtil::GetAppVersion());
    }
    RefreshUserIdText();

    if (CanvasGroup* tap = _tapText.Get()) {
        _seq = Tween::Sequence();
        _seq.AppendInterval(BLINK_PAUSE_SECONDS);
        _seq.Append(FadeGroup(*tap, 0.0F, BLINK_FADE_SECONDS));
        _seq.Append(FadeGroup(*tap, 1.0F, BLINK_FADE_SECONDS));
        _seq.SetLoops(-1);
        _seq.SetOwner(*this);
    }

    if (GameManager* root = GameManager::Instance()) {
        if (ISoundManager* sound = root->soundManager()) {
            sound->StopBgm();
            // Battle is both in this list and the tune played below, so the positions are reset
            // before PlayBgm and not after it.
            for (const ISoundManager::Bgm bgm : {ISoundManager::Bgm::Battle, ISoundManager::Bgm::Main,
                                                 ISoundManager::Bgm::Event, ISoundManager::Bgm::Talk}) {
                sound->ResetBgmPosition(bgm);
            }
            sound->PlayBgm(ISoundManager::Bgm::Battle);
        }
    }

    // The answer does not matter here: the notifications that need it ask again when they are scheduled.
    auto pending = std::make_shared<bool>(true);
    PlatformServices::Current().notifications->RequestPermission([pending](bool) { *pending = false; });
    co_await WaitWhile{[pending] { return *pending; }};
}

void TitleSceneScript::OnDestroy() {
    // The blink repeats without an end of its own, so it is stopped together with the scene.
    _seq.Kill();
}

// --- Server choice ---

bool TitleSceneScript::IsSpecifiedServerChosen() const {
    return IsOn(_connectSpecifiedEnv);
}

// Turns the toggles into Constants::SERVER_NAME, the address of the server to use. It is called
// once the controls are filled, on each change of a server toggle, and before loading when the
// specified server is chosen.
void TitleSceneScript::ResetServerName() {
    GameManager* root = GameManager::Instance();
    if (root == nullptr) {
        return;
    }
    const PackageSetting& setting = root->packageSetting();
    // Outside debug mode the toggles have no say: the release address is used, nothing is stored
    // and the server label keeps its text.
    if (!setting.debug) {
        Constants::SERVER_NAME = setting.ReleaseServerUrl();
        return;
    }
    IStorageManager* storage = Storage();
    // The toggles are tested in a fixed order, and the first one that is on decides.
    if (IsOn(_connectStagingEnv)) {
        Constants::SERVER_NAME = setting.stg_server_url;
        if (storage != nullptr) {
            storage->SaveInt(Key::SERVER_NAME_OPTION_INT, SERVER_STAGING);
        }
    } else if (IsOn(_connectDevelopmentEnv)) {
        Constants::SERVER_NAME = setting.dev_server_url;
        if (storage != nullptr) {
            storage->SaveInt(Key::SERVER_NAME_OPTION_INT, SERVER_DEVELOPMENT);
        }
    } else if (IsOn(_connectSpecifiedEnv)) {
        const std::string protocol = TextOf(_envSpecifiedServerProtocolInputText);
        const std::string host = TextOf(_envSpecifiedServerNameInputText);
        const std::string port = TextOf(_envSpecifiedServerPortInputText);
        Constants::SERVER_NAME = protocol + "://" + host + ":" + port;
        // All three parts are stored along with the choice, so that ApplyStoredSettings can fill
        // the fields and rebuild the same address at the next start.
        if (storage != nullptr) {
            storage->SaveInt(Key::SERVER_NAME_OPTION_INT, SERVER_SPECIFIED);
            storage->SaveString(Key::SPECIFIC_SERVER_PROTOCOL_OPTION_STRING, protocol);
            storage->SaveString(Key::SPECIFIC_SERVER_NAME_OPTION_STRING, host);
            storage->SaveString(Key::SPECIFIC_SERVER_PORT_OPTION_STRING, port);
        }
    }
    if (Label* label = _serverTypeText.Get()) {
        label->SetText(std::string(EnvName(setting.GetCurrentUsingServerEnvType())));
    }
}

// Shows the stored account's id, or an empty label when there is none or it is not a number. It is
// called again after the transfer popup and after clearing, since both can change what is stored.
void TitleSceneScript::RefreshUserIdText() {
    IStorageManager* storage = Storage();
    Label* label = _userIdText.Get();
    if (storage == nullptr || label == nullptr) {
        return;
    }
    label->SetText(UserIdLabelText(storage->LoadUserData().first));
}

// --- The tap ---

void TitleSceneScript::OnTouchDown(const PointerEvent& event, int pointersDown) {
    // Only a press by a single pointer can begin a tap. If finger A goes down and then B, the
    // second press clears the start, so neither release counts, and the next lone press sets a new
    // start.
    if (pointersDown < 2) {
        _touchStart = event.position;
    } else {
        _touchStart.reset();
    }
}

void TitleSceneScript::OnTouchUp(const PointerEvent& event) {
    if (!_touchStart) {
        return;
    }
    const glm::vec2 moved = event.position - *_touchStart;
    // The straight-line distance decides, limit included: a move of 3 across and 4 down is 5 long
    // and counts as a tap if _titleTapRange is at least 5.
    if (std::hypot(moved.x, moved.y) <= _titleTapRange) {
        ShowRequestGDPRPopup();
    }
    _touchStart = event.position;
}

void TitleTapArea::OnPointerDown(PointerEvent& event) {
    // A repeated press of the same pointer is not counted twice, since the size of this list tells
    // the title how many pointers are down.
    if (std::ranges::find(_down, event.pointerId) == _down.end()) {
        _down.push_back(event.pointerId);
    }
    if (auto* title = GetNode().GetComponentInParent<TitleSceneScript>()) {
        title->OnTouchDown(event, static_cast<int>(_down.size()));
    }
}

void TitleTapArea::OnPointerUp(PointerEvent& event) {
    // A release without a recorded press erases nothing and is still passed on. The title's start
    // point decides whether it counts as a tap.
    std::erase(_down, event.pointerId);
    if (auto* title = GetNode().GetComponentInParent<TitleSceneScript>()) {
        title->OnTouchUp(event);
    }
}

// --- The advertising-consent step ---

void TitleSceneScript::ShowRequestGDPRPopup() {
    IAdConsentService& consent = *PlatformServices::Current().adConsent;
    // The test switch and device id are read once here, and the callbacks hold their own copy of
    // the id, so edits made while the request is running do not affect it.
    const bool testMode = IsOn(_consentDebugEnabled);
    const std::string testDevice = TextOf(_consentTestDeviceIdInputText);
    AdConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    if (testMode) {
        // Test mode resets the service before the request is sent, so that a repeated test does
        // not build on an earlier answer.
        consent.Reset();
        request.debugGeographyEea = true;
        request.testDeviceHashedIds = {testDevice};
        if (IStorageManager* storage = Storage()) {
            storage->SaveString(Key::CONSENT_DEVICE_ID_STRING, testDevice);
        }
    }
    // Both flags are set before the routine and the request start. If the service answered at once
    // and _consentWaiting were set afterwards, the answer would be overwritten and ConsentRoutine
    // would wait forever. Clearing _consentFailed keeps an earlier failure from deciding this
    // attempt.
    _consentFailed = false;
    _consentWaiting = true;
    StartRoutine(ConsentRoutine(testMode, testDevice));

    // The answers may arrive after the title scene has gone, so both callbacks hold a Ref and test
    // it instead of using this.
    Ref<TitleSceneScript> self(this);
    consent.RequestConsentInfoUpdate(request, [self, testDevice](std::optional<AdConsentError> error) {
        TitleSceneScript* title = self.Get();
        if (title == nullptr) {
            return;
        }
        if (error || testDevice == CONSENT_ERROR_TEST) {
            FrameworkDebug::Log("<color=yellow>consent update failed: {0}</color>",
                                error ? error->message : testDevice);
            // The result is written before the waiting flag drops, because ConsentRoutine reads it
            // as soon as its wait ends.
            title->_consentFailed = true;
            title->_consentWaiting = false;
            return;
        }
        // A successful update does not end the wait: _consentWaiting stays true until the form
        // step has answered too.
        PlatformServices::Current().adConsent->LoadAndShowConsentFormIfRequired(
            [self, testDevice](std::optional<AdConsentError> formError) {
                TitleSceneScript* each = self.Get();
                if (each == nullptr) {
                    return;
                }
                if (formError || testDevice == FORM_ERROR_TEST) {
                    each->_consentFailed = true;
                } else {
                    const IAdConsentService& service = *PlatformServices::Current().adConsent;
                    FrameworkDebug::Log("consent: can request ads {0}, status {1}, form available {2}",
                                        service.CanRequestAds(), static_cast<int>(service.GetConsentStatus()),
                                        service.IsConsentFormAvailable());
                }
                // Reached on success and on error alike; otherwise the blocker of ConsentRoutine
                // would stay up.
                each->_consentWaiting = false;
            });
    });
}

Routine<> TitleSceneScript::ConsentRoutine(bool /*testMode*/, std::string /*testDevice*/) {
    GameManager* root = GameManager::Instance();
    IBlockerManager* blockers = root != nullptr ? root->blockerManager() : nullptr;
    if (blockers != nullptr) {
        // The blocker is shown and hidden under the same key, this, and covers the whole wait for
        // the update and the form.
        blockers->ShowBlocker(this, false);
    }
    const IAdConsentService& service = *PlatformServices::Current().adConsent;
    FrameworkDebug::Log("consent: status {0}, form available {1}", static_cast<int>(service.GetConsentStatus()),
                        service.IsConsentFormAvailable());
    co_await WaitWhile{[this] { return _consentWaiting; }};
    if (blockers != nullptr) {
        // Taken down before either way on, so that it does not lie over the error popup or the
        // loading that follows.
        blockers->HideBlocker(this);
    }
    // Only an error in the update or the form stops the player here. What was chosen in the form
    // is not examined, and loading follows.
    if (_consentFailed) {
        ShowConsentErrorPopup();
    } else {
        LoadMainScene();
    }
}

void TitleSceneScript::ShowConsentErrorPopup() {
    GameManager* root = GameManager::Instance();
    IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
    if (popups == nullptr) {
        return;
    }
    // Nothing is retried from here. After the message, a new tap begins again at
    // ShowRequestGDPRPopup.
    StartRoutine(popups->ShowMessagePopup(LocalizeUtil::GetText("system_connection_error_title_base"),
                                          LocalizeUtil::GetText("consent_form_error_message"), "OK"));
}

// --- The loading chain ---

void TitleSceneScript::LoadMainScene() {
    // OnBack does not look at the consent step, so the quit popup may have opened during its wait.
    // Loading then does not start beneath it, and a new tap is needed.
    if (_showingExitPopup) {
        return;
    }
    GameManager* root = GameManager::Instance();
    if (root == nullptr) {
        return;
    }
    if (ISoundManager* sound = root->soundManager()) {
        sound->PlaySe(ISoundManager::Se::Ok);
    }
    // The server text fields have no listeners of their own, so text edited after the toggle was
    // chosen is picked up here, before the first request goes out.
    if (IsSpecifiedServerChosen()) {
        ResetServerName();
    }
    // On the first visit the manager's node is made before the stored language is applied, so the
    // labels under it are refreshed before the overlay appears.
    for (LocalizeLabel* label : GetFromAllChildren<LocalizeLabel>(root->GetNode())) {
        label->Refresh();
    }
    StartRoutine(LoadingChain());
}

Routine<> TitleSceneScript::LoadingChain() {
    GameManager* root = GameManager::Instance();
    ILoadingProgressBlockerManager* gauge = root->loadingProgressBlockerManager();
    INetworkManager* network = root->networkManager();
    if (gauge == nullptr || network == nullptr) {
        FrameworkDebug::LogError("the loading chain has no loading overlay or network manager");
        co_return;
    }
    // No co_await lies between this test and SetActive(true), so two taps in quick succession
    // cannot both get past it.
    if (gauge->IsActive()) {
        FrameworkDebug::Log("the loading chain is already running");
        co_return;
    }
    ShowLoadingTips(*gauge);
    gauge->SetActive(true);
    gauge->SetProgressPercent(0);
    const Ref<Component> self(this);

    // A stored pair with a half missing, or an id that the server cannot have given (no number, or past the range of
    // its ids), is no account: a new one is made.
    auto [storedId, storedUuid] = root->storageManager()->LoadUserData();
    const std::optional<int64_t> userId = ParseStoredUserId(storedId);
    const std::string uuid = WithoutTrailingNul(storedUuid);
    // The range test also makes the cast to int32_t below lossless: 2147483647 is accepted, while
    // 2147483648 parses as a number but leads to a new account.
    if (!userId || *userId > std::numeric_limits<int32_t>::max() || uuid.empty()) {
        FrameworkDebug::Log("no stored account: creating a user");
        auto call = NetworkService::LoginApiService::CreateUser(*network, self);
        // The routine is moved out to be awaited, while call itself stays alive because its result
        // is read afterwards. The other requests of the chain follow the same pattern.
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    } else {
        FrameworkDebug::Log("a stored account: logging it in");
        // A user made from the stored id and uuid is loaded first, ahead of the Login call that
        // opens the loop below.
        auto user = std::make_shared<UserData>();
        UserDataLogic::SetUserId(*user, static_cast<int32_t>(*userId), uuid);
        UserData::Load(user);
    }

    // The order of the list is the order of the requests. Each is awaited and has to succeed
    // before the next one is sent.
    for (auto step : {&NetworkService::LoginApiService::Login, &NetworkService::LoginApiService::GetMasterJsons,
                      &NetworkService::LoginApiService::UsersShow}) {
        auto call = step(*network, self);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }

    // Comes after UsersShow, so that user data fetched there cannot put the tutorial phase back.
    if (IsOn(_tutorialSkip)) {
        UserData::Instance()->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    }

    NetworkService::PlatformIapManager::Instance().Init();
    {
        auto call = NetworkService::MailBoxApiService::MailboxShow(*network);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }

    // Each outside service's step shows its percentage for a frame before it runs.
    const std::pair<int32_t, void (*)()> services[] = {
        {Percent::SetAttributionUserId, &SetAttributionUserId},
        {Percent::InitAdMediation, &InitAdMediation},
        {Percent::InitAdQuality, &InitAdQuality},
    };
    // SetAttributionUserId belongs to this first group and StartAttribution to the later one, so
    // the attribution service has its user id before it is initialised.
    for (const auto& [percent, step] : services) {
        gauge->SetProgressPercent(percent);
        co_await NextFrame{};
        step();
    }
    gauge->SetProgressPercent(Percent::WaitTwoSeconds);
    co_await NextFrame{};
    co_await WaitSeconds{WAIT_TWO_SECONDS};
    const std::pair<int32_t, void (*)()> later[] = {
        {Percent::StartAttribution, &StartAttribution},
        {Percent::SetAnalyticsUserId, &SetAnalyticsUserId},
        {Percent::SetOfferwallUserId, &SetOfferwallUserId},
        {Percent::SendAttributionLoginEvent, &SendAttributionLoginEvent},
    };
    // The order matters here as well: the analytics user id is set before the last step, which
    // sends the analytics login event.
    for (const auto& [percent, step] : later) {
        gauge->SetProgressPercent(percent);
        co_await NextFrame{};
        step();
    }

    // From here on the percentage is set before each request, so the gauge shows the step being
    // waited for and not the one just finished.
    gauge->SetProgressPercent(Percent::MissionShow);
    {
        auto call = NetworkService::MissionApiService::MissionShow(*network);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }
    gauge->SetProgressPercent(Percent::GachaShow);
    {
        auto call = NetworkService::GachaApiService::GachaShow(*network);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }
    gauge->SetProgressPercent(Percent::GetNoticeURL);
    {
        auto call = NetworkService::NoticeApiService::NoticeShow(*network);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }
    gauge->SetProgressPercent(Percent::Complete);
    // The overlay stays up: the main scene hides it when its start-up sequence begins.
    Engine::Instance().LoadScene(std::string(Constants::Scenes::MainScene));
}

void TitleSceneScript::SetAttributionUserId() {
    AttributionManager::SetUserId();
}

void TitleSceneScript::InitAdMediation() {
    IAdMediationService& mediation = *PlatformServices::Current().adMediation;
    const std::string appKey = AdMediationAppKey();
    // The debug switch and the user id are handed over before Init, and the integration check
    // follows it. Off a phone the key is empty and none of this runs.
    if (!appKey.empty()) {
        GameManager* root = GameManager::Instance();
        mediation.SetAdaptersDebug(root != nullptr && root->packageSetting().debug);
        mediation.SetUserId(std::to_string(InstalledUserId()));
        mediation.Init(appKey);
        mediation.ValidateIntegration();
    }
    // The service's events reach the game through its own signals, on the main thread, so nothing more is made here.
}

void TitleSceneScript::InitAdQuality() {
    if (!PlatformServices::IsMobile()) {
        FrameworkDebug::Log("the ad-quality service runs on phones only");
        return;
    }
    AdQualityManager::Instance().Init(InstalledUserId(), AdMediationAppKey());
}

void TitleSceneScript::StartAttribution() {
    AttributionManager::Init();
}

void TitleSceneScript::SetAnalyticsUserId() {
    // TitleSceneAnalyticsCheckScript makes this adapter and the offerwall one. Where there is no
    // instance, the step does nothing and the chain goes on.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetUserId();
    }
}

void TitleSceneScript::SetOfferwallUserId() {
    if (OfferwallManager* offerwall = OfferwallManager::Instance()) {
        offerwall->SetUserId();
        offerwall->SetServer();
    }
}

// One step of the gauge covers three things: the login event for attribution, the one for
// analytics, and the invite link.
void TitleSceneScript::SendAttributionLoginEvent() {
    AttributionManager::SendLoginEvent();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendLoginEvent();
    }
    AttributionManager::GenerateInviteLink();
}

// --- Back key and buttons ---

void TitleSceneScript::OnBack() {
    // While the quit popup is open the reference is set, so a second press of the back key does
    // not stack another popup.
    if (PlatformServices::IsIos() || _showingExitPopup) {
        return;
    }
    GameManager* root = GameManager::Instance();
    if (root == nullptr) {
        return;
    }
    // Once the overlay is up the loading chain is under way, and the back key is ignored until the
    // overlay is down.
    if (const ILoadingProgressBlockerManager* gauge = root->loadingProgressBlockerManager();
        gauge != nullptr && gauge->IsActive()) {
        return;
    }
    StartRoutine(ShowExitPopup());
}

Routine<> TitleSceneScript::ShowExitPopup() {
    IPopupManager* popups = GameManager::Instance()->popupManager();
    Node& node = Instantiate(EXIT_POPUP_TEMPLATE);
    // Set before the wait, because OnBack and LoadMainScene test it while the popup is open. It is
    // emptied once the popup has closed, which allows both again.
    _showingExitPopup = node.GetComponent<PopupScript>();
    co_await popups->ShowPopup(_showingExitPopup);
    _showingExitPopup = {};
}

Routine<> TitleSceneScript::OnTransferButtonClicked() {
    GameManager* root = GameManager::Instance();
    if (root == nullptr || root->popupManager() == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>("Account/TransferExecutePopup");
    co_await root->popupManager()->ShowPopup(popup);
    // The transfer may have put another account into storage, so the label is read anew once the
    // popup has closed.
    RefreshUserIdText();
}

Routine<> TitleSceneScript::OnAboutButtonClicked() {
    GameManager* root = GameManager::Instance();
    if (root == nullptr || root->popupManager() == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>("About/AboutAppPopup");
    co_await root->popupManager()->ShowPopup(popup);
}

Routine<> TitleSceneScript::OnLanguageButtonClicked() {
    GameManager* root = GameManager::Instance();
    if (root == nullptr || root->popupManager() == nullptr) {
        co_return;
    }
    // The same template as SettingPopupScript::LANGUAGE_POPUP_TEMPLATE, so a rename has to be made
    // in both places.
    auto& popup = Instantiate<PopupScript>("Settings/LanguageSettingPopup");
    // Taken before the wait and held as a Ref, since the popup's node may be gone once it has
    // closed. The test below covers that case.
    const Ref<LanguageSettingPopupScript> language(popup.GetComponent<LanguageSettingPopupScript>());
    co_await root->popupManager()->ShowPopup(popup);
    if (language) {
        (void)language->ApplyLangSetting();
    }
}

void TitleSceneScript::OnClearSaveData() {
    if (IStorageManager* storage = Storage()) {
        // Two empty strings fail the account test in LoadingChain, so the next run creates a user.
        // The refreshed label turns blank for the same reason.
        storage->SaveUserData("", "");
    }
    RefreshUserIdText();
    FrameworkDebug::Log("the stored account was cleared: the next start makes a new user");
}

// --- The quit popup ---

void ExitPopupScript::SetQuitApplication(std::function<void()> quit) {
    // A later call replaces the earlier function. With an empty one, the quit button writes its
    // log line and does nothing more.
    QuitApplication() = std::move(quit);
}

void ExitPopupScript::Bind(Binder& bind) {
    bind.Handler("OnClick", &ExitPopupScript::OnClick);
    bind.Handler("OnCancel", &ExitPopupScript::OnCancel);
}

void ExitPopupScript::OnClick() {
    FrameworkDebug::Log("quitting the application");
    if (QuitApplication()) {
        QuitApplication()();
    }
}

void ExitPopupScript::OnCancel() {
    if (auto* popup = GetComponent<PopupScript>()) {
        // Closing the popup ends the wait in ShowExitPopup, which clears _showingExitPopup and so
        // lets loading and the back key work again.
        popup->Close();
    }
}

// --- The outside services' objects ---

void TitleSceneAnalyticsCheckScript::OnCreate() {
    // The instance test keeps a return to the title from making a second adapter. Both adapters
    // are used by the later steps of LoadingChain.
    if (AnalyticsManager::Instance() == nullptr) {
        FrameworkDebug::Log("making the analytics adapter");
        Instantiate(ANALYTICS_MANAGER_TEMPLATE).SetName("AnalyticsManager");
    }
    if (OfferwallManager::Instance() == nullptr) {
        FrameworkDebug::Log("making the offerwall adapter");
        Instantiate(OFFERWALL_MANAGER_TEMPLATE).SetName("OfferwallManager");
    }
}

}  // namespace Vesk
