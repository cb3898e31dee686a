// The tower screens in the real game against the real server: the shelf and its sort bar, the detail popup's values,
// a level-up priced alike on both sides, and an awakening whose missing medals happy medals make up.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/user/ItemLedger.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"
#include "tower/awake/TowerAwake.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/detail/TowerLevelUpPopup.h"
#include "tower/shelf/TowerPage.h"
#include "tower/sort/SortArea.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Live;
using Testing::Received;

// Drives the tower screens by tapping named nodes and stepping frames, then compares what the
// scripts show with the client's UserData and the state stored on the server. Setup signs up an
// account and rewrites it as JSON before the tower page is created, so the screens start from
// known numbers. Popups need time to open and close, so a tap that changes the screen is followed
// by a timed step or by a wait for the next script to go live. The later checks rest on the state
// left by the earlier taps of the same test.
class TowerScreensTest : public DriverGameTest {
protected:
    /// A player past the tutorial at level 10, with tower 1 at level 5 and love level 3, 12 of tower 2's medals and
    /// 15 happy medals.
    void SetUp() override {
        // The order matters: the account must exist before the tutorial can be finished, and the
        // edit comes last so that its values are the ones the page reads. An ASSERT that fails
        // here ends the setup, and gtest then skips the test body.
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            nlohmann::json& show = state["show"];
            show["coreData"]["level"] = 10;
            show["coreData"]["coin"] = 50000;
            show["coreData"]["happyMedal"] = 15;
            // Towers are matched by id, so the edit doesn't depend on the order of the list. The
            // other towers keep the levels they got at sign-up.
            for (auto& tower : show["towerList"]) {
                if (tower["id"] == 1) {
                    tower["level"] = 5;
                    tower["love"] = 50;
                }
            }
            // Replaces the whole list, so tower 2 is the one tower with medals. The explicit array
            // call keeps the nested braces as one object inside an array.
            show["medalList"] = nlohmann::json::array({{{"towerId", 2}, {"amount", 12}}});
            return state.dump();
        }));
        Node& canvas = Node::Create("TowerCanvas");
        canvas.AddComponent<Canvas>().sortingOrder = -150;
        _page = &Instantiate("Pages/TowerPage", &canvas);
        driver().Step(2);
    }

    // An empty string stands for a null root, a missing node and a node without a label alike, so
    // callers can chain lookups without null checks. The static string gives those cases something
    // that outlives the call, since the result is a reference. A caller that closes the popup
    // afterwards has to copy the text first.
    static const std::string& TextOf(const Node* root, std::string_view name) {
        static const std::string none;
        const Node* node = root != nullptr ? root->FindDeep(name) : nullptr;
        const Label* label = node != nullptr ? node->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->Text() : none;
    }

    // Goes from a live script of type T to the node that holds it, or gives null when no such
    // script is live. Tests use the null result to see that a popup has closed.
    template <class T>
    static Node* LiveNode() {
        T* found = Live<T>();
        return found != nullptr ? &found->GetNode() : nullptr;
    }

    // Looks the script up afresh on each call and dereferences without a check, so it needs the
    // page that SetUp created.
    ShelfListScript& List() { return *_page->FindDeep("shelfList")->GetComponent<ShelfListScript>(); }

    Node* _page = nullptr;
};

TEST_F(TowerScreensTest, TheShelfShowsEveryTowerAndFollowsTheSortBar) {
    ShelfListScript& list = List();
    EXPECT_EQ(list.TowerIds(), (std::vector<int32_t>{1, 2, 3, 4, 50001}));
    ASSERT_EQ(list.Icons().size(), 5U);

    ASSERT_TRUE(Received(driver().Tap("sortButton")));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Received(driver().Tap("sort_Level")));
    ASSERT_TRUE(Received(driver().Tap("ok")));
    driver().StepSeconds(0.5);
    // Tower 1 is at level 5, so an ascending sort by level puts it behind the towers at level 1,
    // and tower 2 leads. Reversing the order below brings tower 1 to the front.
    EXPECT_EQ(list.TowerIds().front(), 2) << "the first of the towers at level 1, in the map's order";
    ASSERT_TRUE(Received(driver().Tap("orderButton")));
    EXPECT_EQ(list.TowerIds().front(), 1);
    IStorageManager* storage = GameManager::Instance()->storageManager();
    // The fallback of 0 differs from the expected 15, so a value that was not written can't pass
    // for a stored one.
    EXPECT_EQ(storage->LoadInt(IStorageManager::WriteKey::TOWER_SORT_TYPE_INT, 0), 15) << "dLevel";
    EXPECT_EQ(list.GetTowerIcon(1)->_shelfTowerLevel->_levelText->Text(), "Lv.5");

    // The filter lives in the session only, and a cancelled popup sorts again with the old values.
    ASSERT_TRUE(Received(driver().Tap("sortButton")));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Received(driver().Tap("filter_POMB")));
    ASSERT_TRUE(Received(driver().Tap("ok")));
    driver().StepSeconds(0.5);
    EXPECT_EQ(list.TowerIds(), (std::vector<int32_t>{2}));
    ASSERT_TRUE(Received(driver().Tap("sortButton")));
    driver().StepSeconds(0.5);
    // Both choices differ from the ones in force, so taking over either would show: ALL would
    // bring back the other towers, and sorting by ID would replace the stored 15.
    ASSERT_TRUE(Received(driver().Tap("filter_ALL")));
    ASSERT_TRUE(Received(driver().Tap("sort_ID")));
    ASSERT_TRUE(Received(driver().Tap("cancel")));
    driver().StepSeconds(0.5);
    EXPECT_EQ(list.TowerIds(), (std::vector<int32_t>{2}));
    EXPECT_EQ(storage->LoadInt(IStorageManager::WriteKey::TOWER_SORT_TYPE_INT, 0), 15);
}

TEST_F(TowerScreensTest, TheBarNamesEveryChosenSortAsThePopupDoesInThePlayersLanguage) {
    for (const LocalizeUtil::Lang lang : {LocalizeUtil::Lang::En, LocalizeUtil::Lang::Zh_hant}) {
        // The language is set through a static call and not on the page, so it is put back to
        // English after the loop.
        LocalizeUtil::SetLang(lang);
        for (const std::string_view choice : {"sort_CanAwake", "sort_Wimbleroot", "sort_Cheddowick", "sort_Pomberlyn",
                                              "sort_Bramblenut", "sort_Cost"}) {
            ASSERT_TRUE(Received(driver().Tap("sortButton")));
            driver().StepSeconds(0.5);
            // Copied into a string of its own because the label belongs to the popup, which the
            // tap on ok closes before the comparison.
            const std::string offered = TextOf(driver().Find(choice), "label");
            // TextOf also gives an empty string for a missing label, so without this check two
            // empty texts could count as a match.
            ASSERT_FALSE(offered.empty()) << choice;
            ASSERT_TRUE(Received(driver().Tap(choice)));
            ASSERT_TRUE(Received(driver().Tap("ok")));
            driver().StepSeconds(0.5);
            const Label* shown = ButtonLabel(_page->FindDeep("sortButton")->GetComponent<UiButtonScript>());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Text(), offered) << choice << " in language " << static_cast<int>(lang);
        }
    }
    LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
}

TEST_F(TowerScreensTest, AChangeAfterAFilterThatMatchedNothingBuildsTheShelvesAgain) {
    ShelfListScript& list = List();
    // No tower of the player is a Cheddowick tower but tower 3; without it the filter matches nothing.
    UserData::Instance()->tower.erase(3);
    // Calls the list directly, without the popup, to take the shelves from five icons to none. The
    // second call then has to build icons from an empty shelf, and the four it expects are the
    // first five without tower 3.
    list.SetSortedList(TowerDataLogic::SortType::ID, TowerDataLogic::OrderType::Ascending,
                       Constants::ChallengeMode::CHDW);
    EXPECT_TRUE(list.TowerIds().empty());
    EXPECT_TRUE(list.Icons().empty());
    list.SetSortedList(TowerDataLogic::SortType::ID, TowerDataLogic::OrderType::Ascending,
                       Constants::ChallengeMode::ALL);
    EXPECT_EQ(list.TowerIds(), (std::vector<int32_t>{1, 2, 4, 50001}));
    EXPECT_EQ(list.Icons().size(), 4U);
}

TEST_F(TowerScreensTest, ALevelUpIsPricedAliketheServerAndTheClient) {
    ASSERT_NE(List().GetTowerIcon(1), nullptr);
    ASSERT_TRUE(Received(driver().Tap(List().GetTowerIcon(1)->_button->GetNode())));
    driver().StepSeconds(0.6);
    Node* detail = LiveNode<TowerDetailPopupScript>();
    ASSERT_NE(detail, nullptr);
    auto& popup = *detail->GetComponent<TowerDetailPopupScript>();
    // The popup holds the whole list in the shelf's order, not just the tapped tower.
    EXPECT_EQ(popup.TowerIds(), (std::vector<int32_t>{1, 2, 3, 4, 50001}));
    EXPECT_EQ(popup.TowerId(), 1);
    // The label shows the level, the part of the limit that comes without love, and the love
    // bonus: 10 and 2 make 12. A level-up changes the first number alone, as the same check after
    // it shows.
    EXPECT_EQ(popup._statusPanel->_levelText->Text(),
              "5/<size=90%>10</size><color=#F65A73><size=80%>+2</size></color>");

    ASSERT_TRUE(Received(driver().Tap("levelUpButton")));
    driver().StepSeconds(0.6);
    Node* levelUp = LiveNode<TowerLevelUpPopupScript>();
    ASSERT_NE(levelUp, nullptr);
    // Player level 10 and love level 3 let level 5 rise to 12, one below the bound: seven levels.
    EXPECT_EQ(TowerLevelUpPopupScript::UpperLimit(1), 7);
    ASSERT_TRUE(Received(driver().Tap("max")));
    auto& selector = *levelUp->GetComponent<TowerLevelUpPopupScript>();
    EXPECT_EQ(selector.Count(), 7);
    const auto user = UserData::Instance();
    // Price and coins are read before the tap, because the level-up changes the coins and the
    // tower's level in this same user object.
    const int32_t price = TowerDataLogic::GetTowerLvUpCoin(*user, 1, 7);
    const int32_t coinsBefore = user->coin.value();
    ASSERT_TRUE(Received(driver().Tap("levelUp")));
    driver().StepSeconds(1);
    // With no OK on screen nothing is tapped, and an empty gesture result is handed to the check
    // instead.
    ASSERT_TRUE(Received(driver().FindText("OK") != nullptr ? driver().Tap("OK") : GestureResult{}));
    driver().StepSeconds(0.6);
    EXPECT_EQ(LiveNode<TowerLevelUpPopupScript>(), nullptr);
    // The client must have paid the price it worked out itself. The server's stored coins are held
    // to the same sum below, so a difference in pricing on either side shows up.
    EXPECT_EQ(user->coin.value(), coinsBefore - price);
    EXPECT_EQ(TowerDataLogic::GetUserTower(*user, 1).towerLv.value(), 12);
    EXPECT_EQ(popup._statusPanel->_levelText->Text(),
              "12/<size=90%>10</size><color=#F65A73><size=80%>+2</size></color>");

    const nlohmann::json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["coin"], coinsBefore - price);
    for (const auto& tower : server["towerList"]) {
        if (tower["id"] == 1) {
            EXPECT_EQ(tower["level"], 12);
        }
    }
}

TEST_F(TowerScreensTest, HappyMedalsMakeUpAnAwakeningAfterTheQuestion) {
    ASSERT_TRUE(Received(driver().Tap(List().GetTowerIcon(2)->_button->GetNode())));
    driver().StepSeconds(0.6);
    ASSERT_TRUE(Received(driver().Tap("tabOff2")));
    Node* detail = LiveNode<TowerDetailPopupScript>();
    ASSERT_NE(detail, nullptr);
    // The badge counts both kinds together: 12 + 15 = 27, which is enough for 20.
    EXPECT_TRUE(detail->FindDeep("awakeBadge")->ActiveInHierarchy()) << "12 medals and 15 happy medals cover 20";
    ASSERT_TRUE(Received(driver().Tap("awakeButton")));
    driver().StepSeconds(0.6);
    auto* confirm = Live<AwakeConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(confirm->NeedItems().size(), 2U);
    // The tower's own medals go first, all 12 of them, and happy medals fill the gap: 20 - 12 = 8.
    EXPECT_EQ(confirm->NeedItems()[0].count, 12);
    EXPECT_EQ(confirm->NeedItems()[1].count, 8);
    ASSERT_TRUE(Received(driver().Tap("awake")));
    driver().StepSeconds(0.6);
    Node* question = LiveNode<AwakeMedalConfirmPopupScript>();
    ASSERT_NE(question, nullptr);
    // These are the amounts left after paying: 12 - 12 = 0 medals and 15 - 8 = 7 happy medals.
    EXPECT_EQ(TextOf(question, "medalNew"), "0");
    EXPECT_EQ(TextOf(question, "happyNew"), "7");
    // The button is looked up inside the question because the confirm popup's button has the same
    // name, and a tap by name could mean either.
    ASSERT_TRUE(Received(driver().Tap(*question->FindDeep("awake"))));
    ASSERT_TRUE(driver().StepUntil([&] { return Live<AwakeAnimationScript>() != nullptr; }, 5));
    // The Ref turns false once the script is gone, which the check after the final tap relies on.
    // A plain pointer would dangle there.
    const Ref<AwakeAnimationScript> effect(Live<AwakeAnimationScript>());
    EXPECT_EQ(effect->Stars().size(), 2U);
    Node& touch = effect->_touchScreen->GetNode();
    ASSERT_TRUE(Received(driver().Tap(touch)));
    EXPECT_FALSE(effect->IsTouch()) << "a tap during the first back animation does nothing";
    // Waits for the script's own end state, for up to 8 seconds, since a tap counts from then on.
    ASSERT_TRUE(driver().StepUntil([&] { return effect->IsEnd(); }, 8));
    // The tap ends the animation in its own frame, so the driver sees the button gone by the release.
    driver().Tap(touch);
    EXPECT_FALSE(effect) << "the animation ends itself after the tap";
    ASSERT_TRUE(driver().StepUntil([&] { return Live<AwakeResultPopupScript>() != nullptr; }, 5));

    const auto user = UserData::Instance();
    EXPECT_EQ(TowerDataLogic::GetUserTower(*user, 2).rarity.value(), 2);
    EXPECT_EQ(UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, 2), 0);
    EXPECT_EQ(user->happyMedal.value(), 7);
    const nlohmann::json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["happyMedal"], 7);
    // Medals and coins are paid together: the awakening costs 2000 coins, which leaves 48000 on
    // the server.
    EXPECT_EQ(server["coreData"]["coin"], 50000 - 2000);
}

}  // namespace
}  // namespace Vesk
