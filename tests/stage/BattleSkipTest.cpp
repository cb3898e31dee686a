// Skipping runs of a stage cleared with three stars, by taps on the stage popup, its confirmation and its result,
// against the real server; and how a skip's rewards fill the result's icon slots.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/ItemCountData.h"
#include "data/user/PlayerLevel.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/popup/PopupScript.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/StaminaHealConfirmPopupScript.h"
#include "stage/skip/BattleSkipPopups.h"
#include "stage/world/WorldPageScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::Live;
using Testing::Received;

constexpr int32_t NORMAL_STAGE = 1002;  // 4 stamina a run, no daily limit
constexpr int32_t HARD_STAGE = 1101;    // three runs a day

json Cleared(int32_t stageId) {
    return {{"id", stageId}, {"clearCount", 0}, {"clearEvaluation", 3}, {"ex", 0}, {"clearLastTime", 0}};
}

std::string TextOf(const Component& root, std::string_view name) {
    const Node* node = root.GetNode().FindDeep(name);
    const Label* label = node != nullptr ? node->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->Text() : "<no label " + std::string(name) + ">";
}

class BattleSkipTest : public DriverGameTest {
protected:
    /// A player past the tutorial at level 30 with this stamina, who has cleared the first two normal stages and the
    /// first hard stage with three stars.
    /// With `nearLevelUp`, one experience point short of the next level.
    void Start(int32_t stamina, bool nearLevelUp = false) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            json& show = state["show"];
            show["coreData"]["stamina"] = stamina;
            show["coreData"]["level"] = 30;
            show["coreData"]["xp"] = nearLevelUp ? UserDataLogic::GetNextXp(30) - 1 : 0;
            show["coreData"]["staminaRecoveryBaseTime"] = driver().UnixMilliseconds();
            show["stageStatusList"] = json::array({Cleared(1001), Cleared(NORMAL_STAGE), Cleared(HARD_STAGE)});
            for (const StoryId story : {StoryId::THREE_STARS_EVALUATION_DESCRIPTION, StoryId::EX_STAGE_DESCRIPTION,
                                        StoryId::EX_STAGE_UNLOCKED, StoryId::ENEMY_ICON_DESCRIPTION}) {
                show["storyLog"].push_back(static_cast<int>(story));
            }
            return state.dump();
        }));
        _host = &Node::Create("Host").AddComponent<Canvas>();
    }

    /// The stage popup as the world map shows it, in skip mode.
    BattleStagePopupScript& OpenSkipTab(int32_t stageId) {
        auto& popup = Instantiate<BattleStagePopupScript>(WorldPageScript::BATTLE_POPUP_TEMPLATE);
        popup.Init(nullptr, stageId, nullptr, nullptr, Constants::ChallengeMode::OFF, false);
        _host->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
        driver().StepSeconds(0.6);
        EXPECT_TRUE(Received(driver().Tap("tabOff1")));
        driver().Step();
        EXPECT_TRUE(popup.skipMode());
        return popup;
    }

    /// One skip by taps: proceed, confirm, and both pages of the result. Returns the result's run text.
    std::string SkipOnce() {
        EXPECT_TRUE(Received(driver().Tap("proceed")));
        driver().StepSeconds(0.6);
        if (Live<BattleSkipConfirmPopupScript>() == nullptr) {
            ADD_FAILURE() << "no skip confirmation";
            return {};
        }
        EXPECT_TRUE(Received(driver().Tap("skip")));
        EXPECT_TRUE(driver().StepUntil(
            [] {
                auto* result = Live<BattleSkipResultPopupScript>();
                return result != nullptr && result->IsLoaded();
            },
            10));
        auto* result = Live<BattleSkipResultPopupScript>();
        if (result == nullptr) {
            ADD_FAILURE() << "no skip result";
            return {};
        }
        const std::string runs = TextOf(*result, "skipCount");
        driver().StepSeconds(0.3);
        EXPECT_TRUE(Received(driver().Tap("ok")));
        driver().StepSeconds(0.8);
        EXPECT_EQ(result->_okButtonText->Text(), "OK");
        EXPECT_TRUE(Received(driver().Tap("ok")));
        driver().StepSeconds(0.6);
        EXPECT_EQ(Live<BattleSkipResultPopupScript>(), nullptr) << "the second OK closes the result";
        return runs;
    }

    Canvas* _host = nullptr;
};

TEST_F(BattleSkipTest, SkippingAStageSeveralTimesPaysEveryRunAndAgreesWithTheServer) {
    Start(50);
    BattleStagePopupScript& popup = OpenSkipTab(NORMAL_STAGE);
    ASSERT_TRUE(Received(driver().Tap("skipPlus")));
    ASSERT_TRUE(Received(driver().Tap("skipPlus")));
    ASSERT_EQ(popup._skipCountText->Text(), "3");
    UserData& user = *UserData::Instance();
    const int32_t coinBefore = user.coin.value();

    // 50 stamina pays four skips of three runs at 4 each, the last leaving 2: then one run is all it allows.
    for (const int32_t staminaAfter : {38, 26, 14, 2}) {
        SCOPED_TRACE(testing::Message() << "down to " << staminaAfter);
        EXPECT_EQ(SkipOnce(), "Runs skipped: 3");
        EXPECT_EQ(user.stamina.value(), staminaAfter);
        EXPECT_EQ(TextOf(popup, "staminaFrom"), std::to_string(staminaAfter)) << "the stage popup follows again";
        EXPECT_EQ(popup._skipCountText->Text(), staminaAfter >= 12 ? "3" : "1");
    }
    EXPECT_GT(user.coin.value(), coinBefore);

    // Too little stamina for the run: the confirmation says so and offers the heal, and stays open under it.
    ASSERT_TRUE(Received(driver().Tap("proceed")));
    driver().StepSeconds(0.6);
    auto* confirm = Live<BattleSkipConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->_staminaLabel->Text(), "Stamina 2 → <color=red>not enough</color>");
    ASSERT_TRUE(Received(driver().Tap("skip")));
    driver().StepSeconds(0.6);
    EXPECT_NE(Live<StaminaHealConfirmPopupScript>(), nullptr);
    EXPECT_FALSE(confirm->confirmed);
    EXPECT_EQ(user.stamina.value(), 2);

    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["stamina"], 2);
    EXPECT_EQ(UserData::Instance()->coin.value(), server["coreData"]["coin"].get<int32_t>());
    EXPECT_EQ(UserData::Instance()->xp.value(), server["coreData"]["xp"].get<int32_t>());
}

TEST_F(BattleSkipTest, ADailyLimitedStageKeepsTheCountItUsedUpAndRefusesMore) {
    Start(60);
    BattleStagePopupScript& popup = OpenSkipTab(HARD_STAGE);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Received(driver().Tap("skipPlus")));
    }
    ASSERT_EQ(popup._skipCountText->Text(), "3") << "three runs a day";
    EXPECT_EQ(SkipOnce(), "Runs skipped: 3");
    EXPECT_EQ(popup.remainingChallengeCount(), 0);
    EXPECT_EQ(popup._skipCountText->Text(), "3") << "no runs left keeps the count just used";
    EXPECT_TRUE(popup._proceedButtonBlocker->ActiveInHierarchy());

    const json server = session().StoredPlayerShow();
    bool found = false;
    for (const json& stage : server["stageStatusList"]) {
        if (stage["id"] == HARD_STAGE) {
            found = true;
            EXPECT_EQ(stage["clearCount"], 3);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(UserData::Instance()->stamina.value(), server["coreData"]["stamina"].get<int32_t>());
}

TEST_F(BattleSkipTest, ASkipThatRaisesTheLevelClosesTheStagePopupAfterItsResult) {
    Start(20, true);
    ASSERT_FALSE(UserDataLogic::IsLvUp(*UserData::Instance()));
    OpenSkipTab(NORMAL_STAGE);
    EXPECT_EQ(SkipOnce(), "Runs skipped: 1");
    EXPECT_EQ(Live<BattleStagePopupScript>(), nullptr) << "the main scene shows the level-up next";
    EXPECT_TRUE(UserDataLogic::IsLvUp(*UserData::Instance()));
}

TEST(BattleSkipRewardIcons, MedalsNeverCrowdOutTheEventPoints) {
    struct Case {
        int32_t medals;
        int32_t eventPoints;
        std::vector<ItemCountData> expected;
    };
    const ItemCountData medal(ItemType::TowerMedal, 3, 1);
    auto medals = [&](int32_t count, int32_t last) {
        std::vector<ItemCountData> icons(static_cast<size_t>(count), medal);
        if (count > 0) {
            icons.back().count = last;
        }
        return icons;
    };
    auto with = [](std::vector<ItemCountData> icons, int32_t points) {
        icons.emplace_back(ItemType::EventPoint, 0, points);
        return icons;
    };
    // Six slots: up to six medal icons without points, five with; what does not fit counts on the last medal icon.
    const std::vector<Case> cases{
        {0, 0, {}},
        {0, 40, with({}, 40)},
        {3, 0, medals(3, 1)},
        {6, 0, medals(6, 1)},
        {9, 0, medals(6, 4)},
        {5, 12, with(medals(5, 1), 12)},
        {6, 12, with(medals(5, 2), 12)},
        {10, 12, with(medals(5, 6), 12)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.medals << " medals, " << each.eventPoints << " points");
        EXPECT_EQ(BattleSkipResultPopupScript::RewardIcons(3, each.medals, each.eventPoints, 6), each.expected);
    }
}

}  // namespace
}  // namespace Vesk
