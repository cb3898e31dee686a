/*
 * Drives the coin-bank button from the user state. `OnStart` hides the button and coin and starts
 * two endless bobbing tweens; `OnFrame` then decides each frame what is visible, once the host and
 * user state are ready. The tweens move the nodes whether or not they are shown, so visibility and
 * motion stay independent, and `OnDestroy` stops them.
 */
#include "widgets/main/IdleTreasureButtonScript.h"

#include "core/Time.h"
#include "data/user/CoinBank.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Layout.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/UiManagers.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

constexpr float COIN_BOB_UNITS = 10.0F;
constexpr float BOOST_BOB_UNITS = 15.0F;
constexpr double BOB_SECONDS = 1.0;

/// Moves the node's anchored height up by `units` and back, forever.
Tween Bob(Node& node, float units) {
    // Builds one half of the bob. The accessors hold a `Ref`, so once the node is gone the getter
    // gives 0 and the setter does nothing.
    auto up = [&node, units](bool down) {
        const Ref<Node> target(node);
        return Tween::To(
                   node, [target] { return target ? target->Rect().anchoredPosition.y : 0.0F; },
                   [target](float y) {
                       if (Node* each = target.Get()) {
                           each->Rect().anchoredPosition.y = y;
                       }
                   },
                   down ? -units : units, BOB_SECONDS)
            .SetRelative()
            .SetEase(Ease::InOutSine);
    };
    Tween sequence = Tween::Sequence();
    // Both halves are relative, so they cancel out: with 10 units a node at y 50 rises to 60 in
    // one second and returns to 50 in the next, and repeated loops do not drift.
    sequence.Append(up(false)).Append(up(true)).SetLoops(-1);
    return sequence;
}

}  // namespace

void IdleTreasureButtonScript::Bind(Binder& bind) {
    bind.Child("bankCoin", _childCoin);
    bind.Child("boost", _boostEffect);
    bind.Child("button", _button);
    bind.Routine("OnClick", &IdleTreasureButtonScript::OnClick);
}

void IdleTreasureButtonScript::OnStart() {
    _button->SetActive(false);
    _childCoin->SetActive(false);
    _seq = Bob(*_childCoin, COIN_BOB_UNITS).SetOwner(*this);
    _boostEffectSeq = Bob(*_boostEffect, BOOST_BOB_UNITS).SetOwner(*this);
    _hasMainScript = IMainScript::GetCurrentMainScript() != nullptr;
    if (!_hasMainScript) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
    }
}

void IdleTreasureButtonScript::OnFrame() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    const auto user = UserData::Instance();
    // Until all three are ready nothing is touched, so the button and coin stay hidden as
    // `OnStart` left them.
    if (host == nullptr || !host->isMainSceneLoaded() || user == nullptr) {
        return;
    }
    // One time reading serves both the coin count and the boost, so they describe the same moment.
    const int64_t now = Clock::NowUnixMilliseconds();
    const int32_t coins = UserDataLogic::CalcCoinBankCoinCount(*user, now);
    _boostEffect->SetActive(UserDataLogic::IsInCoinBankBoostEffect(*user, now));
    _button->SetActive(true);
    _childCoin->SetActive(coins > 0);
}

Routine<> IdleTreasureButtonScript::OnClick() {
    IPopupManager* popups = UiManagers::Current().popups;
    // Checked before the popup is created, so none is instantiated that could not be shown.
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(POPUP_TEMPLATE);
    co_await popups->ShowPopup(popup);
}

void IdleTreasureButtonScript::OnDestroy() {
    // The sequences loop without end, so they have to be stopped explicitly.
    _seq.Kill();
    _boostEffectSeq.Kill();
}

VESK_SCRIPT(IdleTreasureButtonScript);

}  // namespace Vesk
