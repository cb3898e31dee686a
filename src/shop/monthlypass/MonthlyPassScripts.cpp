/*
 * Shows the monthly pass on the home page and in its popup by asking the held user data about the
 * pass every frame. The button script first decides whether it is visible and then writes the
 * remaining time; a tap checks the pass once more before the popup opens and waits until it has
 * closed. Both scripts take their time from the same helper, so they count down alike.
 */
#include "shop/monthlypass/MonthlyPassScripts.h"

#include <algorithm>

#include "core/Time.h"
#include "data/user/StorePurchases.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/Widgets.h"
#include "tower/common/TowerScreens.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

bool PassActive() {
    const auto user = UserData::Instance();
    return user != nullptr && UserDataLogic::IsMonthlyPassActive(*user, Clock::NowUnixMilliseconds());
}

/// Seconds left of the pass, never below 0.
float SecondsLeft() {
    const auto user = UserData::Instance();
    // The remaining time comes in milliseconds and is clamped before the division: 90500 gives
    // 90.5 seconds, while -200 or missing user data gives 0.
    const int64_t left =
        user != nullptr ? UserDataLogic::GetMonthlyPassRemainingTime(*user, Clock::NowUnixMilliseconds()) : 0;
    return static_cast<float>(std::max<int64_t>(left, 0)) / 1000.0F;
}

// The template only supplies a plain label; the time display is added to that label's node here.
// Without the label the result is an empty reference.
Ref<UiTextTime> TimeOn(Binder& bind, std::string_view name) {
    Ref<Label> label;
    bind.Child(name, label);
    return label ? Ref<UiTextTime>(label->GetNode().AddComponent<UiTextTime>()) : Ref<UiTextTime>();
}

}  // namespace

void MonthlyPassButtonScript::Bind(Binder& bind) {
    bind.Child("button", _button);
    bind.Child("buttonParent", _buttonParent);
    _timeText = TimeOn(bind, "time");
}

void MonthlyPassButtonScript::OnCreate() {
    _button->onClick.AddListener(*this, [this] { StartRoutine(OnClick()); });
    RefreshVisible();
    TextUpdate();
}

void MonthlyPassButtonScript::OnFrame() {
    RefreshVisible();
    TextUpdate();
}

void MonthlyPassButtonScript::RefreshVisible() {
    const auto user = UserData::Instance();
    _buttonParent->SetActive(user != nullptr && TutorialManager::HasFinishedTutorial(*user) && PassActive());
}

void MonthlyPassButtonScript::TextUpdate() {
    // Reads the state RefreshVisible has just set, which is why that call comes first in OnCreate
    // and OnFrame; a hidden button skips the time calculation.
    if (_buttonParent->ActiveSelf()) {
        _timeText->SetTimeAmount(SecondsLeft());
    }
}

Routine<> MonthlyPassButtonScript::OnClick() {
    FrameworkDebug::Log("called MonthlyPassButtonScript#OnClick");
    if (IMainScript::GetCurrentMainScript() == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        co_return;
    }
    // The pass can run out between the last frame's check and the tap, so it is checked again here
    // and the tap is then dropped silently.
    if (!PassActive()) {
        co_return;
    }
    auto& popup = Vesk::Instantiate<PopupScript>(_monthlyPassPopupTemplate);
    co_await TowerScreens::ShowAndWait(popup);
}

VESK_SCRIPT(MonthlyPassButtonScript);

void MonthlyPassPopupScript::Bind(Binder& bind) {
    _leftTimeText = TimeOn(bind, "leftTime");
    bind.Handler("Close", &MonthlyPassPopupScript::Close);
}

void MonthlyPassPopupScript::OnCreate() {
    TextUpdate();
}

void MonthlyPassPopupScript::OnFrame() {
    TextUpdate();
}

void MonthlyPassPopupScript::TextUpdate() {
    _leftTimeText->SetTimeAmount(SecondsLeft());
}

void MonthlyPassPopupScript::Close() {
    ClosePopupOf(*this);
}

VESK_SCRIPT(MonthlyPassPopupScript);

}  // namespace Vesk
