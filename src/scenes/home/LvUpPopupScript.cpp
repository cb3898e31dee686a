/*
 * Shows the gains of one level-up and carries it out on the first OK tap. Init fills both columns
 * from UserDataLogic, then OnOkClick chooses between a server call and a local change depending on
 * whether the tutorial is finished. Both ways end in Close when they succeed, and OnDestroy then
 * moves the tutorial on if the popup was serving the level-up lesson.
 */
#include "scenes/home/LvUpPopupScript.h"

#include <string>

#include "api/UserApiService.h"
#include "core/Time.h"
#include "data/user/PlayerLevel.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/ISoundManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/UiManagers.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"

namespace Vesk {

void LvUpPopupScript::Bind(Binder& bind) {
    bind.Child("lvOld", _playerLvOld);
    bind.Child("lvNew", _playerLvNew);
    bind.Child("staminaOld", _staminaOld);
    bind.Child("staminaNew", _staminaNew);
    bind.Child("energyOld", _energyOld);
    bind.Child("energyNew", _energyNew);
    bind.Child("hpOld", _hpOld);
    bind.Child("hpNew", _hpNew);
    bind.Child("hpRow", _hpRow);
    bind.Child("ok", _okButton);
    bind.Handler("OnOkClick", &LvUpPopupScript::OnOkClick);
}

void LvUpPopupScript::OnCreate() {
    // The handler only follows the phase here: leaving the popup at the level-up lesson moves the tutorial on.
    auto& handler = GetNode().AddComponent<TutorialHandlerScript>();
    handler.OnEnterTutorialPhase = [](TutorialPhase) {};
    // Kept so that OnDestroy can read the handler's current phase.
    _tutorialHandleScript = handler;
}

// The new level is derived, not passed: 9 compares the values of level 9 with those of level 10.
// Each call also plays the level-up sound, so one call per popup is enough.
void LvUpPopupScript::Init(int32_t oldLv) {
    const int32_t newLv = oldLv + 1;
    _playerLvOld->SetText(std::to_string(oldLv));
    _playerLvNew->SetText(std::to_string(newLv));
    _staminaOld->SetText(std::to_string(UserDataLogic::GetAutoHealMaxStamina(oldLv)));
    _staminaNew->SetText(std::to_string(UserDataLogic::GetAutoHealMaxStamina(newLv)));
    _energyOld->SetText(std::to_string(UserDataLogic::GetStartEnergy(oldLv)));
    _energyNew->SetText(std::to_string(UserDataLogic::GetStartEnergy(newLv)));
    const int32_t hpOld = UserDataLogic::GetMaxHp(oldLv);
    const int32_t hpNew = UserDataLogic::GetMaxHp(newLv);
    // Base hit points need not rise with each level; the row is hidden when both levels give the
    // same figure.
    _hpRow->SetActive(hpOld != hpNew);
    _hpOld->SetText(std::to_string(hpOld));
    _hpNew->SetText(std::to_string(hpNew));
    UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::LevelUp));
}

void LvUpPopupScript::OnOkClick() {
    // The flag, not the button's look, is what stops a second level-up: it is set before any work
    // starts and is not cleared again, so it also holds if the button has no Selectable.
    if (_tapped) {
        return;
    }
    _tapped = true;
    if (auto* button = _okButton->GetComponent<Selectable>()) {
        button->interactable = false;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    if (TutorialManager::HasFinishedTutorial(*user)) {
        StartRoutine(LevelUpOnServer());
        return;
    }
    // The tutorial's level-up tells the server nothing.
    const int32_t old = user->playerLv.value();
    // The level was read beforehand, so the reported value does not depend on what this call
    // changes: from level 4, analytics receives 5.
    UserDataLogic::LvUp(*user, Clock::NowUnixMilliseconds());
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->LevelChanged(old + 1);
    }
    Close();
}

Routine<> LvUpPopupScript::LevelUpOnServer() {
    GameManager* root = GameManager::Instance();
    IBlockerManager* blockers = root != nullptr ? root->blockerManager() : nullptr;
    INetworkManager* network = root != nullptr ? root->networkManager() : nullptr;
    if (blockers == nullptr || network == nullptr) {
        co_return;
    }
    // The popup's own address serves as the key, which keeps this block apart from those of other
    // owners. Showing and hiding must use the same key.
    const BlockKey key = static_cast<const void*>(this);
    blockers->ShowBlocker(key, true);
    auto call = NetworkService::UserApiService::UserLevelUp(*network);
    // The routine is moved out to be awaited, while the result stays in `call` and is read only
    // after the request has ended.
    co_await std::move(call.routine);
    if (!call.result->IsSuccess()) {
        co_return;
    }
    // Read from the user state after the reply, not computed from the level that Init was given.
    const int32_t level = UserData::Instance()->playerLv.value();
    AttributionManager::SendLevelUpEvent(level);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendLevelUpEvent(level);
    }
    blockers->HideBlocker(key);
    Close();
}

// Closing goes through the PopupScript on the same node; without one this does nothing.
void LvUpPopupScript::Close() {
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->Close();
    }
}

void LvUpPopupScript::OnDestroy() {
    const TutorialHandlerScript* handler = _tutorialHandleScript.Get();
    // Tested at destruction, so the lesson ends however the popup goes away. After an OK tap in
    // the tutorial, the level has already been raised by then.
    if (handler != nullptr && handler->CurrentPhase == TutorialPhase::_70_LEVELUP_EXPLAIN) {
        if (const auto user = UserData::Instance()) {
            TutorialManager::ProceedTutorialPhase(*user);
        }
    }
}

VESK_SCRIPT(LvUpPopupScript);

}  // namespace Vesk
