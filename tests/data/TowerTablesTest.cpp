/*
 * Loads tower, love, skill and related rows from JSON text and checks what the tables derive from
 * them. The tests cover stage unlocking, character flags, love levels, skill descriptions and the
 * links from a tower to its other rows. Each test loads just the rows it needs and then asks the
 * shared table instances, so a lookup sees the rows that were loaded last.
 */
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"

namespace Vesk {
namespace {

using MasterTesting::LoadRows;
using Mode = Constants::ChallengeMode;

class TowerTablesTest : public MasterTesting::MasterFixture {};

TEST_F(TowerTablesTest, TowersUnlockWithTheirStage) {
    // Conditions of 0 and -1 both mean that no stage is needed. Towers 2 and 4 each wait for a
    // stage of their own.
    LoadRows<TowerDataHolder>(R"({"id":1,"enabled":true,"unlock_condition_stage":0},
                                 {"id":2,"enabled":true,"unlock_condition_stage":15},
                                 {"id":3,"enabled":true,"unlock_condition_stage":-1},
                                 {"id":4,"enabled":true,"unlock_condition_stage":16})");
    LoadRows<WorldDataHolder>(R"({"id":1,"enabled":true,"type":0})");
    LoadRows<StageDataHolder>(R"({"id":15,"enabled":true,"world_id":1},{"id":16,"enabled":true,"world_id":1})");
    UserData user;
    TowerDataHolder& towers = TowerDataHolder::Instance();
    // Asks the table afresh on every call, so the same helper shows the state before and after a
    // stage is cleared.
    auto ids = [&] {
        std::vector<int32_t> unlocked;
        for (const auto& tower : towers.FindUnlockedTowers(user)) {
            unlocked.push_back(tower->id);
        }
        return unlocked;
    };
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 3}));
    // Clearing stage 15 opens tower 2 only; tower 4 still waits for stage 16.
    user.clearStages[15] = 1;
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(towers.FindByUnlockConditionStageId(16)->id, 4);
    EXPECT_EQ(towers.FindByUnlockConditionStageId(17), nullptr);
}

TEST_F(TowerTablesTest, CharacterFlagsDecideChallengesAndMultiType) {
    LoadRows<TowerDataHolder>(R"({"id":1,"enabled":true,"wimb":true,"pomb":true},
                                 {"id":2,"enabled":true,"chdw":true},
                                 {"id":3,"enabled":true})");
    struct Case {
        int32_t tower;
        Mode mode;
        bool enabled;
    };
    // OFF and ALL accept a tower without any flag, as tower 3 shows for ALL; the other modes need
    // the matching flag.
    const Case cases[] = {
        {1, Mode::WIMB, true}, {1, Mode::POMB, true},  {1, Mode::CHDW, false}, {1, Mode::BRNT, false},
        {1, Mode::OFF, true},  {1, Mode::ALL, true},   {2, Mode::CHDW, true},  {2, Mode::WIMB, false},
        {3, Mode::ALL, true},  {3, Mode::BRNT, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowerDataHolder::Instance().Find(c.tower)->IsChallengeEnabled(c.mode), c.enabled)
            << c.tower << " in mode " << static_cast<int>(c.mode);
    }
    // More than one flag makes a tower multi-type: tower 1 has two, tower 2 one and tower 3 none.
    EXPECT_TRUE(TowerDataHolder::Instance().Find(1)->IsMultiType());
    EXPECT_FALSE(TowerDataHolder::Instance().Find(2)->IsMultiType());
    EXPECT_FALSE(TowerDataHolder::Instance().Find(3)->IsMultiType());
}

TEST_F(TowerTablesTest, AffectionLevelIsTheLastRowReached) {
    LoadRows<TowerLoveDataHolder>(R"({"id":1,"enabled":true,"love":0},{"id":2,"enabled":true,"love":100},
                                     {"id":3,"enabled":true,"love":300})");
    // A threshold counts as reached when it is equalled, so 99 gives level 1 and 100 gives level
    // 2. Below the first threshold there is no row, and the null result is read as level 0.
    const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {5000, 3}};
    for (const auto& [love, level] : cases) {
        const auto row = TowerLoveDataHolder::Instance().FindLevel(love);
        EXPECT_EQ(row ? row->id : 0, level) << love;
    }
}

TEST_F(TowerTablesTest, SkillDescriptions) {
    _texts["tower_skill_1"] = "{0}s attack {1}";
    _texts["tower_skill_2"] = "{0} damage, slow {1}";
    _texts["tower_skill_3"] = "{0} damage, knock {1}";
    _texts["tower_skill_4"] = "{0} damage, stop {1}";
    _texts["tower_skill_5"] = "{0} damage";
    _texts["tower_skill_6"] = "for {0}s";
    _texts["tower_skill_7"] = "plain";
    // Each array holds one value per rarity, starting at rarity 1. Several rows fill more than one
    // array, or hold a zero, to fix which value takes {1} and how it is written.
    LoadRows<TowerBattleSkillDataHolder>(R"(
        {"id":1,"enabled":true,"type":9,"time":[5,6],"range":[7,8],"attack":[100,200],"interval":[30,31]},
        {"id":2,"enabled":true,"type":9,"damage":[10,20],"slow":[500,1500],"kb":[3,4]},
        {"id":3,"enabled":true,"type":9,"damage":[10,20],"kb":[0,2]},
        {"id":4,"enabled":true,"type":9,"damage":[10,20],"stop":[2000,1250]},
        {"id":5,"enabled":true,"type":9,"damage":[10,20]},
        {"id":6,"enabled":true,"type":2,"time":[5,6]},
        {"id":7,"enabled":true,"type":4,"time":[5,6]})");
    struct Case {
        int32_t skill;
        int32_t rarity;
        const char* text;
    };
    // Slow and stop are stored in thousandths and shown with at most one decimal: 500 becomes ".5"
    // without a leading zero, and 1250 is rounded to "1.3". Knock is shown unscaled, and a zero
    // there leaves the place blank. Skill 2 has both slow and knock, and slow is the one shown.
    const Case cases[] = {
        {1, 2, "6s attack 200"},  // attack comes before range
        {2, 1, "10 damage, slow .5"},
        {2, 2, "20 damage, slow 1.5"},
        {3, 1, "10 damage, knock "},
        {3, 2, "20 damage, knock 2"},
        {4, 1, "10 damage, stop 2"},
        {4, 2, "20 damage, stop 1.3"},
        {5, 1, "10 damage"},
        {6, 2, "for 6s"},
        {7, 1, "plain"},
        {1, 6, "0s attack 0"},  // past the end of the arrays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowerBattleSkillDataHolder::Instance().Find(c.skill)->GetNoteText(c.rarity), c.text)
            << c.skill << " at " << c.rarity;
    }
    // The interval comes back as text, taken from the second entry for rarity 2.
    EXPECT_EQ(TowerBattleSkillDataHolder::Instance().Find(1)->GetInterval(2), "31");
}

TEST_F(TowerTablesTest, TowerReachesItsSkillFullPowerAndTexts) {
    _texts["tower_8"] = "Wimbleroot";
    _texts["tower_note_8"] = "Leads the way";
    // Tower, skill and full power ids all differ, so following the wrong one would find no row.
    LoadRows<TowerDataHolder>(R"({"id":8,"enabled":true,"skill_id":3,"full_power_id":4})");
    LoadRows<TowerBattleSkillDataHolder>(R"({"id":3,"enabled":true,"boss_first":true})");
    LoadRows<TowerFullPowerDataHolder>(R"({"id":4,"enabled":true,"skill_time_addition":[1,2,3,4,5,6]})");
    const auto tower = TowerDataHolder::Instance().Find(8);
    EXPECT_TRUE(tower->battleSkillData()->boss_first);
    // Rarities count from 1, so rarity 6 reads the sixth and last entry.
    EXPECT_EQ(AtRarity(tower->fullPowerData()->skill_time_addition, 6), 6);
    // Name and note are looked up by text keys that end in the tower's id.
    EXPECT_EQ(tower->name(), "Wimbleroot");
    EXPECT_EQ(tower->note(), "Leads the way");
}

}  // namespace
}  // namespace Vesk
