/*
 * Decides which stages and modes are open by joining the user's clear records, kept in maps by
 * stage id, with the stage table. A stage normally opens through a clear of the stage before it,
 * while hard, ex and coin-rush modes hang on fixed condition stages. A missing record reads as
 * rank 0 or ex level 0. The update functions change only the maps in the user state, and the daily
 * play counts are renewed when a play is added, not when they are read.
 */
#include "data/user/StageProgress.h"

#include <string>

#include "data/master/StageTables.h"
#include "data/user/GameDay.h"
#include "data/user/RuleSupport.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

using Difficulty = StageData::StageDifficulty;

std::shared_ptr<const StageData> FixedStage(int32_t world, Difficulty difficulty, int32_t stageNo) {
    return StageDataHolder::Instance().FindByStageInfo(world, difficulty, stageNo);
}

// A condition stage missing from the table counts as not cleared, so the mode behind it stays
// locked.
bool Cleared(const UserData& user, const std::shared_ptr<const StageData>& stage) {
    return stage != nullptr && HasClearedStage(user, stage->id);
}

}  // namespace

int32_t GetStageClearRank(const UserData& user, int32_t stageId) {
    const auto found = user.clearStages.find(stageId);
    return found == user.clearStages.end() ? 0 : found->second;
}

// The three-quarter mark is rounded down by the integer division: with a maximum of 10 it is 7, so
// 7 left gives rank 2 and 6 gives rank 1.
int32_t GetStageClearRank(int32_t clearShield, int32_t maxShield) {
    if (clearShield >= maxShield) {
        return 3;
    }
    return clearShield < maxShield * 75 / 100 ? 1 : 2;
}

// Any entry counts, even one of rank 0, and the stage's kind is not checked. It suits callers that
// already know the stage is a coin-rush stage.
bool HasClearedCoinRushStage(const UserData& user, int32_t stageId) {
    return user.clearStages.contains(stageId);
}

bool HasClearedStage(const UserData& user, int32_t stageId) {
    // A rank above 0 is a clear of any stage; only an entry of rank 0 needs the stage's kind, since on a coin-rush
    // stage the entry alone is the clear.
    const auto found = user.clearStages.find(stageId);
    if (found == user.clearStages.end()) {
        return false;
    }
    if (found->second > 0) {
        return true;
    }
    const auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    return stage != nullptr && stage->IsCoinRushStage();
}

// Any challenge mode is answered with true at once; the rank 3 it takes to play one is tested
// separately by CanChallengeChallengeModeStage.
bool IsUnlockedStage(const UserData& user, int32_t stageId, Constants::ChallengeMode challengeModeType) {
    if (challengeModeType != Constants::ChallengeMode::OFF) {
        return true;
    }
    auto& stages = StageDataHolder::Instance();
    // When a previous stage exists, its clear alone decides, and the rules below are never
    // reached.
    if (const auto previous = stages.FindPreviousStageOf(stageId, Constants::ChallengeMode::OFF)) {
        return HasClearedStage(user, previous->id);
    }
    // The row is used directly, so the id has to be in the stage table.
    const auto stage = stages.Find(stageId);
    const bool isFirstOfFirstWorld = stage->world_id == 1 && stage->stage_no == 1;
    if (!isFirstOfFirstWorld) {
        // Without a previous stage only the first stage of an event world opens by itself.
        return stage->event_point > 0 && stage->stage_no == 1;
    }
    // Only stage 1 of world 1 gets here. The normal one is the entry point of the whole game and
    // has to be open without any record; the hard one waits for the condition stage.
    switch (stage->Difficulty()) {
        case Difficulty::NORMAL:
            return true;
        case Difficulty::HARD:
            return Cleared(user, GetHardModeUnlockConditionStage());
        default:
            return false;
    }
}

std::shared_ptr<const StageData> GetHardModeUnlockConditionStage() {
    return FixedStage(2, Difficulty::NORMAL, 4);
}

// Asks whether the first hard stage is open instead of testing the condition stage itself, so both
// answers follow the same rule in IsUnlockedStage.
bool HasUnlockedHardMode(const UserData& user) {
    const auto first = FixedStage(1, Difficulty::HARD, 1);
    return first != nullptr && IsUnlockedStage(user, first->id, Constants::ChallengeMode::OFF);
}

std::shared_ptr<const StageData> GetExStageUnlockConditionStage() {
    return FixedStage(6, Difficulty::NORMAL, 7);
}

bool HasUnlockedExStageMode(const UserData& user) {
    return Cleared(user, GetExStageUnlockConditionStage());
}

// True needs both a plain stage of difficulty 0 and a player who has unlocked ex mode, so the
// answer for one stage changes with progress.
bool IsExStageExistsStage(const UserData& user, int32_t stageId) {
    const auto stage = StageDataHolder::Instance().Find(stageId);
    if (stage->difficulty != 0 || stage->IsEventStage() || stage->IsRankingStage()) {
        return false;
    }
    return HasUnlockedExStageMode(user);
}

bool CanChallengeExStage(const UserData& user, int32_t stageId) {
    return IsExStageExistsStage(user, stageId) && GetStageClearRank(user, stageId) > 2;
}

bool IsUnlockedSkipStage(const UserData& user, int32_t stageId) {
    return GetStageClearRank(user, stageId) > 2;
}

bool CanChallengeChallengeModeStage(const UserData& userData, int32_t stageid) {
    return GetStageClearRank(userData, stageid) > 2;
}

int32_t GetExStageClearedLevel(const UserData& user, int32_t stageId) {
    const auto found = user.clearExStages.find(stageId);
    return found == user.clearExStages.end() ? 0 : found->second;
}

// Levels are cumulative: a stored 3 covers levels 1 to 3. Level 0 always counts as cleared, since
// a missing record reads as 0.
bool HasClearedExStageLevel(const UserData& user, int32_t stageId, int32_t ex) {
    return GetExStageClearedLevel(user, stageId) >= ex;
}

void UpdateExStageClearState(UserData& userData, int32_t stageId, int32_t exLevel) {
    // The test against 0 keeps battles without an ex level from touching the record.
    if (exLevel > 0 && exLevel > GetExStageClearedLevel(userData, stageId)) {
        userData.clearExStages[stageId] = exLevel;
    }
}

// Takes the flag index, not the challenge mode that the update function takes. The entry is
// created before the index is checked, so even an index out of range, which gives false, leaves an
// entry behind.
bool HasChallengeStageCleared(UserData& userData, int32_t stageId, int32_t mode) {
    auto& flags = userData.clearChallengeStages.try_emplace(stageId, std::array<bool, 5>{}).first->second;
    return mode >= 0 && mode < static_cast<int32_t>(flags.size()) && flags[mode];
}

void UpdateChallengeStageClearState(UserData& userData, int32_t stageId, Constants::ChallengeMode challengeMode) {
    const int32_t index = static_cast<int32_t>(challengeMode) - 1;
    if (index < 0 || index >= 5) {
        return;  // OFF, and no mode beyond the five
    }
    userData.clearChallengeStages.try_emplace(stageId, std::array<bool, 5>{}).first->second[index] = true;
}

int32_t Count3StarStageClearRanksExceptTutorialStage(const UserData& user) {
    const int32_t tutorialStage = Detail::SettingInt("tutorial_complete_stage_id");
    int32_t count = 0;
    for (const auto& [stageId, rank] : user.clearStages) {
        if (rank == 3 && stageId != tutorialStage) {
            ++count;
        }
    }
    return count;
}

// Worlds of another type, or without a first stage in this difficulty, are skipped, but the first
// locked world ends the walk. With worlds 1 and 2 open and 3 locked, the answer is world 2's first
// stage and world 4 is never looked at.
std::shared_ptr<const StageData> GetLastUnlockedWorldFirstStage(const UserData& user, int32_t difficulty) {
    std::shared_ptr<const StageData> answer;
    for (const auto& world : WorldDataHolder::Instance().FindAll()) {
        if (world->type != 0) {
            continue;
        }
        const auto first = FixedStage(world->id, static_cast<Difficulty>(difficulty), 1);
        if (first == nullptr) {
            continue;
        }
        // A world with a first-show story opens on the map only once that story has been told.
        const auto story = FindStoryIdByName("FIRST_SHOW_WORLD_" + std::to_string(world->id));
        const bool storyDone = !story || HasCompleteOnceOnlyStory(user, *story);
        if (!IsUnlockedStage(user, first->id, Constants::ChallengeMode::OFF) || !storyDone) {
            break;
        }
        answer = first;
    }
    return answer;
}

// Only the first coin-rush row opens the mode; with no rows the null result keeps it locked.
std::shared_ptr<const StageData> GetCoinRushFirstUnlockConditionStage() {
    const auto rows = CoinRushDataHolder::Instance().FindAll();
    if (rows.empty()) {
        return nullptr;
    }
    return StageDataHolder::Instance().Find(rows.front()->unlock_stage_id, nullptr);
}

bool HasUnlockedCoinRushMode(const UserData& user) {
    return Cleared(user, GetCoinRushFirstUnlockConditionStage());
}

std::vector<int32_t> GetCoinRushUnlockConditionStageIds() {
    std::vector<int32_t> ids;
    for (const auto& row : CoinRushDataHolder::Instance().FindAll()) {
        ids.push_back(row->unlock_stage_id);
    }
    return ids;
}

// A comparison result of 1 means that the last clear belongs to an earlier game day, so its count
// no longer matters and the full limit is given. On the same day a limit of 3 with 2 plays leaves
// 1, and 5 plays give 0 rather than a negative number that could be mistaken for the -1 of an
// unlimited stage.
int32_t GetRemainingStageChallangeCount(const UserData& user, int32_t stageId, Timestamp time) {
    const int32_t limit = StageDataHolder::Instance().Find(stageId)->daily_limit;
    if (limit == 0) {
        return -1;
    }
    const auto found = user.challengeLimitedStageInfos.find(stageId);
    if (found == user.challengeLimitedStageInfos.end() ||
        CompareDateWithAppDateSwitchTime(time, found->second->lastClearedTime) == 1) {
        return limit;
    }
    return std::max(limit - found->second->lastClearedDayClearCount.value(), 0);
}

void AddStageChallangeCountIfNeeded(UserData& user, int32_t stageId, int32_t addCount, Timestamp time) {
    if (StageDataHolder::Instance().Find(stageId)->difficulty == 0) {
        return;  // plays of normal stages are not counted
    }
    auto& infos = user.challengeLimitedStageInfos;
    const auto found = infos.find(stageId);
    if (found == infos.end()) {
        infos[stageId] = std::make_shared<ChallengeLimitedStageInfo>(time, addCount);
        return;
    }
    auto& info = *found->second;
    // A new game day replaces the old count instead of adding to it: 2 plays plus 1 make 3 today,
    // but 1 tomorrow.
    if (CompareDateWithAppDateSwitchTime(time, info.lastClearedTime) == 1) {
        info.lastClearedDayClearCount.SetValue(addCount);
    } else {
        info.lastClearedDayClearCount.SetValue(info.lastClearedDayClearCount.value() + addCount);
    }
    // Must follow the comparison above; stamped earlier, the new day would no longer be noticed
    // and the old count would go on growing.
    info.lastClearedTime = time;
}

}  // namespace Vesk::UserDataLogic
