// The theme event's page and the ranking battle's page in a whole game session, in the states a player meets: the
// event's first half with its challenges locked and counting down, its second half with the challenge list and the
// mode popup, its shop-only days, and the ranking page before and after a score with its two popups.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/api/KeptRecords.h"
#include "data/master/StageTables.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "events/ranking/RankingPageScript.h"
#include "events/themeevent/ThemeEventPageScript.h"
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

using Testing::FrontPopup;
using Testing::GameSession;

// The cast gives null both when no main scene stands and when the current one is of another class,
// so either counts as not settled. A start-up that has ended still does not count while a popup is
// in front.
bool Settled() {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    return host != nullptr && host->isStartUpSessionEnd() && FrontPopup() == nullptr;
}

// Makes at most 80 rounds of half a second, so 40 seconds of game time, then returns whether or
// not the scene has settled. With no popup in front but the start-up still running, a round taps
// nothing and only lets time pass.
void TapThroughPopups(Driver& driver) {
    for (int i = 0; i < 80; ++i) {
        if (PopupScript* popup = FrontPopup()) {
            Node* next = nullptr;
            // The order is the preference: an active "proceed" wins over "ok". When neither is
            // active the popup's own node takes the tap, which serves popups that have no such
            // button.
            for (const char* name : {"proceed", "ok"}) {
                next = popup->GetNode().FindDeep(name);
                if (next != nullptr && next->ActiveInHierarchy()) {
                    break;
                }
                // A button found but hidden has to be forgotten here, or after the last name the
                // hidden node would be tapped instead of the popup itself.
                next = nullptr;
            }
            (void)driver.Tap(next != nullptr ? *next : popup->GetNode());
        } else if (Settled()) {
            break;
        }
        driver.StepSeconds(0.5);
    }
}

/// What the account holds before a picture: the event started with points, its talks and helps read, its first
/// stages cleared (all with three stars when `allCleared`), one stage's all-towers and Cheddowick modes cleared.
void Prepare(GameSession& session, bool allCleared, const std::function<void(nlohmann::json&)>& more = {}) {
    session.EditAccount([&](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& show = state["show"];
        show["coreData"]["level"] = 12;
        show["coreData"]["coin"] = 12480;
        show["coreData"]["jewelFree"] = 1350;
        // The event is read from the account as it stands now, so the stages cleared below belong
        // to that event's world. Any clock jump meant to change the edition has to come before
        // this.
        const int32_t type = show["eventData"]["eventTypeId"];
        show["eventStatus"] = {
            {"id", show["eventData"]["id"]}, {"point", 1250}, {"isFirstTalkRead", true}, {"isSecondTalkRead", true}};
        for (const int32_t story : {20011, 20012, 20014, 20006, 30001}) {
            show["storyLog"].push_back(story);
        }
        const auto eventType = EventTypeHolder::Instance().Find(type, nullptr);
        if (eventType != nullptr) {
            for (const auto& stage : StageDataHolder::Instance().FindByEventWorldId(eventType->world_id)) {
                // Without `allCleared`, stages 1 and 2 get three stars, stage 3 gets two, and
                // stage 4 onwards gets no entry at all.
                if (!allCleared && stage->stage_no > 3) {
                    continue;
                }
                nlohmann::json status = {{"id", stage->id},
                                         {"clearCount", 1},
                                         {"clearEvaluation", allCleared || stage->stage_no < 3 ? 3 : 2}};
                // Reached only with `allCleared`, since stage 10 is skipped above otherwise. Only
                // flags 1 and 3 are set, so the modes do not all stand as cleared.
                if (stage->stage_no == 10) {
                    status["isEventChallenge1Cleared"] = true;
                    status["isEventChallenge3Cleared"] = true;
                }
                show["stageStatusList"].push_back(status);
            }
        }
        // Runs last, on the whole state and not just `show`, so a caller can override anything set
        // above. The default empty function tests false and is skipped.
        if (more) {
            more(state);
        }
        return state.dump();
    });
}

/// The second edition of the account's theme events: the one with a second half.
void MoveToTheSecondEdition(GameSession& session) {
    // JumpClock is given a distance, not a moment, so the present time is taken off. If the shop
    // closes in 72 hours, the jump is 73 and lands one hour after closing.
    const auto user = UserData::Instance();
    session.driver().JumpClock(user->eventData->shopEndTime + Timestamp::MS_PER_HOUR -
                               session.driver().UnixMilliseconds());
    session.EditAccount([](const std::string& text) { return text; });
}

// Popups are cleared twice: first those of the start-up, then those that come with the page. Gives
// null when there is no main scene, no current page, or a page without this script, so callers
// that go on tapping must check.
ThemeEventPageScript* OpenEventPage(GameSession& session) {
    session.OpenMainScene();
    TapThroughPopups(session.driver());
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        return nullptr;
    }
    (void)GameManager::Instance()->StartRoutine(host->ShowEventPage());
    session.driver().StepSeconds(1.0);
    TapThroughPopups(session.driver());
    Node* page = host->CurrentPage();
    return page != nullptr ? page->GetComponent<ThemeEventPageScript>() : nullptr;
}

bool SignedUp(GameSession& session) {
    return session.SignUp() && session.FinishTutorial();
}

// Takes the same path as OpenEventPage, but the host shows this page by a plain call, with no
// routine to start, and three seconds pass before its popups are tapped away.
RankingPageScript* OpenRankingPage(GameSession& session) {
    session.OpenMainScene();
    TapThroughPopups(session.driver());
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        return nullptr;
    }
    host->ShowRankingPage();
    session.driver().StepSeconds(3.0);
    TapThroughPopups(session.driver());
    Node* page = host->CurrentPage();
    return page != nullptr ? page->GetComponent<RankingPageScript>() : nullptr;
}

// The status carries the id of the account's own ranking schedule, which ties the score to the
// battle now running. Call it before the page is opened, so the page is built with the score in
// place.
void WithRank(GameSession& session) {
    session.EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& show = state["show"];
        show["rankingBattleStatus"] = {
            {"rankingScheduleId", show["rankingBattleData"]["id"]}, {"highScore", 8340}, {"rank", 18}};
        show["storyLog"].push_back(20006);
        show["storyLog"].push_back(30001);
        return state.dump();
    });
}

// A null root or a name not found does nothing, and the picture then shows the page without its
// popup. Time passes only after a real tap.
void TapNamed(GameSession& session, Node* root, std::string_view name) {
    if (Node* node = root != nullptr ? root->FindDeep(name) : nullptr) {
        GalleryTap(session.driver(), *node);
        session.driver().StepSeconds(0.8);
    }
}

// The initialiser runs as the program loads, which registers the screens without a call from
// elsewhere. The value itself carries nothing.
const bool REGISTERED = [] {
    RegisterGalleryGameScreen("theme_event", [](GameSession& session) {
        if (SignedUp(session)) {
            Prepare(session, false);
            (void)OpenEventPage(session);
        }
    });
    RegisterGalleryGameScreen("theme_event_locked", [](GameSession& session) {
        if (SignedUp(session)) {
            // Must come before Prepare, which reads the current event's id and type from the
            // account.
            MoveToTheSecondEdition(session);
            Prepare(session, true);
            (void)OpenEventPage(session);
        }
    });
    RegisterGalleryGameScreen("theme_event_challenge", [](GameSession& session) {
        if (SignedUp(session)) {
            Prepare(session, true);
            if (ThemeEventPageScript* page = OpenEventPage(session)) {
                TapNamed(session, &page->GetNode(), "tabOff1");
            }
        }
    });
    RegisterGalleryGameScreen("theme_event_modes", [](GameSession& session) {
        if (SignedUp(session)) {
            Prepare(session, true);
            if (ThemeEventPageScript* page = OpenEventPage(session)) {
                TapNamed(session, &page->GetNode(), "tabOff1");
                // The rows are looked through only after the tab has been tapped. Stage 10 is the
                // one Prepare gives cleared modes, so its popup has both kinds to show.
                for (ThemeEventStageListItem* row : page->_stageList->Rows()) {
                    if (row->isChallenge() && row->stageData()->stage_no == 10) {
                        GalleryTap(session.driver(), row->_showStagePopupButton->GetNode());
                        session.driver().StepSeconds(0.8);
                    }
                }
            }
        }
    });
    RegisterGalleryGameScreen("theme_event_ended", [](GameSession& session) {
        if (SignedUp(session)) {
            Prepare(session, true);
            const auto user = UserData::Instance();
            // Here the jump comes after Prepare, so the progress belongs to the event that is
            // ending. It counts from `endTime`, not from `shopEndTime` as the move to the second
            // edition does.
            session.driver().JumpClock(user->eventData->endTime + Timestamp::MS_PER_HOUR -
                                       session.driver().UnixMilliseconds());
            (void)OpenEventPage(session);
        }
    });
    RegisterGalleryGameScreen("ranking", [](GameSession& session) {
        if (SignedUp(session)) {
            WithRank(session);
            (void)OpenRankingPage(session);
        }
    });
    // WithRank is left out, so no score is written, nor its two story entries.
    RegisterGalleryGameScreen("ranking_no_score", [](GameSession& session) {
        if (SignedUp(session)) {
            (void)OpenRankingPage(session);
        }
    });
    RegisterGalleryGameScreen("ranking_rewards", [](GameSession& session) {
        if (SignedUp(session)) {
            WithRank(session);
            if (RankingPageScript* page = OpenRankingPage(session)) {
                TapNamed(session, &page->GetNode(), "rewardInfo");
            }
        }
    });
    RegisterGalleryGameScreen("ranking_bonus_towers", [](GameSession& session) {
        if (SignedUp(session)) {
            WithRank(session);
            if (RankingPageScript* page = OpenRankingPage(session)) {
                TapNamed(session, &page->GetNode(), "bonusInfo");
            }
        }
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
