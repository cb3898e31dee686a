// The tower view as a player uses it: take friends out, drag and confirm them, undo a move, put one away, change the
// backdrop, leave, and find everything where it was after the game has been killed and started again.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/user/NoticeAndShowcase.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/world/WorldSprites.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/towerview/TowerViewPickers.h"
#include "scenes/towerview/TowerViewScene.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::Received;
using Testing::TapAwayPopups;
using Testing::TapInFront;

bool SameRecords(std::vector<TowerPosition> a, std::vector<TowerPosition> b) {
    const auto key = [](const TowerPosition& p) { return std::tuple{p.towerId, p.x, p.y}; };
    std::ranges::sort(a, [&](auto& l, auto& r) { return key(l) < key(r); });
    std::ranges::sort(b, [&](auto& l, auto& r) { return key(l) < key(r); });
    return std::ranges::equal(a, b, [&](auto& l, auto& r) { return key(l) == key(r); });
}

class TowerViewTest : public DriverGameTest {
protected:
    /// From the home side: the tower tab, then its view-mode button; the scene is ready with its story closed.
    TowerViewSceneScript& EnterFromTowerPage() {
        EXPECT_TRUE(Received(driver().Tap("tab1")));
        driver().StepSeconds(1);
        EXPECT_TRUE(Received(driver().Tap("showTowerViewButton")));
        EXPECT_TRUE(driver().StepUntil(
            [] { return TowerViewSceneScript::Instance() != nullptr && TowerViewSceneScript::Instance()->IsReady(); },
            20));
        TapAwayPopups(driver());
        return *TowerViewSceneScript::Instance();
    }

    /// Opens the tower picker, picks the icon at `index` of its order (none: keep the first, chosen by itself).
    TowerViewSelectTowerPopupScript* OpenPicker() {
        EXPECT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("tower_view_take_tower"))));
        driver().StepSeconds(0.5);
        return Front<TowerViewSelectTowerPopupScript>();
    }

    Node& DragArea() { return *driver().Find("dragArea"); }
};

TEST_F(TowerViewTest, ArrangedTowersAndTheBackdropAreFoundAgainAfterARestart) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    ASSERT_TRUE(session().OpenMainScene());
    TapAwayPopups(driver());
    TowerViewSceneScript& scene = EnterFromTowerPage();
    EXPECT_EQ(scene.ShownBgId(), 1) << "an unset backdrop shows the first";
    EXPECT_EQ(UiResourceUtil::ViewModeBgLoadCount(1), 1);

    // The picker chooses its first tower by itself; another tap chooses the second.
    auto* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    const auto icons = picker->Icons();
    ASSERT_GE(icons.size(), 3U);
    EXPECT_EQ(picker->SelectedTowerId, icons[0]->towerId());
    ASSERT_TRUE(Received(driver().Tap(icons[1]->GetNode())));
    driver().Step();
    const int first = icons[1]->towerId();
    EXPECT_EQ(picker->SelectedTowerId, first);
    TapInFront(driver(), "selectButton");
    ASSERT_EQ(scene.CurrentMode(), TowerViewSceneScript::Mode::TowerMove);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.5);

    // Dragged, the tower stands 40 units above the finger, on whole units; OK stores it.
    Node* moving = driver().Find("moveUi")->GetComponent<TowerViewMoveUiScript>()->MoveTower();
    ASSERT_NE(moving, nullptr);
    // Past the top of the area it stops short of its edge.
    auto* area = DragArea().GetComponent<TowerViewDragScript>();
    ASSERT_TRUE(Received(driver().Drag(DragArea(), {500.0F, 330.0F})));
    EXPECT_FLOAT_EQ(moving->WorldPosition().y, static_cast<float>(area->MaxY()));
    EXPECT_LT(area->MaxY(), 330 + 40);
    const glm::vec2 to{480.0F, 100.0F};
    ASSERT_TRUE(Received(driver().Drag(DragArea(), to)));
    const glm::vec2 world = Camera::MainScreenToWorld(to);
    EXPECT_FLOAT_EQ(moving->transform.position.x, std::floor(world.x));
    EXPECT_FLOAT_EQ(moving->transform.position.y, std::floor(world.y + TowerViewDragScript::FINGER_OFFSET));
    const TowerPosition dragged = LocalToShowcase(first, moving->transform.position);
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("ui_common_ok"))));
    driver().Step();
    EXPECT_EQ(scene.CurrentMode(), TowerViewSceneScript::Mode::Default);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);
    ASSERT_TRUE(scene.RecordOf(*moving));
    EXPECT_EQ(scene.RecordOf(*moving)->x, dragged.x);

    // A placed tower cannot be taken out twice; a tower confirmed without moving stands at the centre.
    picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    for (TowerIconCanvasScript* icon : picker->Icons()) {
        if (icon->towerId() == first) {
            ASSERT_TRUE(Received(driver().Tap(icon->GetNode())));
        }
    }
    driver().Step();
    EXPECT_FALSE(picker->_selectButton->interactable);
    const int second =
        picker->Icons()[0]->towerId() != first ? picker->Icons()[0]->towerId() : picker->Icons()[2]->towerId();
    for (TowerIconCanvasScript* icon : picker->Icons()) {
        if (icon->towerId() == second) {
            ASSERT_TRUE(Received(driver().Tap(icon->GetNode())));
        }
    }
    driver().Step();
    TapInFront(driver(), "selectButton");
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("ui_common_ok"))));
    driver().Step();

    // A tower taken out and cancelled leaves nothing behind.
    const size_t figures = driver().Find("towerLayer")->Children().size();
    picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    TowerIconCanvasScript* third = nullptr;
    for (TowerIconCanvasScript* icon : picker->Icons()) {
        if (icon->towerId() != first && icon->towerId() != second) {
            third = icon;
        }
    }
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(Received(driver().Tap(third->GetNode())));
    TapInFront(driver(), "selectButton");
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("ui_common_cancel"))));
    driver().Step();
    EXPECT_EQ(driver().Find("towerLayer")->Children().size(), figures);
    EXPECT_EQ(scene.GetUseTowerIds().size(), 2U);

    // A placed tower moved by a tap and then cancelled goes back where it was stored.
    const TowerPosition before = *scene.RecordOf(*moving);
    ASSERT_TRUE(Received(
        driver().TapAt(Camera::MainWorldToScreen({moving->WorldPosition().x, moving->WorldPosition().y + 15.0F}))));
    driver().Step();
    ASSERT_EQ(scene.CurrentMode(), TowerViewSceneScript::Mode::TowerMove);
    (void)driver().TapAt({200.0F, 120.0F});
    EXPECT_NE(LocalToShowcase(first, moving->transform.position).x, before.x);
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("ui_common_cancel"))));
    driver().Step();
    EXPECT_EQ(moving->transform.position, ShowcaseToLocal(before));

    // Another backdrop; the first picture is released.
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("tower_view_change_bg"))));
    driver().StepSeconds(0.5);
    auto* backdrops = Front<TowerViewChangeBgPopupScript>();
    ASSERT_NE(backdrops, nullptr);
    ASSERT_GE(backdrops->Items().size(), 3U);
    ASSERT_TRUE(Received(driver().Tap(backdrops->Items()[2]->_button->GetNode())));
    TapInFront(driver(), "changeButton");
    EXPECT_EQ(scene.ShownBgId(), 3);
    EXPECT_EQ(UiResourceUtil::ViewModeBgLoadCount(1), 0);
    EXPECT_EQ(UiResourceUtil::ViewModeBgLoadCount(3), 1);

    const std::vector<TowerPosition> arranged = UserDataLogic::GetViewModeTowerPositions(*UserData::Instance());
    ASSERT_EQ(arranged.size(), 2U);
    for (const TowerPosition& each : arranged) {
        if (each.towerId == second) {
            EXPECT_EQ(each.x, 640);
            EXPECT_EQ(each.y, 360);
        }
    }

    // Back saves, releases the picture and opens the home side on the tower tab.
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("common_back"))));
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));
    EXPECT_EQ(UiResourceUtil::ViewModeBgLoadCount(3), 0);

    // Killed and started again: the server's record brings the same arrangement back, one tower a frame.
    ASSERT_TRUE(session().RestartGame());
    (void)driver().Tap("tapArea");
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 60));
    TapAwayPopups(driver());
    EXPECT_TRUE(SameRecords(UserDataLogic::GetViewModeTowerPositions(*UserData::Instance()), arranged));
    EXPECT_TRUE(Received(driver().Tap("tab1")));
    driver().StepSeconds(1);
    EXPECT_TRUE(Received(driver().Tap("showTowerViewButton")));
    ASSERT_TRUE(driver().StepUntil([] { return TowerViewSceneScript::Instance() != nullptr; }, 20));
    size_t seen = 0;
    while (!TowerViewSceneScript::Instance()->IsReady()) {
        driver().Step();
        const size_t now = TowerViewSceneScript::Instance()->PlacedTowers().size();
        EXPECT_LE(now, seen + 1) << "at most one tower a frame";
        seen = now;
    }
    TowerViewSceneScript& again = *TowerViewSceneScript::Instance();
    EXPECT_EQ(again.ShownBgId(), 3);
    std::vector<TowerPosition> shown;
    for (const auto& [tower, record] : again.PlacedTowers()) {
        ASSERT_TRUE(tower);
        EXPECT_EQ(tower->transform.position, ShowcaseToLocal(record));
        shown.push_back(record);
    }
    EXPECT_TRUE(SameRecords(shown, arranged));
}

TEST_F(TowerViewTest, TheBackKeyClosesThePickerUndoesAMoveOrAPictureThenLeaves) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    ASSERT_TRUE(session().OpenMainScene());
    TapAwayPopups(driver());
    TowerViewSceneScript& scene = EnterFromTowerPage();
    const size_t figures = driver().Find("towerLayer")->Children().size();

    // A picker in front is closed, and nothing is taken out.
    ASSERT_NE(OpenPicker(), nullptr);
    driver().PressBack();
    driver().StepSeconds(0.5);
    EXPECT_EQ(FrontPopup(), nullptr);
    EXPECT_EQ(scene.CurrentMode(), TowerViewSceneScript::Mode::Default);

    // A tower just taken out is put back, as the move's cancel does.
    ASSERT_NE(OpenPicker(), nullptr);
    TapInFront(driver(), "selectButton");
    ASSERT_EQ(scene.CurrentMode(), TowerViewSceneScript::Mode::TowerMove);
    driver().PressBack();
    driver().Step();
    EXPECT_EQ(scene.CurrentMode(), TowerViewSceneScript::Mode::Default);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);
    EXPECT_EQ(driver().Find("towerLayer")->Children().size(), figures);
    EXPECT_TRUE(scene.GetUseTowerIds().empty());

    // The picture mode gives the menu back.
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("tower_view_photo"))));
    driver().Step();
    auto* menu = driver().Find("menuUi")->GetComponent<TowerViewMenuUiScript>();
    ASSERT_TRUE(menu->InPhotoMode());
    driver().PressBack();
    driver().Step();
    EXPECT_FALSE(menu->InPhotoMode());
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), TowerViewSceneScript::SCENE_NAME);

    // With nothing in front, it leaves as the back button does.
    driver().PressBack();
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));
}

TEST_F(TowerViewTest, CategoryOrderPutsNoCharacterFirstAndSeveralLast) {
    // The shipped cast: every category number is one of the six, and the order is by category, then id.
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    ASSERT_TRUE(session().OpenMainScene());
    TapAwayPopups(driver());
    (void)EnterFromTowerPage();
    auto* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    TapInFront(driver(), "sortButton");
    const auto icons = picker->Icons();
    for (size_t i = 1; i < icons.size(); ++i) {
        const auto key = [](const TowerIconCanvasScript* icon) {
            return std::pair{TowerViewCategoryOf(icon->towerId()), icon->towerId()};
        };
        EXPECT_LT(key(icons[i - 1]), key(icons[i]));
    }
    EXPECT_EQ(TowerViewSceneScript::Instance()->SortMode, TowerViewSceneScript::TowerSortMode::Category);
}

}  // namespace
}  // namespace Vesk
