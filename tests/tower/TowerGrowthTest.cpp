// Growing towers in the real game against the real server, beyond the first steps: a stored descending sort read at
// the page's start, the detail popup's max-status form, the sixth star with each lead's item and the one-time
// explanation it brings, and the shortfalls that stop an awakening or a level-up with their messages.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/ItemCountData.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "tower/TowerTutorialWalk.h"
#include "tower/awake/TowerAwake.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/detail/TowerLevelUpPopup.h"
#include "tower/shelf/TowerPage.h"
#include "tower/sort/SortArea.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::Received;
using Testing::TowerTutorial::Live;
using TowerDataLogic::SortType;

/// The leads' items, by the item kinds that hold them.
constexpr int32_t WIMBLEROOT_ITEM = 10;
constexpr int32_t BRAMBLENUT_ITEM = 13;
/// Two towers one step from six stars: one of a single lead, one of all four.
constexpr int32_t ONE_LEAD_TOWER = 5;
constexpr int32_t FOUR_LEADS_TOWER = 31;

class TowerGrowthTest : public DriverGameTest {
protected:
    /// A player past the tutorial at level 30 with plenty of coins, then whatever `edit` changes of the stored
    /// state's "show" record.
    void StartPlayer(const std::function<void(json& show)>& edit = {}) {
        ASSERT_TRUE(session().StartFromSplash());
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditShow([&](json& show) {
            show["coreData"]["level"] = 30;
            show["coreData"]["coin"] = 200000;
            show["coreData"]["happyMedal"] = 15;
            if (edit) {
                edit(show);
            }
        }));
    }
    static void AddTower(json& show, int32_t id, int32_t level, int32_t rarity) {
        show["towerList"].push_back({{"id", id}, {"level", level}, {"love", 0}, {"isNew", false}, {"rarity", rarity}});
    }

    Node& OpenPage() {
        session().OpenBareScene();
        Node& canvas = Node::Create("PageCanvas");
        canvas.AddComponent<Canvas>().sortingOrder = -200;
        Node& page = Instantiate("Pages/TowerPage", &canvas);
        driver().StepSeconds(0.5);
        return page;
    }
    static ShelfListScript& List(Node& page) { return *page.FindDeep("shelfList")->GetComponent<ShelfListScript>(); }

    /// Taps a tower's figure on the page and waits for its detail popup.
    TowerDetailPopupScript& OpenDetail(Node& page, int32_t towerId) {
        ShelfTowerIconScript* figure = List(page).GetTowerIcon(towerId);
        EXPECT_NE(figure, nullptr) << towerId;
        EXPECT_TRUE(Received(driver().Tap(figure->_button->GetNode())));
        driver().StepSeconds(0.6);
        auto* detail = Live<TowerDetailPopupScript>();
        EXPECT_NE(detail, nullptr);
        return *detail;
    }

    void Tap(Node& node, double seconds = 0.6) {
        EXPECT_TRUE(Received(driver().Tap(node))) << node.Name();
        driver().StepSeconds(seconds);
    }
    void Tap(std::string_view name, double seconds = 0.6) {
        Node* node = driver().Find(name);
        ASSERT_NE(node, nullptr) << name;
        Tap(*node, seconds);
    }
    /// The message popup on screen: its title and text; empty when none shows.
    static std::pair<std::string, std::string> Message() {
        auto* message = Live<MessagePopupScript>();
        if (message == nullptr) {
            return {};
        }
        return {message->_titleText->Text(), message->_note->Text()};
    }

    static int32_t Amount(const json& list, std::string_view key, int32_t id) {
        for (const json& each : list) {
            if (each[std::string(key)] == id) {
                return each["amount"].get<int32_t>();
            }
        }
        return 0;
    }
};

TEST_F(TowerGrowthTest, AStoredDescendingCostOpensTheShelvesByCostShowingEachCost) {
    StartPlayer([](json& show) {
        AddTower(show, 8, 10, 4);
        AddTower(show, 12, 3, 2);
        AddTower(show, 17, 5, 1);
    });
    GameManager::Instance()->storageManager()->SaveInt(IStorageManager::WriteKey::TOWER_SORT_TYPE_INT,
                                                       static_cast<int>(SortType::dCost));
    Node& page = OpenPage();
    ShelfListScript& list = List(page);

    // Largest cost first; equal costs in the order the towers joined.
    const auto user = UserData::Instance();
    std::vector<int32_t> expected;
    for (const auto& [towerId, tower] : user->tower) {
        expected.push_back(towerId);
    }
    const auto cost = [&](int32_t towerId) {
        return TowerDataLogic::GetCost(towerId, TowerDataLogic::GetUserTower(*user, towerId).rarity.value());
    };
    const std::vector<int32_t> joined = expected;
    const auto place = [&](int32_t towerId) { return std::ranges::find(joined, towerId) - joined.begin(); };
    std::ranges::sort(
        expected, [&](int32_t a, int32_t b) { return cost(a) != cost(b) ? cost(a) > cost(b) : place(a) < place(b); });
    EXPECT_EQ(list.TowerIds(), expected);
    ASSERT_EQ(list.Icons().size(), expected.size());
    for (const auto& icon : list.Icons()) {
        ASSERT_TRUE(icon->_shelfTowerStatus->GetNode().ActiveSelf()) << icon->towerId();
        EXPECT_EQ(icon->_shelfTowerStatus->_text->Text(), std::to_string(cost(icon->towerId()))) << icon->towerId();
        EXPECT_FALSE(icon->_shelfTowerLevel->GetNode().ActiveSelf()) << icon->towerId();
    }
    SortAreaScript& bar = *list._sortArea;
    EXPECT_EQ(bar.CurrentSortType(), SortType::Cost);
    EXPECT_EQ(bar.CurrentOrderType(), TowerDataLogic::OrderType::Descending);
    EXPECT_EQ(ButtonLabel(bar._sortButton.Get())->Text(), LocalizeUtil::GetText("tower_status_cost"));
    EXPECT_EQ(ButtonLabel(bar._orderButton.Get())->Text(), LocalizeUtil::GetText("tower_sort_descending_order"));
}

TEST_F(TowerGrowthTest, MaxStatusShowsWhatATowerCanBecomeAndItsButtonSwitchesToTheBaseRarity) {
    StartPlayer();
    // As the gacha's pick-up list opens it: towers the player does not own, one of which stops at five stars.
    auto& popup = Instantiate<TowerDetailPopupScript>(TowerPageScript::DETAIL_POPUP_TEMPLATE);
    popup.Init(std::vector<int32_t>{17, 26}, true, 0);
    StaticRoutineRunner::StartStaticRoutine(
        GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
    driver().StepSeconds(0.6);

    EXPECT_FALSE(popup.GetNode().FindDeep("tabOff2")->ActiveInHierarchy()) << "no awakening tab";
    EXPECT_FALSE(popup.GetNode().FindDeep("tabOn2")->ActiveInHierarchy());
    EXPECT_FALSE(popup._currencyRow->ActiveInHierarchy());
    EXPECT_FALSE(popup._statusPanel->_levelUpButton->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(popup._maxText->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(popup._arrows->ActiveInHierarchy());

    const int32_t lastLove = TowerLoveDataHolder::Instance().FindAll().back()->id;
    const int32_t lastLevel = LevelDataHolder::Instance().FindAll().back()->id;
    const int32_t maxLevel = lastLove + lastLevel - 1;
    const auto row = TowerDataHolder::Instance().Find(17);
    ASSERT_EQ(row->rarity_max, 5);
    TowerDetailStatusScript& status = *popup._statusPanel;
    EXPECT_EQ(status._levelText->Text(), TowerDetailTexts::LevelOverCap(maxLevel, lastLevel, lastLove));
    // Every star of the rarity table is lit, but a tower that stops at five shows no sixth.
    EXPECT_EQ(status._awakeCount->LitCount(), 5);
    EXPECT_EQ(status._attack->Text(), std::to_string(TowerDataLogic::GetTowerAttack(*row, maxLevel, row->rarity_max)));
    EXPECT_EQ(ButtonLabel(popup._rarityChangeButton.Get())->Text(),
              LocalizeUtil::GetText("tower_detail_btn_rarity_change_max"));
    EXPECT_EQ(popup._maxText->Text(), LocalizeUtil::GetText("tower_detail_status_max_note", maxLevel, lastLove));

    Tap(popup._rarityChangeButton->GetNode(), 0.2);
    EXPECT_EQ(popup.GetRarityStatus(), RarityStatus::DEFAULT);
    EXPECT_EQ(status._awakeCount->LitCount(), row->rarity);
    EXPECT_EQ(status._attack->Text(), std::to_string(TowerDataLogic::GetTowerAttack(*row, maxLevel, row->rarity)));
    EXPECT_EQ(ButtonLabel(popup._rarityChangeButton.Get())->Text(),
              LocalizeUtil::GetText("tower_detail_btn_rarity_change_default", row->rarity));
    EXPECT_EQ(popup._maxText->Text(),
              LocalizeUtil::GetText("tower_detail_status_max_note_default", maxLevel, lastLove));

    // Paging keeps the chosen tab and the rarity view; the next tower has a sixth star.
    Tap("tabOff1", 0.2);
    Tap(popup._rightButton->GetNode(), 0.2);
    EXPECT_EQ(popup.TowerId(), 26);
    EXPECT_EQ(popup.CurrentTabIndex(), 1);
    EXPECT_EQ(popup.GetRarityStatus(), RarityStatus::DEFAULT);
    Tap(popup._rightButton->GetNode(), 0.2);
    EXPECT_EQ(popup.TowerId(), 17) << "the paging wraps";
    Tap("tabOff0", 0.2);
    Tap(popup._rarityChangeButton->GetNode(), 0.2);
    Tap(popup._rightButton->GetNode(), 0.2);
    EXPECT_EQ(popup._statusPanel->_awakeCount->LitCount(), 6);
}

TEST_F(TowerGrowthTest, TheSixthStarTakesEachLeadsItemAndTheFirstExplainsWhatOwningOneGives) {
    StartPlayer([](json& show) {
        AddTower(show, ONE_LEAD_TOWER, 30, 5);
        AddTower(show, FOUR_LEADS_TOWER, 30, 5);
        show["medalList"] = json::array(
            {{{"towerId", ONE_LEAD_TOWER}, {"amount", 200}}, {{"towerId", FOUR_LEADS_TOWER}, {"amount", 200}}});
        show["itemList"] = json::array({{{"id", 10}, {"amount", 100}},
                                        {{"id", 11}, {"amount", 30}},
                                        {{"id", 12}, {"amount", 30}},
                                        {{"id", BRAMBLENUT_ITEM}, {"amount", 10}}});
    });
    Node& page = OpenPage();
    const auto user = UserData::Instance();

    // Four leads: a gauge for each one's item, and no badge while one of them is short.
    {
        TowerDetailPopupScript& detail = OpenDetail(page, FOUR_LEADS_TOWER);
        Tap("tabOff2", 0.2);
        TowerDetailAwakeScript& tab = *detail._awakePanel;
        ASSERT_TRUE(tab._needItem6Area->GetNode().ActiveSelf());
        EXPECT_FALSE(tab._needItemArea->GetNode().ActiveSelf());
        EXPECT_EQ(tab._needItem6Area->_awakeItemParent->Children().size(), 4U);
        EXPECT_FALSE(tab._needItem6Area->_awakeItemGaugeOne->GetNode().ActiveSelf());
        EXPECT_FALSE(tab._needItem6Area->CanAwake());
        EXPECT_FALSE(tab._awakeBadge->ActiveSelf());

        // Awakening it stops at the item it lacks, named in the message, with the confirm popup still open.
        Tap(tab._awakeButton->GetNode());
        auto* confirm = Live<AwakeConfirmPopupScript>();
        ASSERT_NE(confirm, nullptr);
        ASSERT_EQ(confirm->NeedItems().size(), 6U) << "medals, happy medals and four items";
        EXPECT_EQ(confirm->NeedItems()[1].count, 0) << "its own medals suffice";
        Tap(*confirm->GetNode().FindDeep("awake"));
        const std::string name =
            ItemCountData(ItemType::BramblenutAwakeItem, BRAMBLENUT_ITEM, 24).GetItemName(false, false);
        EXPECT_EQ(Message(), std::make_pair(LocalizeUtil::GetText("common_insufficient_currency_title", name),
                                            LocalizeUtil::GetText("common_insufficient_currency", name)));
        Tap("ok");
        EXPECT_NE(Live<AwakeConfirmPopupScript>(), nullptr);
        EXPECT_EQ(Live<AwakeMedalConfirmPopupScript>(), nullptr);
        EXPECT_EQ(TowerDataLogic::GetUserTower(*user, FOUR_LEADS_TOWER).rarity.value(), 5);
        Tap("cancel");
        Tap(*detail._closeButton);
    }

    // One lead: a single gauge, held in full, so the badge shows and the awakening goes through.
    TowerDetailPopupScript& detail = OpenDetail(page, ONE_LEAD_TOWER);
    Tap("tabOff2", 0.2);
    TowerDetailAwakeScript& tab = *detail._awakePanel;
    EXPECT_TRUE(tab._needItem6Area->_awakeItemGaugeOne->GetNode().ActiveSelf());
    EXPECT_TRUE(tab._needItem6Area->_awakeItemParent->Children().empty());
    EXPECT_TRUE(tab._awakeBadge->ActiveSelf());
    Tap(tab._awakeButton->GetNode());
    auto* confirm = Live<AwakeConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(confirm->NeedItems().size(), 3U);
    EXPECT_EQ(confirm->NeedItems()[2].count, 80);
    Tap(*confirm->GetNode().FindDeep("awake"));
    EXPECT_EQ(Live<AwakeMedalConfirmPopupScript>(), nullptr) << "no happy medals are asked for";

    // The six-star animation: six stars, the new one changing, then a tap once its first part has played.
    ASSERT_TRUE(driver().StepUntil([] { return Live<AwakeAnimationScript>() != nullptr; }, 5));
    const Ref<AwakeAnimationScript> effect(Live<AwakeAnimationScript>());
    ASSERT_EQ(effect->Stars().size(), 6U);
    EXPECT_EQ(effect->Stars().back()->CurrentClip(),
              effect->Stars().back()->Data()->ClipIndex(AwakeAnimationScript::STAR2_6_ANIM_NAME));
    EXPECT_EQ(effect->Stars().front()->CurrentClip(),
              effect->Stars().front()->Data()->ClipIndex(AwakeAnimationScript::STAR_6_ANIM_NAME));
    EXPECT_EQ(effect->_backAnimation->CurrentClip(),
              effect->_backAnimation->Data()->ClipIndex(AwakeAnimationScript::BACK_6_ANIM_NAME));
    ASSERT_TRUE(driver().StepUntil([&] { return effect->IsEnd(); }, 8));
    driver().Tap(effect->_touchScreen->GetNode());
    ASSERT_TRUE(driver().StepUntil([] { return Live<AwakeResultPopupScript>() != nullptr; }, 5));
    driver().StepSeconds(0.4);
    EXPECT_EQ(Live<AwakeResultPopupScript>()->_status->_newHaveAbilityNote->Text(),
              LocalizeUtil::GetText("tower_note_rare_6"));
    EXPECT_EQ(Live<AwakeResultPopupScript>()->_status->_newHaveAbilityRow->SiblingIndex(), 0);
    Tap("ok");

    // The first six-star tower brings the explanation of what owning one gives, once.
    ASSERT_TRUE(driver().StepUntil([] { return Live<HelpImageAndTextPopupScript>() != nullptr; }, 3));
    EXPECT_FALSE(UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::TOWER_POSSESSION_EFFECT_DESCRIPTION));
    for (int i = 0; i < 10 && Live<HelpImageAndTextPopupScript>() != nullptr; ++i) {
        Tap(*Live<HelpImageAndTextPopupScript>()->GetNode().FindDeep("proceed"), 0.5);
    }
    EXPECT_EQ(Live<HelpImageAndTextPopupScript>(), nullptr);
    EXPECT_TRUE(UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::TOWER_POSSESSION_EFFECT_DESCRIPTION));

    EXPECT_EQ(TowerDataLogic::GetUserTower(*user, ONE_LEAD_TOWER).rarity.value(), 6);
    EXPECT_EQ(UserDataLogic::GetItemCount(*user, ItemType::WimblerootAwakeItem, WIMBLEROOT_ITEM), 20);
    EXPECT_FALSE(tab._awakeButton->GetNode().ActiveSelf()) << "at six stars the tab offers no more";
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(Amount(server["itemList"], "id", WIMBLEROOT_ITEM), 20);
    EXPECT_EQ(Amount(server["medalList"], "towerId", ONE_LEAD_TOWER), 0);
    EXPECT_EQ(server["coreData"]["coin"], 200000 - 80000);
    EXPECT_EQ(server["coreData"]["happyMedal"], 15);
}

TEST_F(TowerGrowthTest, ShortfallsStopTheAwakeningAndTheLevelUpWithTheirMessages) {
    // Tower 2's next awakening needs 20 medals and 2000 coins; its own 12 medals and happy medals make up the rest.
    StartPlayer([](json& show) { show["medalList"] = json::array({{{"towerId", 2}, {"amount", 12}}}); });
    Node& page = OpenPage();
    const auto user = UserData::Instance();
    TowerDetailPopupScript& detail = OpenDetail(page, 2);
    Tap("tabOff2", 0.2);

    struct Case {
        const char* what;
        int32_t happy;
        int32_t coins;
        const char* title;
        const char* text;
    };
    // The checks run in order: the medals first, then the coins.
    const Case cases[] = {
        {"too few medals, even with happy medals", 7, 1000, "common_insufficient_tower_medal_title",
         "common_insufficient_tower_medal"},
        {"medals enough, coins short", 8, 1999, "common_insufficient_coin_title", "common_insufficient_coin"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // What the player holds changes here alone: the checks come before anything is sent.
        user->happyMedal.SetValue(each.happy);
        user->coin.SetValue(each.coins);
        Tap(detail._awakePanel->_awakeButton->GetNode());
        auto* confirm = Live<AwakeConfirmPopupScript>();
        ASSERT_NE(confirm, nullptr);
        Tap(*confirm->GetNode().FindDeep("awake"));
        EXPECT_EQ(Message(), std::make_pair(LocalizeUtil::GetText(each.title), LocalizeUtil::GetText(each.text)));
        EXPECT_EQ(Live<AwakeMedalConfirmPopupScript>(), nullptr);
        Tap("ok");
        EXPECT_NE(Live<AwakeConfirmPopupScript>(), nullptr) << "the confirm popup stays";
        Tap("cancel");
        EXPECT_EQ(Live<AwakeConfirmPopupScript>(), nullptr);
        EXPECT_EQ(TowerDataLogic::GetUserTower(*user, 2).rarity.value(), 1);
        EXPECT_EQ(UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, 2), 12);
    }

    // Three levels cost more than the coins: the popup says so and stays, and the level stays.
    Tap("tabOff0", 0.2);
    const int32_t level = TowerDataLogic::GetUserTower(*user, 2).towerLv.value();
    user->coin.SetValue(TowerDataLogic::GetTowerLvUpCoin(*user, 2, 2));
    Tap(detail._statusPanel->_levelUpButton->GetNode());
    ASSERT_NE(Live<TowerLevelUpPopupScript>(), nullptr);
    Tap("max", 0.1);
    EXPECT_EQ(Live<TowerLevelUpPopupScript>()->Count(), 2) << "the max button stops where the coins do";
    Tap("plus", 0.1);
    EXPECT_EQ(Live<TowerLevelUpPopupScript>()->Count(), 3);
    Tap("levelUp");
    EXPECT_EQ(Message(), std::make_pair(LocalizeUtil::GetText("common_insufficient_coin_title"),
                                        LocalizeUtil::GetText("common_insufficient_coin")));
    Tap("ok");
    EXPECT_NE(Live<TowerLevelUpPopupScript>(), nullptr);
    EXPECT_EQ(TowerDataLogic::GetUserTower(*user, 2).towerLv.value(), level);
}

}  // namespace
}  // namespace Vesk
