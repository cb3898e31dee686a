// The jewel shop and what follows from it, in a whole game session: the shop, its confirm popup over the store's
// sheet, a coupon pack's contents, the thank-you message, the legal notices, the monthly pass on the home page and
// its popup, and the collaboration sale.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "platform/PlatformIapManager.h"
#include "shop/jewelshop/JewelShopPopup.h"
#include "shop/jewelshop/JewelShopScrollList.h"

namespace Vesk {
namespace {

using Testing::FrontPopup;
using Testing::GameSession;

/// Taps the popups in front away (their OK, or the popup itself) until `done` holds.
void TapThrough(Driver& driver, const std::function<bool()>& done, int taps = 40) {
    // `done` is asked before each tap, so the popup that fulfils it is not tapped itself. Forty
    // rounds of 0.5 seconds make about 20 seconds at most. Nothing tells the caller which way the
    // loop ended, so one that must know asks again.
    for (int i = 0; i < taps && !done(); ++i) {
        if (PopupScript* popup = FrontPopup()) {
            // An OK button that is there but hidden does not count; the popup's own node is tapped
            // instead. The results are dropped, so a tap that was not taken is no fault here,
            // unlike with `GalleryTap`.
            Node* ok = popup->GetNode().FindDeep("ok");
            (void)driver.Tap(ok != nullptr && ok->ActiveInHierarchy() ? *ok : popup->GetNode());
        }
        // Time passes even with no popup in front, which gives the awaited one a chance to open.
        driver.StepSeconds(0.5);
    }
}

/// A player with some jewels on the home page, the store started and nothing open.
bool OpenPlayer(GameSession& session) {
    // The account is grown before the main scene opens.
    if (!session.SignUp() || !session.FinishTutorial() || !session.Grow(12480, 1350, 0) || !session.OpenMainScene()) {
        return false;
    }
    NetworkService::PlatformIapManager::Instance().Init();
    // Start-up popups can follow one another with gaps, so one empty look is not enough: three in
    // a row are needed, a second apart. Two empty looks and then a popup put the count back from 2
    // to 0, and three more empty looks must follow.
    for (int quiet = 0; quiet < 3;) {
        quiet = FrontPopup() == nullptr ? quiet + 1 : 0;
        TapThrough(session.driver(), [] { return FrontPopup() == nullptr; });
        session.driver().StepSeconds(1);
    }
    return true;
}

// Finds the shop only while it is the front popup, so null also means that something covers it.
// That makes it the test for being back at the shop, and the reason it is asked anew at each use.
JewelShopPopupScript* Shop() {
    PopupScript* front = FrontPopup();
    return front != nullptr ? front->GetComponent<JewelShopPopupScript>() : nullptr;
}

bool OpenShop(GameSession& session) {
    if (!OpenPlayer(session)) {
        return false;
    }
    GalleryTap(session.driver(), "jewelShop");
    session.driver().StepSeconds(1);
    TapThrough(session.driver(), [] { return Shop() != nullptr; });
    // Asked once more because `TapThrough` may have run out of taps.
    return Shop() != nullptr;
}

/// Taps a row's purchase button (the row must be in view: the first rows are).
void TapRow(GameSession& session, int32_t iapId) {
    // No shop in front, or no row for the product, means no tap and no wait.
    if (JewelShopScrollListItem* row = Shop() != nullptr ? Shop()->_productScroll->GetItem(iapId) : nullptr) {
        GalleryTap(session.driver(), *row->GetNode().FindDeep("purchase"));
        session.driver().StepSeconds(0.6);
    }
}

// Walks the whole purchase of product 10: its row, the confirm popup's OK, then the store sheet's
// buy button. It stops with the popups that follow the purchase still open, and leaves them to the
// caller.
void BuyPass(GameSession& session) {
    TapRow(session, 10);
    if (PopupScript* confirm = FrontPopup()) {
        GalleryTap(session.driver(), *confirm->GetNode().FindDeep("ok"));
    }
    session.driver().StepSeconds(1);
    // The sheet's button is searched for through the driver rather than in the front popup.
    if (Node* buy = session.driver().Find("buy")) {
        GalleryTap(session.driver(), *buy);
    }
    session.driver().StepSeconds(2);
}

/// The monthly pass bought in the shop, its rewards read and the shop closed again: the home page under the pass.
bool BuyPassAndLeaveTheShop(GameSession& session) {
    if (!OpenShop(session)) {
        return false;
    }
    BuyPass(session);
    // The popups after the purchase lie over the shop and must be read away before the shop can be
    // closed.
    TapThrough(session.driver(), [] { return Shop() != nullptr; });
    if (Shop() != nullptr) {
        Shop()->Close();
    }
    session.driver().StepSeconds(1);
    // False comes only from a shop that did not open; the purchase itself is not checked here.
    return true;
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("jewel_shop", [](GameSession& session) { (void)OpenShop(session); });
    RegisterGalleryGameScreen("jewel_shop_confirm", [](GameSession& session) {
        if (OpenShop(session)) {
            TapRow(session, 21);
        }
    });
    RegisterGalleryGameScreen("jewel_shop_store_sheet", [](GameSession& session) {
        if (OpenShop(session)) {
            TapRow(session, 21);
            // The confirm popup's OK brings up the store's sheet, and the picture is taken before
            // anything is bought.
            if (PopupScript* confirm = FrontPopup()) {
                GalleryTap(session.driver(), *confirm->GetNode().FindDeep("ok"));
            }
            session.driver().StepSeconds(1);
        }
    });
    RegisterGalleryGameScreen("jewel_shop_purchase_complete", [](GameSession& session) {
        if (OpenShop(session)) {
            BuyPass(session);
        }
    });
    RegisterGalleryGameScreen("jewel_shop_pass_bought", [](GameSession& session) {
        if (OpenShop(session)) {
            BuyPass(session);
            // Differs from the screen before it only in reading on until the shop is in front
            // again.
            TapThrough(session.driver(), [] { return Shop() != nullptr; });
        }
    });
    RegisterGalleryGameScreen("jewel_shop_coupon_contents", [](GameSession& session) {
        if (!OpenShop(session)) {
            return;
        }
        // The confirm popup is made straight from its template, so product 13 needs no row in view
        // as it would with `TapRow`.
        auto& confirm = Instantiate<JewelShopConfirmPopupScript>(JewelShopPopupScript::CONFIRM_TEMPLATE);
        confirm.Init(*IapDataHolder::Instance().Find(13, nullptr), nullptr);
        // Showing a popup is a routine that runs over several frames. It is handed to the game
        // manager, and the driver's steps below carry it on.
        GameManager::Instance()->StartRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(confirm.GetComponent<PopupScript>()));
        session.driver().StepSeconds(0.6);
        GalleryTap(session.driver(), *confirm.GetNode().FindDeep("info"));
        session.driver().StepSeconds(0.6);
    });
    RegisterGalleryGameScreen("jewel_shop_legal_specified", [](GameSession& session) {
        if (OpenShop(session)) {
            GalleryTap(session.driver(), "commerce");
            session.driver().StepSeconds(0.6);
        }
    });
    RegisterGalleryGameScreen("jewel_shop_legal_payment", [](GameSession& session) {
        if (OpenShop(session)) {
            GalleryTap(session.driver(), "fund");
            session.driver().StepSeconds(0.6);
        }
    });
    RegisterGalleryGameScreen("jewel_shop_first_bonus", [](GameSession& session) {
        if (OpenShop(session)) {
            GalleryTap(session.driver(), "firstPurchaseBonusButton");
            session.driver().StepSeconds(0.6);
        }
    });
    RegisterGalleryGameScreen("home_monthly_pass", [](GameSession& session) { (void)BuyPassAndLeaveTheShop(session); });
    RegisterGalleryGameScreen("monthly_pass_popup", [](GameSession& session) {
        if (BuyPassAndLeaveTheShop(session)) {
            // The pass's button is looked for on the home page once the shop is closed; the part
            // that takes the tap is the "button" node inside it.
            if (Node* pass = session.driver().Find("monthlyPassButton")) {
                GalleryTap(session.driver(), *pass->FindDeep("button"));
            }
            session.driver().StepSeconds(0.6);
        }
    });
    RegisterGalleryGameScreen("velmor_sale", [](GameSession& session) {
        if (OpenPlayer(session)) {
            // Without the sale's button on the page nothing is tapped, and the home page is what
            // gets pictured.
            if (Node* sale = session.driver().Find("velmorSaleButton")) {
                GalleryTap(session.driver(), *sale->FindDeep("eventButton"));
            }
            session.driver().StepSeconds(1.5);
        }
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
