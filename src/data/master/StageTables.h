#pragma once

// The map of the game: worlds, stages, coin-rush stages, theme-event types and challenges, and stories.
//
// The stage navigation and the coin-rush unlock read the installed user state (`UserData::Instance`); the forms that
// take a user state work on the one given, as the server does.

#include <cstdint>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/master/AbstractDataHolder.h"

namespace Vesk {

class UserData;

struct WorldData : AbstractData {
    enum class WorldType : int32_t {
        NORMAL = 0,
        SEASON_EVENT = 2,
        THEME_EVENT = 3,
        RANKING = 4,
        COINRUSH = 5,
    };

    int32_t type = 0;
    VESK_FIELDS_BASE(AbstractData, type)
    VESK_MASTER_ROW()

    WorldType Type() const { return static_cast<WorldType>(type); }
    bool IsNormalTypeWorld() const { return type == 0; }
    bool IsRankingTypeWorld() const { return type == 4; }
    bool IsThemeEventTypeWorld() const { return type == 2 || type == 3; }
    bool IsCoinRushTypeWorld() const { return type == 5; }
};

struct StageData : AbstractData {
    enum class StageDifficulty : int32_t {
        NORMAL = 0,
        HARD = 1,
    };

    int32_t world_id = 0;
    int32_t difficulty = 0;
    int32_t stage_no = 0;
    int32_t stamina = 0;
    int32_t xp = 0;
    int32_t coin = 0;
    int32_t daily_limit = 0;
    int32_t tower_medal = 0;
    int32_t tower_medal_ratio = 0;
    int32_t event_point = 0;
    int32_t perfect_jewel = 0;
    int32_t on_start_story = 0;
    int32_t ex_enemy_lv = 0;
    int32_t ex_jewel = 0;
    int32_t event_thumb_id = 0;
    std::string event_thumb_type;
    VESK_FIELDS_BASE(AbstractData, world_id, difficulty, stage_no, stamina, xp, coin, daily_limit, tower_medal,
                     tower_medal_ratio, event_point, perfect_jewel, on_start_story, ex_enemy_lv, ex_jewel,
                     event_thumb_id, event_thumb_type)
    VESK_MASTER_ROW()

    StageDifficulty Difficulty() const { return static_cast<StageDifficulty>(difficulty); }
    bool IsMoreDifficultThan(StageDifficulty opponent) const { return difficulty > static_cast<int32_t>(opponent); }
    bool IsMoreOrEqualDifficultThan(StageDifficulty opponent) const {
        return difficulty >= static_cast<int32_t>(opponent);
    }

    /// The world row of `world_id`; raises KeyNotFound when the world table lacks it.
    std::shared_ptr<const WorldData> GetWorldData() const;
    bool IsNormalStage() const;
    bool IsEventStage() const;
    bool IsRankingStage() const;
    bool IsCoinRushStage() const;

    std::string GetStageName() const;
    /// Fixed labels of the difficulty, not localised.
    std::string GetDifficultyText() const;
};

struct CoinRushData : AbstractData {
    int32_t stage_id = 0;
    int32_t max_coin = 0;
    int32_t hp_boss = 0;
    int32_t hp_cap = 0;
    int32_t battle_time = 0;
    int32_t unlock_stage_id = 0;
    VESK_FIELDS_BASE(AbstractData, stage_id, max_coin, hp_boss, hp_cap, battle_time, unlock_stage_id)
    VESK_MASTER_ROW()

    /// The stage row of `stage_id`; raises KeyNotFound when the stage table lacks it.
    std::shared_ptr<const StageData> GetStageData() const;
    /// Whether the installed user has cleared `unlock_stage_id`.
    bool IsUnlock() const;
    bool IsUnlock(const UserData& user) const;
};

struct EventTypeData : AbstractData {
    int32_t world_id = 0;
    int32_t talk_group_no = 0;
    int32_t talk_group_no2 = 0;
    bool long_term = false;
    bool challenge_enabled = false;
    bool has_limited_mission = false;
    VESK_FIELDS_BASE(AbstractData, world_id, talk_group_no, talk_group_no2, long_term, challenge_enabled,
                     has_limited_mission)
    VESK_MASTER_ROW()
};

/// One row a stage number of an event world (id = `stage_no`): the challenge rewards of modes ALL to BRNT.
struct EventChallengeData : AbstractData {
    int32_t reward1 = 0;
    int32_t reward2 = 0;
    int32_t reward3 = 0;
    int32_t reward4 = 0;
    int32_t reward5 = 0;
    int32_t challenge_enemy_lv = 0;
    VESK_FIELDS_BASE(AbstractData, reward1, reward2, reward3, reward4, reward5, challenge_enemy_lv)
    VESK_MASTER_ROW()

    int32_t GetReward(Constants::ChallengeMode challengeMode) const;
};

struct EventScheduleData : AbstractData {
    std::string app_version;
    VESK_FIELDS_BASE(AbstractData, app_version)
    VESK_MASTER_ROW()
};

enum class StoryType : int32_t {
    MESSAGE_POPUP = 1,
    USER_HELP = 2,
    CHARA_TALK = 3,
    OTHER = 4,
};

struct StoryData : AbstractData {
    int32_t type = 0;
    int32_t type_use_id = 0;
    VESK_FIELDS_BASE(AbstractData, type, type_use_id)
    VESK_MASTER_ROW()

    StoryType GetStoryType() const { return static_cast<StoryType>(type); }
    /// A message popup's help text, filled with `args`; the empty text for the other types.
    std::string GetMessagePopupText(const std::vector<std::string>& args) const;
};

extern template class AbstractDataHolder<WorldData>;
extern template class AbstractDataHolder<StageData>;
extern template class AbstractDataHolder<CoinRushData>;
extern template class AbstractDataHolder<EventTypeData>;
extern template class AbstractDataHolder<EventChallengeData>;
extern template class AbstractDataHolder<EventScheduleData>;
extern template class AbstractDataHolder<StoryData>;

class WorldDataHolder final : public AbstractDataHolder<WorldData> {
    VESK_MASTER_TABLE(WorldDataHolder)
};

class StageDataHolder final : public AbstractDataHolder<StageData> {
public:
    using Difficulty = StageData::StageDifficulty;

    /// The stages of a world by `stage_no` (equal numbers in id order); only those of `difficulty` unless one of the
    /// world's stages is an event stage.
    std::vector<Row> FindByWorldId(int32_t worldId, Difficulty difficulty);
    /// Every stage of a world by `stage_no`.
    std::vector<Row> FindByEventWorldId(int32_t worldId);
    Row FindByStageInfo(int32_t worldId, Difficulty difficulty, int32_t stageNo);
    Row FindByEventStageInfo(int32_t worldId, int32_t stageNo);

    /// The stage before or after `stageId` for the stage popup's arrows, or nullptr.
    Row FindPreviousStageOf(int32_t stageId, Constants::ChallengeMode challengeMode);
    Row FindNextStageOf(int32_t stageId, Constants::ChallengeMode challengeMode);
    Row FindPreviousStageOf(UserData& user, int32_t stageId, Constants::ChallengeMode challengeMode);
    Row FindNextStageOf(UserData& user, int32_t stageId, Constants::ChallengeMode challengeMode);

    VESK_MASTER_TABLE(StageDataHolder)
};

class CoinRushDataHolder final : public AbstractDataHolder<CoinRushData> {
public:
    Row FindByStageId(int32_t stageId);
    Row FindByUnlockStageId(int32_t stageId);

    VESK_MASTER_TABLE(CoinRushDataHolder)
};

class EventTypeHolder final : public AbstractDataHolder<EventTypeData> {
    VESK_MASTER_TABLE(EventTypeHolder)
};

class EventChallengeHolder final : public AbstractDataHolder<EventChallengeData> {
    VESK_MASTER_TABLE(EventChallengeHolder)
};

class EventScheduleHolder final : public AbstractDataHolder<EventScheduleData> {
    VESK_MASTER_TABLE(EventScheduleHolder)
};

class StoryDataHolder final : public AbstractDataHolder<StoryData> {
public:
    using AbstractDataHolder<StoryData>::Find;
    /// The story of `storyId`, or nullptr when the table lacks it.
    Row Find(int32_t storyId) { return AbstractDataHolder<StoryData>::Find(storyId, nullptr); }

    VESK_MASTER_TABLE(StoryDataHolder)
};

}  // namespace Vesk
