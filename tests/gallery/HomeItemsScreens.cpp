// The rest of home in a whole game session: the battle skip's confirmation and result (both pages), the album page
// and a finished picture's full view, the items popup, and the medal coupon's choice and confirmation.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/user/Stories.h"
#include "data/user/UserData.h"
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
#include "scenes/album/AlbumPageScripts.h"
#include "scenes/items/ItemsPopupScripts.h"
#include "scenes/main/MainScript.h"
#include "shop/medalcoupon/MedalCouponPopups.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/skip/BattleSkipPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::Front;
using Testing::FrontPopup;
using Testing::GameSession;
using Testing::OpenPopups;

// True once the main scene is up, its start-up session has ended and no popup is open. The cast
// gives null while there is no current main script or it is of another type, so an unopened scene
// counts as not settled.
bool Settled() {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    return host != nullptr && host->isStartUpSessionEnd() && OpenPopups().empty();
}

/// Reads on through the start-up's popups, as a player taps through them.
void TapThroughPopups(Driver& driver) {
    // Bounded at 60 rounds of half a second, 30 seconds of stepped time, so a start-up that never
    // settles cannot hang the gallery. Rounds without a popup still step, since the next one may
    // not have come up yet.
    for (int i = 0; i < 60 && !Settled(); ++i) {
        if (PopupScript* popup = FrontPopup()) {
            // A popup whose "ok" is missing or still hidden is tapped on its own node instead,
            // which also moves on those that close or advance at a touch.
            Node* next = popup->GetNode().FindDeep("ok");
            (void)driver.Tap(next != nullptr && next->ActiveInHierarchy() ? *next : popup->GetNode());
        }
        driver.StepSeconds(0.5);
    }
}

// Searches the front popup's tree only, so a node of the same name on the page or in a popup
// underneath is not hit. With no popup or no such node nothing is tapped, but the time is stepped
// all the same.
void TapInFront(Driver& driver, std::string_view name) {
    if (PopupScript* popup = FrontPopup()) {
        if (Node* button = popup->GetNode().FindDeep(name)) {
            GalleryTap(driver, *button);
        }
    }
    driver.StepSeconds(0.6);
}

// One stage record in the account's JSON form: Cleared(1002) has id 1002, evaluation 3 and zero in
// its other fields.
json Cleared(int32_t stageId) {
    return {{"id", stageId}, {"clearCount", 0}, {"clearEvaluation", 3}, {"ex", 0}, {"clearLastTime", 0}};
}

/// A player part way through the campaign, as the shared look shows one, holding what the screens show; on the
/// home page with the start-up's popups read away.
void OpenPlayer(GameSession& session) {
    // On failure the main scene stays unopened and nothing is returned to say so; the callers go
    // on, and their first tap is what reports it.
    if (!session.SignUp() || !session.FinishTutorial()) {
        return;
    }
    // The account is edited before the main scene opens, so the scene starts from these values.
    // The callback takes the whole account as JSON text and returns the changed text.
    session.EditAccount([&](const std::string& text) {
        json state = json::parse(text);
        json& show = state["show"];
        json& core = show["coreData"];
        core["level"] = 12;
        core["stamina"] = 42;
        // The driver's present time, so no recovery time has yet passed at the moment of the edit.
        core["staminaRecoveryBaseTime"] = session.driver().UnixMilliseconds();
        core["coin"] = 12480;
        core["jewelFree"] = 1350;
        core["gachaTicket"] = 4;
        core["happyMedal"] = 35;
        // These lists are replaced whole, so what the tutorial left in them is gone. Stage 1002
        // must stay among them: OpenSkipConfirm opens its popup on that stage.
        show["stageStatusList"] = json::array({Cleared(1001), Cleared(1002), Cleared(1003)});
        show["albumList"] = json::array(
            {json{{"id", 101}, {"amount", 4}}, json{{"id", 104}, {"amount", 10}}, json{{"id", 301}, {"amount", 10}}});
        // Item 31 is the one OpenCouponPopup looks for by id; without it the coupon popup is not
        // reached.
        show["itemList"] = json::array({json{{"id", 22}, {"amount", 2}}, json{{"id", 31}, {"amount", 3}},
                                        json{{"id", 32}, {"amount", 1}}, json{{"id", 10}, {"amount", 6}}});
        show["medalList"] = json::array({json{{"towerId", 1}, {"amount", 28}}, json{{"towerId", 2}, {"amount", 12}},
                                         json{{"towerId", 3}, {"amount", 40}}, json{{"towerId", 5}, {"amount", 7}}});
        // Appended, unlike the lists above, so the stories the tutorial logged are kept.
        for (const StoryId story :
             {StoryId::ALBUM_DESCRIPTION, StoryId::ITEM_DESCRIPTION, StoryId::THREE_STARS_EVALUATION_DESCRIPTION,
              StoryId::ENEMY_ICON_DESCRIPTION, StoryId::EX_STAGE_DESCRIPTION, StoryId::EX_STAGE_UNLOCKED}) {
            show["storyLog"].push_back(static_cast<int>(story));
        }
        return state.dump();
    });
    session.OpenMainScene();
    TapThroughPopups(session.driver());
}

/// The stage popup of the second stage over the world map, in skip mode, three runs asked for, and its proceed
/// tapped.
void OpenSkipConfirm(GameSession& session) {
    OpenPlayer(session);
    Driver& driver = session.driver();
    // Tapped directly, so the fault can name the tab, and the return keeps the stage popup from
    // being raised over the wrong page.
    if (!driver.Tap("tab2")) {
        session.faults.emplace_back("the world tab took no tap");
        return;
    }
    driver.StepSeconds(0.6);
    auto& popup = Instantiate<BattleStagePopupScript>(BattleStagePopupScript::TEMPLATE);
    popup.Init(IMainScript::GetCurrentMainScript(), 1002, nullptr, nullptr, Constants::ChallengeMode::OFF, false);
    // ShowPopup yields a routine that has to be started; the steps after it give the popup time to
    // come up before its controls are tapped.
    GameManager::Instance()->StartRoutine(
        GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
    driver.StepSeconds(0.6);
    GalleryTap(driver, "tabOff1");
    driver.Step();
    // The count starts at one run, so two taps ask for three.
    GalleryTap(driver, "skipPlus");
    GalleryTap(driver, "skipPlus");
    GalleryTap(driver, "proceed");
    driver.StepSeconds(0.8);
}

// Goes on from the confirmation popup, so a change to OpenSkipConfirm changes this screen too.
void OpenSkipResult(GameSession& session) {
    OpenSkipConfirm(session);
    GalleryTap(session.driver(), "skip");
    // The result depends on a server reply, so the wait is for the popup to be in front and
    // loaded, not for a fixed time. The front popup is looked up afresh at each check because it
    // does not exist at first. After 10 seconds the wait gives up and the builder goes on.
    session.driver().StepUntil(
        [] {
            auto* result = Front<BattleSkipResultPopupScript>();
            return result != nullptr && result->IsLoaded();
        },
        10);
    session.driver().StepSeconds(0.5);
}

// The shared way to the album and the items: `entry` is the button's name under the fourth tab,
// "albumButton" or "itemButton".
void OpenMenuEntry(GameSession& session, std::string_view entry) {
    OpenPlayer(session);
    GalleryTap(session.driver(), "tab4");
    session.driver().StepSeconds(0.5);
    GalleryTap(session.driver(), entry);
    session.driver().StepSeconds(0.8);
}

/// The items popup with the lead coupon chosen, and its coupon popup with the third lead chosen.
void OpenCouponPopup(GameSession& session) {
    OpenMenuEntry(session, "itemButton");
    // Null when the front popup is of another type or there is none; the screen is then left as it
    // stands.
    auto* items = Front<ItemsPopupScript>();
    if (items == nullptr) {
        return;
    }
    for (const auto& item : items->Items()) {
        // Chosen by id and not by position, so the order in which the popup lists its items does
        // not matter.
        if (item->id == 31) {
            GalleryTap(session.driver(), items->CellOf(item.get())->GetNode());
        }
    }
    session.driver().StepSeconds(0.3);
    TapInFront(session.driver(), "perform");
    // Index 2 is the third record, so at least three are needed; with fewer the coupon popup stays
    // open with nothing chosen.
    if (auto* coupon = Front<MedalCouponPopupScript>(); coupon != nullptr && coupon->Records().size() > 2) {
        GalleryTap(session.driver(), coupon->ListItemOf(coupon->Records()[2].get())->GetNode());
        session.driver().StepSeconds(0.3);
    }
}

// The lambda runs once during static initialisation and only registers the builders; the bool
// exists to give it something to initialise.
const bool REGISTERED = [] {
    RegisterGalleryGameScreen("skip_confirm", OpenSkipConfirm);
    RegisterGalleryGameScreen("skip_result", OpenSkipResult);
    // The result's "ok" leads on to its second page here, where skip_result stops at the first.
    RegisterGalleryGameScreen("skip_result_hearts", [](GameSession& session) {
        OpenSkipResult(session);
        GalleryTap(session.driver(), "ok");
        session.driver().StepSeconds(0.8);
    });
    RegisterGalleryGameScreen("album_page", [](GameSession& session) { OpenMenuEntry(session, "albumButton"); });
    RegisterGalleryGameScreen("album_page_portrait", [](GameSession& session) {
        OpenMenuEntry(session, "albumButton");
        // The thumb is searched for within the current page; if there is no page or no such thumb,
        // the picture shows the album with nothing chosen.
        if (auto* page = IMainScript::GetCurrentMainScript()->CurrentPage()) {
            if (Node* thumb = page->FindDeep("AlbumThumb3")) {
                GalleryTap(session.driver(), *thumb);
                session.driver().StepSeconds(0.3);
            }
        }
    });
    // Two taps deep: the seventh thumb is chosen first, then "hView" opens the full view. Without
    // the thumb the second tap is left out as well.
    RegisterGalleryGameScreen("album_view", [](GameSession& session) {
        OpenMenuEntry(session, "albumButton");
        Node* page = IMainScript::GetCurrentMainScript()->CurrentPage();
        Node* thumb = page != nullptr ? page->FindDeep("AlbumThumb7") : nullptr;
        if (thumb != nullptr) {
            GalleryTap(session.driver(), *thumb);
            session.driver().StepSeconds(0.3);
            GalleryTap(session.driver(), "hView");
            session.driver().StepSeconds(0.8);
        }
    });
    RegisterGalleryGameScreen("items_popup", [](GameSession& session) {
        OpenMenuEntry(session, "itemButton");
        // Chooses the second item, so the list must hold at least two.
        if (auto* items = Front<ItemsPopupScript>(); items != nullptr && items->Items().size() > 1) {
            GalleryTap(session.driver(), items->CellOf(items->Items()[1].get())->GetNode());
            session.driver().StepSeconds(0.3);
        }
    });
    RegisterGalleryGameScreen("medal_coupon_popup", OpenCouponPopup);
    // Looks for "use" in the front popup only, so the coupon popup must have opened for the
    // confirmation to follow.
    RegisterGalleryGameScreen("medal_coupon_confirm", [](GameSession& session) {
        OpenCouponPopup(session);
        TapInFront(session.driver(), "use");
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
