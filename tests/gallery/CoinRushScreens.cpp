// Coin rush and the coin bank: the coin-rush page with its three stages, its recovery popup in both wordings, the
// bank with its level-up and boost, the bank's level-up confirm, a collection's result and the item confirm. Each
// stands in a whole game session, for a player who has opened every coin rush and used up today's plays.

#include <string>

#include <nlohmann/json.hpp>

#include "data/user/Stories.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "events/coinbank/CoinBankPopups.h"
#include "events/coinrush/CoinRushCountHealConfirmPopupScript.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using nlohmann::json;

/// A player at level 20 with 1350 jewels, the three coin rushes' meadow, beach and bath stages cleared (the second
/// rush's first stage not yet), today's three plays used, a bank at level 3 last emptied 95 minutes ago with a boost
/// running for its last 20, and three boost items.
bool Play(Testing::GameSession& session) {
    if (!session.StartFromSplash() || !session.SignUp() || !session.FinishTutorial()) {
        return false;
    }
    const int64_t now = session.driver().UnixMilliseconds();
    return session.EditAccount([now](const std::string& text) {
        json state = json::parse(text);
        json& show = state["show"];
        show["coreData"]["level"] = 20;
        show["coreData"]["jewelFree"] = 1350;
        show["coreData"]["coin"] = 48200;
        show["coreData"]["bankLevel"] = 3;
        show["coreData"]["coinBankReceiveTime"] = now - 95 * Timestamp::MS_PER_MINUTE;
        for (const int stage : {1007, 3007, 5007, 18001}) {
            show["stageStatusList"].push_back({{"id", stage}, {"clearCount", 1}, {"clearEvaluation", 3}});
        }
        show["coinRushTodayStatus"] = {
            {"clearCount", 3}, {"videoWatchCount", 0}, {"jewelUseCount", 0}, {"todayDate", now}};
        show["boostItemLogList"].push_back({{"itemId", 22},
                                            {"startTime", now - 20 * Timestamp::MS_PER_MINUTE},
                                            {"endTime", now + 40 * Timestamp::MS_PER_MINUTE}});
        show["itemList"].push_back({{"id", 22}, {"amount", 3}});
        for (const StoryId story :
             {StoryId::COIN_RUSH_FIRST_UNLOKED, StoryId::COIN_RUSH_UNLOKED_HELP, StoryId::COIN_RUSH_DESCRIPTION}) {
            show["storyLog"].push_back(static_cast<int32_t>(story));
        }
        return state.dump();
    });
}

/// Opens the main scene and taps through its start-up popups (the day's login bonus) until it has settled.
bool OpenMainSceneSettled(Testing::GameSession& session) {
    return session.OpenMainScene() && Testing::ReadThroughStartUp(session.driver());
}

void Open(Component& popup) {
    StaticRoutineRunner::StartStaticRoutine(
        GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
}

/// The coin-rush page, opened by the main scene's page host.
bool BuildPage(Testing::GameSession& session) {
    if (!Play(session) || !OpenMainSceneSettled(session)) {
        return false;
    }
    session.driver().StepSeconds(1.0);
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        return false;
    }
    host->ShowCoinRushPage();
    session.driver().StepSeconds(0.8);
    return true;
}

void BuildHeal(Testing::GameSession& session, bool noPlayLeft) {
    if (!BuildPage(session)) {
        return;
    }
    auto& heal = Instantiate<CoinRushCountHealConfirmPopupScript>(CoinRushCountHealConfirmPopupScript::TEMPLATE);
    heal.calledWhenStaminaShort = noPlayLeft;
    Open(heal);
    session.driver().StepSeconds(1.2);
}

/// The home page with the bank open over it.
IdleTreasurePopupScript* BuildBank(Testing::GameSession& session) {
    if (!Play(session) || !OpenMainSceneSettled(session)) {
        return nullptr;
    }
    session.driver().StepSeconds(1.0);
    auto& bank = Instantiate<IdleTreasurePopupScript>(IdleTreasurePopupScript::TEMPLATE);
    Open(bank);
    session.driver().StepSeconds(0.8);
    return &bank;
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("coin-rush-page", [](Testing::GameSession& session) { BuildPage(session); });
    RegisterGalleryGameScreen("coin-rush-heal", [](Testing::GameSession& session) { BuildHeal(session, false); });
    RegisterGalleryGameScreen("coin-rush-heal-no-play",
                              [](Testing::GameSession& session) { BuildHeal(session, true); });
    RegisterGalleryGameScreen("coin-bank", [](Testing::GameSession& session) { (void)BuildBank(session); });
    RegisterGalleryGameScreen("coin-bank-levelup", [](Testing::GameSession& session) {
        if (BuildBank(session) != nullptr) {
            GalleryTap(session.driver(), "levelupButton");
            session.driver().StepSeconds(0.8);
        }
    });
    RegisterGalleryGameScreen("coin-bank-received", [](Testing::GameSession& session) {
        if (BuildBank(session) != nullptr) {
            GalleryTap(session.driver(), "get");
            session.driver().StepSeconds(1.2);
        }
    });
    RegisterGalleryGameScreen("item-use-confirm", [](Testing::GameSession& session) {
        if (!Play(session) || !OpenMainSceneSettled(session)) {
            return;
        }
        session.driver().StepSeconds(1.0);
        auto& confirm = Instantiate<UniqueItemUseConfirmPopupScript>(UniqueItemUseConfirmPopupScript::TEMPLATE);
        confirm.Init(22, 1, {});
        Open(confirm);
        session.driver().StepSeconds(0.8);
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
