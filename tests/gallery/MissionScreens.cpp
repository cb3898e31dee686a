// The mission page on each of its tabs, with missions cleared, received and running, and the present box with mails
// waiting, its history, and empty.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/main/MainScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::FrontPopup;
using Testing::GameSession;

// True once the main script reports its start-up session over and no PopupScript is left anywhere
// under the GameManager's node. The cast gives null both when there is no main script and when the
// current one is not a MainScript. Either case counts as not settled, so TapThroughPopups goes on
// until its tap limit.
bool Settled() {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    return host != nullptr && host->isStartUpSessionEnd() &&
           GameManager::Instance()->GetNode().GetComponentsInChildren<PopupScript>().empty();
}

/// Reads on through the popups in front until `done` holds.
void TapThroughPopups(Driver& driver, const std::function<bool()>& done = Settled, int taps = 60) {
    (void)Testing::TapThroughPopupsUntil(driver, done, taps);
}

// Builds one mission entry in the shape the stored account's mission arrays use. Leaving
// `received` out means the reward is still unclaimed; in OpenPlayer only daily mission 3 passes
// true.
json Mission(int32_t id, int32_t progress, bool received = false) {
    return {{"id", id}, {"progress", progress}, {"received", received}};
}

// Builds one unread mail entry for the account's `mails` array. Both times are in Unix
// milliseconds, on the same clock as the `now` in OpenPlayer. The id sits nested under `mailboxId`
// beside a type that is 1 for each mail made here.
json Mail(int32_t id, int32_t itemId, int32_t amount, const std::string& message, int64_t deliverTime,
          int64_t receiveEndTime) {
    return {{"mailboxId", {{"id", id}, {"type", 1}}},
            {"itemId", itemId},
            {"amount", amount},
            {"message", message},
            {"deliverTime", deliverTime},
            {"receiveEndTime", receiveEndTime},
            {"received", false}};
}

/// The words the operators wrote on the mails, in the language pictured, as a server writes them for its player.
std::string Words(int mail) {
    // Each row holds four texts, and `mail` is the index into the row, so Words(0) is the thanks
    // and Words(3) the event line. A new language needs all four, since a shorter initialiser
    // would leave null pointers at the end of the array.
    static const std::map<std::string_view, std::array<const char*, 4>> words{
        {"ja",
         {"あそんでくれてありがとう！", "もちきれなかったミッションのごほうび", "ちょっとひとやすみ",
          "イベントのおともに"}},
        {"en", {"Thanks for playing!", "A mission reward you could not carry", "A little pick-me-up", "For the event"}},
        {"zh_hant", {"謝謝你來玩！", "沒拿完的任務獎勵", "稍微休息一下", "活動的好幫手"}},
    };
    // A language without a row falls back to English instead of failing. The index is checked by
    // at(): 4 throws, and so does -1, because the cast turns it into a huge size_t.
    const auto found = words.find(GalleryLanguage());
    return (found != words.end() ? found->second : words.at("en")).at(static_cast<size_t>(mail));
}

/// A grown player whose missions stand part done, some cleared and one received, with mails waiting or none.
void OpenPlayer(GameSession& session, bool withMails) {
    // FinishTutorial runs only if SignUp succeeded. If either fails, the account is left unedited
    // and the main scene is not opened from here.
    if (!session.SignUp() || !session.FinishTutorial()) {
        return;
    }
    const int64_t now = session.driver().UnixMilliseconds();
    // EditAccount passes the stored account as text and takes the new text back, so the lambda
    // parses, changes and dumps the whole record. This happens before OpenMainScene, so the scene
    // opens on the edited account.
    session.EditAccount([&](const std::string& text) {
        json state = json::parse(text);
        json& core = state["show"]["coreData"];
        core["level"] = 12;
        core["coin"] = 12480;
        core["jewelFree"] = 1350;
        // Assigning a fresh array replaces the missions the new account held. The progress values
        // are mixed on purpose: 2, 4 and 5 stand at zero, while 3 is already received.
        state["dailyMissions"] = json::array(
            {Mission(1, 3), Mission(2, 0), Mission(3, 3, true), Mission(4, 0), Mission(5, 0), Mission(6, 4)});
        state["normalMissions"] =
            json::array({Mission(201, 10), Mission(211, 2), Mission(221, 4), Mission(231, 3), Mission(292, 1)});
        state["eventDailyMissions"] = json::array({Mission(101, 3), Mission(102, 120), Mission(103, 1)});
        state["eventNormalMissions"] = json::array({Mission(301, 5), Mission(304, 1800), Mission(305, 12)});
        // Cleared first in both cases, so the box holds exactly the four mails below or none,
        // whatever sign-up and the tutorial left there.
        state["mails"] = json::array();
        if (withMails) {
            const int64_t hour = Timestamp::MS_PER_HOUR;
            // Delivery times step back an hour per mail, so the four are distinct and all in the
            // past. Mails 1 and 2 pass 0 as their end time; mail 3 was delivered three hours ago
            // and ends 48 hours from now, mail 4 ends in 72.
            state["mails"] =
                json::array({Mail(1, 2, 100, Words(0), now - hour, 0), Mail(2, 1, 5000, Words(1), now - 2 * hour, 0),
                             Mail(3, 4, 30, Words(2), now - 3 * hour, now + 48 * hour),
                             Mail(4, 8, 2, Words(3), now - 4 * hour, now + 72 * hour)});
            // One past the highest id used above, so the next mail the account gets cannot share
            // an id with mails 1 to 4.
            state["nextMailId"] = 5;
        }
        return state.dump();
    });
    session.OpenMainScene();
    TapThroughPopups(session.driver());
    if (!withMails) {
        // The day's login bonus arrives by mail; this picture is of a box with nothing in it.
        session.EditAccount([](const std::string& text) {
            json state = json::parse(text);
            state["mails"] = json::array();
            return state.dump();
        });
        // The first opening is what brings the login bonus, so the mails can be emptied only after
        // it. The scene is then opened again, so that the pictured page starts from the emptied
        // account.
        session.OpenMainScene();
        TapThroughPopups(session.driver());
    }
}

// Opens the mission page for a player without mails. A null `tab` leaves the page on the tab it
// opens with, which mission_daily and mission_received use; otherwise `tab` is the name of the
// node to tap.
void OpenMissionTab(GameSession& session, const char* tab) {
    OpenPlayer(session, false);
    GalleryTap(session.driver(), "missionButton");
    session.StepUntilFound("MissionPage");
    session.driver().StepSeconds(1);
    if (tab != nullptr) {
        GalleryTap(session.driver(), tab);
        session.driver().StepSeconds(0.5);
    }
}

// The box counts as open when the popup in front contains a `mailRows` node. Settled, the default
// condition, would not do here: the box is itself a popup, and Settled requires that none be left.
void OpenPresentBox(GameSession& session, bool withMails) {
    OpenPlayer(session, withMails);
    GalleryTap(session.driver(), "presentButton");
    // The first opening tells what the box is for; read it through.
    TapThroughPopups(session.driver(), [] {
        const PopupScript* front = FrontPopup();
        return front != nullptr && front->GetNode().FindDeep("mailRows") != nullptr;
    });
    session.driver().StepSeconds(1);
}

// The lambda runs while the program's static objects are initialised, and only registers names
// with callbacks. No session is touched until a callback is called with one; the bool exists to
// give the lambda something to initialise.
const bool REGISTERED = [] {
    RegisterGalleryGameScreen("mission_daily", [](GameSession& session) { OpenMissionTab(session, nullptr); });
    RegisterGalleryGameScreen("mission_normal", [](GameSession& session) { OpenMissionTab(session, "tabOff1"); });
    RegisterGalleryGameScreen("mission_event_daily", [](GameSession& session) { OpenMissionTab(session, "tabOff2"); });
    RegisterGalleryGameScreen("mission_event_normal", [](GameSession& session) { OpenMissionTab(session, "tabOff3"); });
    RegisterGalleryGameScreen("mission_received", [](GameSession& session) {
        OpenMissionTab(session, nullptr);
        GalleryTap(session.driver(), "allReceive");
        session.driver().StepSeconds(2);
    });
    RegisterGalleryGameScreen("present_box", [](GameSession& session) { OpenPresentBox(session, true); });
    // Receiving everything puts other popups in front of the box. They are tapped through until
    // the one with `mailRows` is in front again, and only then is the history tab tapped.
    RegisterGalleryGameScreen("present_box_history", [](GameSession& session) {
        OpenPresentBox(session, true);
        GalleryTap(session.driver(), "allReceive");
        session.driver().StepSeconds(2);
        TapThroughPopups(session.driver(), [] {
            const PopupScript* front = FrontPopup();
            return front != nullptr && front->GetNode().FindDeep("mailRows") != nullptr;
        });
        GalleryTap(session.driver(), "historyTab");
        session.driver().StepSeconds(1);
    });
    RegisterGalleryGameScreen("present_box_empty", [](GameSession& session) { OpenPresentBox(session, false); });
    return true;
}();

}  // namespace
}  // namespace Vesk
