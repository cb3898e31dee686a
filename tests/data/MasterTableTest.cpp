/*
 * Exercises the master tables: JSON text with a rows array goes in through Load or from a packaged
 * file on disk, and rows come out through Find and FindAll as shared pointers. The holders are
 * singletons, so the fixture clears them before and after each test, and at teardown the collected
 * faults must equal _expectedFaults. PackagedCopyTest adds a temporary content folder, from which
 * an empty table fills itself at a lookup. Further tests cover the settings, the set of table file
 * names and the stable sort.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "data/master/AbstractData.h"
#include "data/master/MasterTables.h"
#include "data/master/RowOrder.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"

namespace Vesk {
namespace {

using MasterTesting::LoadRows;
using MasterTesting::TableText;

class MasterTableTest : public MasterTesting::MasterFixture {};

// Keeps the order of the list, so comparing the result checks the order FindAll gives as well as
// its contents.
std::vector<int32_t> Ids(const std::vector<std::shared_ptr<const LevelData>>& rows) {
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) {
        ids.push_back(row->id);
    }
    return ids;
}

// Seven input rows leave three. The second row 7 replaces the first, so its xp is 2. Row 3 has no
// enabled member and is dropped just like the disabled row 4. The input starts with 9, so getting
// 7, 8, 9 shows that the list is ordered by id and not by position in the file.
TEST_F(MasterTableTest, KeepsEnabledRowsByIdAndTheLaterOfTwoEnabledRows) {
    LoadRows<LevelDataHolder>(R"({"id":9,"enabled":true,"xp":90},
                                 {"id":7,"enabled":true,"xp":1},
                                 {"id":7,"enabled":true,"xp":2},
                                 {"id":8,"enabled":true,"xp":80},
                                 {"id":8,"enabled":false,"xp":81},
                                 {"id":3,"xp":30},
                                 {"id":4,"enabled":false,"xp":40})");
    LevelDataHolder& table = LevelDataHolder::Instance();
    EXPECT_EQ(Ids(table.FindAll()), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(table.Find(7)->xp, 2);
    EXPECT_EQ(table.Find(8)->xp, 80);  // a disabled row never removes an enabled one
    EXPECT_EQ(table.Find(3, nullptr), nullptr);
}

TEST_F(MasterTableTest, AbsentIdIsNoneOrKeyNotFound) {
    LoadRows<LevelDataHolder>(R"({"id":1,"enabled":true})");
    // The second argument is what an absent id gives back. The form without it throws, so it suits
    // callers that know the id exists.
    EXPECT_EQ(LevelDataHolder::Instance().Find(5, nullptr), nullptr);
    EXPECT_THROW(LevelDataHolder::Instance().Find(5), KeyNotFound);
}

TEST_F(MasterTableTest, FindAllGivesANewListOfSharedRows) {
    LoadRows<LevelDataHolder>(R"({"id":1,"enabled":true,"xp":5},{"id":2,"enabled":true})");
    auto list = LevelDataHolder::Instance().FindAll();
    // A copy of the shared pointer, which keeps the row alive after the list is cleared and the
    // table reloaded.
    const auto kept = list.front();
    list.clear();
    // The cleared list belonged to the caller, so the table still holds both rows.
    EXPECT_EQ(LevelDataHolder::Instance().FindAll().size(), 2u);
    // A row handed out stays valid and unchanged when the table is reloaded.
    LoadRows<LevelDataHolder>(R"({"id":1,"enabled":true,"xp":6})");
    EXPECT_EQ(kept->xp, 5);
    EXPECT_EQ(LevelDataHolder::Instance().Find(1)->xp, 6);
}

TEST_F(MasterTableTest, RefusedTextKeepsTheRowsAndFails) {
    // Each text breaks one rule: no text, no JSON, an array at the top, rows missing or not an
    // array, a member of the wrong type, a fraction, a null, a missing closing brace. The id
    // 4294967296 is 2 to the power 32, which would turn into 0 if it were cut down to 32 bits, so
    // it has to be refused and not narrowed.
    const char* refused[] = {
        "",
        "not json",
        R"([{"id":1,"enabled":true}])",
        R"({})",
        R"({"rows":{"id":1}})",
        R"({"rows":[{"id":"one","enabled":true}]})",
        R"({"rows":[{"id":2,"enabled":1}]})",
        R"({"rows":[{"id":2.5,"enabled":true}]})",
        R"({"rows":[{"id":4294967296,"enabled":true}]})",
        R"({"rows":[{"id":2,"enabled":true,"xp":null}]})",
        R"({"rows":[{"id":2,"enabled":true}])",
    };
    LoadRows<LevelDataHolder>(R"({"id":1,"enabled":true,"xp":10})");
    for (const char* text : refused) {
        EXPECT_FALSE(LevelDataHolder::Instance().Load(text)) << text;
        // Several refused texts carry a row with id 2. Seeing id 1 alone shows that a refused text
        // is not applied in part.
        EXPECT_EQ(Ids(LevelDataHolder::Instance().FindAll()), std::vector<int32_t>{1}) << text;
    }
}

TEST_F(MasterTableTest, UnknownMembersAreIgnoredAndAbsentOnesKeepTheirDefaults) {
    // The unknown member holds an array, so a whole nested value has to be skipped, not just a
    // single number.
    LoadRows<TowerDataHolder>(R"({"id":3,"enabled":true,"rarity":2,"future_member":[1,2]})");
    const auto tower = TowerDataHolder::Instance().Find(3);
    EXPECT_EQ(tower->rarity, 2);
    EXPECT_EQ(tower->cost, 0);
    EXPECT_FALSE(tower->pomb);
}

// Gives each test its own content folder on disk. The tables start out empty, so a test writes its
// files first and then lets a lookup find them.
class PackagedCopyTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        // The test name in the path keeps the folders of different tests apart.
        _root = std::filesystem::temp_directory_path() /
                ("vesk-master-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root / "Local/StaticData");
        MasterContent::SetRoot(_root);
    }
    void TearDown() override {
        // The folder goes first; the base teardown then compares the faults, clears the tables and
        // drops the content reader, so the next test starts without this root.
        std::filesystem::remove_all(_root);
        MasterTableTest::TearDown();
    }
    // Binary mode writes the text byte for byte, with no newline translation. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before a lookup reads
    // it. The folder in the address must already exist; SetUp creates Local/StaticData.
    void Write(const std::string& address, const std::string& text) {
        std::ofstream(_root / address, std::ios::binary) << text;
    }

    std::filesystem::path _root;
};

TEST_F(PackagedCopyTest, FirstLookupLoadsThePackagedCopy) {
    Write("Local/StaticData/level.json", TableText(R"({"id":1,"enabled":true,"xp":11})"));
    Write("Local/StaticData/setting.json", TableText(R"({"key":"change_date_hour","enabled":true,"int_value":4})"));
    // Nothing has called Load here, so the row can only come from the file. The settings fill
    // themselves in the same way.
    EXPECT_EQ(LevelDataHolder::Instance().Find(1, nullptr)->xp, 11);
    EXPECT_EQ(SettingUtil::Find("change_date_hour").int_value, 4);
}

TEST_F(PackagedCopyTest, TableLeftEmptyByADownloadReadsThePackagedCopyAgain) {
    Write("Local/StaticData/level.json", TableText(R"({"id":1,"enabled":true,"xp":11})"));
    // The load succeeds, but its one row is disabled and the table stays empty. An empty table
    // counts as not loaded yet, so the next FindAll goes to the packaged file and finds id 1.
    ASSERT_TRUE(LevelDataHolder::Instance().Load(TableText(R"({"id":2,"enabled":false})")));
    EXPECT_EQ(Ids(LevelDataHolder::Instance().FindAll()), std::vector<int32_t>{1});
}

TEST_F(PackagedCopyTest, DownloadReplacesThePackagedCopy) {
    Write("Local/StaticData/level.json", TableText(R"({"id":1,"enabled":true,"xp":11})"));
    // This lookup fills the table from the file first, so the download meets a filled table. The
    // result is id 2 alone, not a merge of both.
    EXPECT_EQ(LevelDataHolder::Instance().Find(1)->xp, 11);
    ASSERT_TRUE(LevelDataHolder::Instance().Load(TableText(R"({"id":2,"enabled":true,"xp":22})")));
    EXPECT_EQ(Ids(LevelDataHolder::Instance().FindAll()), std::vector<int32_t>{2});
}

TEST_F(PackagedCopyTest, MissingOrRefusedPackagedCopyIsAFault) {
    Write("Local/StaticData/rarity.json", "{\"rows\":");
    // Teardown compares these in order, so the messages must follow the order of the two lookups
    // below, and each lookup has to report its fault exactly once.
    _expectedFaults = {"master table level.json has no packaged copy",
                       "the packaged copy of master table rarity.json is not a table"};
    EXPECT_EQ(LevelDataHolder::Instance().Find(1, nullptr), nullptr);
    EXPECT_TRUE(RarityDataHolder::Instance().FindAll().empty());
}

TEST_F(PackagedCopyTest, AddressesOutsideTheContentFolderFindNothing) {
    Write("inside.txt", "x");
    EXPECT_EQ(MasterContent::ReadText("inside.txt"), "x");
    // The file really exists beside the root, so an empty result below means the address was
    // refused, not that nothing was there.
    std::ofstream(_root.parent_path() / "vesk-master-outside.txt") << "secret";
    EXPECT_EQ(MasterContent::ReadText("../vesk-master-outside.txt"), std::nullopt);
    // An absolute path is refused even though it points to a file inside the root.
    EXPECT_EQ(MasterContent::ReadText((_root / "inside.txt").string()), std::nullopt);
    // Starts inside the root, but its two parent steps climb out again, so checking how the
    // address begins would not be enough.
    EXPECT_EQ(MasterContent::ReadText("Local/../../vesk-master-outside.txt"), std::nullopt);
    // TearDown removes _root alone, and this file lies next to it.
    std::filesystem::remove(_root.parent_path() / "vesk-master-outside.txt");
}

// Of the five rows two remain: the later b replaces the earlier one, c is disabled, and d has no
// enabled member. FindAll orders by key, so a comes before b although b was listed first.
TEST_F(MasterTableTest, SettingsKeepEnabledRowsByKey) {
    MasterTesting::LoadSettings(R"({"key":"b","enabled":true,"int_value":1},
                          {"key":"a","enabled":true,"string_value":"x"},
                          {"key":"b","enabled":true,"int_value":2},
                          {"key":"c","enabled":false,"int_value":3},
                          {"key":"d","int_value":4})");
    EXPECT_EQ(SettingUtil::Find("b").int_value, 2);
    EXPECT_EQ(SettingUtil::Find("a").string_value, "x");
    EXPECT_THROW(SettingUtil::Find("c"), KeyNotFound);
    EXPECT_THROW(SettingUtil::Find("d"), KeyNotFound);
    const auto all = SettingUtil::FindAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[1].key, "b");
    // A key that is a number refuses the whole text, and the settings loaded before stay in place.
    EXPECT_FALSE(SettingUtil::Load("{\"rows\":[{\"key\":5}]}"));
    EXPECT_EQ(SettingUtil::Find("b").int_value, 2);
}

TEST_F(MasterTableTest, EveryTableTakesPartOnceUnderItsFileName) {
    // The comparison at the end is exact, so a table added to or taken out of MasterTables needs
    // the same change here.
    const std::set<std::string> expected = {
        "item.json",
        "album.json",
        "medal_coupon.json",
        "medal_coupon_item.json",
        "world.json",
        "stage.json",
        "coin_rush.json",
        "event_type.json",
        "event_challenge.json",
        "event_schedule.json",
        "story.json",
        "tower.json",
        "rarity.json",
        "level.json",
        "tower_love.json",
        "tower_battle_skill.json",
        "tower_full_power.json",
        "enemy.json",
        "sennin.json",
        "daily_shop.json",
        "event_shop.json",
        "gacha_series.json",
        "gacha_tower.json",
        "iap.json",
        "campaign.json",
        "bank_level.json",
        "login_bonus.json",
        "login_bonus_schedule.json",
        "mission.json",
        "ranking.json",
        "ranking_reward.json",
        "ranking_schedule.json",
        "velmor.json",
        "velmor_mission.json",
        "velmor_reward.json",
        "velmor_shop.json",
        "omikuji.json",
        "omikuji_reward.json",
        "talk.json",
        "tips.json",
        "system_msg.json",
        "user_help.json",
        "view_mode_bg.json",
    };
    std::set<std::string> names;
    for (IAbstractDataHolder* table : MasterTables::All()) {
        // A repeated name would vanish in the set and go unnoticed in the final comparison; the
        // result of insert catches it.
        EXPECT_TRUE(names.insert(table->GetJsonFileName()).second) << table->GetJsonFileName();
    }
    EXPECT_EQ(names, expected);
}

TEST_F(MasterTableTest, RefusedDownloadLeavesTheTableAsItWas) {
    EXPECT_TRUE(StageDataHolder::Instance().Load(TableText(R"({"id":4,"enabled":true,"stage_no":2})")));
    EXPECT_FALSE(StageDataHolder::Instance().Load("{}"));
    EXPECT_EQ(StageDataHolder::Instance().Find(4)->stage_no, 2);
}

TEST_F(MasterTableTest, RowTextIsItsJson) {
    LoadRows<LoginBonusScheduleHolder>(
        R"({"id":2,"enabled":true,"group_id":5,"start_time":"2024-05-01T00:00:00+09:00","day":7})");
    const auto row = LoginBonusScheduleHolder::Instance().Find(2);
    // The row outlives the clearing through its shared pointer. With the table empty, what is
    // found next must come from the row's own text.
    LoginBonusScheduleHolder::Instance().Clear();
    ASSERT_TRUE(LoginBonusScheduleHolder::Instance().Load(TableText(row->ToString())));
    const auto again = LoginBonusScheduleHolder::Instance().Find(2);
    EXPECT_EQ(again->ToString(), row->ToString());
    EXPECT_EQ(again->start_time, row->start_time);
    EXPECT_EQ(again->group_id, 5);
}

TEST(RowOrder, EqualKeysKeepTheirOrderEitherWay) {
    struct Row {
        int32_t id;
        int32_t key;
    };
    const auto ids = [](const auto& rows) {
        std::vector<int32_t> out;
        for (const auto& row : rows) {
            // Chosen at compile time, so one helper serves both plain rows and shared pointers to
            // rows.
            if constexpr (requires { row->id; }) {
                out.push_back(row->id);
            } else {
                out.push_back(row.id);
            }
        }
        return out;
    };
    const auto byKey = [](const Row& row) { return row.key; };

    std::vector<Row> plain = {{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 3}};
    // Key 1 belongs to rows 2 and 4, key 2 to rows 1 and 3, key 3 to row 5; within each key the
    // rows stay in their listed order.
    StableSortBy(plain, byKey);
    EXPECT_EQ(ids(plain), (std::vector<int32_t>{2, 4, 1, 3, 5}));
    // Sorts the result of the first sort. Ties still keep their order, giving 5, 1, 3, 2, 4, where
    // simply reversing the ascending list would give 5, 3, 1, 4, 2.
    StableSortBy(plain, byKey, std::ranges::greater{});
    EXPECT_EQ(ids(plain), (std::vector<int32_t>{5, 1, 3, 2, 4}));

    // Shared rows are keyed by the row they point to; listed against id order, ties keep that order.
    std::vector<std::shared_ptr<const Row>> shared;
    for (const Row row : {Row{9, 0}, Row{7, 5}, Row{8, 0}}) {
        shared.push_back(std::make_shared<const Row>(row));
    }
    StableSortBy(shared, byKey);
    EXPECT_EQ(ids(shared), (std::vector<int32_t>{9, 8, 7}));
}

}  // namespace
}  // namespace Vesk
