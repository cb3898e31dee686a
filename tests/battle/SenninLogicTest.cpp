// The boon rules: the draw, the values a boon shows, and applying one.

#include <algorithm>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/SenninLogic.h"
#include "core/Random.h"
#include "data/api/BattleStageInfo.h"
#include "data/user/SessionData.h"

namespace Vesk::Testing {
namespace {

// Checks the boon rules against a table of five rows and a stage info that the constructor sets up
// anew for each test. The draw is compared by ids alone, which Ids takes from the returned rows in
// their order. Values and effects are checked on the battle model, whose fields a test sets just
// before each call.
class SenninLogicTest : public BattleRulesTest {
protected:
    SenninLogicTest() {
        // The reroll test counts on exactly five rows: with four already shown, 600 is the one new
        // boon left.
        LoadTable<SenninDataHolder>({
            R"("id": 100, "type": 1, "effect": 5, "effect_max": 0)",
            R"("id": 209, "type": 2, "effect": 10, "effect_max": 30)",
            R"("id": 309, "type": 3, "effect": 10, "effect_max": 30)",
            R"("id": 400, "type": 4, "effect": 1)",
            R"("id": 600, "type": 6, "effect": 50)",
        });
        // Chosen types collect here, and the last test compares the whole list, so entries left
        // from another test would fail it.
        SessionData::Instance().battleStageInfo = std::make_shared<BattleStageInfo>();
    }
    static std::vector<int32_t> Ids(const std::vector<std::shared_ptr<const SenninData>>& rows) {
        std::vector<int32_t> ids;
        ids.reserve(rows.size());
        for (const auto& row : rows) {
            ids.push_back(row->id);
        }
        return ids;
    }
};

TEST_F(SenninLogicTest, TheTutorialOffersItsThreeAndADrawNeverRepeatsARow) {
    EXPECT_EQ(Ids(SenninLogic::GetSelectItem(true, 4, {}, true)), (std::vector<int32_t>{100, 209, 309}));
    Random::Seed(3);
    auto ids = Ids(SenninLogic::GetSelectItem(false, 4, {}, true));
    EXPECT_EQ(ids.size(), 4U);
    // adjacent_find compares neighbours only, so equal ids must first be sorted next to each
    // other.
    std::ranges::sort(ids);
    EXPECT_EQ(std::ranges::adjacent_find(ids), ids.end());
}

TEST_F(SenninLogicTest, AfterARerollTheOneNewBoonIsOfferedAndAFreePlayerSeesIt) {
    const std::vector<int32_t> shown{100, 209, 309, 400};
    // One seed could offer 600 by luck; forty make a draw that doesn't promise it very likely to
    // fail.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        Random::Seed(seed);
        const auto paid = Ids(SenninLogic::GetSelectItem(false, 4, shown, true));
        EXPECT_NE(std::ranges::find(paid, 600), paid.end()) << seed;
        // Seeded again so that both draws start from the same random state and differ only in the
        // last argument.
        Random::Seed(seed);
        const auto free = Ids(SenninLogic::GetSelectItem(false, 4, shown, false));
        // Being drawn isn't enough here: 600 must stand among the first three, as fourth place
        // counts as unseen.
        EXPECT_NE(std::find(free.begin(), free.begin() + 3, 600), free.begin() + 3) << seed;
    }
    // With every row shown before, nothing new can be promised, and the draw still comes.
    EXPECT_EQ(SenninLogic::GetSelectItem(false, 4, {100, 209, 309, 400, 600}, false).size(), 4U);
}

TEST_F(SenninLogicTest, ABoonRisesToItsCapThenOneAtATimeAndRecordsItsType) {
    const auto damage = SenninDataHolder::Instance().Find(209);
    // With effect 10 and cap 30, 25 would give 35 and is cut to 30; from the cap on, each step
    // adds 1.
    for (const auto& [current, next] : {std::pair{0, 10}, {25, 30}, {30, 31}, {31, 32}}) {
        _model.allTowerDamage.SetValue(current);
        EXPECT_EQ(SenninLogic::GetCurrentNextValue(_model, *damage), std::make_pair(current, next));
    }
    // An uncapped hp boon lifts hp past the maximum; a type that raises nothing is only recorded.
    _model.hp.SetValue(10);
    _model.maxHp.SetValue(10);
    SenninLogic::SelectSenninEffect(_model, *SenninDataHolder::Instance().Find(100));
    EXPECT_EQ(_model.hp.value(), 15);
    SenninLogic::SelectSenninEffect(_model, *SenninDataHolder::Instance().Find(400));
    _model.energy.SetValue(9990);
    SenninLogic::SelectSenninEffect(_model, *SenninDataHolder::Instance().Find(600));
    EXPECT_EQ(_model.energy.value(), 9991);  // 9990 is the cap of an uncapped boon; past it, one more
    // These are the rows' types in the order chosen, not their ids: 100, 400 and 600 leave 1, 4
    // and 6.
    EXPECT_EQ(SessionData::Instance().battleStageInfo->senninIds, (std::vector<int32_t>{1, 4, 6}));
}

}  // namespace
}  // namespace Vesk::Testing
