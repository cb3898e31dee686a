// The player's first battle, played as a new player plays it: every message tapped away, the help pages turned, the
// talk tapped through, each tower dragged where the hand points, and every tap made inside the highlight's hole, on
// whatever lies there. Nothing is called on the battle itself; the lesson must lead the way to its end.

#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "BattleJourney.h"
#include "TutorialPlayer.h"
#include "battle/BattleEndPopups.h"
#include "battle/BattleSpeedManager.h"
#include "battle/BattleTutorialManager.h"
#include "battle/EnemyManager.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "battle/TutorialHandScript.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::FrontMost;
using Testing::HighlightHole;

constexpr int32_t TUTORIAL_STAGE = 1001;
/// Frames to let pass after each move, so the next look sees what the move opened.
constexpr int SETTLE_FRAMES = 30;

TutorialPhase Phase() {
    return UserData::Instance()->tutorialPhase.value();
}

/// Every active placement slot of the battle field.
std::vector<TowerPositionButtonScript*> Slots() {
    std::vector<TowerPositionButtonScript*> found;
    auto walk = [&found](auto& self, Node& node) -> void {
        if (!node.ActiveInHierarchy()) {
            return;
        }
        if (auto* each = node.GetComponent<TowerPositionButtonScript>()) {
            found.push_back(each);
        }
        for (const auto& child : node.Children()) {
            self(self, *child);
        }
    };
    for (const auto& root : Engine::Instance().ActiveScene().Roots()) {
        if (root->IsAlive()) {
            walk(walk, *root);
        }
    }
    return found;
}

class BattleTutorialTest : public DriverGameTest {
protected:
    /// One move of a player who does what the screen asks; what it did, or empty when there was nothing to do.
    std::string Move(BattleManager* battle) {
        Driver& d = driver();
        if (std::string read = Testing::ReadTutorialText(d); !read.empty()) {
            return read;
        }
        if (auto* hand = FrontMost<TutorialHandScript>(); hand != nullptr && battle != nullptr) {
            DragTowerScript* icon = Testing::IconUnderTheHand(*battle, *hand);
            if (icon == nullptr) {
                ADD_FAILURE() << "the hand starts on no formation icon";
                return {};
            }
            const auto result = d.Drag(icon->GetNode(), Testing::WorldOnScreen(hand->To()));
            EXPECT_TRUE(result) << result.problem << " (tower " << icon->towerId() << ", energy "
                                << battle->model.energy.value() << ", mode " << battle->mode << ", popup "
                                << (FrontMost<PopupScript>() != nullptr ? FrontMost<PopupScript>()->GetNode().Name()
                                                                        : std::string("none"))
                                << (FrontMost<PomberlynPopupScript>() != nullptr ? " boons" : "")
                                << (FrontMost<StageClearPopupScript>() != nullptr ? " clear" : "") << ")";
            return "drag";
        }
        if (const auto hole = HighlightHole()) {
            const auto [centre, size] = *hole;
            if (auto boon = Testing::ChooseTheBoonInTheHole(d, centre, size)) {
                return *boon;
            }
            const auto result = d.TapAt(centre);
            EXPECT_TRUE(result) << "the highlight at " << centre.x << "," << centre.y << ": " << result.problem;
            return fmt::format("tap {},{}", centre.x, centre.y);
        }
        if (Node* next = d.Find("next"); next != nullptr && next->ActiveInHierarchy() &&
                                         next->GetComponent<Button>() != nullptr &&
                                         next->GetComponent<Button>()->IsInteractable()) {
            d.Tap(*next);
            return "next";
        }
        return {};
    }
};

TEST_F(BattleTutorialTest, ANewPlayerFollowsTheLessonFromItsFirstMessageToTheClosedClearPopup) {
    ASSERT_TRUE(session().SignUp());
    auto user = UserData::Instance();
    // The stage popup moves the phase on as it starts this battle.
    user->tutorialPhase.SetValue(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    BattleManager* battle = Testing::StartBattle(driver(), TUTORIAL_STAGE);
    ASSERT_NE(battle, nullptr);

    std::vector<std::string> moves;
    std::vector<TutorialPhase> phases{Phase()};
    const double limit = 900.0;
    double spent = 0.0;
    bool firstDragSeen = false;
    bool secondDropTried = false;
    while (Phase() < TutorialPhase::_70_LEVELUP_EXPLAIN && spent < limit) {
        battle = BattleManager::Instance();
        const std::string move = Move(battle);
        if (Phase() == TutorialPhase::_39_GUIDE_TOWER_FULL_POWER && !secondDropTried && battle != nullptr) {
            // Right after the first power-up the battle runs on for a second before the next message, with input
            // held: a tower dropped on the second slot now would take the slot that the last placement needs.
            secondDropTried = true;
            ASSERT_GE(battle->formationIcons.size(), 2U);
            if (DragTowerScript* second = battle->formationIcons[1].Get()) {
                // The power-up spent the energy; a kill in this second may pay for a tower all the same.
                battle->model.energy.SetValue(250);
                (void)driver().Drag(second->GetNode(), Testing::WorldOnScreen(BattleTutorialManager::SECOND_SLOT));
            }
            EXPECT_EQ(battle->towerManager()->allTower().size(), 1U) << "a tower was dropped while the lesson waited";
        }
        if (!move.empty()) {
            moves.push_back(fmt::format("{}@{}", move, static_cast<int32_t>(Phase())));
            driver().Step(SETTLE_FRAMES);
            spent += SETTLE_FRAMES * driver().FrameSeconds();
        } else {
            driver().Step(1);
            spent += driver().FrameSeconds();
        }
        if (Phase() == TutorialPhase::_22_GUIDE_PLACE_TOWER) {
            EXPECT_FALSE(driver().Find("pauseButton")->ActiveInHierarchy()) << "no pause in the lesson";
            EXPECT_FALSE(driver().Find("speedButton")->ActiveInHierarchy()) << "no speed in the lesson";
        }
        if (Phase() == TutorialPhase::_23_PLAYER_PLACE_TOWER && FrontMost<TutorialHandScript>() != nullptr &&
            !firstDragSeen) {
            // The message before the first drag sends the player to where the hand points: no slot is marked.
            firstDragSeen = true;
            const auto slots = Slots();
            EXPECT_FALSE(slots.empty());
            for (TowerPositionButtonScript* slot : slots) {
                EXPECT_FALSE(slot->_seq.IsActive()) << "slot " << slot->index << " blinks before the first drag";
            }
        }
        if (phases.back() != Phase()) {
            phases.push_back(Phase());
        }
        if (const auto* now = BattleManager::Instance();
            now != nullptr && now->outcome == BattleManager::Outcome::GameOver) {
            ADD_FAILURE() << "the lesson was lost";
            break;
        }
    }
    std::string trail;
    for (const auto& move : moves) {
        if (trail.size() < 2000) {
            trail += move + " ";
        }
    }
    ASSERT_EQ(Phase(), TutorialPhase::_70_LEVELUP_EXPLAIN)
        << "stuck at phase " << static_cast<int32_t>(Phase()) << " after " << trail;
    // The phase only rose, and every phase that waits for the player was passed (skill use moves two at once, and
    // the second placement is followed at once by the next message's phase).
    for (size_t i = 1; i < phases.size(); ++i) {
        EXPECT_TRUE(TutorialManager::IsAfter(phases[i], phases[i - 1])) << static_cast<int32_t>(phases[i]);
    }
    for (const TutorialPhase waits :
         {TutorialPhase::_23_PLAYER_PLACE_TOWER, TutorialPhase::_25_PLAYER_START_WAVE_1,
          TutorialPhase::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY, TutorialPhase::_32_PLAYER_USE_TOWER_SKILL,
          TutorialPhase::_38_PLAYER_TOWER_POWERUP, TutorialPhase::_40_PLAYER_TOWER_POWERUP2,
          TutorialPhase::_42_PLAYER_TOWER_POWERUP3, TutorialPhase::_43_PLAYER_FULL_POWER_CUTIN,
          TutorialPhase::_45_PLAYER_WAIT_FOR_CLEAR_WAVE_1, TutorialPhase::_52_WAIT_CHOOSER,
          TutorialPhase::_54_PLAYER_CHOOSE_SENNIN, TutorialPhase::_62_PLAYER_LAST_WAVE_PREPARE,
          TutorialPhase::_65_PLAYER_START_LAST_WAVE, TutorialPhase::_66_PLAYER_WAIT_FOR_CLEAR_LAST_WAVE,
          TutorialPhase::_69_PLAYER_CONFIRM_STAGE_CLEAR_RESULT}) {
        EXPECT_NE(std::ranges::find(phases, waits), phases.end()) << static_cast<int32_t>(waits);
    }
    EXPECT_EQ(phases.front(), TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    EXPECT_TRUE(firstDragSeen) << "the hand of the first drag was never shown";
    EXPECT_TRUE(secondDropTried) << "the wait after the first power-up was never seen";
    // The player placed two towers: the first on slot 0, the second on slot 1.
    const auto count = [&](std::string_view what) {
        return std::count_if(moves.begin(), moves.end(), [&](const std::string& m) { return m.starts_with(what); });
    };
    EXPECT_EQ(count("drag"), 2) << trail;
    EXPECT_EQ(count("boon"), 1) << trail;

    // Closing the popup goes back to the main scene.
    driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20);
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "MainScene");
    // Until the main scene is built, its template is missing: that one fault is expected.
    std::erase_if(session().faults,
                  [](const std::string& f) { return f.find("Scenes/MainScene") != std::string::npos; });
}

}  // namespace
}  // namespace Vesk
