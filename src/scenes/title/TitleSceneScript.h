#pragma once

// The title scene: the first scene after the splash and the one every way back leads to (the network-error screen,
// the root's way back to the title, a change of language).
//
// It shows the title art with a blinking invitation to tap, the app's version and the stored account's id, and plays
// its music. A tap (a press and a release close together, with one finger) runs the advertising-consent step and then
// the loading chain, which logs the account in (creating one when the device holds none), reloads the master tables,
// fetches the user state and the lists the home side needs, and loads "MainScene". The chain drives the root's
// loading overlay; the overlay stays up across the scene change and the main scene hides it.
//
// Guarantees:
// - Each visit starts a fresh session record; only the session id carries over.
// - The chain runs at most once at a time: a second start while the overlay is shown only logs. Its requests run one
//   after another, each waited for; a request that fails ends on the network-error screen, which loads a fresh title,
//   and nothing after it runs.
// - The back key is ignored while the chain runs and while the quit popup is open.
// - In a release package the server is always the package's; the debug controls are hidden and change nothing.
//
// Lifetimes: every routine here belongs to the scene's component and ends with the scene.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/input/Pointer.h"

namespace Vesk {

class CanvasGroup;
class Label;
class Toggle;
class TextInput;
class PopupScript;
class UiButtonScript;

/// What the title shows as the stored account: "User ID:" and the id in three groups of at least three digits
/// ("User ID:000-000-007"); empty when no id is stored. Trailing NUL characters of the stored text are ignored.
std::string UserIdLabelText(std::string storedUserId);

/// The stored id text as a number: trailing NUL characters removed, then decimal digits only; none otherwise.
std::optional<int64_t> ParseStoredUserId(std::string storedUserId);

class TitleSceneScript final : public Component {
public:
    /// The largest distance, in screen units, between press and release that still counts as a tap.
    static constexpr float _titleTapRange = 40.0F;

    void Bind(Binder& bind) override;

    /// Starts the loading chain after a successful consent step.
    void LoadMainScene();
    void OnTouchDown(const PointerEvent& event, int pointersDown);
    void OnTouchUp(const PointerEvent& event);
    void OnBack();
    void OnClearSaveData();
    /// Opens the transfer popup and, once it has closed, shows the account that is stored then.
    Routine<> OnTransferButtonClicked();
    /// Opens the about popup and waits for it.
    Routine<> OnAboutButtonClicked();
    /// Opens the language popup; a confirmed language reloads the title in it.
    Routine<> OnLanguageButtonClicked();
    void ResetServerName();
    void RefreshUserIdText();
    void ShowRequestGDPRPopup();
    void ShowConsentErrorPopup();

    /// For every descendant of `root` (not `root` itself) that carries a T, its first T, depth first.
    template <class T>
    static std::vector<T*> GetFromAllChildren(Node& root);

    // The chain's steps that talk to the outside services.
    static void SetAttributionUserId();
    static void InitAdMediation();
    static void InitAdQuality();
    static void StartAttribution();
    static void SetAnalyticsUserId();
    static void SetOfferwallUserId();
    static void SendAttributionLoginEvent();

    /// Whether the quit popup is open.
    bool IsShowingExitPopup() const { return static_cast<bool>(_showingExitPopup); }
    /// Whether the blinking of the invitation runs.
    bool IsBlinking() const { return _seq.IsActive(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ApplyStoredSettings();
    Routine<> AfterSceneLoad();
    Routine<> ConsentRoutine(bool testMode, std::string testDevice);
    Routine<> LoadingChain();
    Routine<> ShowExitPopup();
    bool IsSpecifiedServerChosen() const;

    Ref<CanvasGroup> _tapText;
    Ref<Label> _verText;
    Ref<Label> _userIdText;
    Ref<Label> _serverTypeText;
    Ref<Toggle> _connectStagingEnv;
    Ref<Toggle> _connectDevelopmentEnv;
    Ref<Toggle> _connectSpecifiedEnv;
    Ref<TextInput> _envSpecifiedServerProtocolInputText;
    Ref<TextInput> _envSpecifiedServerNameInputText;
    Ref<TextInput> _envSpecifiedServerPortInputText;
    Ref<TextInput> _consentTestDeviceIdInputText;
    Ref<Toggle> _consentDebugEnabled;
    Ref<Toggle> _tutorialSkip;

    Ref<PopupScript> _showingExitPopup;
    std::optional<glm::vec2> _touchStart;
    Tween _seq;
    bool _consentFailed = false;
    bool _consentWaiting = false;
};

/// The quit popup: OK quits the application, cancel closes it.
class ExitPopupScript final : public Component {
public:
    /// How the application quits; the app installs it. Without one, OK only logs.
    static void SetQuitApplication(std::function<void()> quit);

    void Bind(Binder& bind) override;
    void OnClick();
    void OnCancel();
};

/// Makes the analytics and offerwall adapters' objects when the process has none yet.
class TitleSceneAnalyticsCheckScript final : public Component {
public:
    static constexpr const char* ANALYTICS_MANAGER_TEMPLATE = "Platform/AnalyticsManager";
    static constexpr const char* OFFERWALL_MANAGER_TEMPLATE = "Platform/OfferwallManager";

protected:
    void OnCreate() override;
};

/// The title's full-screen tap area: hands each press and release to the title, with the number of fingers down.
class TitleTapArea final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    std::vector<int> _down;
};

template <class T>
std::vector<T*> TitleSceneScript::GetFromAllChildren(Node& root) {
    std::vector<T*> found;
    std::function<void(Node&)> visit = [&](Node& node) {
        for (const auto& child : node.Children()) {
            if (T* component = child->GetComponent<T>()) {
                found.push_back(component);
            }
            visit(*child);
        }
    };
    visit(root);
    return found;
}

}  // namespace Vesk
