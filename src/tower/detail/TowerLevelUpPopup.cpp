/*
 * Shows what raising one tower by a chosen number of levels costs and yields, then carries the
 * raise out. `Init` fills the current values and sets up the count selector, whose callback runs
 * `Refresh` to redraw the level, attack and coin forecast for the new count. A press of the button
 * starts one of two coroutines, picked by the tutorial phase; both pass `CheckCoins` first and
 * finish with `ShowComplete` and `Close`. `Init` must come before a press, since the later methods
 * read the tower id it stores.
 */
#include "tower/detail/TowerLevelUpPopup.h"

#include <algorithm>

#include "api/TowerApiService.h"
#include "core/Format.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/INetworkManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/PurchaseCountSelectArea.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "tower/common/TowerScreens.h"

namespace Vesk {

VESK_SCRIPT(TowerLevelUpPopupScript);

namespace {

// Colours the raised level in `Refresh` as well as the love bonus, so a change here alters both.
constexpr std::string_view LOVE_COLOUR = "#F65A73";

}  // namespace

void TowerLevelUpPopupScript::Bind(Binder& bind) {
    bind.Child("currentLevel", _currentLevelText);
    bind.Child("newLevel", _newLevelText);
    bind.Child("currentAttack", _currentAttackText);
    bind.Child("newAttack", _newAttackText);
    bind.Child("currentCoin", _currentCoinText);
    bind.Child("needCoin", _needCoinText);
    // The label is only needed to attach the counter: `Refresh` drives the coins left through
    // `_newCoinText`, so the label must be bound before `AttachCount` takes it.
    Ref<Label> newCoin;
    bind.Child("newCoin", newCoin);
    _newCoinText = TowerScreens::AttachCount(newCoin);
    bind.Child("count", _countSelectArea);
    bind.Child("levelUp", _levelupButton);
    bind.Child("cancel", _cancelButton);
    bind.Handler("OnLevelUpButton", &TowerLevelUpPopupScript::OnLevelUpButton);
    bind.Handler("Close", &TowerLevelUpPopupScript::Close);
}

void TowerLevelUpPopupScript::OnCreate() {
    // The callback goes through a `Ref` and tests it, so a phase change that arrives after the
    // popup is gone does nothing.
    const Ref<TowerLevelUpPopupScript> self(this);
    _tutorialHandleScript = TowerScreens::AddTutorialHandler(GetNode(), [self](TutorialPhase phase) {
        if (TowerLevelUpPopupScript* popup = self.Get()) {
            popup->OnEnterTutorialPhase(phase);
        }
    });
}

void TowerLevelUpPopupScript::OnDestroy() {
    // The tutorial's level-up step ends when the popup goes, the detail popup's next step following.
    if (TowerScreens::InPhase(_tutorialHandleScript.Get(), TutorialPhase::_87_PLAYER_TOUCH_LEVELUP)) {
        TowerScreens::ProceedTutorial();
    }
}

// `Init` hands the selector the same sum, so the two must change together. Love level 1 adds
// nothing to the bound. With player level 10, love level 3 and tower level 8 the result is 10 + 3
// - 1 - 8 = 4, which reaches level 12; at the bound it is 0.
int32_t TowerLevelUpPopupScript::UpperLimit(int32_t towerId) {
    const auto user = UserData::Instance();
    const int32_t level = TowerDataLogic::GetUserTower(*user, towerId).towerLv.value();
    return user->playerLv.value() + TowerDataLogic::GetLoveLv(*user, towerId) - 1 - level;
}

void TowerLevelUpPopupScript::Init(int32_t towerId) {
    _towerId = towerId;
    const auto user = UserData::Instance();
    // The row is used without a null check below, so `towerId` must be in the tower table.
    const auto row = TowerDataHolder::Instance().Find(towerId);
    const int32_t level = TowerDataLogic::GetUserTower(*user, towerId).towerLv.value();
    const int32_t player = user->playerLv.value();
    const int32_t love = TowerDataLogic::GetLoveLv(*user, towerId);
    const int32_t coins = UserDataLogic::GetItemCount(*user, ItemType::Coin, 0);
    const int32_t best = TowerDataLogic::GetMaxLvByCoin(*user, towerId, coins);
    // The figure after the slash is the player level alone; the love bonus follows separately.
    // Level 8 with player level 10 and love level 3 reads "8/10+2".
    std::string current = Format::String("{0}<size=90%>/{1}</size>", level, player);
    if (love > 1) {
        current += Format::String("<color={0}><size=80%>+{1}</size></color>", LOVE_COLOUR, love - 1);
    }
    _currentLevelText->SetText(current);
    _currentAttackText->SetText(Format::String("{0}", TowerDataLogic::GetTowerAttack(*user, *row)));
    _currentCoinText->SetText(Format::String("{0:N0}", coins));
    const Ref<TowerLevelUpPopupScript> self(this);
    _countSelectArea->Init([self](int count) {
        if (TowerLevelUpPopupScript* popup = self.Get()) {
            popup->Refresh(count);
        }
    });
    _countSelectArea->SetMinMaxButton(true);
    _countSelectArea->SetLowerLimit(1);
    // Both bounds are counts, not levels, hence the subtraction of the current level. This one
    // takes no account of coins, so a count the player can't pay for may be chosen; `CheckCoins`
    // stops it at the press.
    _countSelectArea->SetUperLimit(player + love - 1 - level);
    // `best` is a level: at level 8 with coins enough for level 11, the count passed is 3.
    _countSelectArea->SetUpperBest(best - level);
    _countSelectArea->SetCount(1);
    // Called directly, so the forecast is drawn whether or not `SetCount` runs the callback.
    Refresh(1);
}

void TowerLevelUpPopupScript::Refresh(int count) {
    // Stored because the coin check and the level-up itself use this count, not the selector's.
    _count = count;
    const auto user = UserData::Instance();
    const auto row = TowerDataHolder::Instance().Find(_towerId);
    const UserDataTower& tower = TowerDataLogic::GetUserTower(*user, _towerId);
    const int32_t level = tower.towerLv.value();
    const int32_t love = TowerDataLogic::GetLoveLv(*user, _towerId);
    std::string next = Format::String("<color={0}>{1}</color><size=80%>/{2}</size>", LOVE_COLOUR, level + count,
                                      user->playerLv.value());
    if (love > 1) {
        next += Format::String("<color={0}><size=70%>+{1}</size></color>", LOVE_COLOUR, love - 1);
    }
    _newLevelText->SetText(next);
    // The user's tower still has its old level here, so the attack is worked out from the raised
    // level and the present rarity.
    _newAttackText->SetText(
        Format::String("{0}", TowerDataLogic::GetTowerAttack(*row, level + count, tower.rarity.value())));
    const int32_t price = TowerDataLogic::GetTowerLvUpCoin(*user, _towerId, count);
    // Goes below zero when the coins fall short: 1,000 coins against a price of 1,200 gives -200.
    _newCoinText->SetCount(UserDataLogic::GetItemCount(*user, ItemType::Coin, 0) - price);
    _needCoinText->SetText(Format::String("{0:N0}", price));
}

void TowerLevelUpPopupScript::OnLevelUpButton() {
    if (TowerScreens::InPhase(_tutorialHandleScript.Get(), TutorialPhase::_87_PLAYER_TOUCH_LEVELUP)) {
        StartRoutine(TutorialLevelup());
    } else {
        StartRoutine(LevelUpRoutine());
    }
}

// The answer comes back through `enough`, to be read only once the routine has been awaited. The
// price is worked out again from the current data, and coins exactly equal to it are enough. When
// short, the caller resumes after the message and returns, leaving the popup open with its count.
Routine<> TowerLevelUpPopupScript::CheckCoins(std::shared_ptr<bool> enough) {
    const auto user = UserData::Instance();
    const int32_t price = TowerDataLogic::GetTowerLvUpCoin(*user, _towerId, _count);
    *enough = UserDataLogic::GetItemCount(*user, ItemType::Coin, 0) >= price;
    if (!*enough) {
        co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("common_insufficient_coin_title"),
                                           LocalizeUtil::GetText("common_insufficient_coin"));
    }
}

Routine<> TowerLevelUpPopupScript::ShowComplete() {
    TowerScreens::PlaySe(ISoundManager::Se::ToyLevelUp);
    // Reads the stored level, so the raise must already be applied when this runs.
    const int32_t level = TowerDataLogic::GetUserTower(*UserData::Instance(), _towerId).towerLv.value();
    co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("tower_levelup_complete_title"),
                                       LocalizeUtil::GetText("tower_levelup_complete", level));
}

Routine<> TowerLevelUpPopupScript::LevelUpRoutine() {
    auto enough = std::make_shared<bool>(false);
    co_await CheckCoins(enough);
    if (!*enough) {
        co_return;
    }
    const auto user = UserData::Instance();
    // Tested before anything is sent: a tower already at its maximum level ends the routine
    // without a request.
    if (TowerDataLogic::GetUserTower(*user, _towerId).towerLv.value() >= TowerDataLogic::GetMaxLv(*user, _towerId)) {
        co_return;
    }
    INetworkManager* network = TowerScreens::Network();
    IBlockerManager* blockers = TowerScreens::Blockers();
    if (network == nullptr) {
        co_return;
    }
    // The popup's own address is the key, and the same key must be given to `HideBlocker`. The
    // blocker goes up only after the network check, so that early return leaves none behind.
    const BlockKey key = static_cast<const void*>(this);
    if (blockers != nullptr) {
        blockers->ShowBlocker(key, true);
    }
    auto call = NetworkService::TowerApiService::TowerLevelup(*network, _towerId, _count);
    co_await std::move(call.routine);
    if (!call.result->IsSuccess()) {
        co_return;  // the network-error screen has taken over
    }
    // Reporting and mission progress come after the success check, so a refused request counts for
    // nothing.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendTowerLevelupEvent(_towerId, _count);
    }
    AttributionManager::SendTowerLevelupEvent(_towerId, _count);
    // This mission call is given no level count, while the next one receives `_count`: a raise of
    // 5 levels is one call here and 5 there.
    MissionDataLogic::AddTowerLevelupCountMissionProgress(*user);
    VelmorMissionDataLogic::AddTowerLevelUpMissionProgress(*user, _count);
    if (blockers != nullptr) {
        blockers->HideBlocker(key);
    }
    co_await ShowComplete();
    // Set before `Close`, so an opener that asks once the popup has closed gets the right answer.
    _isLevelUp = true;
    Close();
}

Routine<> TowerLevelUpPopupScript::TutorialLevelup() {
    auto enough = std::make_shared<bool>(false);
    co_await CheckCoins(enough);
    if (!*enough) {
        co_return;
    }
    const auto user = UserData::Instance();
    if (TowerDataLogic::GetUserTower(*user, _towerId).towerLv.value() < TowerDataLogic::GetMaxLv(*user, _towerId)) {
        // The highlight is taken down before the completion message appears.
        TowerScreens::HideHighlight();
        // The tutorial's level-up is the player's alone: nothing is sent.
        TowerDataLogic::TowerLvUp(*user, _towerId, _count);
        MissionDataLogic::AddTowerLevelupCountMissionProgress(*user);
        co_await ShowComplete();
    }
    _isLevelUp = true;
    // Closing also moves the tutorial on: `OnDestroy` proceeds if the phase is still the level-up
    // one.
    Close();
}

void TowerLevelUpPopupScript::Close() {
    ClosePopupOf(*this);
}

void TowerLevelUpPopupScript::OnEnterTutorialPhase(TutorialPhase phase) {
    FrameworkDebug::Log("TowerLevelUpPopupScript#OnEnterTutorialPhase:{0}", static_cast<int>(phase));
    switch (phase) {
        // The phases chain: this one proceeds at once, the next shows the guide's message, and the
        // last frames the level-up button, whose press then takes the tutorial path in
        // `OnLevelUpButton`.
        case TutorialPhase::_85_PLAYER_OPEN_TOWER_DETAIL:
            TowerScreens::ProceedTutorial();
            TowerScreens::HideHighlight();
            break;
        case TutorialPhase::_86_GUIDE_TOUCH_LEVELUP:
            _tutorialHandleScript->ShowSystemMessageWindow(true, nullptr, phase);
            break;
        case TutorialPhase::_87_PLAYER_TOUCH_LEVELUP:
            TowerScreens::HighlightNode(_levelupButton->GetNode(), true);
            break;
        default:
            break;
    }
}

}  // namespace Vesk
