/*
 * Confirms a battle skip, then carries it out and pages through its results. The confirm popup
 * either diverts to the stamina heal popup or records the stage in SessionData, sets its flag and
 * closes. The result popup needs Init before it starts, because LoadResult takes the stage and run
 * count from there. LoadResult sends the formation, sums the returned runs, fills the first page
 * and only then lets OK react. From that point the alphas of the two canvas groups serve as the
 * page state, and the battle model filled before the call supplies the second page.
 */
#include "stage/skip/BattleSkipPopups.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "api/BattleApiService.h"
#include "battle/BattleEndPopups.h"
#include "battle/BattleModel.h"
#include "core/Time.h"
#include "data/api/BattleApi.h"
#include "data/master/ItemType.h"
#include "data/master/StageTables.h"
#include "data/user/FormationSelection.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/KitElements.h"
#include "stage/StageServices.h"
#include "stage/StaminaHealConfirmPopupScript.h"

namespace Vesk {

VESK_SCRIPT(BattleSkipConfirmPopupScript);
VESK_SCRIPT(BattleSkipResultPopupScript);

namespace {

constexpr float REWARD_ICON_SCALE = 0.75F;
constexpr double HEART_FADE_SECONDS = 0.5;

void SetGroup(CanvasGroup& group, float alpha, bool interactable, bool blocks) {
    group.alpha = alpha;
    group.interactable = interactable;
    group.blocksRaycasts = blocks;
}

}  // namespace

// --- Confirm ---

void BattleSkipConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("confirmation", _confirmationLabel);
    bind.Child("stamina", _staminaLabel);
    bind.Routine("OnSkip", &BattleSkipConfirmPopupScript::OnSkip);
    bind.Routine("OnHealStamina", &BattleSkipConfirmPopupScript::OnHealStamina);
    bind.Handler("OnClose", &BattleSkipConfirmPopupScript::OnClose);
}

void BattleSkipConfirmPopupScript::OnStart() {
    // Registered under this component as owner, which is the key OnDestroy removes it by. Without
    // that removal the lambda could run with a dangling this.
    UserData::Instance()->stamina.AddListener(*this, [this](const int32_t& stamina) { Refresh(stamina); });
}

void BattleSkipConfirmPopupScript::OnDestroy() {
    // The user data may already be gone when the popup is destroyed, hence the null test.
    if (auto user = UserData::Instance()) {
        user->stamina.RemoveListeners(*this);
    }
}

// An unknown stage id leaves _stageData null: the name is empty, the cost counts as zero and
// OnSkip does nothing.
void BattleSkipConfirmPopupScript::Init(int32_t stageId, int32_t skipCount) {
    _stageData = StageDataHolder::Instance().Find(stageId, nullptr);
    _skipCount = skipCount;
    const std::string name = _stageData != nullptr ? _stageData->GetStageName() : std::string();
    _confirmationLabel->SetText(LocalizeUtil::GetText("battle_skip_confirm_description", name, skipCount));
    Refresh(UserData::Instance()->stamina.value());
}

void BattleSkipConfirmPopupScript::Refresh(int32_t stamina) {
    _currentStamina = stamina;
    // Three runs of a stage costing 5 need 15: with 20 stamina the label shows 20 and 5 left, with
    // 12 the difference is -3 and the shortage text shows only the 12. The null case also covers a
    // stamina change that arrives before Init.
    const int32_t cost = _stageData != nullptr ? _skipCount * _stageData->stamina : 0;
    const int32_t left = stamina - cost;
    _staminaLabel->SetText(left < 0 ? LocalizeUtil::GetText("battle_skip_confirm_stamina_not_enough", stamina)
                                    : LocalizeUtil::GetText("battle_skip_confirm_stamina", stamina, left));
}

Routine<> BattleSkipConfirmPopupScript::OnSkip() {
    if (_stageData == nullptr) {
        co_return;
    }
    const int32_t stamina = UserData::Instance()->stamina.value();
    // Compares the user's stamina at the moment of the press, and an exact match is enough. After
    // the heal popup closes the routine ends without skipping, so the player has to press skip
    // again.
    if (stamina < _skipCount * _stageData->stamina) {
        co_await ShowStaminaHeal(true);
        co_return;
    }
    auto& session = SessionData::Instance();
    const auto world = WorldDataHolder::Instance().Find(_stageData->world_id, nullptr);
    // Stages of other world types leave the remembered normal stage as it was.
    if (world != nullptr && world->Type() == WorldData::WorldType::NORMAL) {
        // A skipped stage was cleared before, so the world map raises no unlock announcement for it.
        session.lastSelectedNormalStageId = _stageData->id;
        session.wasLastSelectedNormalStageClearedBeforeBattle = true;
    }
    session.selectedStageId = _stageData->id;
    // Set before the close, because the opener reads it once the popup has gone.
    confirmed = true;
    ClosePopupOf(*this);
}

Routine<> BattleSkipConfirmPopupScript::OnHealStamina() {
    co_await ShowStaminaHeal(false);
}

Routine<> BattleSkipConfirmPopupScript::ShowStaminaHeal(bool calledWhenStaminaShort) {
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& heal = Instantiate<StaminaHealConfirmPopupScript>(STAMINA_HEAL_POPUP_TEMPLATE);
    // Has to be set before ShowPopup, since the heal popup chooses its wording by it.
    heal.calledWhenStaminaShort = calledWhenStaminaShort;
    co_await popups->ShowPopup(heal.GetComponent<PopupScript>());
}

void BattleSkipConfirmPopupScript::OnClose() {
    ClosePopupOf(*this);
}

// --- Result ---

BattleSkipResultPopupScript::BattleSkipResultPopupScript() : _dummyBattleModel(std::make_unique<BattleModel>()) {}

// Defined here, where BattleModel is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
BattleSkipResultPopupScript::~BattleSkipResultPopupScript() = default;

void BattleSkipResultPopupScript::Bind(Binder& bind) {
    bind.Child("rewardGroup", _rewardGroup);
    bind.Child("xp", _xp);
    bind.Child("coin", _coin);
    // Sized before the loop, so each slot exists when it is bound and no growth moves the elements
    // afterwards.
    _rewardItemImages.assign(REWARD_SLOTS, {});
    for (int i = 0; i < REWARD_SLOTS; ++i) {
        bind.Child(fmt::format("reward_{}", i), _rewardItemImages[static_cast<size_t>(i)]);
    }
    bind.Child("rewardCaption", _rewardCaption);
    bind.Child("skipCount", _skipCountLabel);
    bind.Child("towerHeartGroup", _towerHeartGroup);
    _clearTowers.assign(BattleModel::SLOT_COUNT, {});
    for (int i = 0; i < BattleModel::SLOT_COUNT; ++i) {
        bind.Child(fmt::format("tower{}", i), _clearTowers[static_cast<size_t>(i)]);
    }
    bind.Child("ok", _okButton);
    bind.Handler("OnOkClick", &BattleSkipResultPopupScript::OnOkClick);
}

void BattleSkipResultPopupScript::OnCreate() {
    // Init writes through this label, so creation has to come before Init.
    _okButtonText = ButtonLabel(_okButton.Get());
}

void BattleSkipResultPopupScript::Init(int32_t stageId, int32_t skipCount) {
    _stageId = stageId;
    _skipCount = skipCount;
    _skipCountLabel->SetText("");
    _xp->SetText("");
    _coin->SetText("");
    _okButtonText->SetText(LocalizeUtil::GetText("common_next"));
}

void BattleSkipResultPopupScript::OnStart() {
    StageServices::PlaySe(ISoundManager::Se::Battle_Win);
    StartRoutine(LoadResult());
}

void BattleSkipResultPopupScript::OnDestroy() {
    _fade.Kill();
}

// With 6 slots, 8 medals and 50 event points, the medals get 5 slots with counts 1, 1, 1, 1 and 4,
// and the sixth icon carries the 50. Without event points the same medals fill all 6 slots and the
// last one counts 3.
std::vector<ItemCountData> BattleSkipResultPopupScript::RewardIcons(int32_t towerMedalId, int32_t medals,
                                                                    int32_t eventPoints, size_t slots) {
    std::vector<ItemCountData> icons;
    // The event points always find their slot: the medals share what is left, the surplus on their last icon.
    const size_t medalSlots = eventPoints > 0 && slots > 0 ? slots - 1 : slots;
    for (int32_t i = 0; i < medals; ++i) {
        if (icons.size() < medalSlots) {
            icons.emplace_back(ItemType::TowerMedal, towerMedalId, 1);
        } else if (!icons.empty()) {
            // The test above keeps back() off an empty vector, which is the case when no slot is
            // left for medals.
            icons.back().count += 1;
        }
    }
    if (eventPoints > 0 && icons.size() < slots) {
        icons.emplace_back(ItemType::EventPoint, 0, eventPoints);
    }
    return icons;
}

Routine<> BattleSkipResultPopupScript::LoadResult() {
    // Held for the whole routine, and let go on each early return as well as at the end.
    BlockScope block(this);
    UserData& user = *UserData::Instance();
    const auto stage = StageDataHolder::Instance().Find(_stageId, nullptr);
    INetworkManager* network = StageServices::Network();
    if (stage == nullptr || network == nullptr) {
        co_return;
    }
    // ShowTowerHearts later takes the formation and the row data from this model, so it is filled
    // before the call changes anything.
    _dummyBattleModel->Init(user, _stageId, 0, false, true, Clock::NowUnixMilliseconds());

    std::vector<Api::TowerForBattleEnd> formation;
    for (const int32_t towerId : UserDataLogic::GetBattleSelectingGroupingInfo(user)->towerIds) {
        // Ids of zero or below are passed over, as on the second page, so the formation sent can
        // be shorter than the list of ids.
        if (towerId <= 0) {
            continue;
        }
        const auto& tower = TowerDataLogic::GetUserTower(user, towerId);
        formation.push_back({.level = tower.towerLv.value(),
                             .powerUp = 0,
                             .rarity = tower.rarity.value(),
                             .skil = 0,
                             .towerId = towerId});
    }
    // Shared with the callback, so the vector lives as long as either side needs it. The callback
    // copies the rewards because it only receives a reference to them.
    auto rewards = std::make_shared<std::vector<BattleReward>>();
    auto call = NetworkService::BattleApiService::BattleSkip(
        *network, _stageId, _skipCount, std::move(formation),
        [rewards](const std::vector<BattleReward>& got) { *rewards = got; });
    co_await std::move(call.routine);
    if (!call.result->IsSuccess()) {
        co_return;  // the network-error screen has taken over
    }

    // Mission progress is added only after a successful call, and by the number of runs: a skip of
    // 3 counts as 3 clears.
    MissionDataLogic::AddStageClearMissionProgress(user, _stageId, _skipCount);
    VelmorMissionDataLogic::AddStageClearMissionProgress(user, _stageId, false, _skipCount);
    if (IPopupManager* popups = StageServices::Popups()) {
        popups->ShowMissionAnnouncement();
    }

    // Adds up the runs, so three runs of 10 coins appear as 30. The event point total is used
    // twice, for its icon and for the mission progress further down.
    BattleReward sum;
    for (const BattleReward& run : *rewards) {
        sum.xp += run.xp;
        sum.coin += run.coin;
        sum.medal += run.medal;
        sum.eventPoint += run.eventPoint;
    }
    _skipCountLabel->SetText(LocalizeUtil::GetText("skip_complete_count", _skipCount));
    _xp->SetText(LocalizeUtil::GetText("skip_complete_xp_plus", sum.xp));
    _coin->SetText(LocalizeUtil::GetText("skip_complete_coin_plus", sum.coin));
    // Passing the real number of slots keeps the list no longer than _rewardItemImages, which the
    // indexing in the loop below relies on.
    const auto icons = RewardIcons(stage->tower_medal, sum.medal, sum.eventPoint, _rewardItemImages.size());
    _rewardCaption->SetActive(!icons.empty());
    for (size_t i = 0; i < icons.size(); ++i) {
        auto& icon = Instantiate<ItemIconNumTextScript>(_iconTextTemplate, _rewardItemImages[i].Get());
        icon.SetData(icons[i], false);
        icon.GetNode().Rect().anchoredPosition = {0.0F, 0.0F};
        icon.GetNode().transform.scale = {REWARD_ICON_SCALE, REWARD_ICON_SCALE};
    }
    // An empty slot would still take its place in the row and push the rewards off its centre.
    for (size_t i = 0; i < _rewardItemImages.size(); ++i) {
        _rewardItemImages[i]->SetActive(i < icons.size());
    }
    MissionDataLogic::AddEventPointGetCountMissionProgress(user, sum.eventPoint);

    // The block key stays held across this frame, as the scope ends only after the flag is set.
    co_await NextFrame{};
    _isLoaded = true;
}

void BattleSkipResultPopupScript::OnOkClick() {
    if (!_isLoaded) {
        return;
    }
    // The first press finds the reward group at full alpha and turns the page, which sets that
    // alpha to 0. While the hearts are still fading in, say at 0.4, neither test holds and the
    // press is ignored; at 1 the next press closes the popup.
    if (_rewardGroup->alpha >= 1.0F) {
        ShowTowerHearts();
    } else if (_towerHeartGroup->alpha >= 1.0F) {
        ClosePopupOf(*this);
    }
}

void BattleSkipResultPopupScript::ShowTowerHearts() {
    SetGroup(*_rewardGroup, 0.0F, false, false);
    // Blocks raycasts from the start of the fade, but becomes interactable only in the callback at
    // its end.
    SetGroup(*_towerHeartGroup, 0.0F, false, true);
    _okButtonText->SetText(LocalizeUtil::GetText("ui_common_ok"));
    // Hides all rows first, so those without a tower stay hidden.
    for (auto& row : _clearTowers) {
        row->GetNode().SetActive(false);
    }
    size_t next = 0;
    if (_dummyBattleModel->currentGroupingInfo != nullptr) {
        for (const int32_t towerId : _dummyBattleModel->currentGroupingInfo->towerIds) {
            // The row index advances only for real towers, so the ids 7, 0 and 9 fill the first
            // two rows without a gap. Ids beyond the last row are left out.
            if (towerId > 0 && next < _clearTowers.size()) {
                auto& row = *_clearTowers[next++];
                row.GetNode().SetActive(true);
                row.Init(*_dummyBattleModel, towerId);
            }
        }
    }
    // Ends an earlier fade, so that two tweens never drive the same alpha.
    _fade.Kill();
    // The lambdas capture this Ref instead of the component and test it on each use. Should the
    // group be gone, the getter returns 1, the fade's end value, and the setter does nothing.
    const Ref<CanvasGroup> group(_towerHeartGroup);
    _fade = Tween::Sequence().SetOwner(*this);
    _fade.Append(Tween::To(
        *_towerHeartGroup, [group] { return group.Get() != nullptr ? group->alpha : 1.0F; },
        [group](float alpha) {
            if (auto* each = group.Get()) {
                each->alpha = alpha;
            }
        },
        1.0F, HEART_FADE_SECONDS));
    _fade.AppendCallback([group] {
        if (auto* each = group.Get()) {
            each->interactable = true;
        }
    });
}

}  // namespace Vesk
