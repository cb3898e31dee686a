// How a battle ends: the run is recorded, the server is told, the result is shown, and the player goes back to the
// main scene. A failed call leaves the player on the network-error screen, which ends at the title: nothing further
// is shown or recorded then, and the main scene is not loaded.

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "api/BattleApiService.h"
#include "api/VelmorApiService.h"
#include "battle/BattleEndPopups.h"
#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "core/Log.h"
#include "core/Time.h"
#include "data/api/BattleStageInfo.h"
#include "data/api/KeptRecords.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/EventState.h"
#include "data/user/GameDay.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"

namespace Vesk {

namespace {

using namespace NetworkService;

// The result may be null. StartGameClear and StartGameOver test for that before they start a
// routine, because Network and ShowPopupOf dereference it unchecked.
IGameManager* Root() {
    return GameManager::Instance();
}

INetworkManager& Network() {
    return *Root()->networkManager();
}

/// Runs a call to its outcome. The call's routine runs on the shared runner, so that a failed call, whose routine
/// never ends, leaves the waiting routine free to end.
template <class T>
Routine<bool> Settle(ApiCall<T> call) {
    // Taken out of the call before its routine is moved to the runner. The waiting routine watches
    // this result instead of the routine itself, so a failure comes back as false and does not
    // wait forever.
    auto result = call.result;
    StaticRoutineRunner::StartStaticRoutine(std::move(call.routine));
    co_await result;
    co_return result->IsSuccess();
}

Routine<> ShowPopupOf(Ref<PopupScript> popup) {
    co_await Root()->popupManager()->ShowPopup(popup);
}

// Reports through the queue, as the routine itself returns nothing: a failed call ends it early
// with no answer queued, and GameClearRoutine reads an empty queue as failure. Mission progress is
// added only after the win call has succeeded, so a failed win counts towards no mission.
Routine<> WinDataApplyRoutine(int64_t now, int32_t stageId, BattleManager::WinQueue queue) {
    auto& session = SessionData::Instance();
    auto user = UserData::Instance();
    const Timestamp nowTime = Timestamp::FromUnixMilliseconds(now);
    // The first win of an app day starts a collaboration that is held and not yet started.
    if (UserDataLogic::CompareDateWithAppDateSwitchTime(nowTime, session.lastVelmorShowTime) == 1) {
        auto held = UserDataLogic::GetHeldVelmorData(*user, now);
        if (held == nullptr) {
            if (!co_await Settle(VelmorApiService::VelmorShow(Network(), false))) {
                co_return;
            }
            // Looked up again because the first result was taken before the show call. It may
            // still be null, which is no failure: the start is skipped and the win is reported all
            // the same.
            held = UserDataLogic::GetHeldVelmorData(*user, now);
        }
        if (held != nullptr && !UserDataLogic::IsVelmorStart(*user)) {
            if (!co_await Settle(VelmorApiService::VelmorStart(Network(), *held, now))) {
                co_return;
            }
        }
    }
    // GameClearRoutine has already written the final hit points, kills, coins and end time into
    // this run through RecordRun, so recording has to come before this routine is awaited.
    const auto run = session.battleStageInfo;
    const auto stage = StageDataHolder::Instance().Find(stageId);
    // The queue is captured by value, so the callback shares ownership of it and can store the
    // answer whenever the call delivers it.
    const auto keep = [queue](const Api::BattleWinApiRes& answer) { queue->push_back(answer); };
    // A stage id missing from the tables falls through to the ordinary win below.
    if (stage != nullptr && stage->IsCoinRushStage()) {
        if (!co_await Settle(CoinRushApiService::CoinRushWin(Network(), run, keep))) {
            co_return;
        }
        MissionDataLogic::AddCoinRushClearMissionProgress(*user, stageId, 1);
        VelmorMissionDataLogic::AddCoinRushClearMissionProgress(*user, stageId, 1);
    } else {
        // Read once before the wait, so the level sent to the server and the one counted for the
        // missions are the same.
        const int32_t exLevel = session.selectedExLevel;
        if (!co_await Settle(BattleApiService::BattleWin(Network(), run, exLevel, keep))) {
            co_return;
        }
        MissionDataLogic::AddStageClearMissionProgress(*user, stageId, 1);
        MissionDataLogic::AddWorldClearMissionProgress(*user, stageId);
        MissionDataLogic::AddBeginnerMissionProgress(*user, stageId);
        VelmorMissionDataLogic::AddStageClearMissionProgress(*user, stageId, exLevel > 0, 1);
    }
    // Kills count for the collaboration's missions after every win fought in a battle.
    if (auto* battle = BattleManager::Instance()) {
        VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(*user, battle->model.destroyCount.value());
    }
}

}  // namespace

// The caller must await the routine to its end before looking at the queue. Both hold the same
// queue, so an answer pushed inside the routine shows up in the returned one.
std::pair<Routine<>, BattleManager::WinQueue> BattleManager::BattleWinDataApply(int64_t now, int32_t stageId) {
    auto queue = std::make_shared<std::deque<Api::BattleWinApiRes>>();
    return {WinDataApplyRoutine(now, stageId, queue), queue};
}

Routine<> BattleManager::ShowPomberlynPopup() {
    auto& popup = Instantiate<PomberlynPopupScript>(templates.pomberlynPopupTemplate);
    co_await ShowPopupOf(popup.GetComponent<PopupScript>());
    const auto user = UserData::Instance();
    // The phase moves on only if the tutorial still stands at this very step, so showing the popup
    // at another time does not skip a phase.
    if (!TutorialManager::HasFinishedTutorial(*user) &&
        user->tutorialPhase.value() == TutorialPhase::_54_PLAYER_CHOOSE_SENNIN) {
        TutorialManager::ProceedTutorialPhase(*user);
    }
}

void BattleManager::StartGameClear(std::function<void()> callback) {
    mode = Finishing;
    outcome = Outcome::Clear;
    if (!callback) {
        callback = [] { Engine::Instance().LoadScene("MainScene"); };
    }
    // Without a game manager there is no network or popup manager to use, so nothing is recorded,
    // sent or shown and the callback runs at once.
    if (Root() == nullptr) {
        callback();
        return;
    }
    StartRoutine(GameClearRoutine(std::move(callback)));
}

void BattleManager::StartGameOver() {
    mode = Finishing;
    outcome = Outcome::GameOver;
    if (Root() == nullptr) {
        Engine::Instance().LoadScene("MainScene");
        return;
    }
    StartRoutine(GameOverRoutine());
}

// Copies the battle's final numbers into the session's run, which the win and lose calls then
// send. Without a run it does nothing. When `withCoin` is false, the run keeps the coin value it
// had.
void BattleManager::RecordRun(int64_t now, bool withCoin) {
    auto run = SessionData::Instance().battleStageInfo;
    if (run == nullptr) {
        return;
    }
    run->shieldPoint = model.hp.value();
    run->killScore = model.destroyCount.value();
    if (withCoin) {
        run->coin = model.coin.value();
    }
    run->endTime = now;
    // Towers are matched to formation entries by id. An entry with no tower on the field keeps its
    // old `powerUp`.
    for (const auto& tower : towerManager()->allTower()) {
        for (auto& entry : run->formation) {
            if (entry.towerId == tower->towerId) {
                entry.powerUp = tower->powerUpCount();
            }
        }
    }
}

Routine<> BattleManager::GameClearRoutine(std::function<void()> callback) {
    mode = Finishing;
    auto* blocker = BattleServices::Blocker();
    // The blocker is released by the same key it was shown with, so the hide call further down
    // must use this one too.
    const void* key = this;
    blocker->ShowBlocker(key, true);
    co_await WaitRealSeconds{1.0};

    battleSpeedManager()->Pause(BattleSpeedManager::PauseType::GameOver);
    // Taken after the one-second wait, so the recorded end time includes it; GameOverRoutine takes
    // its time before waiting. The same value goes into the run and the win call.
    const int64_t now = Clock::NowUnixMilliseconds();
    RecordRun(now, true);
    auto user = UserData::Instance();
    // Both values must be read before the win is applied. Counted afterwards, a first three-star
    // clear would already include itself and the test for zero below would fail.
    const int32_t oldThreeStars = UserDataLogic::Count3StarStageClearRanksExceptTutorialStage(*user);
    const bool tutorialFinished = TutorialManager::HasFinishedTutorial(*user);

    Api::BattleWinApiRes answer;
    if (tutorialFinished) {
        auto [apply, queue] = BattleWinDataApply(now, stageId);
        co_await std::move(apply);
        if (queue->empty()) {
            // The call failed and the network-error screen has taken over.
            co_return;
        }
        answer = queue->front();
    } else {
        // The tutorial's battle tells the server nothing; its reward is the tutorial stage's own.
        const int32_t tutorialStageId = SettingUtil::Find("tutorial_complete_stage_id").int_value;
        const auto stage = StageDataHolder::Instance().Find(tutorialStageId);
        if (stage != nullptr) {
            answer.battleReward.xp = stage->xp;
            answer.battleReward.coin = stage->coin;
            answer.battleReward.perfectJewel = stage->perfect_jewel;
        }
        answer.clearEvaluation = SettingUtil::Find("tutorial_complete_clear_evaluation").int_value;
        auto run = SessionData::Instance().battleStageInfo;
        // Without a run the battle counts as started at `now`. The end time is read afresh and
        // replaces the one RecordRun wrote.
        const int64_t startTime = run != nullptr ? run->startTime : now;
        const int64_t endTime = Clock::NowUnixMilliseconds();
        if (run != nullptr) {
            run->endTime = endTime;
        }
        UserDataLogic::AddBattleReward(*user, tutorialStageId, answer, 0, startTime, endTime);
    }
    // Both paths meet here with `answer` filled, by the server or from the tutorial's settings,
    // and the rest treats them alike.
    const int32_t clearRank = answer.clearEvaluation;
    const BattleReward reward = UserDataLogic::BattleResult(*user, stageId, answer);
    MissionDataLogic::AddEventPointGetCountMissionProgress(*user, answer.eventPoint);
    co_await NextFrame();

    blocker->HideBlocker(key);
    BattleServices::Sound()->StopBgm();
    auto& popup = Instantiate<StageClearPopupScript>(templates.clearPopupTemplate);
    // The three-star notice needs a finished tutorial, no earlier three-star clear and a rank of
    // at least 3. With 0 earlier ones and rank 3 it is true; with 1 earlier one, or with rank 2,
    // it is false.
    popup.Init(reward, clearRank, oldThreeStars == 0 && clearRank >= 3 && tutorialFinished);
    co_await ShowPopupOf(popup.GetComponent<PopupScript>());

    Root()->popupManager()->ShowMissionAnnouncement();
    if (callback) {
        callback();
    }
}

Routine<> BattleManager::GameOverRoutine() {
    mode = Finishing;
    const int64_t now = Clock::NowUnixMilliseconds();
    // The coins of a lost battle are not written into the run.
    RecordRun(now, false);
    auto* blocker = BattleServices::Blocker();
    const void* key = this;
    blocker->ShowBlocker(key, false);
    co_await WaitSeconds{1.0};

    BattleServices::Sound()->StopBgm();
    battleSpeedManager()->Pause(BattleSpeedManager::PauseType::GameOver);
    auto user = UserData::Instance();
    auto run = SessionData::Instance().battleStageInfo;
    if (model.isRankingBattle) {
        // Read before the score is sent, so the popup gets the high score from before this battle.
        // A player with no ranking status counts as having 0.
        const int32_t oldHighScore = user->rankingBattleStatus != nullptr ? user->rankingBattleStatus->highScore : 0;
        const int64_t startTime = run != nullptr ? run->startTime : now;
        // The ranking is looked up by the battle's start but must still be held at its end. If it
        // closes at 1000 and the battle runs from 900 to 1010, the lookup uses 900, the check uses
        // 1010, and the player gets the message below instead of a result.
        const auto schedule = UserDataLogic::GetNowHoldingRankingBattleData(*user, startTime);
        if (schedule != nullptr && schedule->IsNowHolding(now)) {
            const bool sent = co_await Settle(BattleApiService::RankingBattleLose(
                Network(), schedule->id, run, model.rankingScore.value(), Timestamp::FromUnixMilliseconds(now)));
            // Hidden before the outcome is tested, because the early return would otherwise leave
            // the blocker up over the network-error screen.
            blocker->HideBlocker(key);
            if (!sent) {
                co_return;
            }
            MissionDataLogic::AddRankingStagePlayCountMissionProgress(*user);
            VelmorMissionDataLogic::AddRankingStagePlayCountMissionProgress(*user);
            VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(*user, model.destroyCount.value());
            auto& popup = Instantiate<RankingResultPopupScript>(templates.rankingResultTemplate);
            popup.Init(model, oldHighScore);
            co_await ShowPopupOf(popup.GetComponent<PopupScript>());
        } else {
            // The ranking ended during the battle: nothing is reported.
            blocker->HideBlocker(key);
            co_await Root()->popupManager()->ShowMessagePopup(LocalizeUtil::GetText("ranking_end_title"),
                                                              LocalizeUtil::GetText("ranking_end_message"), "OK");
        }
    } else {
        // An ordinary defeat adds no mission progress here, unlike a ranking battle, whose play
        // and kills count once the score has been sent.
        const bool sent = co_await Settle(BattleApiService::BattleLose(Network(), run));
        blocker->HideBlocker(key);
        if (!sent) {
            co_return;
        }
        auto& popup = Instantiate<GameOverPopupScript>(templates.gameOverPopupTemplate);
        co_await ShowPopupOf(popup.GetComponent<PopupScript>());
    }
    // Reached after a result popup or the ranking-ended message, but not after a failed call,
    // which has returned above. The announcement is requested before the scene changes, as in
    // GameClearRoutine.
    Root()->popupManager()->ShowMissionAnnouncement();
    Engine::Instance().LoadScene("MainScene");
}

}  // namespace Vesk
