// The gacha as a player sees it, in a whole game session against the real server: the page on the bargain gacha, the
// tutorial's page with its highlight, the rates popup, the history of real pulls, the result grid of a real eleven
// pull, and the pull effect at several of its moments. The player is past the tutorial, holds jewels and owns the
// common towers, so that pulls draw duplicates too.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/GachaApiService.h"
#include "core/Time.h"
#include "data/master/ItemType.h"
#include "data/master/TowerTables.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "shop/gacha/GachaEffectPopupScript.h"
#include "shop/gacha/GachaPageScript.h"
#include "shop/gacha/GachaResultPopupScript.h"

namespace Vesk {
namespace {

using nlohmann::json;

constexpr int PLAIN_SERIES = 1;
constexpr int BARGAIN_SERIES = 2;
constexpr int ONE_TIME_SERIES = 4;

/// Runs a server call to its end; false when it failed.
template <class Call>
bool Run(Testing::GameSession& session, Call call) {
    const auto outcome = call.result;
    StaticRoutineRunner::StartStaticRoutine(std::move(call.routine));
    return session.driver().StepUntil([&] { return !outcome->IsRunning(); }, 10) && outcome->IsSuccess();
}

/// A player past the tutorial with jewels and the common towers, the gachas on show fetched.
bool Player(Testing::GameSession& session) {
    if (!session.StartFromSplash() || !session.SignUp() || !session.FinishTutorial()) {
        return false;
    }
    std::vector<int> common;
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        if (tower->rarity == 1 && tower->id > 4 && tower->id < 50000) {
            common.push_back(tower->id);
        }
    }
    const bool edited = session.EditAccount([&](const std::string& text) {
        json state = json::parse(text);
        json& show = state["show"];
        show["coreData"]["jewelFree"] = 5400;
        show["coreData"]["jewelPaid"] = 320;
        show["coreData"]["gachaTicket"] = 0;
        show["storyLog"].push_back(20009);
        for (const int id : common) {
            show["towerList"].push_back({{"id", id}, {"level", 1}, {"love", 0}, {"isNew", false}, {"rarity", 1}});
        }
        return state.dump();
    });
    return edited &&
           Run(session, NetworkService::GachaApiService::GachaShow(*GameManager::Instance()->networkManager()));
}

/// The gacha page as a player reaches it: the main scene opened, its popups read through, the gacha tab tapped.
GachaPageScript* OpenPage(Testing::GameSession& session) {
    if (!session.OpenMainScene()) {
        return nullptr;
    }
    Driver& driver = session.driver();
    (void)Testing::ReadThroughStartUp(driver);
    GalleryTap(driver, "tab3");
    driver.StepSeconds(0.5);
    Node* page = driver.Find("GachaPage");
    return page != nullptr ? page->GetComponent<GachaPageScript>() : nullptr;
}

/// Taps the next-gacha arrow until the page shows the series.
void ShowSeries(Testing::GameSession& session, GachaPageScript* shownPage, int seriesId) {
    if (shownPage == nullptr) {
        session.faults.emplace_back("the gacha page did not open");
        return;
    }
    GachaPageScript& page = *shownPage;
    for (int i = 0; i < 8; ++i) {
        const auto& shown = page.gachaList.at(static_cast<size_t>(page.showingGachaIndex()));
        if (shown.gachaSeriesId == seriesId) {
            break;
        }
        GalleryTap(session.driver(), page._gachaSwitchPrevNextButton->nextArrowButton->GetNode());
        session.driver().Step();
    }
    session.driver().StepSeconds(0.5);
}

/// A pull of the series made straight with the server, as the page's pull does; its results.
std::vector<GachaResult> Pull(Testing::GameSession& session, int seriesId, int count) {
    const auto user = UserData::Instance();
    for (const Api::Gacha& gacha : user->gachaList) {
        if (gacha.gachaSeriesId != seriesId) {
            continue;
        }
        auto call = NetworkService::GachaApiService::GachaPull(*GameManager::Instance()->networkManager(), gacha,
                                                               Clock::NowUnixMilliseconds(), count, ItemType::None,
                                                               false, false);
        const auto outcome = call.result;
        if (Run(session, std::move(call))) {
            if (const auto results = outcome->Front()) {
                return *results;
            }
        }
    }
    return {};
}

void ShowPopup(Component& script) {
    StaticRoutineRunner::StartStaticRoutine(
        GameManager::Instance()->popupManager()->ShowPopup(script.GetComponent<PopupScript>()));
}

/// The effect of these results over the gacha page, `seconds` after it opened.
void Effect(Testing::GameSession& session, std::vector<GachaResult> results, double seconds) {
    if (OpenPage(session) == nullptr) {
        session.faults.emplace_back("the gacha page did not open");
        return;
    }
    auto& popup = Instantiate<GachaEffectPopupScript>(GachaPageScript::EFFECT_TEMPLATE);
    popup.Init(std::move(results));
    ShowPopup(popup);
    session.driver().StepSeconds(seconds);
}

/// The rarest tower of the plain series, drawn new.
std::vector<GachaResult> RareDraw() {
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        if (tower->rarity == 3 && tower->id < 50000) {
            return {GachaResult(tower->id, false)};
        }
    }
    return {};
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("GachaPage", [](Testing::GameSession& session) {
        if (Player(session)) {
            ShowSeries(session, OpenPage(session), BARGAIN_SERIES);
        }
    });
    RegisterGalleryGameScreen("GachaPageTutorial", [](Testing::GameSession& session) {
        // A new player who has just been led to the page: the free pull, highlighted.
        if (!session.StartFromSplash() || !session.SignUp()) {
            return;
        }
        const bool edited = session.EditAccount([](const std::string& text) {
            json state = json::parse(text);
            state["show"]["coreData"]["tutorialProgress"] = static_cast<int>(TutorialPhase::_75_PLAYER_GACHA_RUN_1);
            return state.dump();
        });
        if (edited) {
            OpenPage(session);
        }
    });
    RegisterGalleryGameScreen("GachaDetailPopup", [](Testing::GameSession& session) {
        if (Player(session)) {
            ShowSeries(session, OpenPage(session), PLAIN_SERIES);
            GalleryTap(session.driver(), "ratesButton");
            session.driver().StepSeconds(0.6);
        }
    });
    // The free one-time gacha's rates: one rarity, its one block, and the once-only note below it.
    RegisterGalleryGameScreen("GachaDetailPopupOneTime", [](Testing::GameSession& session) {
        if (Player(session)) {
            ShowSeries(session, OpenPage(session), ONE_TIME_SERIES);
            GalleryTap(session.driver(), "ratesButton");
            session.driver().StepSeconds(0.6);
        }
    });
    RegisterGalleryGameScreen("GachaHistoryPopup", [](Testing::GameSession& session) {
        if (!Player(session)) {
            return;
        }
        Pull(session, BARGAIN_SERIES, 11);
        Pull(session, PLAIN_SERIES, 1);
        ShowSeries(session, OpenPage(session), PLAIN_SERIES);
        GalleryTap(session.driver(), "historyButton");
        session.driver().StepSeconds(0.6);
    });
    RegisterGalleryGameScreen("GachaResultPopup", [](Testing::GameSession& session) {
        // Over the page the pull was made on, as the effect's end leaves it.
        if (!Player(session) || OpenPage(session) == nullptr) {
            return;
        }
        auto& popup = Instantiate<GachaResultPopupScript>(GachaPageScript::RESULT_POPUP_TEMPLATE);
        popup.Init(Pull(session, PLAIN_SERIES, 11));
        ShowPopup(popup);
        session.driver().StepSeconds(0.5);
    });
    // The box opening an eleven pull; the rarest tower's capsule as it splits; its stars still rising; then standing
    // in its light and glitter waiting for a tap.
    RegisterGalleryGameScreen("GachaEffectBox", [](Testing::GameSession& session) {
        if (Player(session)) {
            Effect(session, Pull(session, PLAIN_SERIES, 11), 0.8);
        }
    });
    RegisterGalleryGameScreen("GachaEffectCapsule", [](Testing::GameSession& session) {
        if (Player(session)) {
            Effect(session, RareDraw(), 2.5);
        }
    });
    RegisterGalleryGameScreen("GachaEffectStars", [](Testing::GameSession& session) {
        if (Player(session)) {
            Effect(session, RareDraw(), 3.6);
        }
    });
    RegisterGalleryGameScreen("GachaEffectRare", [](Testing::GameSession& session) {
        if (Player(session)) {
            Effect(session, RareDraw(), 5.7);
        }
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
