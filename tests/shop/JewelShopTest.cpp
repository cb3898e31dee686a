// The jewel shop as a player meets it: opened from the header, a product bought through the desktop store's sheet
// and the receipt sent to the real server, cancelled sheets, double taps, the monthly pass and the way in from a
// shortage of jewels; afterwards the client and the server agree.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/user/EventState.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/Widgets.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "platform/PlatformIapManager.h"
#include "platform/desktop/StoreSheetScript.h"
#include "shop/jewelshop/JewelShopPopup.h"
#include "shop/jewelshop/JewelShopScrollList.h"
#include "shop/monthlypass/MonthlyPassScripts.h"
#include "shop/velmorsale/VelmorSale.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using NetworkService::PlatformIapManager;
using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::Received;

constexpr int32_t JEWEL_60 = 1;  // 60 bought jewels
constexpr int32_t PERIOD_JEWEL = 9;
constexpr int32_t PASS = 10;
constexpr int32_t COUPON_PACK = 13;
constexpr int32_t SALE_VIDEO = 20;  // the collaboration sale's free product, one a player

class JewelShopTest : public DriverGameTest {
protected:
    /// A player past the tutorial on the home page, with these free jewels, nothing open.
    void OpenAsPlayer(int32_t jewel = 100) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().Grow(1000, jewel, 0));
        ASSERT_TRUE(session().OpenMainScene());
        // The title's login chain starts the store; the session's own sign-up stands in for it.
        PlatformIapManager::Instance().Init();
        // The start-up sequence shows its popups one after another; the page is settled once none comes for a while.
        for (int quiet = 0; quiet < 3;) {
            quiet = FrontPopup() == nullptr ? quiet + 1 : 0;
            TapThroughPopupsUntil([] { return FrontPopup() == nullptr; });
            driver().StepSeconds(1);
        }
    }

    /// Reads on through the popups in front, as a player taps through them, until `done` holds.
    bool TapThroughPopupsUntil(const std::function<bool()>& done, int taps = 60) {
        return Testing::TapThroughPopupsUntil(driver(), done, taps);
    }

    /// Opens the shop from the header's jewel button and reads its explanation away.
    JewelShopPopupScript& OpenShop() {
        EXPECT_TRUE(Received(driver().Tap("jewelShop")));
        driver().StepSeconds(1);
        TapThroughPopupsUntil([] { return Front<JewelShopPopupScript>() != nullptr; });
        auto* shop = Front<JewelShopPopupScript>();
        EXPECT_NE(shop, nullptr) << "the jewel shop did not open";
        return *shop;
    }

    JewelShopScrollListItem* Row(int32_t iapId) {
        auto* shop = GameManager::Instance()->GetNode().GetComponentInChildren<JewelShopPopupScript>();
        return shop != nullptr ? shop->_productScroll->GetItem(iapId) : nullptr;
    }

    /// Drags the list, as a player does, until the row stands inside it.
    void ScrollIntoView(JewelShopScrollListItem& row) {
        auto* shop = GameManager::Instance()->GetNode().GetComponentInChildren<JewelShopPopupScript>();
        Node& list = shop->_productScroll->GetNode();
        for (int i = 0; i < 12; ++i) {
            const float listY = Driver::ScreenPlace(list).y;
            const float away = Driver::ScreenPlace(row.GetNode()).y - listY;
            if (std::abs(away) <= 140) {
                return;
            }
            const float step = std::clamp(-away, -100.0F, 100.0F);
            // A slow drag, so that the list hardly glides on after the release.
            (void)driver().Drag(list, Driver::ScreenPlace(list) + glm::vec2(0, step), 60);
            driver().StepSeconds(1.5);
        }
        ADD_FAILURE() << "the row never came into the list's view";
    }

    /// Taps a row's purchase button, then the confirm popup's OK; true once the store's sheet asks.
    bool StartPurchase(int32_t iapId) {
        JewelShopScrollListItem* row = Row(iapId);
        if (row == nullptr) {
            ADD_FAILURE() << "no row " << iapId;
            return false;
        }
        ScrollIntoView(*row);
        EXPECT_TRUE(Received(driver().Tap(*row->GetNode().FindDeep("purchase"))));
        driver().StepSeconds(0.5);
        auto* confirm = Front<JewelShopConfirmPopupScript>();
        if (confirm == nullptr) {
            ADD_FAILURE() << "no confirm popup";
            return false;
        }
        EXPECT_TRUE(Received(driver().Tap(*confirm->GetNode().FindDeep("ok"))));
        return driver().StepUntil([this] { return Sheet() != nullptr; }, 5);
    }

    StoreSheetScript* Sheet() {
        Node* buy = driver().Find("buy");
        return buy != nullptr ? buy->GetComponentInParent<StoreSheetScript>() : nullptr;
    }

    /// Buys on the sheet and waits for the shop's thank-you message.
    void BuyOnSheet() {
        ASSERT_NE(Sheet(), nullptr);
        driver().StepSeconds(0.5);
        // The sheet answers and goes in the frame of the click, before the driver looks for who took it, so the
        // tap's own report cannot tell; what it did is checked below.
        (void)driver().Tap(*Sheet()->GetNode().FindDeep("buy"));
        const std::string thanks = LocalizeUtil::GetText("jewel_shop_purchase_complete_title");
        ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 10));
        driver().StepSeconds(0.5);
        EXPECT_EQ(Front<MessagePopupScript>()->_titleText->Text(), thanks);
        EXPECT_TRUE(Received(driver().Tap(*FrontPopup()->GetNode().FindDeep("ok"))));
        driver().StepSeconds(0.5);
    }

    /// The server's stored state of the account (the client then logs in again and fetches its own).
    nlohmann::json ServerState() {
        nlohmann::json state;
        EXPECT_TRUE(session().EditAccount([&](const std::string& text) {
            state = nlohmann::json::parse(text);
            return text;
        }));
        return state;
    }
};

TEST_F(JewelShopTest, AJewelPackIsBoughtThroughTheStoreSheetAndTheServerAgrees) {
    OpenAsPlayer();
    OpenShop();
    const auto user = UserData::Instance();
    EXPECT_FALSE(user->paidUser.value());
    ASSERT_TRUE(StartPurchase(JEWEL_60));
    // The sheet names the product as the shop does, not by its store id.
    const std::string name = LocalizeUtil::GetText("iap_name_" + std::to_string(JEWEL_60));
    EXPECT_EQ(Sheet()->GetNode().FindDeep("product")->GetComponent<Label>()->Text(),
              LocalizeUtil::GetText("store_sheet_product", name));
    EXPECT_EQ(name.find("vesk."), std::string::npos) << name;
    BuyOnSheet();
    EXPECT_EQ(user->paidJewel.value(), 60);
    EXPECT_EQ(user->freeJewel.value(), 100);
    EXPECT_TRUE(user->paidUser.value());
    EXPECT_TRUE(PlatformIapManager::Instance().GetPendingProducts().empty());
    // The shop is still open, its counts follow, and nothing else is in front.
    EXPECT_NE(Front<JewelShopPopupScript>(), nullptr);
    EXPECT_EQ(Front<JewelShopPopupScript>()->_paidJewelCountText->Text(), "60");

    const nlohmann::json state = ServerState();
    EXPECT_EQ(state["show"]["coreData"]["jewelPaid"], 60);
    EXPECT_EQ(state["show"]["coreData"]["jewelFree"], 100);
    EXPECT_EQ(UserData::Instance()->paidJewel.value(), 60);
}

TEST_F(JewelShopTest, ACancelledSheetCostsNothingShowsNothingAndKeepsTheConfirmOpen) {
    OpenAsPlayer();
    OpenShop();
    const auto user = UserData::Instance();
    ASSERT_TRUE(StartPurchase(JEWEL_60));
    driver().StepSeconds(0.5);
    (void)driver().Tap(*Sheet()->GetNode().FindDeep("cancel"));
    driver().StepSeconds(1.5);
    EXPECT_EQ(Sheet(), nullptr);
    auto* confirm = Front<JewelShopConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr) << "the confirm popup closed";
    EXPECT_EQ(Front<MessagePopupScript>(), nullptr);
    EXPECT_EQ(user->paidJewel.value(), 0);
    EXPECT_TRUE(PlatformIapManager::Instance().GetPendingProducts().empty());

    // OK again runs a new attempt, which buys.
    EXPECT_TRUE(Received(driver().Tap(*confirm->GetNode().FindDeep("ok"))));
    ASSERT_TRUE(driver().StepUntil([this] { return Sheet() != nullptr; }, 5));
    BuyOnSheet();
    EXPECT_EQ(user->paidJewel.value(), 60);
    EXPECT_EQ(ServerState()["show"]["coreData"]["jewelPaid"], 60);
}

TEST_F(JewelShopTest, ADoubleTapBuysOnce) {
    OpenAsPlayer();
    OpenShop();
    const auto user = UserData::Instance();
    JewelShopScrollListItem* row = Row(JEWEL_60);
    ASSERT_NE(row, nullptr);
    ScrollIntoView(*row);
    (void)driver().Tap(*row->GetNode().FindDeep("purchase"));
    (void)driver().Tap(*row->GetNode().FindDeep("purchase"));
    driver().StepSeconds(0.5);
    auto* confirm = Front<JewelShopConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    Node& ok = *confirm->GetNode().FindDeep("ok");
    EXPECT_TRUE(Received(driver().Tap(ok)));
    // The second tap lands on the blocker that the running attempt holds.
    EXPECT_FALSE(Received(driver().Tap(ok)));
    ASSERT_TRUE(driver().StepUntil([this] { return Sheet() != nullptr; }, 5));
    BuyOnSheet();
    driver().StepSeconds(1);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(user->paidJewel.value(), 60);
    EXPECT_EQ(ServerState()["show"]["coreData"]["jewelPaid"], 60);
}

TEST_F(JewelShopTest, PeriodPackPassAndCouponPackAreBoughtAndTheirRowsRelabel) {
    OpenAsPlayer();
    OpenShop();
    const auto user = UserData::Instance();
    const std::string bought = LocalizeUtil::GetText("shop_purchased");
    for (const int32_t id : {PERIOD_JEWEL, PASS, COUPON_PACK}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(StartPurchase(id));
        BuyOnSheet();
    }
    EXPECT_EQ(Row(PERIOD_JEWEL)->_purchaseButtonText->Text(), bought);
    EXPECT_FALSE(Row(PERIOD_JEWEL)->_purchaseButton->interactable);
    EXPECT_EQ(Row(PASS)->_purchaseButtonText->Text(), bought);
    EXPECT_FALSE(Row(PASS)->_purchaseButton->interactable);
    EXPECT_TRUE(UserDataLogic::IsMonthlyPassActive(*user, driver().UnixMilliseconds()));
    // The period pack's bought jewels and the coupon pack's; the coupon itself comes by mail.
    EXPECT_EQ(user->paidJewel.value(), 300 + 120);

    const nlohmann::json state = ServerState();
    EXPECT_EQ(state["show"]["coreData"]["jewelPaid"], 420);
    EXPECT_TRUE(state["show"]["iapStatus"]["iapMonthlyPassStatus"]["isActive"].get<bool>());
    const auto after = UserData::Instance();
    EXPECT_EQ(after->paidJewel.value(), 420);
    EXPECT_TRUE(after->monthlyPassStatus.isActive);
}

TEST_F(JewelShopTest, JewelsShortLeadToTheJewelShop) {
    OpenAsPlayer();
    auto* popups = GameManager::Instance()->popupManager();
    GameManager::Instance()->StartRoutine(popups->ShowJewelShortPopup());
    driver().StepSeconds(0.5);
    auto* confirm = Front<ConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(Received(driver().Tap(*confirm->GetNode().FindDeep("ok"))));
    driver().StepSeconds(1);
    TapThroughPopupsUntil([] { return Front<JewelShopPopupScript>() != nullptr; });
    EXPECT_NE(Front<JewelShopPopupScript>(), nullptr);
}

TEST_F(JewelShopTest, ThePassShowsOnHomeSkipsTheSalesVideoAndEndsOnTime) {
    OpenAsPlayer();
    Node* passButton = driver().Find("monthlyPassButton");
    ASSERT_NE(passButton, nullptr);
    Node* pass = passButton->FindDeep("buttonParent");
    EXPECT_FALSE(pass->ActiveSelf());
    OpenShop();
    ASSERT_TRUE(StartPurchase(PASS));
    BuyOnSheet();
    FrontPopup()->GetComponent<JewelShopPopupScript>()->Close();
    driver().StepSeconds(1);
    const auto user = UserData::Instance();
    ASSERT_TRUE(user->monthlyPassStatus.isActive);
    EXPECT_TRUE(pass->ActiveSelf());

    // The sale's free product comes without a video while the pass runs, and the server agrees it was skipped.
    Node* saleButton = driver().Find("velmorSaleButton");
    ASSERT_NE(saleButton, nullptr);
    EXPECT_TRUE(saleButton->FindDeep("exclamation")->ActiveInHierarchy());
    EXPECT_TRUE(Received(driver().Tap(*saleButton->FindDeep("eventButton"))));
    driver().StepSeconds(1.5);
    auto* sale = Front<VelmorSalePopupScript>();
    ASSERT_NE(sale, nullptr);
    EXPECT_TRUE(UserDataLogic::IsVelmorStart(*user));
    const int32_t freeBefore = user->freeJewel.value();
    VelmorSaleListItemScript* row = sale->_productScroll->GetItem(SALE_VIDEO);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Received(driver().Tap(row->_purchaseButton->GetNode())));
    driver().StepSeconds(1.5);
    EXPECT_EQ(Front<VelmorSalePopupScript>(), sale) << "a video or a message came up";
    EXPECT_EQ(UserDataLogic::GetCountVelmorSaleProductPurchasedCount(*user, "vesk.video.jewel", Clock::UtcNow()), 1);
    EXPECT_FALSE(row->_purchaseButton->interactable);
    EXPECT_FALSE(saleButton->FindDeep("exclamation")->ActiveInHierarchy());
    // Its free jewels come by mail, as the server gives them.
    EXPECT_EQ(user->freeJewel.value(), freeBefore);
    sale->Close();
    driver().StepSeconds(1);

    // The pass ends at its expiry: the button goes in that frame.
    const int64_t expiry = user->monthlyPassStatus.expiredAt;
    driver().JumpClock(expiry - 2000 - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_TRUE(pass->ActiveSelf());
    driver().StepSeconds(3);
    EXPECT_FALSE(pass->ActiveSelf());
    EXPECT_FALSE(UserDataLogic::IsMonthlyPassActive(*user, driver().UnixMilliseconds()));

    const nlohmann::json state = ServerState();
    EXPECT_EQ(state["show"]["iapStatus"]["iapVelmorSaleType"]["purchaseCount"]["vesk.video.jewel"], 1);
}

TEST_F(JewelShopTest, ASalePopupMadeAfterTheScheduleEndedShowsNoTimeLeft) {
    OpenAsPlayer();
    const auto user = UserData::Instance();
    ASSERT_NE(user->velmorData, nullptr);
    driver().JumpClock(user->velmorData->endTime + 1000 - driver().UnixMilliseconds());
    driver().Step();
    auto& sale = Instantiate<VelmorSalePopupScript>(VelmorSalePopupScript::TEMPLATE);
    GameManager::Instance()->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(sale.Popup()));
    driver().StepSeconds(0.5);
    EXPECT_EQ(sale._velmorData, nullptr);
    EXPECT_EQ(sale.SecondsLeft(driver().UnixMilliseconds()), 0);
    // A row tapped now answers that the collaboration is over.
    VelmorSaleListItemScript* row = sale._productScroll->GetItem(SALE_VIDEO);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Received(driver().Tap(row->_purchaseButton->GetNode())));
    driver().StepSeconds(0.5);
    auto* message = Front<MessagePopupScript>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->_titleText->Text(), LocalizeUtil::GetText("velmor_finished_event_title"));
}

}  // namespace
}  // namespace Vesk
