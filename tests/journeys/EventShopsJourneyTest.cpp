// The two event shops open at once, bought from by taps as a player reaches them: the theme event's point shop from
// its page and the collaboration's shop from its own, one after the other and back again. Each takes its own points
// and counts its own purchases; the server agrees afterwards.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HomeJourney.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/themeevent/ThemeEventPageScript.h"
#include "events/velmor/VelmorPageScript.h"
#include "framework/LocalizeUtil.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "shop/eventshop/EventShopPages.h"
#include "shop/product/ShopProductList.h"
#include "shop/purchase/ShopPurchasePopups.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;

constexpr int32_t THEME_POINTS = 1000;
constexpr int32_t VELMOR_POINTS = 800;

class EventShopsJourneyTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
    }

    /// Both editions' points, as if earned: the theme event's and the collaboration's event points.
    void GivePoints() {
        session().OpenBareScene();
        ASSERT_TRUE(session().EditAccount([](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            auto& show = state["show"];
            show["eventStatus"]["id"] = show["eventData"]["id"];
            show["eventStatus"]["point"] = THEME_POINTS;
            // Points earned belong to a collaboration taken part in.
            show["velmorStatus"]["velmorScheduleId"] = show["velmorData"]["id"];
            show["velmorStatus"]["missionPoint"] = 3;
            show["velmorStatus"]["eventPoint"] = VELMOR_POINTS;
            return state.dump();
        }));
    }

    /// Taps the named button of `from` (a page) that opens the page named `page`.
    void TapToPage(const Component& from, std::string_view button, std::string_view page) {
        Node* node = from.GetNode().FindDeep(button);
        ASSERT_NE(node, nullptr) << button;
        ASSERT_TRUE(Testing::TapToPage(driver(), *node, page)) << button << " did not lead to " << page;
        Testing::ReadAwayPopups(driver());
    }

    /// The home page's entry named `entry` (its button inside) to its event's page, the page's talks read.
    void EnterFromHome(std::string_view entry, std::string_view page) {
        if (Testing::CurrentPageName() != "HomePage") {
            IMainScript::GetCurrentMainScript()->ShowHomePage();
            driver().Step(2);
        }
        ASSERT_TRUE(session().StepUntilFound(entry));
        Node* button = driver().Find(entry)->FindDeep("eventButton");
        ASSERT_NE(button, nullptr) << entry;
        ASSERT_TRUE(Testing::TapToPage(driver(), *button, page)) << entry;
        Testing::ReadAwayPopups(driver());
    }

    /// Buys one unit of `row` through its confirm and result popups; the price paid.
    int32_t BuyOne(ShopProductListItem& row) {
        const int32_t price = row.GetPrice();
        EXPECT_TRUE(driver().Tap(row._buyButton->GetNode()));
        driver().StepSeconds(0.6);
        EXPECT_NE(Front<ShopConfirmPopup>(), nullptr) << "no confirm";
        Testing::TapInFront(driver(), "confirm");
        EXPECT_TRUE(driver().StepUntil([] { return Front<ShopResultPopup>() != nullptr; }, 10)) << "no result";
        driver().StepSeconds(0.5);
        Testing::TapInFront(driver(), "ok");
        Testing::ReadAwayPopups(driver());
        return price;
    }

    /// The first row of a shop list that sells in event points and has purchases left.
    static ShopProductListItem* PointRow(ShopProductList& list, int32_t points) {
        for (ShopProductListItem* row : list.Items()) {
            if (!row->IsSoldout() && row->GetShopData()->currencyType == ItemType::EventPoint &&
                row->GetPrice() <= points) {
                return row;
            }
        }
        return nullptr;
    }
};

TEST_F(EventShopsJourneyTest, BothEventShopsSellAtOnceEachForItsOwnPoints) {
    GivePoints();
    ASSERT_TRUE(Testing::EnterHome(session()));
    auto user = UserData::Instance();
    const int64_t now = driver().UnixMilliseconds();
    ASSERT_NE(user->eventData, nullptr);
    ASSERT_NE(user->velmorData, nullptr);
    ASSERT_TRUE(user->eventData->IsHeldEventShop(now));
    ASSERT_TRUE(user->velmorData->IsHeldEventShop(now));
    const int32_t eventId = user->eventData->id;

    // The theme event's page, its shop button, a row bought for the event's points.
    EnterFromHome("themeEventButton", "ThemeEventPage");
    auto* themePage = Testing::CurrentPage<ThemeEventPageScript>();
    ASSERT_NE(themePage, nullptr);
    EXPECT_EQ(themePage->_pointText->Text(), std::to_string(THEME_POINTS));
    TapToPage(*themePage, "shop", "EventShopPage");
    auto* themeShop = Testing::CurrentPage<EventShopPageScript>();
    ASSERT_NE(themeShop, nullptr);
    EXPECT_EQ(themeShop->_haveEventPointText->Text(), std::to_string(THEME_POINTS));
    ShopProductListItem* themeRow = PointRow(*themeShop->_productList, THEME_POINTS);
    ASSERT_NE(themeRow, nullptr);
    const int32_t themeRowId = themeRow->GetShopData()->productId;
    const int32_t themePaid = BuyOne(*themeRow);
    int32_t themeLeft = THEME_POINTS - themePaid;
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*user, eventId), themeLeft);
    EXPECT_EQ(themeShop->_haveEventPointText->Text(), std::to_string(themeLeft));
    EXPECT_EQ(user->velmorStatus->eventPoint, VELMOR_POINTS) << "the collaboration's points are not touched";

    // Back to the event page and home; the collaboration's page, its shop, a row bought for its own points.
    TapToPage(*themeShop, "back", "ThemeEventPage");
    EnterFromHome("velmorEventButton", "VelmorPage");
    auto* velmorPage = Testing::CurrentPage<VelmorPageScript>();
    ASSERT_NE(velmorPage, nullptr);
    EXPECT_EQ(velmorPage->_eventPointText->Text(), std::to_string(VELMOR_POINTS));
    TapToPage(*velmorPage, "shopButton", "VelmorShopPage");
    auto* velmorShop = Testing::CurrentPage<VelmorShopPageScript>();
    ASSERT_NE(velmorShop, nullptr);
    EXPECT_EQ(velmorShop->_haveEventPointText->Text(), std::to_string(VELMOR_POINTS));
    ShopProductListItem* velmorRow = PointRow(*velmorShop->_productList, VELMOR_POINTS);
    ASSERT_NE(velmorRow, nullptr);
    const int32_t velmorPaid = BuyOne(*velmorRow);
    const int32_t velmorLeft = VELMOR_POINTS - velmorPaid;
    EXPECT_EQ(user->velmorStatus->eventPoint, velmorLeft);
    EXPECT_EQ(velmorShop->_haveEventPointText->Text(), std::to_string(velmorLeft));
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*user, eventId), themeLeft) << "the theme event's points stay";
    TapToPage(*velmorShop, "back", "VelmorPage");
    EXPECT_EQ(Testing::CurrentPage<VelmorPageScript>()->_eventPointText->Text(), std::to_string(velmorLeft));

    // And the theme shop once more: the same row again, its count of purchases kept apart from the collaboration's.
    EnterFromHome("themeEventButton", "ThemeEventPage");
    TapToPage(*Testing::CurrentPage<ThemeEventPageScript>(), "shop", "EventShopPage");
    themeShop = Testing::CurrentPage<EventShopPageScript>();
    ASSERT_NE(themeShop, nullptr);
    EXPECT_EQ(themeShop->_haveEventPointText->Text(), std::to_string(themeLeft));
    themeRow = nullptr;
    for (ShopProductListItem* row : themeShop->_productList->Items()) {
        if (row->GetShopData()->productId == themeRowId) {
            themeRow = row;
        }
    }
    ASSERT_NE(themeRow, nullptr);
    if (!themeRow->IsSoldout() && themeRow->GetPrice() <= themeLeft) {
        themeLeft -= BuyOne(*themeRow);
    }
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*user, eventId), themeLeft);
    EXPECT_EQ(user->velmorStatus->eventPoint, velmorLeft);
    Testing::ExpectAgreesWithServer(session(), "purchases in both event shops");
}

}  // namespace
}  // namespace Vesk
