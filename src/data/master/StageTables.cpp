/*
 * Binds the world, stage, coin-rush, event and story tables to their JSON names, and works out
 * stage names, challenge rewards and the stages that the previous and next arrows lead to. A stage
 * takes its kind from its world row. The arrow lookups turn away ranking stages, then try coin
 * rush, and after that use event_point above 0 to tell event stages from the rest. Rules on a
 * player's progress take a UserData, and the forms without one get it through WithInstalledUser.
 */
#include "data/master/StageTables.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/MasterText.h"
#include "data/master/RowOrder.h"
#include "data/master/SettingUtil.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(WorldDataHolder, WorldData, "world.json")
VESK_DEFINE_MASTER_TABLE(StageDataHolder, StageData, "stage.json")
VESK_DEFINE_MASTER_TABLE(CoinRushDataHolder, CoinRushData, "coin_rush.json")
VESK_DEFINE_MASTER_TABLE(EventTypeHolder, EventTypeData, "event_type.json")
VESK_DEFINE_MASTER_TABLE(EventChallengeHolder, EventChallengeData, "event_challenge.json")
VESK_DEFINE_MASTER_TABLE(EventScheduleHolder, EventScheduleData, "event_schedule.json")
VESK_DEFINE_MASTER_TABLE(StoryDataHolder, StoryData, "story.json")

namespace {

using ChallengeMode = Constants::ChallengeMode;

// The rules that read "the user" read the installed state; before one is installed they see a fresh account.
template <class Action>
auto WithInstalledUser(Action action) {
    // Holding the shared pointer here keeps the user alive until the action returns, even if
    // another one is installed meanwhile.
    std::shared_ptr<UserData> user = UserData::Instance();
    if (!user) {
        // The fresh account is gone when this returns, so an action must give back a value and
        // never a pointer into the user.
        UserData fresh;
        return action(fresh);
    }
    return action(*user);
}

void SortByStageNo(std::vector<StageDataHolder::Row>& stages) {
    StableSortBy(stages, [](const StageData& stage) { return stage.stage_no; });
}

bool IsThreeStarCleared(const UserData& user, const StageData& stage) {
    return UserDataLogic::CanChallengeChallengeModeStage(user, stage.id);
}

// The ALL challenge of a stage, whose clear also opens its four character modes.
bool IsAllChallengeCleared(UserData& user, const StageData& stage) {
    return UserDataLogic::HasChallengeStageCleared(user, stage.id, 0);
}

// Whether a stage may be the target of an arrow in a challenge mode other than OFF.
bool PassesChallengeTest(UserData& user, const StageData& stage, ChallengeMode mode) {
    // A character mode needs the ALL clear, while ALL itself needs three stars. OFF would be
    // judged like a character mode, so callers must deal with it before they come here.
    return mode == ChallengeMode::ALL ? IsThreeStarCleared(user, stage) : IsAllChallengeCleared(user, stage);
}

}  // namespace

// Find raises KeyNotFound for an id without a row, which is why the callers below use the result
// without a null check.
std::shared_ptr<const WorldData> StageData::GetWorldData() const {
    return WorldDataHolder::Instance().Find(world_id);
}

bool StageData::IsNormalStage() const {
    return GetWorldData()->IsNormalTypeWorld();
}
bool StageData::IsEventStage() const {
    return GetWorldData()->IsThemeEventTypeWorld();
}
bool StageData::IsRankingStage() const {
    return GetWorldData()->IsRankingTypeWorld();
}
bool StageData::IsCoinRushStage() const {
    return GetWorldData()->IsCoinRushTypeWorld();
}

// The ranking name takes no numbers, a normal one takes world and stage, such as 3 and 5, and
// every other world gets the event form with the stage number alone.
std::string StageData::GetStageName() const {
    const auto world = GetWorldData();
    if (world->IsRankingTypeWorld()) {
        return MasterText::Get("stage_name_ranking");
    }
    if (world->IsNormalTypeWorld()) {
        return MasterText::Format("stage_name_normal", {std::to_string(world_id), std::to_string(stage_no)});
    }
    std::string name = MasterText::Format("stage_name_event", {std::to_string(stage_no)});
    // Event worlds number their later, harder stages on from 8.
    if (stage_no >= 8) {
        name += MasterText::Get("stage_name_hard");
    }
    return name;
}

std::string StageData::GetDifficultyText() const {
    switch (difficulty) {
        case 0:
            return "ふつう";
        case 1:
            return "むずかしい";
        default:
            return "なんいどふめい";
    }
}

std::shared_ptr<const StageData> CoinRushData::GetStageData() const {
    return StageDataHolder::Instance().Find(stage_id);
}

bool CoinRushData::IsUnlock() const {
    return WithInstalledUser([this](UserData& user) { return IsUnlock(user); });
}

bool CoinRushData::IsUnlock(const UserData& user) const {
    return UserDataLogic::HasClearedStage(user, unlock_stage_id);
}

// reward1 belongs to ALL and reward2 to reward5 to the four character modes; OFF and unknown
// values earn 0.
int32_t EventChallengeData::GetReward(Constants::ChallengeMode challengeMode) const {
    switch (challengeMode) {
        case ChallengeMode::ALL:
            return reward1;
        case ChallengeMode::WIMB:
            return reward2;
        case ChallengeMode::CHDW:
            return reward3;
        case ChallengeMode::POMB:
            return reward4;
        case ChallengeMode::BRNT:
            return reward5;
        default:
            return 0;
    }
}

// The text key is built from type_use_id, so 12 reads help_popup_text_12. Other story types give
// an empty string without a lookup.
std::string StoryData::GetMessagePopupText(const std::vector<std::string>& args) const {
    if (GetStoryType() != StoryType::MESSAGE_POPUP) {
        return {};
    }
    return MasterText::Format("help_popup_text_" + std::to_string(type_use_id), args);
}

std::vector<StageDataHolder::Row> StageDataHolder::FindByWorldId(int32_t worldId, Difficulty difficulty) {
    std::vector<Row> stages;
    bool hasEventStage = false;
    for (const Row& stage : FindAll()) {
        if (stage->world_id == worldId) {
            stages.push_back(stage);
            // One stage with event points marks the whole world as an event world.
            hasEventStage = hasEventStage || stage->event_point > 0;
        }
    }
    // The filter has to wait until every stage is seen. In an event world the difficulty is
    // ignored, so its normal and hard stages form one list, and a caller gets the same list for
    // either difficulty.
    if (!hasEventStage) {
        std::erase_if(stages, [difficulty](const Row& stage) { return stage->Difficulty() != difficulty; });
    }
    SortByStageNo(stages);
    return stages;
}

std::vector<StageDataHolder::Row> StageDataHolder::FindByEventWorldId(int32_t worldId) {
    std::vector<Row> stages;
    for (const Row& stage : FindAll()) {
        if (stage->world_id == worldId) {
            stages.push_back(stage);
        }
    }
    SortByStageNo(stages);
    return stages;
}

// The arrow lookups may ask for a number outside the world, such as 0 or one past the last;
// nullptr then means there is no such stage.
StageDataHolder::Row StageDataHolder::FindByStageInfo(int32_t worldId, Difficulty difficulty, int32_t stageNo) {
    for (const Row& stage : FindAll()) {
        if (stage->world_id == worldId && stage->Difficulty() == difficulty && stage->stage_no == stageNo) {
            return stage;
        }
    }
    return nullptr;
}

StageDataHolder::Row StageDataHolder::FindByEventStageInfo(int32_t worldId, int32_t stageNo) {
    for (const Row& stage : FindAll()) {
        if (stage->world_id == worldId && stage->stage_no == stageNo) {
            return stage;
        }
    }
    return nullptr;
}

namespace {

// Coin-rush stages have their own arrows only while coin rush is offered.
bool IsCoinRushNavigation(const StageData& stage) {
    // To turn coin rush off, give the setting a value other than 1 and leave its row enabled: a
    // disabled row is not kept by Load, and Find would raise KeyNotFound here for ordinary stages
    // too.
    return SettingUtil::Find("coin_rush_enabled").int_value == 1 &&
           CoinRushDataHolder::Instance().FindByStageId(stage.id) != nullptr;
}

}  // namespace

StageDataHolder::Row StageDataHolder::FindNextStageOf(int32_t stageId, Constants::ChallengeMode challengeMode) {
    return WithInstalledUser([&](UserData& user) { return FindNextStageOf(user, stageId, challengeMode); });
}

StageDataHolder::Row StageDataHolder::FindPreviousStageOf(int32_t stageId, Constants::ChallengeMode challengeMode) {
    return WithInstalledUser([&](UserData& user) { return FindPreviousStageOf(user, stageId, challengeMode); });
}

StageDataHolder::Row StageDataHolder::FindNextStageOf(UserData& user, int32_t stageId,
                                                      Constants::ChallengeMode challengeMode) {
    const Row stage = Find(stageId);
    if (stage->IsRankingStage()) {
        return nullptr;
    }
    if (IsCoinRushNavigation(*stage)) {
        const Row next = FindByStageInfo(stage->world_id, stage->Difficulty(), stage->stage_no + 1);
        if (!next) {
            return nullptr;
        }
        const auto coinRush = CoinRushDataHolder::Instance().FindByStageId(next->id);
        // The next stage needs a coin-rush row of its own and its unlock stage cleared. The way
        // back has no such test.
        return coinRush && coinRush->IsUnlock(user) ? next : nullptr;
    }
    // Only event stages from number 2 on search by challenge progress; stage 1 and stages without
    // event points fall through to the plain list below.
    if (challengeMode != ChallengeMode::OFF && stage->stage_no >= 2 && stage->event_point >= 1) {
        const std::vector<Row> worldStages = FindByEventWorldId(stage->world_id);
        // back() is valid because the list holds at least the current stage, and the sort by
        // stage_no puts the highest number last.
        const int32_t lastNo = worldStages.back()->stage_no;
        // The steps reach past the last number, where no row is found. From stage 3 in a world of
        // 10, numbers 4 to 12 are tried and the first that passes the challenge test is taken,
        // skipping gaps and stages that fail.
        for (int32_t step = 1; step < lastNo; ++step) {
            const Row next = FindByEventStageInfo(stage->world_id, stage->stage_no + step);
            if (next && PassesChallengeTest(user, *next, challengeMode)) {
                return next;
            }
        }
        return nullptr;
    }
    const std::vector<Row> stages = FindByWorldId(stage->world_id, stage->Difficulty());
    const auto at = std::ranges::find_if(stages, [&](const Row& row) { return row->id == stage->id; });
    if (at == stages.end()) {
        return nullptr;
    }
    if (std::next(at) == stages.end()) {
        // After the last stage the arrow moves on to stage 1 of the following world in the same
        // difficulty, so the end of world 2 leads to world 3, or to nullptr if that stage does not
        // exist.
        return FindByStageInfo(stage->world_id + 1, stage->Difficulty(), 1);
    }
    return *std::next(at);
}

StageDataHolder::Row StageDataHolder::FindPreviousStageOf(UserData& user, int32_t stageId,
                                                          Constants::ChallengeMode challengeMode) {
    const Row stage = Find(stageId);
    if (stage->IsRankingStage()) {
        return nullptr;
    }
    if (IsCoinRushNavigation(*stage)) {
        return FindByStageInfo(stage->world_id, stage->Difficulty(), stage->stage_no - 1);
    }
    // Stages without event points step back by number whatever the challenge mode or the player's
    // progress.
    if (stage->event_point <= 0 && stage->stage_no >= 2) {
        return FindByStageInfo(stage->world_id, stage->Difficulty(), stage->stage_no - 1);
    }
    if (stage->event_point <= 0 && stage->world_id >= 2) {
        // The world before may have no stage of this difficulty at all.
        const std::vector<Row> previousWorld = FindByWorldId(stage->world_id - 1, stage->Difficulty());
        // The list is sorted by stage_no, so back() is the last stage of that world; calling it on
        // an empty list would be undefined.
        return previousWorld.empty() ? nullptr : previousWorld.back();
    }
    // What is left here is event stages and the opening stage of the first world. Neither that one
    // nor an event stage 1 has anything before it.
    if (stage->stage_no < 2 || stage->event_point < 1) {
        return nullptr;
    }
    if (challengeMode == ChallengeMode::OFF) {
        return FindByEventStageInfo(stage->world_id, stage->stage_no - 1);
    }
    // Walks down past missing stages and those that fail the test: from stage 5 with only stage 2
    // passing, it tries 4 and 3 and returns 2.
    for (int32_t stageNo = stage->stage_no - 1; stageNo >= 1; --stageNo) {
        const Row previous = FindByEventStageInfo(stage->world_id, stageNo);
        if (previous && PassesChallengeTest(user, *previous, challengeMode)) {
            return previous;
        }
    }
    return nullptr;
}

CoinRushDataHolder::Row CoinRushDataHolder::FindByStageId(int32_t stageId) {
    for (const Row& row : FindAll()) {
        if (row->stage_id == stageId) {
            return row;
        }
    }
    return nullptr;
}

// Looks from the clearing side: given the stage whose clear unlocks a coin rush, it finds the
// first such row in table order.
CoinRushDataHolder::Row CoinRushDataHolder::FindByUnlockStageId(int32_t stageId) {
    for (const Row& row : FindAll()) {
        if (row->unlock_stage_id == stageId) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace Vesk
