// The tutorial's walk over the tower screens, from the tower tab to the way home: every step by a tap on what the
// highlight frames, through its hole, and every message tapped through. The level-up and the formation it makes stay
// on the device; the server hears of neither.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/user/TowerDataLogic.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ui/UiButtonScript.h"
#include "tower/TowerTutorialWalk.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/detail/TowerLevelUpPopup.h"
#include "tower/formation/GroupingPopupScript.h"
#include "tower/shelf/TowerPage.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::TowerTutorial::Hole;
using Testing::TowerTutorial::Live;
using Testing::TowerTutorial::Phase;
using Testing::TowerTutorial::TapThroughMessages;
using Testing::TowerTutorial::UncoveredShare;

class TowerTutorialTest : public DriverGameTest {
protected:
    /// The tower the server has stored for the tutorial tower, or null.
    nlohmann::json ServerTower(int32_t towerId) {
        std::string stored;
        EXPECT_TRUE(session().EditAccount([&](const std::string& text) {
            stored = text;
            return text;
        }));
        const nlohmann::json state = nlohmann::json::parse(stored);
        for (const auto& tower : state["show"]["towerList"]) {
            if (tower["id"] == towerId) {
                return tower;
            }
        }
        return nullptr;
    }

    /// The highlight frames `framed` (in front of the popups or behind them), and a tap on `target` goes through.
    void TapHighlighted(Node& target, bool inFront, std::string_view step) {
        TapHighlighted(target, target, inFront, step);
    }
    void TapHighlighted(const Node& framed, Node& target, bool inFront, std::string_view step) {
        SCOPED_TRACE(std::string(step));
        IBlockerManager* blockers = GameManager::Instance()->blockerManager();
        ASSERT_TRUE(blockers->IsHighlightShow());
        EXPECT_EQ(blockers->IsHighlightShowInFrontOfPopups(), inFront);
        const auto hole = Hole();
        ASSERT_TRUE(hole.has_value());
        // The hole may keep a little inside the target's edge, but stands on it.
        EXPECT_TRUE(hole->Contains(Driver::ScreenPlace(framed))) << "the hole is on the target";
        EXPECT_LT(UncoveredShare(*hole, framed), 0.2F) << "the hole shows the target";
        EXPECT_TRUE(Testing::Received(driver().Tap(target)));
        driver().StepSeconds(0.6);
    }
};

TEST_F(TowerTutorialTest, TheTowerScreensStepsArePlayedByTapsOnTheirHighlights) {
    Node* page = Testing::TowerTutorial::OpenAtTowerTab(session());
    ASSERT_NE(page, nullptr);
    const auto user = UserData::Instance();
    const int32_t coins = user->coin.value();
    const int32_t price = TowerDataLogic::GetTowerLvUpCoin(*user, Testing::TowerTutorial::TUTORIAL_TOWER, 1);
    ASSERT_GE(coins, price) << "the tutorial's stage pays for its level-up";

    // The page takes the tab's step and explains the next; then the tutorial tower's figure is ringed.
    EXPECT_EQ(Phase(), TutorialPhase::_82_GUIDE_TOUCH_WIMB_DROVIK);
    EXPECT_GT(TapThroughMessages(driver()), 0);
    ASSERT_EQ(Phase(), TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK);
    auto* list = page->FindDeep("shelfList")->GetComponent<ShelfListScript>();
    ShelfTowerIconScript* figure = list->GetTowerIcon(Testing::TowerTutorial::TUTORIAL_TOWER);
    ASSERT_NE(figure, nullptr);
    TapHighlighted(figure->_button->GetNode(), false, "the tutorial tower's figure");

    // The detail popup explains the level-up button and frames it.
    auto* detail = Live<TowerDetailPopupScript>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->TowerId(), Testing::TowerTutorial::TUTORIAL_TOWER);
    EXPECT_GT(TapThroughMessages(driver()), 0);
    ASSERT_EQ(Phase(), TutorialPhase::_85_PLAYER_OPEN_TOWER_DETAIL);
    TapHighlighted(detail->_statusPanel->GetLevelupButton()->GetNode(), true, "the level-up button");

    // The level-up popup explains its button and frames it; the level-up is made here alone.
    auto* levelUp = Live<TowerLevelUpPopupScript>();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_GT(TapThroughMessages(driver()), 0);
    ASSERT_EQ(Phase(), TutorialPhase::_87_PLAYER_TOUCH_LEVELUP);
    TapHighlighted(levelUp->_levelupButton->GetNode(), true, "the popup's level-up button");
    // The completion message, then the popup closes and the detail popup explains what happened.
    EXPECT_GT(TapThroughMessages(driver()), 1);
    EXPECT_EQ(Live<TowerLevelUpPopupScript>(), nullptr);
    ASSERT_EQ(Phase(), TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP);
    EXPECT_EQ(TowerDataLogic::GetUserTower(*user, Testing::TowerTutorial::TUTORIAL_TOWER).towerLv.value(), 2);
    EXPECT_EQ(user->coin.value(), coins - price);
    EXPECT_EQ(detail->_statusPanel->_levelText->Text(), "2/<size=90%>2</size>");

    // Closing the detail popup brings the page's explanation of the formations, then their button is framed.
    ASSERT_NE(detail->_closeButton.Get(), nullptr);
    TapHighlighted(*detail->_closeButton, true, "the detail popup's close button");
    EXPECT_EQ(Live<TowerDetailPopupScript>(), nullptr);
    EXPECT_GT(TapThroughMessages(driver()), 0);
    ASSERT_EQ(Phase(), TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN);
    auto* tower = page->GetComponent<TowerPageScript>();
    TapHighlighted(*tower->_groupingButton, false, "the formation button");

    // The editor's own steps: the new friend into a slot, then confirm.
    auto* editor = Live<GroupingPopupScript>();
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(TapThroughMessages(driver()), 0);
    ASSERT_GT(editor->ListIcons().size(), 4U);
    TapHighlighted(editor->ListIcons()[4]->GetNode(), editor->ListIcons()[4]->GetTouchArea()->GetNode(), true,
                   "the new friend in the editor");
    EXPECT_GT(TapThroughMessages(driver()), 0);
    ASSERT_EQ(Phase(), TutorialPhase::_94_PLAYER_CONFIRM_FORMATION);
    TapHighlighted(*editor->GetNode().FindDeep("ok"), true, "the editor's confirm button");

    // Once the editor has gone the page's talk and its last message follow, and the way home is all that is left.
    EXPECT_GT(TapThroughMessages(driver()), 1);
    EXPECT_EQ(Live<GroupingPopupScript>(), nullptr);
    ASSERT_EQ(Phase(), TutorialPhase::_97_PLAYER_GOTO_HOME);
    EXPECT_EQ(GameManager::Instance()->popupManager()->GetPopupCount(), 0);

    // Leaving the page for home is the step: the host replaces it.
    Destroy(*page);
    driver().StepSeconds(0.2);
    EXPECT_EQ(Phase(), TutorialPhase::_98_GUIDE_MISSION_1);
    EXPECT_FALSE(GameManager::Instance()->blockerManager()->IsHighlightShow());
    const nlohmann::json stored = ServerTower(Testing::TowerTutorial::TUTORIAL_TOWER);
    EXPECT_TRUE(stored.is_null() || stored["level"] == 1) << "the tutorial's level-up sends nothing";
}

}  // namespace
}  // namespace Vesk
