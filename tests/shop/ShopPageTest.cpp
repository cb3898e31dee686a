// The shop page in the real game against the real server, by taps: reached from the home page's shop button, the
// daily goods bought with jewels and for free, tower medals exchanged for happy medals, and the refusals that send
// nothing (too few jewels, a change of game day while the confirm popup is open). After each purchase the client and
// the server agree.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"
#include "shop/eventshop/EventShopPages.h"
#include "shop/page/ShopPageScript.h"
#include "shop/product/ShopProductList.h"
#include "widgets/ScrollIndicatorList.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::FrontPopup;
using Testing::Live;
using Testing::OpenPopups;
using Testing::Received;
using Testing::TapOkUntilNoPopupIsOpen;

// The shipped daily rows used here: stamina for free (limit 1) and 3000 coins for 30 jewels (limit 3).
constexpr int FREE_STAMINA_ROW = 0;
constexpr int COIN_ROW = 2;
// A gacha ticket for a video (limit 3), and 100 happy medals for 50 jewels.
constexpr int VIDEO_TICKET_ROW = 1;
constexpr int HAPPY_MEDAL_ROW = 3;
// The theme shop's row number of 50 jewels for 500 points, twice at most.
constexpr int THEME_JEWEL_ROW_NO = 9;

class ShopPageTest : public DriverGameTest {
protected:
    /// A player past the tutorial holding these, who has read the shop's story, on the home page.
    void Start(int freeJewel, int happyMedal, int eventPoints = 0) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            json& core = state["show"]["coreData"];
            core["jewelFree"] = freeJewel;
            core["happyMedal"] = happyMedal;
            core["stamina"] = 10;
            core["staminaRecoveryBaseTime"] = driver().UnixMilliseconds();
            state["show"]["storyLog"].push_back(20002);
            state["show"]["storyLog"].push_back(20012);
            if (eventPoints > 0) {
                state["show"]["eventStatus"]["id"] = state["show"]["eventData"]["id"];
                state["show"]["eventStatus"]["point"] = eventPoints;
                state["show"]["velmorStatus"]["velmorScheduleId"] = state["show"]["velmorData"]["id"];
                state["show"]["velmorStatus"]["eventPoint"] = eventPoints;
                state["show"]["velmorStatus"]["missionPoint"] = 3;
            }
            return state.dump();
        }));
        ASSERT_TRUE(session().OpenMainScene());
        // Read on through the start-up's popups (the day's login bonus, the notice) as a player does.
        ASSERT_TRUE(TapOkUntilNoPopupIsOpen(driver()));
        ASSERT_TRUE(driver().Find("shopButton")->ActiveInHierarchy());
        // The tap replaces the home page, the button with it, in the frame it lands: only its outcome is seen.
        (void)driver().Tap("shopButton");
        driver().Step();
        ASSERT_EQ(IMainScript::GetCurrentMainScript()->GetCurrentPageName(), "ShopPage");
        ASSERT_TRUE(driver().StepUntil([&] { return (_page = Live<ShopPageScript>()) != nullptr; }, 5));
        driver().StepSeconds(0.5);
    }

    ShopProductListItem& Row(ShopProductList& list, int index) { return *list.Items().at(static_cast<size_t>(index)); }

    void TapBuy(ShopProductListItem& row) {
        ASSERT_TRUE(Received(driver().Tap(row._buyButton->GetNode())));
        driver().StepSeconds(0.6);
    }

    /// Taps the front popup's named button and lets it close.
    void TapInPopup(const std::string& name) {
        PopupScript* popup = FrontPopup();
        ASSERT_NE(popup, nullptr);
        Node* button = popup->GetNode().FindDeep(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(Received(driver().Tap(*button)));
        driver().StepSeconds(0.6);
    }

    /// Changes the stored account (the client fetches it again) and finds the page anew.
    void Edit(const std::function<void(json&)>& edit) {
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            edit(state["show"]);
            return state.dump();
        }));
        _page = Live<ShopPageScript>();
        ASSERT_NE(_page, nullptr);
    }

    /// Taps the OK of the message that reads `key`'s text, which must be in front.
    void ExpectMessage(const std::string& key) {
        EXPECT_NE(driver().FindText(LocalizeUtil::GetText(key)), nullptr) << key;
        TapInPopup("ok");
    }

    ShopPageScript* _page = nullptr;
};

TEST_F(ShopPageTest, ThePageDotFollowsThePageAndJewelsBuyADailyRowOnceForADoubleTap) {
    Start(100, 0);
    // The daily list's page dots: the first is lit, and the lit one follows the page.
    const ScrollIndicatorList& dots = *_page->_productDailyList->_scrollIndicatorList;
    auto lit = [&dots] {
        std::vector<bool> each;
        each.reserve(dots.indicatorList.size());
        for (const Ref<ScrollIndicator>& dot : dots.indicatorList) {
            each.push_back(dot->indicatorImage->sprite == dot->selectSprite);
        }
        return each;
    };
    ASSERT_EQ(dots.indicatorList.size(), 3U);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Received(driver().Tap(_page->_productDailyList->_nextArrowButton->GetNode())));
    driver().StepSeconds(1);
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(Received(driver().Tap(_page->_productDailyList->_prevArrowButton->GetNode())));
    driver().StepSeconds(1);
    ShopProductListItem& coins = Row(*_page->_productDailyList, COIN_ROW);
    // A price reads as an amount, never as a count ("x30"), also on the rows of a list that was hidden when made.
    EXPECT_EQ(coins._priceText->_numText->Text(), "30");
    EXPECT_EQ(Row(*_page->_productMedalList, 0)._priceText->_numText->Text(), "1");
    const int coinsBefore = UserData::Instance()->coin.value();
    TapBuy(coins);
    ASSERT_NE(Live<ShopConfirmPopup>(), nullptr);
    // Two taps on buy: the popup sends one purchase.
    PopupScript* popup = FrontPopup();
    Node* confirm = popup->GetNode().FindDeep("confirm");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(Received(driver().Tap(*confirm)));
    (void)driver().Tap(*confirm);
    driver().StepSeconds(0.8);
    ASSERT_NE(Live<ShopResultPopup>(), nullptr);
    TapInPopup("ok");
    EXPECT_TRUE(OpenPopups().empty());

    const auto user = UserData::Instance();
    EXPECT_EQ(user->jewel.value(), 70);
    EXPECT_EQ(user->coin.value(), coinsBefore + 3000);
    EXPECT_EQ(coins._productCountText->Text(), LocalizeUtil::GetText("shop_purchase_remaining", 2));
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["jewelFree"], 70);
    EXPECT_EQ(server["coreData"]["coin"], coinsBefore + 3000);
}

TEST_F(ShopPageTest, AFreeRowIsTakenOnceAndThenSoldOut) {
    Start(0, 0);
    ShopProductListItem& stamina = Row(*_page->_productDailyList, FREE_STAMINA_ROW);
    TapBuy(stamina);
    ASSERT_NE(Live<ShopFreeResultPopupScript>(), nullptr);
    TapInPopup("ok");
    EXPECT_TRUE(stamina.IsSoldout());
    EXPECT_TRUE(stamina._soldoutImage->ActiveInHierarchy());
    EXPECT_FALSE(stamina._buyButton->GetNode().ActiveInHierarchy());
    const json server = session().StoredPlayerShow();
    // One stamina drink on top of the 10 held.
    EXPECT_EQ(server["coreData"]["stamina"], 11);
}

TEST_F(ShopPageTest, TooFewJewelsAndAChangeOfDayEachRefuseAndCostNothing) {
    Start(10, 0);
    ShopProductListItem& coins = Row(*_page->_productDailyList, COIN_ROW);
    const int coinsBefore = UserData::Instance()->coin.value();
    TapBuy(coins);
    TapInPopup("confirm");
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("common_insufficient_currency",
                                                      ShopPurchase::CurrencyText(ItemType::FreeJewel))),
              nullptr);
    TapInPopup("ok");
    EXPECT_TRUE(OpenPopups().empty()) << "the confirm popup closes after a refusal";

    // The game day turns while the confirm popup is open: the purchase is refused and the daily list rebuilt.
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        json state = json::parse(text);
        state["show"]["coreData"]["jewelFree"] = 100;
        return state.dump();
    }));
    _page = Live<ShopPageScript>();
    ASSERT_NE(_page, nullptr);
    ShopProductListItem& again = Row(*_page->_productDailyList, COIN_ROW);
    TapBuy(again);
    driver().JumpClock(Timestamp::MS_PER_DAY);
    TapInPopup("confirm");
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("common_end_period")), nullptr);
    TapInPopup("ok");
    EXPECT_TRUE(OpenPopups().empty());
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["jewelFree"], 100);
    EXPECT_EQ(server["coreData"]["coin"], coinsBefore);
}

TEST_F(ShopPageTest, HappyMedalsBuyTowerMedalsOneForOne) {
    Start(0, 5);
    ASSERT_TRUE(Received(driver().Tap(_page->_medalToggle->GetNode())));
    driver().StepSeconds(0.3);
    EXPECT_EQ(_page->CurrentType(), ShopPageScript::ShopType::TowerMedal);
    EXPECT_TRUE(_page->_haveHappyMedalText->GetNode().ActiveInHierarchy());
    ShopProductListItem& medals = Row(*_page->_productMedalList, 0);
    const int towerId = medals.GetShopData()->itemData.id;
    TapBuy(medals);
    TapInPopup("confirm");
    ASSERT_NE(Live<ShopResultPopup>(), nullptr);
    TapInPopup("ok");
    const auto user = UserData::Instance();
    EXPECT_EQ(user->happyMedal.value(), 4);
    EXPECT_EQ(_page->_haveHappyMedalText->Text(), "4");
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["happyMedal"], 4);
    int held = 0;
    for (const json& each : server["medalList"]) {
        if (each["towerId"] == towerId) {
            held = each["amount"];
        }
    }
    EXPECT_EQ(held, 1);
}

TEST_F(ShopPageTest, HappyMedalsMakeUpATowersPriceAndTheBoughtRowGoes) {
    Start(0, 1000);
    ASSERT_TRUE(Received(driver().Tap(_page->_towerToggle->GetNode())));
    driver().StepSeconds(0.3);
    ShopProductList& towers = *_page->_productTowerList;
    const size_t before = towers.Items().size();
    ASSERT_GT(before, 0U) << "the shipped sale offers towers";
    EXPECT_TRUE(_page->_towerShopBadge->IsShown()) << "the happy medals pay for a tower";
    ShopProductListItem& row = Row(towers, 0);
    const int towerId = row.GetShopData()->itemData.id;
    const int price = row.GetPrice();
    TapBuy(row);
    TapInPopup("confirm");
    ASSERT_NE(Live<ShopResultPopup>(), nullptr);
    TapInPopup("ok");
    driver().Step();
    EXPECT_EQ(towers.Items().size(), before - 1) << "a bought tower's row is removed";
    const auto user = UserData::Instance();
    EXPECT_EQ(user->happyMedal.value(), 1000 - price);
    EXPECT_NE(user->tower.find(towerId), user->tower.end());
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["happyMedal"], 1000 - price);
    EXPECT_EQ(std::count_if(server["towerList"].begin(), server["towerList"].end(),
                            [&](const json& tower) { return tower["id"] == towerId; }),
              1);
}

TEST_F(ShopPageTest, AChangeOfDayOnTheMedalTabRefusesAndKeepsThatTab) {
    Start(0, 5);
    ASSERT_TRUE(Received(driver().Tap(_page->_medalToggle->GetNode())));
    driver().StepSeconds(0.3);
    TapBuy(Row(*_page->_productMedalList, 0));
    driver().JumpClock(Timestamp::MS_PER_DAY);
    TapInPopup("confirm");
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("common_end_period")), nullptr);
    TapInPopup("ok");
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(_page->_productMedalList->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(_page->_productDailyList->GetNode().ActiveInHierarchy()) << "the rebuilt daily list stays hidden";
    EXPECT_EQ(session().StoredPlayerShow()["coreData"]["happyMedal"], 5);
}

TEST_F(ShopPageTest, AVideoRowGoesThroughItsConfirmAndVideoOrStraightThroughUnderThePass) {
    Start(0, 0);
    const auto user = UserData::Instance();
    const int tickets = user->gachaTicket.value();
    ShopProductListItem* row = &Row(*_page->_productDailyList, VIDEO_TICKET_ROW);
    ASSERT_TRUE(row->GetShopData()->movie);
    EXPECT_TRUE(row->_adIconImage->ActiveInHierarchy());

    // Without the pass the video confirm comes first; cancelled, it buys nothing.
    TapBuy(*row);
    ASSERT_NE(Live<ShopAdConfirmPopupScript>(), nullptr);
    TapInPopup("cancel");
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(session().StoredPlayerShow()["coreData"]["gachaTicket"], tickets);

    // Confirmed: the video plays (at once off a phone) and the ticket comes with the free result.
    TapBuy(*row);
    TapInPopup("confirm");
    driver().StepSeconds(1);
    ASSERT_NE(Live<ShopFreeResultPopupScript>(), nullptr);
    EXPECT_EQ(Live<ShopAdConfirmPopupScript>(), nullptr);
    TapInPopup("ok");
    EXPECT_EQ(user->gachaTicket.value(), tickets + 1);
    EXPECT_EQ(row->_productCountText->Text(), LocalizeUtil::GetText("shop_purchase_remaining", 2));

    // Under the pass there is neither confirm nor video; the server takes the skip only while a pass runs.
    Edit([&](json& show) {
        show["iapStatus"]["iapMonthlyPassStatus"] = {
            {"isActive", true}, {"expiredAt", driver().UnixMilliseconds() + Timestamp::MS_PER_DAY}};
    });
    row = &Row(*_page->_productDailyList, VIDEO_TICKET_ROW);
    TapBuy(*row);
    EXPECT_EQ(Live<ShopAdConfirmPopupScript>(), nullptr);
    ASSERT_TRUE(driver().StepUntil([] { return Live<ShopFreeResultPopupScript>() != nullptr; }, 3));
    TapInPopup("ok");
    EXPECT_EQ(user->gachaTicket.value(), tickets + 2);
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["gachaTicket"], tickets + 2);
    EXPECT_EQ(server["coreData"]["jewelFree"], 0);
}

TEST_F(ShopPageTest, AHoldingLimitRefusesOnThePageAndInTheConfirmAndCostsNothing) {
    Start(100, 0);
    Edit([](json& show) {
        show["coreData"]["gachaTicket"] = 999;
        show["coreData"]["happyMedal"] = 999950;
    });
    // A video row whose ticket would pass the limit: refused before any confirm or video.
    TapBuy(Row(*_page->_productDailyList, VIDEO_TICKET_ROW));
    EXPECT_EQ(Live<ShopAdConfirmPopupScript>(), nullptr);
    ExpectMessage("common_upper_limit_error");
    EXPECT_TRUE(OpenPopups().empty());

    // A priced row: the confirm refuses and closes.
    TapBuy(Row(*_page->_productDailyList, HAPPY_MEDAL_ROW));
    TapInPopup("confirm");
    ExpectMessage("common_upper_limit_error");
    EXPECT_TRUE(OpenPopups().empty());
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["jewelFree"], 100);
    EXPECT_EQ(server["coreData"]["gachaTicket"], 999);
    EXPECT_EQ(server["coreData"]["happyMedal"], 999950);
}

/// Opens an event shop directly, as its event page does, with the account's edition.
template <class Page, class Record>
Page* OpenEventShop(std::string_view address, const Record& record, Driver& driver) {
    Node* node = IMainScript::GetCurrentMainScript()->ShowOnPageCanvas(address, false);
    if (node == nullptr) {
        return nullptr;
    }
    Page* page = node->GetComponent<Page>();
    page->SetEventData(record);
    driver.StepSeconds(0.6);
    return page;
}

TEST_F(ShopPageTest, EachEventShopSellsForItsPointsAndCountsInItsOwnBooks) {
    Start(0, 0, 1000);
    const auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    ASSERT_NE(user->velmorData, nullptr);
    ASSERT_TRUE(user->eventData->IsHeldEventShop(driver().UnixMilliseconds()));
    ASSERT_TRUE(user->velmorData->IsHeldEventShop(driver().UnixMilliseconds()));

    // The theme event's shop: as many units of its first row as the points pay for, chosen with the max button.
    auto* theme = OpenEventShop<EventShopPageScript>(EventShopPageScript::TEMPLATE, *user->eventData, driver());
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->_haveEventPointText->Text(), "1000");
    ShopProductListItem& first = Row(*theme->_productList, 0);
    const int price = first.GetPrice();
    const int limit = first.GetShopData()->productCount;
    TapBuy(first);
    TapInPopup("max");
    TapInPopup("confirm");
    ASSERT_NE(Live<ShopResultPopup>(), nullptr);
    TapInPopup("ok");
    EXPECT_EQ(theme->_haveEventPointText->Text(), std::to_string(1000 - 2 * price));
    EXPECT_EQ(first._productCountText->Text(), LocalizeUtil::GetText("shop_purchase_remaining", limit - 2));

    // An album piece keeps to its row's limit after a purchase, as medals do: what is left is shown.
    ShopProductListItem& album = Row(*theme->_productList, 2);
    ASSERT_EQ(album.GetShopData()->itemData.itemType, ItemType::Album);
    const int albumLimit = album.GetShopData()->productCount;
    TapBuy(album);
    TapInPopup("confirm");
    TapInPopup("ok");
    EXPECT_EQ(album._productCountText->Text(), LocalizeUtil::GetText("shop_purchase_remaining", albumLimit - 1));
    const int themePoints = 1000 - 2 * price - album.GetPrice();

    // The collaboration's shop: one gacha ticket row, whose id is also a number of the theme shop's rows.
    auto* velmor = OpenEventShop<VelmorShopPageScript>(VelmorShopPageScript::TEMPLATE, *user->velmorData, driver());
    ASSERT_NE(velmor, nullptr);
    ShopProductListItem& ticket = Row(*velmor->_productList, 2);
    const int ticketLimit = ticket.GetShopData()->productCount;
    const int ticketPrice = ticket.GetPrice();
    TapBuy(ticket);
    TapInPopup("confirm");
    TapInPopup("ok");
    EXPECT_EQ(ticket._productCountText->Text(), LocalizeUtil::GetText("shop_purchase_remaining", ticketLimit - 1));
    EXPECT_EQ(velmor->_haveEventPointText->Text(), std::to_string(1000 - ticketPrice));

    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["eventStatus"]["point"], themePoints);
    EXPECT_EQ(server["velmorStatus"]["eventPoint"], 1000 - ticketPrice);
}

TEST_F(ShopPageTest, AnEventRowSellsOutAtItsLimitAndBothShopsRefuseOnceTheirPeriodIsOver) {
    Start(0, 0, 1000);
    const auto user = UserData::Instance();
    const Api::EventData event = *user->eventData;
    const Api::VelmorApiData velmor = *user->velmorData;

    auto* theme = OpenEventShop<EventShopPageScript>(EventShopPageScript::TEMPLATE, event, driver());
    ASSERT_NE(theme, nullptr);
    const std::vector<ShopProductListItem*> rows = theme->_productList->Items();
    const auto found = std::ranges::find_if(
        rows, [](ShopProductListItem* each) { return each->GetShopData()->productId == THEME_JEWEL_ROW_NO; });
    ASSERT_NE(found, rows.end());
    ShopProductListItem* jewels = *found;
    ASSERT_EQ(jewels->GetShopData()->productCount, 2);
    // The row is on the second page, and the row after it too.
    ASSERT_EQ((found - rows.begin()) / 4, 1);
    ASSERT_LT(found + 1, rows.end());
    ShopProductListItem* next = *(found + 1);
    ASSERT_TRUE(Received(driver().Tap(theme->_productList->_nextArrowButton->GetNode())));
    driver().StepSeconds(1);
    TapBuy(*jewels);
    TapInPopup("max");
    TapInPopup("confirm");
    TapInPopup("ok");
    EXPECT_TRUE(jewels->IsSoldout());
    EXPECT_TRUE(jewels->_soldoutImage->ActiveInHierarchy());
    EXPECT_FALSE(jewels->_buyButton->GetNode().ActiveInHierarchy());
    EXPECT_EQ(jewels->_productCountText->Text(), LocalizeUtil::GetText("shop_purchase_remaining", 0));
    const int points = 1000 - 2 * jewels->GetPrice();
    EXPECT_EQ(theme->_haveEventPointText->Text(), std::to_string(points));

    // Both shops' periods are over; the open page stays usable and its confirm refuses.
    // The jump brings the main scene's periodic refresh, which holds input until its calls are answered.
    driver().JumpClock(std::max(event.shopEndTime, velmor.shopEndTime) + 1000 - driver().UnixMilliseconds());
    driver().StepSeconds(3);
    TapBuy(*next);
    TapInPopup("confirm");
    ExpectMessage("shop_confirm_event_end");
    EXPECT_TRUE(OpenPopups().empty());

    auto* shop = OpenEventShop<VelmorShopPageScript>(VelmorShopPageScript::TEMPLATE, velmor, driver());
    ASSERT_NE(shop, nullptr);
    TapBuy(Row(*shop->_productList, 2));
    TapInPopup("confirm");
    ExpectMessage("velmor_finished_event");
    EXPECT_TRUE(OpenPopups().empty());

    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["eventStatus"]["point"], points);
    EXPECT_EQ(server["velmorStatus"]["eventPoint"], 1000);
}

}  // namespace
}  // namespace Vesk
