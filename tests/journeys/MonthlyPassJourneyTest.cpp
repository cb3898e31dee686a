// What the monthly pass gives, seen in the real game against the real server: more speed steps and an extra reroll
// of the boon choice in a battle started while it runs, and nothing more in one started after it has expired.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "battle/BattleManager.h"
#include "data/master/SettingUtil.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/driver/DriverFixture.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Received;

constexpr int32_t STAGE = 1001;

class MonthlyPassJourneyTest : public DriverGameTest {
public:
    /// A player past the tutorial who has paid before, whose pass runs for another hour.
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        expiry = driver().UnixMilliseconds() + Timestamp::MS_PER_HOUR;
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            state["show"]["coreData"]["paid"] = true;
            state["show"]["iapStatus"]["iapMonthlyPassStatus"] = {{"isActive", true}, {"expiredAt", expiry}};
            return state.dump();
        }));
    }

    /// The speeds the battle's speed button steps through, by taps, until it comes back to the first.
    std::vector<int32_t> SpeedSteps(BattleManager& battle) {
        std::vector<int32_t> seen{battle.model.gameSpeed.value()};
        for (int i = 0; i < 8; ++i) {
            EXPECT_TRUE(Received(driver().Tap("speedButton")));
            driver().Step();
            const int32_t speed = battle.model.gameSpeed.value();
            if (speed == seen.front()) {
                break;
            }
            seen.push_back(speed);
        }
        return seen;
    }

    int64_t expiry = 0;
};

TEST_F(MonthlyPassJourneyTest, ABattleUnderThePassHasMoreSpeedsAndARerollAndOneAfterItsExpiryHasNot) {
    const auto user = UserData::Instance();
    ASSERT_TRUE(user->paidUser.value());
    ASSERT_TRUE(UserDataLogic::IsMonthlyPassActive(*user, driver().UnixMilliseconds()));
    const int32_t extraRerolls = SettingUtil::Find("monthly_pass_add_sennin_reroll_num").int_value;
    ASSERT_GT(extraRerolls, 0);

    BattleManager* battle = Testing::StartBattle(driver(), STAGE);
    ASSERT_NE(battle, nullptr);
    driver().StepSeconds(2.0);  // the field opens from its black-out
    EXPECT_EQ(battle->model.RerollCount.value(), 1 + extraRerolls) << "a paid player's reroll and the pass's";
    EXPECT_EQ(SpeedSteps(*battle), (std::vector<int32_t>{0, 1, 2, 3}));

    // The pass ends on time: a battle started a moment after its expiry gets a paid player's share only.
    driver().JumpClock(expiry + 1000 - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_FALSE(UserDataLogic::IsMonthlyPassActive(*user, driver().UnixMilliseconds()));
    // Back home first, so that the battle found next is the new one.
    ASSERT_TRUE(session().OpenMainScene("BattleScene"));
    ASSERT_EQ(BattleManager::Instance(), nullptr);
    battle = Testing::StartBattle(driver(), STAGE);
    ASSERT_NE(battle, nullptr);
    driver().StepSeconds(2.0);
    EXPECT_EQ(battle->model.RerollCount.value(), 1);
    EXPECT_EQ(SpeedSteps(*battle), (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace Vesk
