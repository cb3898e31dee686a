#pragma once

// The fixture of the user-state tests: the rules fixture (empty tables, a fresh installed state, a fixed clock, faults
// fail the test) with the item limits, levels and settings that most rules read, written small.

#include "RulesTestSupport.h"
#include "data/master/ItemTables.h"
#include "data/master/MissionTables.h"
#include "data/master/TowerTables.h"

namespace Vesk::Testing {

class UserStateTest : public RulesTest {
protected:
    UserStateTest() {
        // Item limits: coins 1000, free jewels 500, happy medals 300, stamina drinks 200, xp 5000, event points 1000,
        // tickets 50, constant tickets 20, collaboration mission points 99, awake item 10 limit 30; tower 12's
        // medals 400.
        LoadTable<ItemDataHolder>({
            R"("id": 1, "limit": 1000)",
            R"("id": 2, "limit": 500)",
            R"("id": 3, "limit": 300)",
            R"("id": 4, "limit": 200)",
            R"("id": 5, "limit": 5000)",
            R"("id": 6, "limit": 1000)",
            R"("id": 7, "limit": 50)",
            R"("id": 8, "limit": 20)",
            R"("id": 9, "limit": 99)",
            R"("id": 10, "limit": 30, "type": 0)",
            R"("id": 200012, "limit": 400, "type": 2)",
        });
        // Level n: stamina cap 40 + 10n; xp needed to reach it 100n; no level 11.
        std::vector<std::string> levels;
        for (int32_t level = 1; level <= 10; ++level) {
            levels.push_back(R"("id": )" + std::to_string(level) + R"(, "xp": )" + std::to_string(100 * level) +
                             R"(, "stamina": )" + std::to_string(40 + 10 * level) + R"(, "shield": )" +
                             std::to_string(1000 + level) + R"(, "energy": )" + std::to_string(level));
        }
        LoadLevels(levels);
        // The mission rules look at the mission table; one row of a type nothing here counts keeps it loaded.
        LoadTable<MissionDataHolder>({R"("id": 999, "category": 8, "type": 56, "target_number": 1)"});
        LoadSettings({
            {"change_date_hour", 4},
            {"jewel_paid_limit", 800},
            {"album_peace_count_max", 10},
            {"stamina_heal_speed", 5},
            {"stamina_heal_by_video_interval_sec", 600},
            {"stamina_heal_amount_by_video", 10},
            {"formation_jewel_cost", 100},
            {"formation_count_max", 3},
            {"tutorial_complete_stage_id", 1101},
            {"coin_bank_amount_per_minute", 5},
            {"coin_bank_boost_item_id", 501},
            {"coin_rush_count_heal_limit_by_video", 2},
            {"coin_rush_count_heal_limit_by_jewel", 1},
            {"coin_rush_enabled", 1},
            {"show_notice_interval_sec", 3600},
        });
    }

    static void LoadLevels(const std::vector<std::string>& rows) {
        std::string text = R"({"rows": [)";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            text += (i == 0 ? "" : ",") + std::string(R"({"enabled": true, )") + rows[i] + "}";
        }
        ASSERT_TRUE(LevelDataHolder::Instance().Load(text + "]}"));
    }
};

}  // namespace Vesk::Testing
