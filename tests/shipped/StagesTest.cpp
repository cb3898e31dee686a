// The map: worlds, stages, the lesson stage, coin rushes, theme events and their challenges, stories.

#include "data/master/ItemTables.h"
#include "data/master/StageTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/master/TowerTables.h"
#include "data/user/Stories.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

using ShippedStages = ShippedContent;
using WorldType = WorldData::WorldType;

// The id alone is enough to find the row in a failure message, since it spells out world,
// difficulty and stage number.
std::string Where(const StageData& stage) {
    return "stage " + std::to_string(stage.id);
}

// Scans the whole stage table and keeps the order in which FindAll yields the rows. Nothing is
// sorted here, so the list comparisons further down check order as well as content. A world
// without stages of this difficulty gives an empty list, which is what the ranking and coin-rush
// worlds must have for hard.
std::vector<std::shared_ptr<const StageData>> StagesOf(int32_t worldId, int32_t difficulty) {
    std::vector<std::shared_ptr<const StageData>> stages;
    for (const auto& stage : StageDataHolder::Instance().FindAll()) {
        if (stage->world_id == worldId && stage->difficulty == difficulty) {
            stages.push_back(stage);
        }
    }
    return stages;
}

// Keeps order and repeats, so a missing, doubled or misplaced stage number makes the list differ
// from the expected one.
std::vector<int32_t> Numbers(const std::vector<std::shared_ptr<const StageData>>& stages) {
    std::vector<int32_t> numbers;
    numbers.reserve(stages.size());
    for (const auto& stage : stages) {
        numbers.push_back(stage->stage_no);
    }
    return numbers;
}

TEST_F(ShippedStages, WorldsAreNumberedSoThatNavigationNeverRunsIntoAnother) {
    // Filled by the loop and counted after it. Asking for a type that no world has adds an empty
    // list, so a missing type shows up as a failed comparison and not as an exception.
    std::map<WorldType, std::vector<int32_t>> byType;
    for (const auto& world : WorldDataHolder::Instance().FindAll()) {
        byType[world->Type()].push_back(world->id);
        if (!world->IsNormalTypeWorld()) {
            // The stage after a world's last one is stage 1 of the next id, so a special world stands alone.
            EXPECT_EQ(WorldDataHolder::Instance().Find(world->id - 1, nullptr), nullptr) << "world " << world->id;
            // Both neighbours matter: a world on the id below would lead into this one after its
            // last stage, and this one would lead into a world on the id above.
            EXPECT_EQ(WorldDataHolder::Instance().Find(world->id + 1, nullptr), nullptr) << "world " << world->id;
        }
    }
    // Compared as a list, so the ids must also arrive in rising order. The check on stage 6007 in
    // the next test rests on world 6 being the last normal one.
    EXPECT_EQ(byType[WorldType::NORMAL], (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // The two kinds of event world are counted together, so the split between theme and season
    // events may change while the sum stays 2.
    EXPECT_EQ(byType[WorldType::THEME_EVENT].size() + byType[WorldType::SEASON_EVENT].size(), 2u);
    EXPECT_EQ(byType[WorldType::RANKING].size(), 1u);
    EXPECT_EQ(byType[WorldType::COINRUSH].size(), 1u);
}

// Works in two passes. The first goes through the stages and checks each row against its own
// world; the second goes through the worlds and checks that each has its full run of stages.
TEST_F(ShippedStages, StagesFollowTheNumberingOfTheirWorlds) {
    for (const auto& stage : StageDataHolder::Instance().FindAll()) {
        const std::string where = Where(*stage);
        // For example, hard stage 3 of world 2 must have the id 2 * 1000 + 1 * 100 + 3 = 2103.
        // Other tests use ids such as 1001 and 6007 directly and depend on this scheme.
        EXPECT_EQ(stage->id, stage->world_id * 1000 + stage->difficulty * 100 + stage->stage_no) << where;
        const auto world = WorldDataHolder::Instance().Find(stage->world_id, nullptr);
        // The world is dereferenced below, so a missing one has to end the test here. The stages
        // after it are then not checked in that run.
        ASSERT_NE(world, nullptr) << where;
        EXPECT_EQ(stage->daily_limit, stage->difficulty == 1 ? 3 : 0) << where << ": only hard stages are limited";
        // Comparing the two conditions checks both directions: a theme event stage must give
        // points, and a stage of another world, season events included, must give none.
        EXPECT_EQ(stage->event_point > 0, world->IsThemeEventTypeWorld()) << where;
        // Zero means that the stage has no tower medal; another value is the id of the tower it
        // belongs to.
        if (stage->tower_medal != 0) {
            EXPECT_NE(TowerDataHolder::Instance().Find(stage->tower_medal, nullptr), nullptr) << where;
        }
        if (stage->on_start_story != 0) {
            EXPECT_NE(StoryDataHolder::Instance().Find(stage->on_start_story), nullptr) << where;
        }
        // Season event, ranking and coin-rush stages are left out, so their rewards and stamina
        // cost may be zero.
        if (world->IsNormalTypeWorld() || world->IsThemeEventTypeWorld()) {
            EXPECT_GT(stage->xp, 0) << where;
            EXPECT_GT(stage->coin, 0) << where;
            // Stage 1001 is the lesson, which may cost no stamina. It still has to give xp and
            // coins.
            if (stage->id != 1001) {
                EXPECT_GT(stage->stamina, 0) << where;
            }
        }
        // The game offers an EX play of the normal stages of the normal worlds alone; those all have their EX level.
        const bool hasExPlay = world->IsNormalTypeWorld() && stage->difficulty == 0;
        // Again checked both ways: stage 1003 needs an EX level above zero, while hard stage 1103
        // must not have one.
        EXPECT_EQ(stage->ex_enemy_lv > 0, hasExPlay) << where;
        if (!hasExPlay) {
            EXPECT_EQ(stage->ex_jewel, 0) << where << " has no EX play to pay for";
        }
        // The name is taken as the game builds it, not as the raw text. A brace left in it means
        // that a placeholder was not filled.
        const std::string name = stage->GetStageName();
        EXPECT_EQ(name.find('{'), std::string::npos) << where << " is named " << name;
    }
    // Starting from the worlds finds one that has no stages at all, which the pass over the stages
    // cannot notice.
    for (const auto& world : WorldDataHolder::Instance().FindAll()) {
        const auto normal = Numbers(StagesOf(world->id, 0));
        const auto hard = Numbers(StagesOf(world->id, 1));
        switch (world->Type()) {
            case WorldType::NORMAL:
                EXPECT_EQ(normal, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "world " << world->id;
                EXPECT_EQ(hard, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "world " << world->id;
                break;
            case WorldType::SEASON_EVENT:
            case WorldType::THEME_EVENT:
                EXPECT_EQ(normal, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "world " << world->id;
                // Since the hard stages carry on from the normal ones, a stage number is unique
                // within an event world whatever its difficulty. The challenge rows, which are
                // matched by stage number alone, depend on that.
                EXPECT_EQ(hard, (std::vector<int32_t>{8, 9, 10})) << "event hard stages number on from 8";
                break;
            case WorldType::RANKING:
                EXPECT_EQ(normal, (std::vector<int32_t>{1})) << "world " << world->id;
                EXPECT_TRUE(hard.empty());
                break;
            case WorldType::COINRUSH:
                EXPECT_EQ(normal, (std::vector<int32_t>{1, 2, 3})) << "world " << world->id;
                EXPECT_TRUE(hard.empty());
                break;
        }
    }
    // Stage 7 of the last normal world leads nowhere, and the first stage of world 2 follows world 1's last.
    EXPECT_EQ(StageDataHolder::Instance().FindNextStageOf(6007, Constants::ChallengeMode::OFF), nullptr);
    // Adding one to 1007 would give 1008, which is no stage, so the lookup has to cross into the
    // next world and arrive at 2001.
    const auto next = StageDataHolder::Instance().FindNextStageOf(1007, Constants::ChallengeMode::OFF);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 2001);
}

// Ties the reward of stage 1001 to the level, rarity and tower tables. A change to the numbers in
// one of them can fail here and then needs a matching change in the other.
TEST_F(ShippedStages, TheLessonGivesOneLevelAndOneLevelUpOfTheDrawnTowerAndUnlocksNothingElse) {
    // These rows are fetched without a fallback and dereferenced without a null check, because the
    // test makes no sense unless they exist.
    const auto lesson = StageDataHolder::Instance().Find(1001);
    const auto level2 = LevelDataHolder::Instance().Find(2);
    const auto level3 = LevelDataHolder::Instance().Find(3);
    // A level row's xp is taken as the amount needed to reach that level from the one before. If
    // level 2 took 10 and level 3 took 20, the lesson could give from 10 to 29: enough for level 2
    // and too little for level 3.
    EXPECT_GE(lesson->xp, level2->xp);
    EXPECT_LT(lesson->xp, level2->xp + level3->xp) << "exactly one player level";
    // The drawn tower starts at level 1; its next level costs its base rarity's unit times 2.
    const auto drawn = TowerDataHolder::Instance().Find(50001);
    // This is an equality, not a minimum: with a lvup_coin of 50 the lesson must give exactly 100
    // coins.
    EXPECT_EQ(lesson->coin, RarityDataHolder::Instance().Find(drawn->rarity)->lvup_coin * 2);
    // Both lookups go from a stage to the row it unlocks, and nullptr is the answer wanted here:
    // neither a tower nor a coin rush may name the lesson as its condition.
    EXPECT_EQ(TowerDataHolder::Instance().FindByUnlockConditionStageId(1001), nullptr);
    EXPECT_EQ(CoinRushDataHolder::Instance().FindByUnlockStageId(1001), nullptr);
}

TEST_F(ShippedStages, CoinRushesEventsAndChallengesPointAtWhatExists) {
    const auto rushes = CoinRushDataHolder::Instance().FindAll();
    EXPECT_EQ(rushes.size(), 3u);
    for (const auto& rush : rushes) {
        const std::string where = "coin rush " + std::to_string(rush->id);
        // GetStageData reports a missing stage by throwing, so this call has to succeed before the
        // next line uses its result.
        ASSERT_NO_THROW(rush->GetStageData()) << where;
        EXPECT_TRUE(rush->GetStageData()->IsCoinRushStage()) << where;
        // Both values multiply hit points, so 1 is the lowest that does not shrink or wipe out an
        // enemy's health.
        EXPECT_GE(rush->hp_boss, 1) << where;
        EXPECT_GE(rush->hp_cap, 1) << where;
        EXPECT_GT(rush->max_coin, 0) << where;
        EXPECT_GT(rush->battle_time, 0) << where;
        const auto unlock = StageDataHolder::Instance().Find(rush->unlock_stage_id, nullptr);
        ASSERT_NE(unlock, nullptr) << where;
        EXPECT_TRUE(unlock->IsNormalStage()) << where;
        // Hit points scaled for the rush (hp x factor) stay inside 32 bits.
        for (const auto& enemy : EnemyDataHolder::Instance().FindAll()) {
            if (enemy->boss) {
                // The commander, enemy 10001, is scaled by its own factor; the other bosses share
                // hp_boss. Enemies that are not bosses are not checked against the rush factors.
                const int64_t factor = enemy->id == 10001 ? rush->hp_cap : rush->hp_boss;
                // The product is computed in 64 bits, because in 32 bits it could overflow before
                // the comparison. With 10,000 hit points a factor of 2,100 gives 2,100,000,000 and
                // passes, while 2,200 gives 2,200,000,000 and goes over the limit of
                // 2,147,483,647.
                EXPECT_LT(int64_t{enemy->hp} * factor * 100, int64_t{INT32_MAX}) << where;
            }
        }
    }

    const auto events = EventTypeHolder::Instance().FindAll();
    EXPECT_EQ(events.size(), 2u);
    // Gathers the stage numbers of all events together. Numbers that the events share fall into
    // one entry, because one challenge row serves the same stage number in each of them.
    std::set<int32_t> eventNumbers;
    for (const auto& event : events) {
        const std::string where = "event type " + std::to_string(event->id);
        const auto world = WorldDataHolder::Instance().Find(event->world_id, nullptr);
        ASSERT_NE(world, nullptr) << where;
        EXPECT_TRUE(world->IsThemeEventTypeWorld()) << where;
        EXPECT_TRUE(event->challenge_enabled) << where;
        // An event has two talk groups and both must contain lines; a group number that matches no
        // talk gives an empty result and fails.
        for (const int32_t group : {event->talk_group_no, event->talk_group_no2}) {
            EXPECT_FALSE(TalkDataHolder::Instance().FindGroupNo(group).empty()) << where << " talk " << group;
        }
        for (const auto& stage : StageDataHolder::Instance().FindByEventWorldId(event->world_id)) {
            eventNumbers.insert(stage->stage_no);
        }
        ExpectText("event_" + std::to_string(event->id), where);
    }
    std::set<int32_t> challengeIds;
    for (const auto& challenge : EventChallengeHolder::Instance().FindAll()) {
        challengeIds.insert(challenge->id);
        EXPECT_GT(challenge->GetReward(Constants::ChallengeMode::ALL), 0) << "challenge " << challenge->id;
    }
    // Comparing the sets finds a stage number without a challenge row as well as a challenge row
    // without a stage.
    EXPECT_EQ(challengeIds, eventNumbers) << "one challenge row for each event stage number";
}

// Checks the stories from both sides: first that the names listed here lead to a row, then that
// every row in the table has something to show, whether or not it is listed.
TEST_F(ShippedStages, EveryStoryHasARowAndWhatItShowsExists) {
    // The list is kept by hand, so a new story name is covered by the first loop only once it is
    // added here.
    const char* names[] = {"WORLD_UNLOCKED",
                           "HARD_WORLD_UNLOCKED",
                           "HARD_WORLD_FIRST_SHOW",
                           "TOWER_MEDAL_UNLOCKED",
                           "COMPLETE_AN_ALBUM",
                           "EX_STAGE_UNLOCKED",
                           "COIN_RUSH_FIRST_UNLOKED",
                           "COIN_RUSH_UNLOKED",
                           "GACHA_ONE_TIME_FREE",
                           "JEWEL_SHOP_DESCRIPTION",
                           "SHOP_DESCRIPTION",
                           "ALBUM_DESCRIPTION",
                           "ITEM_DESCRIPTION",
                           "THREE_STARS_EVALUATION_DESCRIPTION",
                           "RANKING_BATTLE_DESCRIPTION",
                           "BATTLE_CHARA_SIGNBOARD_DESCRIPTION",
                           "BATTLE_ENEMY_ROUTE_DESCRIPTION",
                           "GACHA_DESCRIPTION",
                           "PRESENT_DESCRIPTION",
                           "THEME_EVENT_DESCRIPTION",
                           "THEME_EVEN_SHOPT_DESCRIPTION",
                           "EX_STAGE_DESCRIPTION",
                           "EVENT_CHARENGE_STAGE_DESCRIPTION",
                           "TOWER_VIEW_DESCRIPTION",
                           "COIN_RUSH_UNLOKED_HELP",
                           "COIN_RUSH_DESCRIPTION",
                           "OMIKUJI_EVENT_DESCRIPTION",
                           "TOWER_POSSESSION_EFFECT_DESCRIPTION",
                           "ENEMY_ICON_DESCRIPTION",
                           "RANKING_BATTLE_FIRST_TALK",
                           "FIRST_ADDED_ENEMY_TO_SHOP",
                           "VELMOR_FIRST_TALK",
                           "FIRST_SHOW_WORLD_3",
                           "FIRST_SHOW_WORLD_5",
                           "FIRST_SHOW_WORLD_8",
                           "FIRST_SHOW_WORLD_11",
                           "FIRST_SHOW_WORLD_14",
                           "FIRST_SHOW_WORLD_17",
                           "FIRST_SHOW_WORLD_20"};
    for (const char* name : names) {
        const auto id = FindStoryIdByName(name);
        // The id is dereferenced on the next line, so an unknown name must stop the test first.
        // The names after it are then not tried in that run.
        ASSERT_TRUE(id) << name;
        EXPECT_NE(StoryDataHolder::Instance().Find(static_cast<int32_t>(*id)), nullptr) << name << " has no row";
    }
    for (const auto& story : StoryDataHolder::Instance().FindAll()) {
        const std::string where = "story " + std::to_string(story->id);
        // The type decides what type_use_id refers to: the number in a popup text key, a set of
        // help pages or a talk group. Each case therefore looks it up in a different place.
        switch (story->GetStoryType()) {
            case StoryType::MESSAGE_POPUP: {
                ExpectText("help_popup_text_" + std::to_string(story->type_use_id), where);
                // Fills the text with one sample argument, as a real popup would be filled, so
                // that a placeholder that stays open can be seen in the result.
                const std::string text = story->GetMessagePopupText({"X"});
                EXPECT_EQ(text.find('{'), std::string::npos) << where << ": " << text;
                break;
            }
            case StoryType::USER_HELP:
                EXPECT_FALSE(UserHelpDataHolder::Instance().FindUserHelpDatas(story->type_use_id).empty()) << where;
                break;
            case StoryType::CHARA_TALK:
                EXPECT_FALSE(TalkDataHolder::Instance().FindGroupNo(story->type_use_id).empty()) << where;
                break;
            case StoryType::OTHER:
                // A row of this type has nothing that could be looked up or shown, so its mere
                // presence in the table is a failure.
                ADD_FAILURE() << where << " shows nothing";
                break;
        }
    }
}

}  // namespace
}  // namespace Vesk::Shipped
