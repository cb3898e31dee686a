// The collaboration's screens in a whole game session: its page on the fortune draw and on the missions, the points
// the first visit shows, the draw's prizes and prize table, buying points and its result, the page in the shop period
// after the event, and the notice that the event ends soon.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "PicturedPlayer.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "events/velmor/OmikujiWindow.h"
#include "events/velmor/VelmorEventButton.h"
#include "events/velmor/VelmorPageScript.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "widgets/RewardPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::Front;
using Testing::FrontPopup;
using Testing::GameSession;

/// Reads on through the popups in front until `stopAt` holds or nothing comes for a while.
void ReadPopups(Driver& driver, const std::function<bool()>& stopAt = [] { return false; }) {
    for (int quiet = 0, taps = 0; quiet < 3 && taps < 80; ++taps) {
        if (stopAt()) {
            return;
        }
        if (PopupScript* popup = FrontPopup()) {
            quiet = 0;
            Node& front = popup->GetNode();
            Node* next = front.FindDeep("proceed");
            if (next == nullptr || !next->ActiveInHierarchy()) {
                next = front.FindDeep("ok");
            }
            (void)driver.Tap(next != nullptr && next->ActiveInHierarchy() ? *next : front);
            driver.StepSeconds(0.5);
        } else {
            ++quiet;
            driver.StepSeconds(1);
        }
    }
}

/// A player well into the collaboration: 24 star shards, 480 event points and 40 shards already spent, so the track's
/// first two milestones are reached and the first received.
void OpenCollaborator(GameSession& session, bool started = true) {
    if (!SignUpPicturedPlayer(session, [started](nlohmann::json& show) {
            if (started) {
                nlohmann::json& status = show["velmorStatus"];
                status["velmorScheduleId"] = show["velmorData"]["id"];
                status["missionPoint"] = 24;
                status["eventPoint"] = 480;
                status["totallyUsedMissionPoint"] = 40;
                show["receivedVelmorRewardIdList"] = nlohmann::json::array({1});
            }
        })) {
        return;
    }
    session.OpenMainScene();
    ReadPopups(session.driver());
}

VelmorPageScript* Page() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    Node* page = host != nullptr ? host->CurrentPage() : nullptr;
    return page != nullptr ? page->GetComponent<VelmorPageScript>() : nullptr;
}

/// Taps the home page's entry and waits for the page; with `readTalks` the first visit's stories are read too.
VelmorPageScript* EnterPage(GameSession& session, const std::function<bool()>& stopAt = [] { return false; }) {
    Driver& driver = session.driver();
    if (Node* entry = driver.Find("velmorEventButton")) {
        GalleryTap(driver, *entry->FindDeep("eventButton"));
    }
    (void)driver.StepUntil([] { return Page() != nullptr; }, 10);
    driver.StepSeconds(0.5);
    ReadPopups(driver, stopAt);
    return Page();
}

void TapInFront(Driver& driver, const char* name) {
    if (PopupScript* popup = FrontPopup()) {
        if (Node* button = popup->GetNode().FindDeep(name)) {
            GalleryTap(driver, *button);
        }
    }
    driver.StepSeconds(0.6);
}

/// The collaborator on the page, its buy-points popup opened and one more point asked for; false without the page.
bool OpenBuyPoints(GameSession& session) {
    OpenCollaborator(session);
    if (EnterPage(session) == nullptr) {
        return false;
    }
    if (Node* buy = session.driver().Find("buyButton")) {
        GalleryTap(session.driver(), *buy);
    }
    session.driver().StepSeconds(0.6);
    TapInFront(session.driver(), "plus");
    return true;
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("velmor_page", [](GameSession& session) {
        OpenCollaborator(session);
        EnterPage(session);
    });
    RegisterGalleryGameScreen("velmor_page_missions", [](GameSession& session) {
        OpenCollaborator(session);
        if (auto* page = EnterPage(session)) {
            GalleryTap(session.driver(), page->_missionTab->GetNode());
        }
    });
    RegisterGalleryGameScreen("velmor_first_points", [](GameSession& session) {
        OpenCollaborator(session, false);
        EnterPage(session, [] { return Front<ItemDisplayPopupScript>() != nullptr; });
    });
    RegisterGalleryGameScreen("velmor_omikuji_playing", [](GameSession& session) {
        OpenCollaborator(session);
        if (auto* page = EnterPage(session)) {
            GalleryTap(session.driver(), page->_omikujiWindow->_multiPullButton->GetNode());
            (void)session.driver().StepUntil([] { return Front<OmikujiAnimationPopupScript>() != nullptr; }, 10);
            // The picture is taken a second on, about halfway through the draw's clip (1.8 s): any later and
            // the prizes have come.
        }
    });
    RegisterGalleryGameScreen("velmor_omikuji_prizes", [](GameSession& session) {
        OpenCollaborator(session);
        if (auto* page = EnterPage(session)) {
            GalleryTap(session.driver(), page->_omikujiWindow->_multiPullButton->GetNode());
            (void)session.driver().StepUntil([] { return Front<ItemDisplayPopupScript>() != nullptr; }, 10);
        }
    });
    RegisterGalleryGameScreen("velmor_omikuji_detail", [](GameSession& session) {
        OpenCollaborator(session);
        if (EnterPage(session) != nullptr) {
            if (Node* info = session.driver().Find("infoButton")) {
                GalleryTap(session.driver(), *info);
            }
        }
    });
    RegisterGalleryGameScreen("velmor_buy_points", [](GameSession& session) {
        if (OpenBuyPoints(session)) {
            TapInFront(session.driver(), "plus");
        }
    });
    RegisterGalleryGameScreen("velmor_buy_points_result", [](GameSession& session) {
        if (OpenBuyPoints(session)) {
            TapInFront(session.driver(), "buy");
            session.driver().StepSeconds(1);
        }
    });
    RegisterGalleryGameScreen("velmor_page_ended", [](GameSession& session) {
        OpenCollaborator(session);
        const auto user = UserData::Instance();
        if (user == nullptr || user->velmorData == nullptr) {
            return;
        }
        // After the event, while its shop and track stay open.
        session.driver().JumpClock(user->velmorData->endTime + Timestamp::MS_PER_HOUR -
                                   session.driver().UnixMilliseconds());
        session.OpenMainScene();
        ReadPopups(session.driver());
        EnterPage(session);
    });
    RegisterGalleryGameScreen("velmor_end_notice", [](GameSession& session) {
        OpenCollaborator(session);
        const auto user = UserData::Instance();
        if (user == nullptr || user->velmorData == nullptr) {
            return;
        }
        session.driver().JumpClock(user->velmorData->endTime - 12 * Timestamp::MS_PER_HOUR -
                                   session.driver().UnixMilliseconds());
        auto& notice = Instantiate<VelmorEndNoticePopupScript>("Events/VelmorEndNoticePopup");
        (void)GameManager::Instance()->StartRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(*notice.GetComponent<PopupScript>()));
        session.driver().StepSeconds(1);
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
