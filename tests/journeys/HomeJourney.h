#pragma once

// What the home side's journeys share: the home side entered as a player enters it, its start-up popups read away; a
// tap on a button that takes its own page away; and the one law between client and server, checked against what a
// second client of the same account is shown.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/Time.h"
#include "data/api/UsersShowApi.h"
#include "data/user/GameDay.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Label.h"
#include "framework/popup/StandardPopups.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/ServerAgreement.h"
#include "scenes/main/MainScript.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Testing {

/// Taps through the popups in front (talks, helps, messages, notices, rewards) until none is open and none comes for
/// two seconds: each one's "proceed", "ok" or "close" button when it shows one, else the popup itself. `met` is told
/// of each popup as it comes to the front.
inline void TapThroughFrontPopups(Driver& driver, const std::function<void(const PopupScript&)>& met, int taps = 120) {
    int quiet = 0;
    const Node* last = nullptr;
    for (int i = 0; i < taps && quiet < 4; ++i) {
        driver.StepSeconds(0.5);
        PopupScript* popup = FrontPopup();
        if (popup == nullptr) {
            ++quiet;
            continue;
        }
        quiet = 0;
        Node& front = popup->GetNode();
        if (&front != last) {
            last = &front;
            met(*popup);
        }
        Node* next = nullptr;
        for (const char* name : {"proceed", "ok", "close", "PanelClose"}) {
            next = front.FindDeep(name);
            if (next != nullptr && next->ActiveInHierarchy()) {
                break;
            }
            next = nullptr;
        }
        (void)driver.Tap(next != nullptr ? *next : front);
    }
}

/// The same; the text of each message met is added to `said`, when given.
inline void ReadAwayPopups(Driver& driver, std::vector<std::string>* said = nullptr, int taps = 120) {
    TapThroughFrontPopups(
        driver,
        [said](const PopupScript& popup) {
            const auto* message = popup.GetComponent<MessagePopupScript>();
            if (said != nullptr && message != nullptr && message->GetNoteText() != nullptr) {
                said->push_back(message->GetNoteText()->Text());
            }
        },
        taps);
}

/// Opens "MainScene" as if coming from `from` and reads away what its start-up shows until its start-up sequence has
/// ended with no popup open.
inline bool EnterHome(GameSession& session, const std::string& from = "TitleScene",
                      std::vector<std::string>* said = nullptr) {
    if (!session.OpenMainScene(from)) {
        return false;
    }
    for (int i = 0; i < 20; ++i) {
        ReadAwayPopups(session.driver(), said);
        const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
        if (host != nullptr && host->isStartUpSessionEnd() && FrontPopup() == nullptr) {
            return true;
        }
    }
    return false;
}

/// The page the host shows, or "" without a host.
inline std::string CurrentPageName() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    return host != nullptr ? host->GetCurrentPageName() : std::string();
}

/// The script T of the page the host shows, or null.
template <class T>
T* CurrentPage() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    Node* page = host != nullptr ? host->CurrentPage() : nullptr;
    return page != nullptr ? page->GetComponent<T>() : nullptr;
}

/// Taps a button that opens another page: the tap takes the button's page away in the frame it lands, so the driver
/// has no taker left to name and only the page host tells. True once the page named `page` is shown.
inline bool TapToPage(Driver& driver, Node& button, std::string_view page, double limitSeconds = 10) {
    (void)driver.Tap(button);
    const bool shown = driver.StepUntil([page] { return CurrentPageName() == page; }, limitSeconds);
    driver.StepSeconds(0.5);
    return shown;
}

/// The law between client and server: the game's user state is the one a users/show of a second client answers.
/// That client's login ends the game's session, so a journey checks this last.
inline void ExpectAgreesWithServer(GameSession& session, const std::string& context) {
    const auto answer = ShownToSecondClient(session);
    if (!answer) {
        return;
    }
    const auto user = UserData::Instance();
    const Timestamp shownAt = answer->first;
    const Api::UsersShowApiRes& shown = answer->second;
    ExpectSameUserState(*user, shown, shownAt, context);
    // The events' own books, which the law above leaves out.
    SCOPED_TRACE("events after " + context);
    const Api::VelmorStatus none;
    const Api::VelmorStatus& velmor = user->velmorStatus ? *user->velmorStatus : none;
    EXPECT_EQ(velmor.velmorScheduleId, shown.velmorStatus.velmorScheduleId);
    EXPECT_EQ(velmor.eventPoint, shown.velmorStatus.eventPoint);
    EXPECT_EQ(velmor.missionPoint, shown.velmorStatus.missionPoint);
    EXPECT_EQ(velmor.totallyUsedMissionPoint, shown.velmorStatus.totallyUsedMissionPoint);
    EXPECT_EQ(user->receivedVelmorRewardIdList, shown.receivedVelmorRewardIdList);
    if (user->purchasedEventProduct) {
        EXPECT_EQ(user->purchasedEventProduct->purchaseCounts, shown.eventShopPurchaseCounts.purchaseCounts);
    }
    if (user->purchasedVelmorEventProduct) {
        EXPECT_EQ(user->purchasedVelmorEventProduct->purchaseCounts, shown.velmorShopPurchaseCounts.purchaseCounts);
    }
    // The coin-rush counters of a day gone by are zeroed at their next read, on either side.
    const Timestamp day = Timestamp::FromUnixMilliseconds(shown.coinRushTodayStatus.todayDate);
    if (user->coinRushLimitedStageInfo && UserDataLogic::CompareDateWithAppDateSwitchTime(shownAt, day) == 0) {
        const auto& today = *user->coinRushLimitedStageInfo;
        EXPECT_EQ(today.clearCount.value(), shown.coinRushTodayStatus.clearCount);
        EXPECT_EQ(today.jewelResetCount.value(), shown.coinRushTodayStatus.jewelUseCount);
        EXPECT_EQ(today.videoResetCount.value(), shown.coinRushTodayStatus.videoWatchCount);
    }
}

}  // namespace Vesk::Testing
