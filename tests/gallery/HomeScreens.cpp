// The home side's own screens in a whole game session: the home page under the header in each of the theme event's
// states, its end notice, the menu page, the player level-up popup, the day's login bonus, and the home page's steps
// of the tutorial (the introduction talk, the highlight on the world tab, the mission guide's help).

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/api/UsersShowApi.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "events/loginbonus/LoginBonusPopupScript.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/home/LvUpPopupScript.h"
#include "scenes/main/MainScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::FrontPopup;
using Testing::GameSession;
using Testing::OpenPopups;

/// Whether the main scene's start-up sequence has ended with no popup left open.
bool Settled() {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    return host != nullptr && host->isStartUpSessionEnd() && OpenPopups().empty();
}

/// Reads on through the popups in front, as a player taps through them, until `done` holds.
void TapThroughPopups(Driver& driver, const std::function<bool()>& done = Settled, int taps = 60) {
    (void)Testing::TapThroughPopupsUntil(driver, done, taps);
}

/// A player part way through the campaign, as the shared look shows one: level 12, 42 stamina, 12,480 coins and
/// 1,350 jewels, the day's login bonus put away. `xp` is the experience within the level.
void OpenGrownPlayer(GameSession& session, std::int32_t xp = 30) {
    if (!session.SignUp() || !session.FinishTutorial()) {
        return;
    }
    session.EditAccount([&](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& core = state["show"]["coreData"];
        core["level"] = 12;
        core["xp"] = xp;
        core["stamina"] = 42;
        core["staminaRecoveryBaseTime"] = session.driver().UnixMilliseconds();
        core["coin"] = 12480;
        core["jewelFree"] = 1350;
        return state.dump();
    });
    session.OpenMainScene();
}

/// The theme event's end, as the account's first edition was started at sign-up.
std::int64_t EventEnd() {
    const auto user = UserData::Instance();
    return user != nullptr && user->eventData != nullptr ? user->eventData->endTime : 0;
}

/// The day's login bonus as the main scene shows it at start-up, over the home page; when `touched`, after the
/// player's tap that collects it.
void OpenLoginBonus(GameSession& session, bool touched) {
    OpenGrownPlayer(session);
    Driver& driver = session.driver();
    const auto front = [] {
        PopupScript* popup = FrontPopup();
        return popup != nullptr ? popup->GetComponent<LoginBonusPopupScript>() : nullptr;
    };
    if (!driver.StepUntil([&] { return front() != nullptr; }, 10)) {
        session.faults.emplace_back("the login bonus did not show");
        return;
    }
    driver.StepSeconds(0.6);
    if (touched) {
        GalleryTap(driver, front()->GetNode());
        driver.StepSeconds(0.5);
    }
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("login-bonus", [](GameSession& session) { OpenLoginBonus(session, false); });
    RegisterGalleryGameScreen("login-bonus-receive", [](GameSession& session) { OpenLoginBonus(session, true); });
    // The theme event's first edition runs from sign-up: the television shows it and its button leads to it.
    RegisterGalleryGameScreen("home", [](GameSession& session) {
        OpenGrownPlayer(session);
        TapThroughPopups(session.driver());
    });
    RegisterGalleryGameScreen("home_event_shop", [](GameSession& session) {
        OpenGrownPlayer(session);
        TapThroughPopups(session.driver());
        // Past the event's end its shop stays open a little longer.
        const std::int64_t end = EventEnd();
        session.driver().JumpClock(end + Timestamp::MS_PER_HOUR - session.driver().UnixMilliseconds());
        session.OpenMainScene();
        TapThroughPopups(session.driver());
    });
    RegisterGalleryGameScreen("home_event_end_notice", [](GameSession& session) {
        OpenGrownPlayer(session);
        TapThroughPopups(session.driver());
        // Half a day before the end the next visit of the title shows the notice, after the day's login bonus.
        const std::int64_t end = EventEnd();
        session.driver().JumpClock(end - 12 * Timestamp::MS_PER_HOUR - session.driver().UnixMilliseconds());
        session.OpenMainScene();
        TapThroughPopups(session.driver(), [] {
            const PopupScript* front = FrontPopup();
            return front != nullptr && front->GetNode().FindDeep("noticeDisabled") != nullptr;
        });
    });
    RegisterGalleryGameScreen("menu", [](GameSession& session) {
        OpenGrownPlayer(session);
        TapThroughPopups(session.driver());
        GalleryTap(session.driver(), "tab4");
        session.driver().StepSeconds(0.5);
    });
    RegisterGalleryGameScreen("lvup_popup", [](GameSession& session) {
        OpenGrownPlayer(session, 2000);
        // The level-up opens while the day's login bonus is still being fetched, so it waits behind that popup.
        session.driver().StepSeconds(3);
        TapThroughPopups(session.driver(), [] {
            const PopupScript* front = FrontPopup();
            return front != nullptr && front->GetComponent<LvUpPopupScript>() != nullptr;
        });
    });

    // The tutorial on the home page, as a new player meets it.
    RegisterGalleryGameScreen("home_tutorial_intro_talk", [](GameSession& session) {
        if (session.SignUp() && session.OpenMainScene()) {
            // The talk's second page, its speaker's name plate shown.
            TapThroughPopups(session.driver(), [] { return false; }, 3);
        }
    });
    RegisterGalleryGameScreen("home_tutorial_world_tab", [](GameSession& session) {
        if (session.SignUp() && session.OpenMainScene()) {
            TapThroughPopups(session.driver(), [] {
                const auto user = UserData::Instance();
                return user->tutorialPhase.value() == TutorialPhase::_4_PLAYER_GOTO_BATTLE && OpenPopups().empty();
            });
        }
    });
    RegisterGalleryGameScreen("home_tutorial_mission_help", [](GameSession& session) {
        if (!session.SignUp()) {
            return;
        }
        UserData::Instance()->tutorialPhase.SetValue(TutorialPhase::_98_GUIDE_MISSION_1);
        if (session.OpenMainScene()) {
            TapThroughPopups(session.driver(), [] {
                return UserData::Instance()->tutorialPhase.value() == TutorialPhase::_99_GUIDE_MISSION_2;
            });
            session.driver().StepSeconds(1);
        }
    });
    for (const auto& [name, tab] : {std::pair{"tower_page", "tab1"}, std::pair{"world_page", "tab2"}}) {
        RegisterGalleryGameScreen(name, [tab](GameSession& session) {
            OpenGrownPlayer(session);
            TapThroughPopups(session.driver());
            GalleryTap(session.driver(), tab);
            session.driver().StepSeconds(1);
        });
    }
    // The tutorial's ways along the tab bar: each page points at the tab that leads on.
    for (const auto& [name, phase, page] :
         {std::tuple{"world_tutorial_gacha_tab", TutorialPhase::_73_PLAYER_GOTO_GACHA, "Pages/WorldPage"},
          std::tuple{"gacha_tutorial_tower_tab", TutorialPhase::_81_PLAYER_GOTO_TOWER, "Pages/GachaPage"},
          std::tuple{"tower_tutorial_home_tab", TutorialPhase::_97_PLAYER_GOTO_HOME, "Pages/TowerPage"}}) {
        RegisterGalleryGameScreen(name, [phase, page](GameSession& session) {
            if (!session.SignUp()) {
                return;
            }
            UserData::Instance()->tutorialPhase.SetValue(TutorialPhase::_73_PLAYER_GOTO_GACHA);
            if (session.OpenMainScene()) {
                session.driver().StepSeconds(1);
                UserData::Instance()->tutorialPhase.SetValue(phase);
                if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
                    (void)host->ShowOnPageCanvas(page, false);
                }
                session.driver().StepSeconds(1.5);
            }
        });
    }
    return true;
}();

}  // namespace
}  // namespace Vesk
