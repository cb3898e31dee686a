// The shops in a whole game session: the shop page's three tabs, its confirm, result, video and free-result popups,
// and the two event shops opened directly with the account's first editions.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "PicturedPlayer.h"
#include "data/api/KeptRecords.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/main/MainScript.h"
#include "shop/eventshop/EventShopPages.h"
#include "shop/page/ShopPageScript.h"
#include "shop/product/ShopProductList.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::FrontPopup;
using Testing::GameSession;

/// A player with jewels, happy medals, some tower medals and event points, on the home page with the popups read.
void OpenShopper(GameSession& session) {
    // The edit runs after SignUpPicturedPlayer has set level, coins and jewels, so it adds to that
    // player and could override those values. The two story ids are appended to the log the
    // account already has. When sign-up, the tutorial or the edit fails, the main scene is not
    // opened.
    if (!SignUpPicturedPlayer(session, [](nlohmann::json& show) {
            show["coreData"]["happyMedal"] = 120;
            show["storyLog"].push_back(20002);
            show["storyLog"].push_back(20012);
        })) {
        return;
    }
    session.OpenMainScene();
    (void)Testing::ReadThroughStartUp(session.driver());
}

// Returns the shop page's script, or null when there is no main script, no current page, or a page
// of another kind. The callers that go on to tap something test for null first. The page's node
// owns the script, so the pointer must not be deleted or kept once the page is gone.
ShopPageScript* OpenShopPage(GameSession& session) {
    OpenShopper(session);
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        return nullptr;
    }
    host->ShowShopPage();
    // The page gets 0.6 seconds of frames to come up before CurrentPage is asked for it.
    session.driver().StepSeconds(0.6);
    Node* page = host->CurrentPage();
    return page != nullptr ? page->GetComponent<ShopPageScript>() : nullptr;
}

// Taps the buy button of the product at `index`, counted from 0 in the order Items() gives. An
// index past the end does nothing, so a shorter product list leaves the picture at the plain shop
// page.
void TapBuy(GameSession& session, ShopProductList& list, size_t index) {
    const auto items = list.Items();
    if (index < items.size()) {
        GalleryTap(session.driver(), items[index]->_buyButton->GetNode());
        session.driver().StepSeconds(0.6);
    }
}

// An empty reference is passed over without a tap, leaving the page on the tab it was showing.
void TapTab(GameSession& session, const Ref<Button>& tab) {
    if (Button* button = tab.Get()) {
        GalleryTap(session.driver(), button->GetNode());
        session.driver().StepSeconds(0.4);
    }
}

// Runs during static initialisation and only registers the callbacks. Each callback opens its own
// shopper from sign-up onwards in the session it is given, so no picture depends on another having
// run first.
const bool REGISTERED = [] {
    RegisterGalleryGameScreen("shop_daily", [](GameSession& session) { (void)OpenShopPage(session); });
    RegisterGalleryGameScreen("shop_tower", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapTab(session, page->_towerToggle);
        }
    });
    RegisterGalleryGameScreen("shop_medal", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapTab(session, page->_medalToggle);
        }
    });
    // Stops at the popup that the buy button opens; shop_result makes the same tap on the same
    // product and goes on from there.
    RegisterGalleryGameScreen("shop_confirm", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapBuy(session, *page->_productDailyList, 2);
        }
    });
    // The tower tab has to be tapped first, so that its list is the one on show when the first
    // product's button is tapped.
    RegisterGalleryGameScreen("shop_confirm_tower", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapTab(session, page->_towerToggle);
            TapBuy(session, *page->_productTowerList, 0);
        }
    });
    RegisterGalleryGameScreen("shop_result", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapBuy(session, *page->_productDailyList, 2);
            // The confirm button is looked up by node name inside whichever popup is in front. If
            // there is no popup, or it has no such node, nothing is tapped, and the time below
            // still passes.
            if (PopupScript* popup = FrontPopup()) {
                if (Node* confirm = popup->GetNode().FindDeep("confirm")) {
                    GalleryTap(session.driver(), *confirm);
                }
            }
            session.driver().StepSeconds(0.8);
        }
    });
    // Same path as shop_confirm, but with the daily list's second product, whose buy button leads
    // to the video popup.
    RegisterGalleryGameScreen("shop_ad_confirm", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapBuy(session, *page->_productDailyList, 1);
        }
    });
    // The first daily product is the free one: the single tap on its button leads to the result,
    // so no confirm button is looked for here.
    RegisterGalleryGameScreen("shop_free_result", [](GameSession& session) {
        if (ShopPageScript* page = OpenShopPage(session)) {
            TapBuy(session, *page->_productDailyList, 0);
        }
    });
    // Puts the event shop on the page canvas straight from its template, without going through a
    // button on the home page. It needs the main script and the account's event data, and shows
    // nothing more than the home page when either is absent.
    RegisterGalleryGameScreen("event_shop", [](GameSession& session) {
        OpenShopper(session);
        IMainScript* host = IMainScript::GetCurrentMainScript();
        const auto user = UserData::Instance();
        if (host == nullptr || user == nullptr || user->eventData == nullptr) {
            return;
        }
        // The new page is handed its event before any frame is stepped, so the 0.6 seconds that
        // follow run with the data in place. The template must carry an EventShopPageScript on its
        // top node, because the result of GetComponent is used without a test.
        if (Node* page = host->ShowOnPageCanvas(EventShopPageScript::TEMPLATE, false)) {
            page->GetComponent<EventShopPageScript>()->SetEventData(*user->eventData);
        }
        session.driver().StepSeconds(0.6);
    });
    // The same steps as event_shop, with `velmorData` and its own page script; the two records are
    // separate, so one shop can be available without the other.
    RegisterGalleryGameScreen("velmor_shop", [](GameSession& session) {
        OpenShopper(session);
        IMainScript* host = IMainScript::GetCurrentMainScript();
        const auto user = UserData::Instance();
        if (host == nullptr || user == nullptr || user->velmorData == nullptr) {
            return;
        }
        if (Node* page = host->ShowOnPageCanvas(VelmorShopPageScript::TEMPLATE, false)) {
            page->GetComponent<VelmorShopPageScript>()->SetEventData(*user->velmorData);
        }
        session.driver().StepSeconds(0.6);
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
