// The way into coin rush and the page's rows: the entry button shows only once the first coin rush is open and hides
// a child, never itself; the page lists only open coin rushes, the last stage first, each with its own thumbnail,
// and a stage whose previous stage is not cleared is listed but takes no tap.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/StageTables.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "events/coinrush/CoinRushPage.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;

class CoinRushPageTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
    }

    void Clear(const std::vector<int>& stages) {
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            for (const int stage : stages) {
                state["show"]["stageStatusList"].push_back({{"id", stage}, {"clearCount", 1}, {"clearEvaluation", 3}});
            }
            state["show"]["storyLog"].push_back(20017);  // the page's first-visit story is read
            return state.dump();
        }));
        session().OpenBareScene();
        _canvas = &Node::Create("CoinRushCanvas");
        _canvas->AddComponent<Canvas>();
    }

    Node* _canvas = nullptr;
};

TEST_F(CoinRushPageTest, TheEntryButtonShowsOnceTheFirstCoinRushIsOpen) {
    Clear({3007, 5007});  // the second and third are open, the first is not
    auto& locked = Instantiate<CoinRushButtonScript>(CoinRushButtonScript::TEMPLATE, _canvas);
    driver().Step(2);
    EXPECT_TRUE(locked.GetNode().ActiveSelf()) << "the button keeps its own node";
    EXPECT_FALSE(locked._eventButton->GetNode().ActiveSelf());
    EXPECT_FALSE(driver().Tap(locked._eventButton->GetNode()));

    Clear({1007});
    auto& open = Instantiate<CoinRushButtonScript>("Events/CoinRushWorldButton", _canvas);
    driver().Step(2);
    EXPECT_TRUE(open._eventButton->GetNode().ActiveInHierarchy());
}

TEST_F(CoinRushPageTest, ThePageListsOpenCoinRushesLastStageFirst) {
    Clear({1007, 5007});  // the first and third open; the third's stage 3 follows an unplayed stage 2
    auto& page = Instantiate<CoinRushPageScript>(CoinRushPageScript::TEMPLATE, _canvas);
    driver().StepSeconds(0.5);
    const auto rows = page._stageList->_listParent->GetComponentsInChildren<CoinRushStageListItem>();
    ASSERT_EQ(rows.size(), 2U) << "the second coin rush is not open";
    EXPECT_EQ(rows[0]->_stageData->id, 18003);
    EXPECT_EQ(rows[1]->_stageData->id, 18001);
    EXPECT_EQ(rows[0]->_stageNameText->Text(), "Stage 3");
    EXPECT_EQ(rows[0]->_maxCoinNum->Text(), "12000");
    // Each row shows the thumbnail of its own coin-rush row.
    ASSERT_EQ(rows[0]->_thumbSprites.size(), 3U);
    EXPECT_EQ(rows[0]->_stageThumbImage->sprite, rows[0]->_thumbSprites[2]->sprite);
    EXPECT_EQ(rows[1]->_stageThumbImage->sprite, rows[1]->_thumbSprites[0]->sprite);
    EXPECT_NE(rows[0]->_stageThumbImage->sprite, rows[1]->_stageThumbImage->sprite);
    EXPECT_FALSE(rows[0]->_showStagePopupButton->IsInteractable()) << "its stage 2 is not cleared";
    EXPECT_TRUE(rows[1]->_showStagePopupButton->IsInteractable()) << "a stage 1 has no stage before it";
    // A new day's plays are all left, so there is nothing to get back.
    EXPECT_EQ(page._challengeCountText->Text().substr(page._challengeCountText->Text().size() - 4), " 3/3");
    EXPECT_FALSE(page._countPlusButton->IsInteractable());
}

}  // namespace
}  // namespace Vesk
