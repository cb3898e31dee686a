// The skip count carried from one stage to the next by the stage popup's arrows, on stages with and without a
// daily limit.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Time.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "harness/GameSession.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/world/WorldPageScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;

json Cleared(int32_t stageId) {
    return {{"id", stageId}, {"clearCount", 0}, {"clearEvaluation", 3}, {"ex", 0}, {"clearLastTime", 0}};
}

class SkipCountTest : public DriverGameTest {
protected:
    /// A player past the tutorial who has cleared the second normal stage and the first hard stage (three runs a
    /// day) with three stars.
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([](const std::string& text) {
            json state = json::parse(text);
            state["show"]["coreData"]["stamina"] = 50;
            state["show"]["stageStatusList"] = json::array({Cleared(1001), Cleared(1002), Cleared(1101)});
            return state.dump();
        }));
    }
};

TEST_F(SkipCountTest, AnArrowToALimitedStageBringsTheCountWithinTheRunsLeft) {
    struct Case {
        int32_t playedToday;  // runs of the hard stage already played today, -1 for none recorded
        int32_t carried;      // the count shown on the stage before the arrow
        int32_t expected;
    };
    // Three runs a day: a carried count above what is left shrinks to it, never below one; one within range stays.
    for (const Case& each : {Case{-1, 5, 3}, Case{1, 5, 2}, Case{2, 5, 1}, Case{3, 5, 1}, Case{0, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "played " << each.playedToday << ", carried " << each.carried);
        UserData& user = *UserData::Instance();
        user.challengeLimitedStageInfos.erase(1101);
        if (each.playedToday >= 0) {
            user.challengeLimitedStageInfos[1101] =
                std::make_shared<ChallengeLimitedStageInfo>(Clock::Now(), each.playedToday);
        }
        Node& canvas = Node::Create("PopupCanvas");
        canvas.AddComponent<Canvas>();
        auto& popup = Instantiate<BattleStagePopupScript>(WorldPageScript::BATTLE_POPUP_TEMPLATE, &canvas);
        popup.Init(nullptr, 1002, nullptr, nullptr, Constants::ChallengeMode::OFF, false);
        driver().Step();
        popup._skipCountText->SetText(std::to_string(each.carried));
        // An unlimited stage keeps what it was given.
        popup.Init(nullptr, 1002, nullptr, nullptr, Constants::ChallengeMode::OFF, false);
        EXPECT_EQ(popup._skipCountText->Text(), std::to_string(each.carried));
        popup.Init(nullptr, 1101, nullptr, nullptr, Constants::ChallengeMode::OFF, false);
        EXPECT_EQ(popup._skipCountText->Text(), std::to_string(each.expected));
        Destroy(canvas);
        driver().Step();
    }
}

}  // namespace
}  // namespace Vesk
