// Every shipped table as a whole: it loads, every row is kept, and the settings the game reads are there.

#include <nlohmann/json.hpp>

#include "data/master/ItemTables.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

// Tables that nothing in the game reads, or whose rows the server supplies, may ship empty.
const std::set<std::string> MAY_BE_EMPTY = {"event_schedule.json", "ranking_schedule.json", "omikuji.json",
                                            "login_bonus_schedule.json"};

using ShippedTables = ShippedContent;

// Looks at each table twice: first at the raw rows of the file, where disabled and repeated rows
// can still be seen, then through the holder that the game uses.
TEST_F(ShippedTables, EveryTableLoadsWithEveryRowEnabledAndEachIdOnce) {
    const auto tables = MasterTables::All();
    // The count is fixed so that a table which drops out of the list is noticed, since the loop
    // would simply skip it. Adding a table means raising this number.
    EXPECT_EQ(tables.size(), 43u);
    for (IAbstractDataHolder* table : tables) {
        const std::string file = table->GetJsonFileName();
        const auto rows = FileRows(file);
        std::set<int32_t> ids;
        for (const auto& row : rows) {
            // A row that lacks the flag reads as false and fails just like one that is switched
            // off.
            EXPECT_EQ(row.value("enabled", false), true) << file << ": " << row.dump();
            // The insertion reports false when the id is already in the set: with ids 1, 2, 2 the
            // third row fails. The set is new for each file, so different tables may use the same
            // ids.
            EXPECT_TRUE(ids.insert(row.at("id").get<int32_t>()).second) << file << " repeats id " << row.at("id");
        }
        // Being on the list only excuses a table from having rows. If it has some, they went
        // through the checks above like any others.
        if (!MAY_BE_EMPTY.contains(file)) {
            EXPECT_FALSE(rows.empty()) << file << " ships no rows";
        }
        // Reading the text back through the holder keeps every row: none is refused or dropped.
        const auto text = MasterContent::ReadText(MasterContent::StaticDataAddress(file));
        // The text is dereferenced on the next line, so a file that cannot be read ends the test,
        // and the tables after it are not tried.
        ASSERT_TRUE(text) << file;
        EXPECT_TRUE(table->Load(*text)) << file;
    }
}

TEST_F(ShippedTables, EverySettingTheGameReadsIsThere) {
    // This list must name every integer setting in the table, because its length goes into the
    // total compared below.
    const std::vector<std::string> intKeys = {"album_peace_count_max",
                                              "change_date_hour",
                                              "chara_signboard_desc_stage_id",
                                              "enemy_route_desc_stage_id",
                                              "coin_bank_amount_per_minute",
                                              "coin_bank_boost_item_id",
                                              "coin_per_event_point",
                                              "coin_per_velmor_event_point",
                                              "coin_per_velmor_mission_point",
                                              "coin_rush_enabled",
                                              "coin_rush_challenge_count_limit",
                                              "coin_rush_count_heal_jewel_cost",
                                              "coin_rush_count_heal_limit_by_jewel",
                                              "coin_rush_count_heal_limit_by_video",
                                              "formation_count_max",
                                              "formation_jewel_cost",
                                              "jewel_paid_limit",
                                              "jewel_shop_purchase_disable",
                                              "monthly_pass_add_sennin_reroll_num",
                                              "velmor_show_interval",
                                              "show_notice_interval_sec",
                                              "stamina_heal_amount_by_jewel",
                                              "stamina_heal_jewel_cost",
                                              "stamina_heal_amount_by_video",
                                              "stamina_heal_by_video_interval_sec",
                                              "stamina_heal_speed",
                                              "tutorial_complete_stage_id",
                                              "tutorial_complete_clear_evaluation",
                                              "offerwall_interstitial_enabled"};
    for (const auto& key : intKeys) {
        // Find throws for a key that has no row, so this tests presence only; a few of the values
        // are checked further down.
        EXPECT_NO_THROW(SettingUtil::Find(key)) << key;
    }
    for (const auto* key : {"inquiry_url", "guidelines_url"}) {
        EXPECT_TRUE(SettingUtil::Find(key).string_value.starts_with("https://")) << key;
    }
    // Closes the list from the other side: 29 integer keys and 2 addresses make 31 rows, so a
    // setting that is in the table but not named here fails too. A new setting needs an entry
    // above.
    EXPECT_EQ(SettingUtil::FindAll().size(), intKeys.size() + 2);

    const auto setting = [](std::string_view key) { return SettingUtil::Find(key).int_value; };
    EXPECT_GE(setting("change_date_hour"), 0);
    // Together with the line before, this allows the hours 0 to 23; 24 is refused.
    EXPECT_LT(setting("change_date_hour"), 24);
    EXPECT_GT(setting("album_peace_count_max"), 0);
    EXPECT_GT(setting("stamina_heal_speed"), 0);
    EXPECT_EQ(setting("coin_rush_enabled"), 1);

    // The battle's two explanations come on two different stages, never during the lesson.
    const int32_t signboard = setting("chara_signboard_desc_stage_id");
    const int32_t route = setting("enemy_route_desc_stage_id");
    EXPECT_NE(signboard, route);
    for (const int32_t stage : {signboard, route}) {
        // Being different from each other is not enough: each of the two must also avoid the
        // lesson and name a stage that exists.
        EXPECT_NE(stage, 1001);
        EXPECT_NE(StageDataHolder::Instance().Find(stage, nullptr), nullptr) << stage;
    }
    // The tests use 1001 for the lesson in many places, and this line ties that number to the
    // setting. Moving the lesson to another stage means changing both.
    EXPECT_EQ(setting("tutorial_complete_stage_id"), 1001);
    EXPECT_NE(StageDataHolder::Instance().Find(1001, nullptr), nullptr);

    // The setting holds an item id. The fallback turns an unknown item into a null that the next
    // line reports, before its type is read.
    const auto boost = ItemDataHolder::Instance().Find(setting("coin_bank_boost_item_id"), nullptr);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->type, 3) << "the coin-bank boost is a unique item";
}

}  // namespace
}  // namespace Vesk::Shipped
