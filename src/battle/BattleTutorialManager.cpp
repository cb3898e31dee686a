/*
 * Runs the battle lesson as one straight sequence that keeps in step with the user's tutorial
 * phase. Messages and help pages call Proceed once they have closed, while WaitPhase polls until
 * the phase has been moved on elsewhere, for instance by a player's action. Around these waits the
 * routine pairs ShowBlocker with HideBlocker and ShowCircle with HideHighlight, so a call moved or
 * dropped alone would leave input blocked or a highlight standing. The pointing hand is a local of
 * the routine, removed by a guard.
 */
#include "battle/BattleTutorialManager.h"

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/TutorialHandScript.h"
#include "core/Log.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/IPopupManager.h"

namespace Vesk {

namespace {

// Null without a root; the message and help steps then skip their popup but still move the phase
// on, so the lesson does not stall.
IPopupManager* Popups() {
    auto* root = GameManager::Instance();
    return root != nullptr ? static_cast<IGameManager*>(root)->popupManager() : nullptr;
}

TutorialPhase Phase() {
    return UserData::Instance()->tutorialPhase.value();
}

// An empty handle is left alone, so calling this twice does no harm: the lesson calls it after
// each placement and the guard calls it once more at the end.
void DestroyHand(Ref<TutorialHandScript>& hand) {
    if (TutorialHandScript* each = hand.Get()) {
        Destroy(each->GetNode());
    }
    hand.Reset();
}

}  // namespace

// Moves on whatever phase the user data holds now. It takes no phase argument, so each call must
// come exactly when that phase is finished, or all later waits are out of step.
void BattleTutorialManager::Proceed() {
    const auto next = TutorialManager::ProceedTutorialPhase(*UserData::Instance());
    Log::Debug(fmt::format("進捗進める:{}", static_cast<int32_t>(next)));
}

// Uses the tutorial's own pause kind, so the lesson neither lifts nor is lifted by a pause of
// another kind.
void BattleTutorialManager::Pause(BattleManager& battle) {
    battle.battleSpeedManager()->Pause(BattleSpeedManager::PauseType::Tutorial);
}

void BattleTutorialManager::Resume(BattleManager& battle) {
    battle.battleSpeedManager()->Resume(BattleSpeedManager::PauseType::Tutorial);
}

// The key is this object's address, and HideBlocker passes the same one, so the two calls refer to
// the same block.
void BattleTutorialManager::ShowBlocker() {
    if (auto* blocker = BattleServices::Blocker()) {
        blocker->ShowBlocker(static_cast<const void*>(this), false);
    }
}

void BattleTutorialManager::HideBlocker() {
    if (auto* blocker = BattleServices::Blocker()) {
        blocker->HideBlocker(static_cast<const void*>(this));
    }
}

void BattleTutorialManager::ShowCircle(glm::vec2 at) {
    if (auto* blocker = BattleServices::Blocker()) {
        blocker->ShowHighlight(HighlightType::CIRCLE, at, CIRCLE_SIZE, true, false);
    }
}

void BattleTutorialManager::HideHighlight() {
    if (auto* blocker = BattleServices::Blocker()) {
        blocker->HideHighlight();
    }
}

// Sets a floor and never lowers the energy. With below 61 and to 60, an energy of 40 becomes 60,
// while 61 or 200 stays as it is.
void BattleTutorialManager::RaiseEnergy(BattleManager& battle, int32_t below, int32_t to) {
    if (battle.model.energy.value() < below) {
        battle.model.energy.SetValue(to);
    }
}

// The argument only selects the text; Proceed then advances the current phase. The caller must
// therefore pass the phase the user is on.
Routine<> BattleTutorialManager::ShowSystemMessage(TutorialPhase phase) {
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowSystemMessageWindowPopup(
            SystemMsgDataHolder::Instance().GetSystemMessage(static_cast<int32_t>(phase)));
    }
    Proceed();
}

Routine<> BattleTutorialManager::ShowUserHelp(TutorialPhase phase) {
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowUserHelpPopup(TutorialManager::GetTutorialUserHelpGroupId(phase));
    }
    Proceed();
}

// Returns at once when the phase is already past, so an action done early is not missed. This
// relies on the numeric order of the phases: while the current one is equal or lower, the loop
// goes on.
Routine<> BattleTutorialManager::WaitPhase(TutorialPhase phase) {
    while (static_cast<int32_t>(Phase()) <= static_cast<int32_t>(phase)) {
        co_await NextFrame();
    }
}

// Resume comes first because the wait counts game time, which stands still at a time scale of 0.
// After the wait there is no further co_await, so unblocking input and pausing the battle happen
// together and the player gets no running frame in between.
Routine<> BattleTutorialManager::RunBlocked(Ref<BattleManager> battleRef, double seconds) {
    BattleManager& battle = *battleRef;
    Resume(battle);
    ShowBlocker();
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(seconds);
    Proceed();
    HideBlocker();
    Pause(battle);
}

Routine<> BattleTutorialManager::TutorialRoutine(Ref<BattleManager> battleRef) {
    using P = TutorialPhase;
    BattleManager& battle = *battleRef;
    Ref<TutorialHandScript> hand;
    // The hand is the routine's own: it goes when the routine ends, however it ends.
    struct HandGuard {
        // Refers to the routine's local handle, which is declared before the guard and so is still
        // alive when the guard's destructor runs.
        Ref<TutorialHandScript>& hand;
        ~HandGuard() { DestroyHand(hand); }
    } guard{hand};

    // The rules, then the first tower onto the first slot.
    battle.model.energy.SetValue(50);
    co_await ShowSystemMessage(P::_20_BATTLE_RULE_EXPLAIN_1);
    co_await ShowUserHelp(P::_21_BATTLE_RULE_EXPLAIN_2);
    co_await ShowSystemMessage(P::_22_GUIDE_PLACE_TOWER);
    // The handle is kept so that the hand can be removed as soon as the tower is placed.
    hand = battle.ShowTutorialHand(FIRST_ICON, FIRST_SLOT);
    co_await WaitPhase(P::_23_PLAYER_PLACE_TOWER);
    DestroyHand(hand);

    // The first wave, up to its first fall.
    co_await ShowSystemMessage(P::_24_GUIDE_START_WAVE_1);
    ShowCircle(START_BUTTON);
    co_await WaitPhase(P::_25_PLAYER_START_WAVE_1);
    HideHighlight();
    // Input stays blocked from the start of the wave until the phase for the first defeat has
    // passed.
    ShowBlocker();
    co_await WaitPhase(P::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY);
    HideBlocker();
    co_await ShowSystemMessage(P::_27_TOWER_ATTACK_EXPLAIN);
    co_await ShowSystemMessage(P::_28_ENERGY_EXPLAIN);

    // The skill.
    co_await RunBlocked(battleRef, 7.0);
    // Leaves at least 60 energy before the skill is explained.
    RaiseEnergy(battle, 61, 60);
    co_await ShowSystemMessage(P::_31_GUIDE_TOWER_SKILL_1);
    ShowCircle(FIRST_SLOT);
    co_await WaitPhase(P::_32_PLAYER_USE_TOWER_SKILL);
    HideHighlight();
    // A second wait: using the skill ends the phase before, and input is blocked only once this
    // one has passed too.
    co_await WaitPhase(P::_33_PLAYER_FINISH_PAUSE);
    ShowBlocker();
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(15.5);
    Proceed();
    // Pausing before the blocker goes means input opens on a battle that already stands still.
    Pause(battle);
    HideBlocker();
    co_await ShowSystemMessage(P::_35_GUIDE_TOWER_SKILL_2);

    // Three power-ups, the last to full power.
    co_await RunBlocked(battleRef, 7.0);
    // Here the floor is 75: an energy of 30 becomes 75, and 76 or more is kept.
    RaiseEnergy(battle, 76, 75);
    co_await ShowSystemMessage(P::_37_GUIDE_TOWER_POWERUP);
    ShowCircle(FIRST_SLOT);
    co_await WaitPhase(P::_38_PLAYER_TOWER_POWERUP);
    HideHighlight();
    // The battle runs again for this second; input stays blocked, or a tower dropped now would take the slot the
    // lesson's last placement needs.
    ShowBlocker();
    co_await WaitRealSeconds{1.0};
    HideBlocker();
    Pause(battle);
    // Set outright, unlike the floors above, so the two remaining power-ups start from 250
    // whatever was left.
    battle.model.energy.SetValue(250);
    co_await ShowSystemMessage(P::_39_GUIDE_TOWER_FULL_POWER);
    // Pause kinds form a set, so repeating the pause adds nothing that a single Resume would not
    // undo.
    Pause(battle);
    ShowCircle(FIRST_SLOT);
    co_await WaitPhase(P::_40_PLAYER_TOWER_POWERUP2);
    HideHighlight();
    co_await ShowSystemMessage(P::_41_GUIDE_TOWER_POWERUP3);
    ShowCircle(FIRST_SLOT);
    co_await WaitPhase(P::_42_PLAYER_TOWER_POWERUP3);
    HideHighlight();
    // No popup closes here to move the phase on, so the lesson does it itself before the next
    // message.
    Proceed();
    Pause(battle);
    co_await ShowSystemMessage(P::_44_GUIDE_TOWER_FULLPOWER2);

    // The end of the first wave, the talk and the boon choice.
    Resume(battle);
    ShowBlocker();
    co_await WaitPhase(P::_45_PLAYER_WAIT_FOR_CLEAR_WAVE_1);
    HideBlocker();
    Pause(battle);
    co_await ShowSystemMessage(P::_50_WAVE_EXPLAIN);
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowTalkPopup(2, ISoundManager::Bgm::Battle, true);
    }
    Resume(battle);
    Proceed();
    co_await WaitPhase(P::_52_WAIT_CHOOSER);
    co_await ShowSystemMessage(P::_53_GUIDE_POMBERLYN_SENNIN);
    // The rectangle is centred on the band, so with a centre of 320, 80 and a size of 640 by 150
    // it spans x from 0 to 640 and y from 5 to 155.
    if (auto* blocker = BattleServices::Blocker()) {
        blocker->ShowHighlight(HighlightType::RECTANGLE, BOON_BAND_CENTRE, BOON_BAND_SIZE, true, true);
    }
    co_await WaitPhase(P::_54_PLAYER_CHOOSE_SENNIN);
    HideHighlight();
    co_await ShowSystemMessage(P::_57_GUIDE_TOWER_PROPERTY_1);
    co_await ShowUserHelp(P::_58_GUIDE_TOWER_PROPERTY_2);
    co_await ShowSystemMessage(P::_59_GUIDE_TOWER_PROPERTY_3);

    // The second tower onto the second slot, and the last wave.
    RaiseEnergy(battle, 61, 60);
    co_await ShowSystemMessage(P::_60_GUIDE_NEXT_LAST_WAVE);
    // The first hand was destroyed and its handle reset earlier, so this assignment loses no node.
    hand = battle.ShowTutorialHand(SECOND_ICON, SECOND_SLOT);
    co_await WaitPhase(P::_62_PLAYER_LAST_WAVE_PREPARE);
    DestroyHand(hand);
    Resume(battle);
    Proceed();
    co_await ShowSystemMessage(P::_64_GUIDE_START_LAST_WAVE);
    ShowCircle(START_BUTTON);
    co_await WaitPhase(P::_65_PLAYER_START_LAST_WAVE);
    HideHighlight();

    // The clear popup's marks, its message, and the player's close from its second tab.
    co_await WaitPhase(P::_66_PLAYER_WAIT_FOR_CLEAR_LAST_WAVE);
    co_await ShowSystemMessage(P::_67_GUIDE_STAGE_CLEAR);
    // Nothing follows this wait; the routine ends here and the guard finds the hand already gone.
    co_await WaitPhase(P::_69_PLAYER_CONFIRM_STAGE_CLEAR_RESULT);
}

}  // namespace Vesk
