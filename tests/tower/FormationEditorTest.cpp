// The formation editor in the real game against the real server: edits made by taps and drags through the real hit
// test, what OK sends (only the changed formations, each with its name, the slots only when they changed), a close
// that leaves everything as it was, unlocking a formation, and the tutorial's pass through the editor. What reached
// the server is read back from the server's own store.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/TowerTables.h"
#include "data/user/FormationSelection.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "harness/GameSession.h"
#include "tower/formation/GroupingPopupScript.h"
#include "tower/sort/TowerListSort.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Ids = std::vector<int32_t>;
using nlohmann::json;

constexpr int32_t E = GroupingInfo::EMPTY_SLOT;

json Formation(int32_t idx, const std::string& name, const Ids& ids) {
    return {{"idx", idx}, {"name", name}, {"towerIds", ids}};
}

class FormationEditorTest : public DriverGameTest {
protected:
    /// A player past the tutorial, with jewels, these formations (the first is selected) and ten towers: the tutorial's
    /// five and five more, among them two that do not attack (14, 17) and three of equal speed (8, 12, 20).
    void StartPlayer(const std::vector<json>& formations, int32_t selected = 0) {
        ASSERT_TRUE(session().StartFromSplash());
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditShow([&](json& show) {
            show["coreData"]["jewelFree"] = 500;
            show["coreData"]["selectedFormationIdx"] = selected;
            show["formationList"] = formations;
            for (const int32_t id : {8, 12, 14, 17, 20}) {
                show["towerList"].push_back({{"id", id}, {"level", 1}, {"love", 0}, {"isNew", false}, {"rarity", 1}});
            }
        }));
    }

    /// Opens the editor as its openers do and waits for it to stand still.
    GroupingPopupScript& Open() {
        auto& editor = Instantiate<GroupingPopupScript>("Tower/FormationEditPopup");
        _live = Ref<GroupingPopupScript>(editor);
        _editor = _live.Keep();
        StaticRoutineRunner::StartStaticRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(editor.GetComponent<PopupScript>()));
        driver().StepSeconds(0.5);
        return editor;
    }
    /// The editor has closed and left the popup stack.
    bool Closed() const { return !_live && GameManager::Instance()->popupManager()->GetPopupCount() == 0; }
    /// The editor's fields stay readable once it is gone.
    GroupingPopupScript& Editor() const { return *_editor; }

    Node& Slot(int slot) const { return Editor().GroupIcons()[static_cast<size_t>(slot)]->GetTouchArea()->GetNode(); }
    Node& ListIcon(int32_t towerId) const {
        for (const auto& icon : Editor().ListIcons()) {
            if (icon->towerId() == towerId) {
                return icon->GetTouchArea()->GetNode();
            }
        }
        ADD_FAILURE() << "no list icon for tower " << towerId;
        return Editor().GetNode();
    }
    Node& Named(std::string_view name) const {
        Node* node = Editor().GetNode().FindDeep(name);
        EXPECT_NE(node, nullptr) << name;
        return node != nullptr ? *node : Editor().GetNode();
    }
    void Tap(Node& node) {
        EXPECT_TRUE(driver().Tap(node).received) << node.Name();
        driver().StepSeconds(0.2);
    }
    void DragOnto(Node& from, Node& to) {
        const GestureResult result = driver().Drag(from, to);
        EXPECT_TRUE(result.received) << result.problem;
        driver().StepSeconds(0.2);
    }
    /// Types a new name into the name field after the rename button took the keyboard.
    void Rename(const std::string& name) {
        Tap(Named("rename"));
        driver().PressKey('a', KeyModifiers::CONTROL);
        ASSERT_TRUE(driver().Type(name));
        driver().Step();
    }

    /// Taps a named control of the popup on top of the stack.
    void TapInTopPopup(std::string_view name) {
        auto* popups = dynamic_cast<PopupManager*>(GameManager::Instance()->popupManager());
        PopupCanvas* top = popups != nullptr ? popups->Top() : nullptr;
        ASSERT_NE(top, nullptr);
        Node* control = top->GetNode().FindDeep(name);
        ASSERT_NE(control, nullptr) << name;
        driver().StepSeconds(0.3);  // its opening
        Tap(*control);
    }

    /// Taps the tutorial's message window until its text has gone.
    void TapThroughMessage(std::string_view text) {
        for (int i = 0; i < 20 && driver().FindText(text) != nullptr; ++i) {
            driver().TapAt(Driver::ScreenPlace(*driver().FindText(text)));
            driver().StepSeconds(0.5);
        }
        EXPECT_EQ(driver().FindText(text), nullptr) << text;
    }

    static json ServerFormation(const json& show, int32_t idx) {
        for (const json& each : show["formationList"]) {
            if (each["idx"] == idx) {
                return each;
            }
        }
        return nullptr;
    }

private:
    Ref<GroupingPopupScript> _live;
    std::shared_ptr<GroupingPopupScript> _editor;
};

TEST_F(FormationEditorTest, TapsAndDragsEditTheSlotsOnScreen) {
    StartPlayer({Formation(0, "Zero", {1, 2, 3, 4, -1, -1, -1, -1})});
    GroupingPopupScript& editor = Open();
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{1, 2, 3, 4, E, E, E, E}));
    EXPECT_TRUE(editor.ListIcons()[0]->used()) << "tower 1 is marked as in the formation";

    // A tap on a slot takes its tower out; the towers behind it move up.
    Tap(Slot(1));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{1, 3, 4, E, E, E, E, E}));
    // A tap on a listed tower puts it in the first empty slot, and again takes it out.
    Tap(ListIcon(2));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{1, 3, 4, 2, E, E, E, E}));
    Tap(ListIcon(3));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{1, 4, 2, E, E, E, E, E}));

    // Dropping a slot on a filled slot swaps them; on an empty slot it moves to the end of the filled run.
    DragOnto(Slot(2), Slot(0));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{2, 4, 1, E, E, E, E, E}));
    DragOnto(Slot(0), Slot(5));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{4, 1, 2, E, E, E, E, E}));
    // Onto itself, onto something that is no slot, or from an empty slot: nothing changes.
    // (a drop on itself must still move far enough to be a drag, not a tap)
    EXPECT_TRUE(driver().Drag(Slot(1), Driver::ScreenPlace(Slot(1)) + glm::vec2(30.0F, 20.0F)).received);
    driver().StepSeconds(0.2);
    DragOnto(Slot(1), Named("ok"));
    DragOnto(Slot(6), Slot(0));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{4, 1, 2, E, E, E, E, E}));
    EXPECT_EQ(driver().Find("DraggedTower"), nullptr) << "the floating copy goes with the drag's end";

    // With all eight slots full a further tower is refused without a word.
    for (const int32_t id : {3, 50001, 8, 12, 14}) {
        Tap(ListIcon(id));
    }
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{4, 1, 2, 3, 50001, 8, 12, 14}));
    Tap(ListIcon(17));
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{4, 1, 2, 3, 50001, 8, 12, 14}));
    EXPECT_EQ(GameManager::Instance()->popupManager()->GetPopupCount(), 1) << "no message over the editor";
    EXPECT_FALSE(editor.ListIcons().back()->used());

    // The totals follow the slots on screen, and a total of 0 still names its ability.
    const std::string shown = Named("critical").GetComponent<Label>()->Text();
    EXPECT_FALSE(shown.empty());
}

TEST_F(FormationEditorTest, OkSendsOnlyTheChangedFormationsEachWithItsName) {
    StartPlayer({Formation(0, "Zero", {1, 2, 3, 4, -1, -1, -1, -1}),
                 Formation(1, "Alpha", {1, 2, -1, -1, -1, -1, -1, -1}),
                 Formation(2, "Charlie", {3, 4, -1, -1, -1, -1, -1, -1})});
    GroupingPopupScript& editor = Open();
    // Formation 0: only the slots change. Formation 1: only the name. Formation 2 is never touched.
    DragOnto(Slot(1), Slot(0));
    Tap(Named("next"));
    ASSERT_EQ(editor.ShowingIndex(), 1);
    Rename("Bravo");

    // Meanwhile the server's copy moves on, so that what OK sends shows in what the server keeps afterwards.
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        json state = json::parse(text);
        state["show"]["formationList"] = {Formation(0, "Srv0", {4, -1, -1, -1, -1, -1, -1, -1}),
                                          Formation(1, "Srv1", {4, 3, -1, -1, -1, -1, -1, -1}),
                                          Formation(2, "Srv2", {2, -1, -1, -1, -1, -1, -1, -1})};
        return state.dump();
    }));

    Tap(Named("ok"));
    driver().StepSeconds(1.0);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Editor().saved);

    const json show = session().StoredPlayerShow();
    EXPECT_EQ(show["coreData"]["selectedFormationIdx"], 1) << "the formation on screen becomes the selected one";
    // Slots changed: the slots go, and the name the formation was opened with goes with them.
    EXPECT_EQ(ServerFormation(show, 0), Formation(0, "Zero", {2, 1, 3, 4, -1, -1, -1, -1}));
    // Only the name changed: the slots are not sent, so the server keeps its own.
    EXPECT_EQ(ServerFormation(show, 1), Formation(1, "Bravo", {4, 3, -1, -1, -1, -1, -1, -1}));
    // Unchanged: not sent at all.
    EXPECT_EQ(ServerFormation(show, 2), Formation(2, "Srv2", {2, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(FormationEditorTest, EntriesCarryTheirNameAndNullSlotsWhenTheSlotsAreUnchanged) {
    StartPlayer(
        {Formation(0, "", {1, 2, 3, 4, -1, -1, -1, -1}), Formation(1, "Alpha", {1, 2, -1, -1, -1, -1, -1, -1})});
    GroupingPopupScript& editor = Open();
    // An empty name shows the default one, and leaving the formation stores it: it counts as a new name.
    EXPECT_EQ(Named("name").GetComponent<TextInput>()->Text(), "Team 1");
    Tap(Named("next"));
    const auto first = editor.CreateFormationUpdateInfoFor(0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "Team 1");
    EXPECT_FALSE(first->towerIds.has_value());
    EXPECT_FALSE(editor.CreateFormationUpdateInfoFor(1).has_value()) << "seen but unchanged";
    // Changing the slots and then putting them back leaves nothing to send.
    Tap(Slot(0));
    Tap(ListIcon(1));
    DragOnto(Slot(1), Slot(0));
    Tap(Named("prev"));
    EXPECT_FALSE(editor.CreateFormationUpdateInfoFor(1).has_value());
}

TEST_F(FormationEditorTest, TheStarterFormationHasNoNameOfItsOwnAndShowsTheDefaultInThePlayersLanguage) {
    ASSERT_TRUE(session().StartFromSplash());
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    EXPECT_EQ(ServerFormation(session().StoredPlayerShow(), 0)["name"], "")
        << "a new account's first formation keeps the default";
    for (const auto& [lang, shown] :
         {std::pair{LocalizeUtil::Lang::Ja, "へんせい1"}, std::pair{LocalizeUtil::Lang::En, "Team 1"},
          std::pair{LocalizeUtil::Lang::Zh_hant, "隊伍1"}}) {
        LocalizeUtil::SetLang(lang);
        Open();
        EXPECT_EQ(Named("name").GetComponent<TextInput>()->Text(), shown);
    }
    LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
}

TEST_F(FormationEditorTest, ClosingWithoutOkLeavesUserAndServerUntouched) {
    StartPlayer(
        {Formation(0, "Zero", {1, 2, 3, 4, -1, -1, -1, -1}), Formation(1, "Alpha", {1, 2, -1, -1, -1, -1, -1, -1})});
    const json before = session().StoredPlayerShow();
    Open();
    Tap(Slot(0));
    Rename("Gone");
    Tap(Named("next"));
    Tap(ListIcon(3));
    Tap(Named("PanelClose"));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(Editor().saved);

    const auto user = UserData::Instance();
    EXPECT_EQ(user->groupings.at(0)->groupName.value(), "Zero");
    EXPECT_EQ(user->groupings.at(0)->towerIds, (Ids{1, 2, 3, 4, E, E, E, E}));
    EXPECT_EQ(user->groupings.at(1)->towerIds, (Ids{1, 2, E, E, E, E, E, E}));
    EXPECT_EQ(UserDataLogic::GetBattleSelectingGroupingIndex(*user), 0);
    const json after = session().StoredPlayerShow();
    EXPECT_EQ(after["formationList"], before["formationList"]);
    EXPECT_EQ(after["coreData"]["selectedFormationIdx"], 0);

    // The back key closes the editor the same way (the scenes hand it to the popups, as this one now does).
    Node::Create("BackKey").AddComponent<BackKeyHandler>();
    Open();
    Tap(Slot(0));
    driver().PressBack();
    driver().StepSeconds(0.5);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(UserData::Instance()->groupings.at(0)->towerIds, (Ids{1, 2, 3, 4, E, E, E, E}));
}

TEST_F(FormationEditorTest, OkRefusesEmptyFormationsAndSkipsTheCallWhenNothingChanged) {
    StartPlayer(
        {Formation(0, "Zero", {1, -1, -1, -1, -1, -1, -1, -1}), Formation(1, "One", {2, -1, -1, -1, -1, -1, -1, -1})});
    GroupingPopupScript& editor = Open();
    // Emptying a formation that held a tower: a message, and the editor stays with its edits.
    Tap(Slot(0));
    Tap(Named("ok"));
    ASSERT_TRUE(session().StepUntilFound("A team with nobody in it can't be saved."));
    TapInTopPopup("ok");
    EXPECT_FALSE(Closed());
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{E, E, E, E, E, E, E, E}));

    // Putting the tower back and pressing OK on the formation that was selected: no call, nothing saved.
    Tap(ListIcon(1));
    Tap(Named("ok"));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(Editor().saved);

    // OK with no change on another formation: only the selection is sent.
    Open();
    Tap(Named("next"));
    Tap(Named("ok"));
    driver().StepSeconds(1.0);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Editor().saved);
    EXPECT_EQ(UserDataLogic::GetBattleSelectingGroupingIndex(*UserData::Instance()), 1);
    EXPECT_EQ(session().StoredPlayerShow()["coreData"]["selectedFormationIdx"], 1);
}

TEST_F(FormationEditorTest, TheLockedPageUnlocksOneMoreFormationForJewels) {
    StartPlayer({Formation(0, "Zero", {1, 2, -1, -1, -1, -1, -1, -1})});
    GroupingPopupScript& editor = Open();
    EXPECT_FALSE(Named("prev").ActiveInHierarchy());
    Tap(Named("next"));
    ASSERT_TRUE(editor.IsLockedPage());
    EXPECT_TRUE(Named("lockLayer").ActiveInHierarchy());
    EXPECT_FALSE(Named("next").ActiveInHierarchy()) << "no page beyond the locked one";
    EXPECT_FALSE(Named("ok").GetComponent<Button>()->IsInteractable());
    EXPECT_EQ(editor.SlotTowerIds(), (Ids{E, E, E, E, E, E, E, E}));

    Tap(Named("unlock"));
    ASSERT_TRUE(session().StepUntilFound("Spend 100 jewels on one more team?"));
    TapInTopPopup("confirm");
    ASSERT_TRUE(session().StepUntilFound("A new team is ready for you."));
    TapInTopPopup("ok");

    const auto user = UserData::Instance();
    EXPECT_EQ(user->groupings.size(), 2U);
    EXPECT_EQ(user->jewel.value(), 400);
    EXPECT_FALSE(editor.IsLockedPage());
    EXPECT_FALSE(Named("lockLayer").ActiveInHierarchy());
    EXPECT_TRUE(Named("next").ActiveInHierarchy()) << "the next locked page follows";
    EXPECT_EQ(session().StoredPlayerShow()["formationList"].size(), 2U) << "the unlock holds on the server at once";
}

TEST_F(FormationEditorTest, TheTowerListSortsWithTiesInIdOrderBothWays) {
    StartPlayer({Formation(0, "Zero", {1, -1, -1, -1, -1, -1, -1, -1})});
    const UserData& user = *UserData::Instance();
    const Ids owned{50001, 1, 2, 3, 4, 8, 12, 14, 17, 20};
    using TowerDataLogic::OrderType;
    using TowerDataLogic::SortType;
    struct Case {
        SortType sort;
        OrderType order;
        Constants::ChallengeMode filter;
        Ids expected;
    };
    // Speeds: 2 1000, 1 1200, 50001 1300, 4 1400, 8 12 20 1500, 3 1600; 14 and 17 do not attack.
    const std::vector<Case> cases{
        {SortType::Speed, OrderType::Ascending, Constants::ChallengeMode::ALL, {2, 1, 50001, 4, 8, 12, 20, 3, 14, 17}},
        {SortType::Speed, OrderType::Descending, Constants::ChallengeMode::ALL, {3, 8, 12, 20, 4, 50001, 1, 2, 14, 17}},
        {SortType::ID, OrderType::Descending, Constants::ChallengeMode::ALL, {50001, 20, 17, 14, 12, 8, 4, 3, 2, 1}},
        // The tutorial has levelled tower 50001; the others share level 1 and stay in id order.
        {SortType::Level, OrderType::Descending, Constants::ChallengeMode::ALL, {50001, 1, 2, 3, 4, 8, 12, 14, 17, 20}},
        {SortType::Level, OrderType::Ascending, Constants::ChallengeMode::ALL, {1, 2, 3, 4, 8, 12, 14, 17, 20, 50001}},
    };
    for (const Case& each : cases) {
        Ids input = owned;
        std::ranges::sort(input);
        EXPECT_EQ(TowerListSort::Sort(user, input, each.sort, each.order, each.filter), each.expected)
            << TowerDataLogic::EnumName(each.sort) << " " << static_cast<int>(each.order);
    }
    // The editor shows its list in that order.
    GroupingPopupScript& editor = Open();
    editor.SetSortedList(SortType::Speed, OrderType::Descending, Constants::ChallengeMode::ALL);
    Ids onScreen;
    for (const auto& child : editor.ListIcons().front()->GetNode().Parent()->Children()) {
        if (const auto* icon = child->GetComponent<TowerIconCanvasScript>(); icon != nullptr && child->ActiveSelf()) {
            onScreen.push_back(icon->towerId());
        }
    }
    EXPECT_EQ(onScreen, cases[1].expected);
}

TEST_F(FormationEditorTest, TheTutorialSavesFormationZeroLocallyAndMovesOnOnceTheEditorHasGone) {
    ASSERT_TRUE(session().StartFromSplash());
    ASSERT_TRUE(session().SignUp());
    const json serverBefore = session().StoredPlayerShow();
    const Ids before = UserData::Instance()->groupings.at(0)->towerIds;
    // The tutorial's draw has brought a fifth friend; the tutorial stands at the editor's first step. The client
    // alone knows of either, as in the tutorial.
    UserData::Instance()->tower[50001] = std::make_shared<UserDataTower>(50001, 1);
    UserData::Instance()->tutorialPhase.SetValue(TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN);

    GroupingPopupScript& editor = Open();
    IBlockerManager* blockers = GameManager::Instance()->blockerManager();
    // The message of the phase, then the highlight on the fifth tower, which the player taps through its hole.
    ASSERT_TRUE(session().StepUntilFound("Put the new friend into an empty slot."));
    TapThroughMessage("Put the new friend into an empty slot.");
    driver().StepSeconds(0.5);
    ASSERT_TRUE(blockers->IsHighlightShowInFrontOfPopups());
    Tap(editor.ListIcons()[4]->GetTouchArea()->GetNode());
    EXPECT_EQ(editor.SlotTowerIds()[4], 50001);
    ASSERT_TRUE(session().StepUntilFound("Press confirm to save the formation."));
    TapThroughMessage("Press confirm to save the formation.");
    driver().StepSeconds(0.5);
    ASSERT_EQ(UserData::Instance()->tutorialPhase.value(), TutorialPhase::_94_PLAYER_CONFIRM_FORMATION);
    ASSERT_TRUE(blockers->IsHighlightShowInFrontOfPopups());

    // OK writes formation 0 here and closes; the phase moves on only once the editor has left the stack.
    EXPECT_TRUE(driver().Tap(Named("ok")).received);
    driver().Step();
    EXPECT_EQ(UserData::Instance()->tutorialPhase.value(), TutorialPhase::_94_PLAYER_CONFIRM_FORMATION)
        << "the editor is still on the stack";
    EXPECT_FALSE(blockers->IsHighlightShow());
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(GameManager::Instance()->popupManager()->GetPopupCount(), 0);
    EXPECT_EQ(UserData::Instance()->tutorialPhase.value(), TutorialPhase::_95_TUTORIAL_END_CHARA_TALK);
    EXPECT_FALSE(Editor().saved);
    Ids expected = before;
    expected[4] = 50001;
    EXPECT_EQ(UserData::Instance()->groupings.at(0)->towerIds, expected);
    EXPECT_EQ(session().StoredPlayerShow()["formationList"], serverBefore["formationList"])
        << "the tutorial sends nothing";
}

}  // namespace
}  // namespace Vesk
