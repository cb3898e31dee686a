// The shipped stage layouts, as the battle loads them: every one parses, names enemies of the shipped table and a
// stage of the stage table, and the tutorial stage stands where the tutorial points.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "battle/BattleScene.h"
#include "battle/StageData.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "engine/assets/Assets.h"

namespace Vesk {
namespace {

// Reads the shipped JSON files from the program's content folder and puts them through the game's
// own table loaders and layout parser. The enemy and stage tables are loaded before each test,
// since the ids in a layout are looked up in them. One test walks every layout file, the other
// pins the positions of stage 1001. A file that can't be opened reads as empty text, not as an
// error of its own.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ShippedStages : public ::testing::Test {
protected:
    void SetUp() override {
        const auto tables = Assets::ContentFolderOfProgram() / "Local/StaticData";
        // A fatal failure in SetUp keeps the test body from running, so no layout is judged
        // against a table that didn't load.
        ASSERT_TRUE(EnemyDataHolder::Instance().Load(Read(tables / "enemy.json")));
        ASSERT_TRUE(StageDataHolder::Instance().Load(Read(tables / "stage.json")));
    }
    static std::shared_ptr<const StageLayout> Layout(int32_t stageId) {
        const auto path = Assets::ContentFolderOfProgram() / (StageLayout::Address(stageId) + ".json");
        return StageLayout::Parse(Read(path));
    }
};

TEST_F(ShippedStages, EveryLayoutParsesAndNamesKnownEnemiesAndStages) {
    const auto root = Assets::ContentFolderOfProgram() / "Local/StageDataVariant";
    int count = 0;
    // Layouts in subfolders count too; a missing root throws here and fails the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // Names the file in each failure below, as one loop covers them all.
        SCOPED_TRACE(entry.path().filename().string());
        const auto layout = StageLayout::Parse(Read(entry.path()));
        EXPECT_NE(StageDataHolder::Instance().Find(layout->stageId, nullptr), nullptr);
        for (const auto& wave : layout->wave) {
            for (const auto& group : wave.enemy) {
                for (const int32_t id : {group.enemyId0, group.enemyId1, group.enemyId2}) {
                    // Ids of 0 or less aren't looked up, so a group may fill fewer than three
                    // places.
                    if (id > 0) {
                        EXPECT_NE(EnemyDataHolder::Instance().Find(id, nullptr), nullptr) << id;
                    }
                }
            }
        }
        for (const auto& route : layout->routes) {
            for (const auto& line : route.enemyRoutes) {
                EXPECT_GT(line.maxDistance, 0.0F);
            }
        }
        ++count;
    }
    // An empty folder would skip the loop and pass without checking anything; this minimum
    // prevents that.
    EXPECT_GE(count, 4);
}

TEST_F(ShippedStages, TheTutorialStageStandsWhereTheTutorialPoints) {
    const auto layout = Layout(1001);
    // Stops the test on a wrong count, because both waves are indexed below.
    ASSERT_EQ(layout->wave.size(), 2U);
    EXPECT_FALSE(layout->wave[0].pomberlyn);
    EXPECT_TRUE(layout->wave[1].pomberlyn);
    // Layout positions are relative to the field's origin, while the expected points include it.
    const auto world = [](glm::vec2 field) { return field + BattleScene::FIELD_ORIGIN; };
    // The comparison is exact, without tolerance, so moving the button, a slot or FIELD_ORIGIN
    // even slightly fails here.
    EXPECT_EQ(world(layout->routes[0].startButton.position), glm::vec2(-566.0F, -103.0F));
    EXPECT_EQ(world(layout->slots[0].position), glm::vec2(-84.0F, -107.0F));
    EXPECT_EQ(world(layout->slots[1].position), glm::vec2(-329.0F, -39.0F));
}

}  // namespace
}  // namespace Vesk
