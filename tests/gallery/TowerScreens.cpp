// The tower screens in a whole game session: a grown player's shelves sorted by rarity, the sort popup, the detail
// popup on each of its tabs (and in the max-status form the shops open), the level-up, the awakening's confirm and
// medal question, its animation at two moments and its result, and the tutorial's highlights on these screens.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/user/TowerDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "tower/TowerTutorialWalk.h"
#include "tower/awake/TowerAwake.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/detail/TowerLevelUpPopup.h"
#include "tower/formation/GroupingPopupScript.h"
#include "tower/shelf/TowerPage.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::GameSession;
using Testing::TowerTutorial::Live;
using Testing::TowerTutorial::TapThroughMessages;

/// The tower the detail screens show: three stars of six, 25 of the 80 medals its next awakening needs, which the
/// player's happy medals make up.
constexpr int32_t SHOWN_TOWER = 1;
/// A tower of all four leads one step from six stars: four item gauges.
constexpr int32_t FOUR_LEADS_TOWER = 31;

struct Owned {
    int32_t id;
    int32_t level;
    int32_t love;
    int32_t rarity;
};

/// Twenty-one towers at every rarity, some fond of the player, some fresh.
const std::vector<Owned> TOWERS{
    {1, 28, 150, 3},  {2, 24, 60, 2},   {3, 30, 280, 4},    {4, 18, 20, 1},  {5, 35, 460, 5},  {6, 12, 0, 2},
    {7, 22, 90, 3},   {8, 40, 560, 5},  {9, 16, 0, 3},      {10, 20, 50, 2}, {11, 26, 200, 4}, {12, 9, 0, 2},
    {13, 31, 300, 4}, {14, 14, 20, 3},  {15, 19, 40, 2},    {16, 11, 0, 1},  {20, 27, 140, 3}, {25, 33, 350, 4},
    {29, 21, 90, 3},  {31, 38, 500, 5}, {50001, 10, 50, 2},
};

/// A player well on in the campaign with the towers above, coins, happy medals, some of each tower's medals and a
/// few awake items. False when the account could not be made.
bool GrowPlayer(GameSession& session) {
    if (!session.StartFromSplash() || !session.SignUp() || !session.FinishTutorial()) {
        return false;
    }
    return session.EditAccount([](const std::string& text) {
        json state = json::parse(text);
        json& show = state["show"];
        show["coreData"]["level"] = 36;
        show["coreData"]["coin"] = 186400;
        show["coreData"]["happyMedal"] = 70;
        json towers = json::array();
        for (const Owned& each : TOWERS) {
            towers.push_back({{"id", each.id},
                              {"level", each.level},
                              {"love", each.love},
                              {"isNew", false},
                              {"rarity", each.rarity}});
        }
        show["towerList"] = towers;
        show["medalList"] = json::array({{{"towerId", SHOWN_TOWER}, {"amount", 25}},
                                         {{"towerId", 3}, {"amount", 64}},
                                         {{"towerId", FOUR_LEADS_TOWER}, {"amount", 240}}});
        show["itemList"] = json::array({{{"id", 10}, {"amount", 30}},
                                        {{"id", 11}, {"amount", 12}},
                                        {{"id", 12}, {"amount", 24}},
                                        {{"id", 13}, {"amount", 5}}});
        return state.dump();
    });
}

/// The main scene opened and its start-up popups read through, as a player finds it; false, with the reason in
/// the session's faults, when it never settled.
bool Settle(GameSession& session) {
    if (!session.OpenMainScene() || !Testing::ReadThroughStartUp(session.driver())) {
        session.faults.emplace_back("the main scene did not settle");
        return false;
    }
    return true;
}

/// The tower page as a player reaches it, with this sort stored: the main scene opened, its start-up popups read
/// through, the towers tab tapped.
Node* OpenPage(GameSession& session, int storedSort) {
    GameManager::Instance()->storageManager()->SaveInt(IStorageManager::WriteKey::TOWER_SORT_TYPE_INT, storedSort);
    Driver& driver = session.driver();
    if (!Settle(session)) {
        return nullptr;
    }
    if (!driver.Tap("tab1")) {
        session.faults.emplace_back("the towers tab took no tap");
        return nullptr;
    }
    driver.StepSeconds(0.6);
    Node* page = driver.Find("TowerPage");
    if (page == nullptr) {
        session.faults.emplace_back("the tower page did not open");
    }
    return page;
}

ShelfListScript* ListOf(Node* page) {
    Node* list = page != nullptr ? page->FindDeep("shelfList") : nullptr;
    return list != nullptr ? list->GetComponent<ShelfListScript>() : nullptr;
}

/// A grown player's page sorted by rarity, highest first, with the detail popup of one tower open on it.
TowerDetailPopupScript* OpenDetail(GameSession& session, int32_t towerId = SHOWN_TOWER) {
    if (!GrowPlayer(session)) {
        return nullptr;
    }
    ShelfListScript* list = ListOf(OpenPage(session, static_cast<int>(TowerDataLogic::SortType::dRare)));
    ShelfTowerIconScript* figure = list != nullptr ? list->GetTowerIcon(towerId) : nullptr;
    if (figure == nullptr) {
        return nullptr;
    }
    GalleryTap(session.driver(), figure->_button->GetNode());
    session.driver().StepSeconds(0.6);
    return Live<TowerDetailPopupScript>();
}

void Tap(GameSession& session, std::string_view name, double seconds = 0.6) {
    GalleryTap(session.driver(), name);
    session.driver().StepSeconds(seconds);
}

/// The awakening confirm of the shown tower, from its tab.
AwakeConfirmPopupScript* OpenAwakeConfirm(GameSession& session, int32_t towerId = SHOWN_TOWER) {
    if (OpenDetail(session, towerId) == nullptr) {
        return nullptr;
    }
    Tap(session, "tabOff2", 0.2);
    Tap(session, "awakeButton");
    return Live<AwakeConfirmPopupScript>();
}

/// The awakening accepted by the server, its animation `seconds` in.
void AwakenAndWatch(GameSession& session, double seconds) {
    AwakeConfirmPopupScript* confirm = OpenAwakeConfirm(session);
    if (confirm == nullptr) {
        return;
    }
    GalleryTap(session.driver(), *confirm->GetNode().FindDeep("awake"));
    session.driver().StepSeconds(0.6);
    if (auto* question = Live<AwakeMedalConfirmPopupScript>()) {
        GalleryTap(session.driver(), *question->GetNode().FindDeep("awake"));
    }
    session.driver().StepUntil([] { return Live<AwakeAnimationScript>() != nullptr; }, 5);
    // The gallery lets a second pass before its picture.
    session.driver().StepSeconds(std::max(0.0, seconds - 1.0));
}

// --- The tutorial's highlights -----------------------------------------------------------------------------------

/// The walk up to the highlight of `phase`, as the tests play it.
void WalkTo(GameSession& session, TutorialPhase phase) {
    Node* page = Testing::TowerTutorial::OpenAtTowerTab(session);
    if (page == nullptr) {
        return;
    }
    Driver& driver = session.driver();
    using Testing::TowerTutorial::Phase;
    const auto stepUntil = [&](TutorialPhase wanted) {
        TapThroughMessages(driver);
        return Phase() == wanted;
    };
    if (!stepUntil(TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK) ||
        phase == TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK) {
        return;
    }
    ShelfListScript* list = ListOf(page);
    GalleryTap(driver, list->GetTowerIcon(Testing::TowerTutorial::TUTORIAL_TOWER)->_button->GetNode());
    if (!stepUntil(TutorialPhase::_85_PLAYER_OPEN_TOWER_DETAIL) ||
        phase == TutorialPhase::_85_PLAYER_OPEN_TOWER_DETAIL) {
        return;
    }
    GalleryTap(driver, "levelUpButton");
    if (!stepUntil(TutorialPhase::_87_PLAYER_TOUCH_LEVELUP) || phase == TutorialPhase::_87_PLAYER_TOUCH_LEVELUP) {
        return;
    }
    GalleryTap(driver, "levelUp");
    if (!stepUntil(TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP) ||
        phase == TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP) {
        return;
    }
    GalleryTap(driver, "closeButton");
    if (!stepUntil(TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN) ||
        phase == TutorialPhase::_90_GUIDE_TOWER_FORMATION) {
        return;
    }
    GalleryTap(driver, "showGroupButton");
    driver.StepSeconds(0.6);
    if (!stepUntil(TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN) ||
        phase == TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN) {
        return;
    }
    auto* editor = Live<GroupingPopupScript>();
    if (editor == nullptr || editor->ListIcons().size() <= 4) {
        return;
    }
    GalleryTap(driver, editor->ListIcons()[4]->GetTouchArea()->GetNode());
    if (!stepUntil(TutorialPhase::_94_PLAYER_CONFIRM_FORMATION) ||
        phase == TutorialPhase::_94_PLAYER_CONFIRM_FORMATION) {
        return;
    }
    GalleryTap(driver, *editor->GetNode().FindDeep("ok"));
    stepUntil(TutorialPhase::_97_PLAYER_GOTO_HOME);
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("TowerShelf", [](GameSession& session) {
        if (GrowPlayer(session)) {
            OpenPage(session, static_cast<int>(TowerDataLogic::SortType::dRare));
        }
    });
    RegisterGalleryGameScreen("TowerShelfMedals", [](GameSession& session) {
        if (GrowPlayer(session)) {
            OpenPage(session, static_cast<int>(TowerDataLogic::SortType::dCanAwake));
        }
    });
    RegisterGalleryGameScreen("TowerSortPopup", [](GameSession& session) {
        if (GrowPlayer(session) && OpenPage(session, static_cast<int>(TowerDataLogic::SortType::dLevel)) != nullptr) {
            Tap(session, "sortButton");
        }
    });
    const std::pair<const char*, int> tabs[] = {
        {"TowerDetailStatus", 0}, {"TowerDetailSkill", 1}, {"TowerDetailAwake", 2}, {"TowerDetailFeature", 3}};
    for (const auto& [name, tab] : tabs) {
        RegisterGalleryGameScreen(name, [tab](GameSession& session) {
            if (OpenDetail(session) != nullptr && tab > 0) {
                Tap(session, "tabOff" + std::to_string(tab), 0.2);
            }
        });
    }
    RegisterGalleryGameScreen("TowerDetailAwakeSixStars", [](GameSession& session) {
        if (OpenDetail(session, FOUR_LEADS_TOWER) != nullptr) {
            Tap(session, "tabOff2", 0.2);
        }
    });
    RegisterGalleryGameScreen("TowerDetailMaxStatus", [](GameSession& session) {
        if (!GrowPlayer(session) || !Settle(session)) {
            return;
        }
        // As the gacha and the shop open it: towers the player may not own, at what they can become.
        auto& popup = Instantiate<TowerDetailPopupScript>(TowerPageScript::DETAIL_POPUP_TEMPLATE);
        popup.Init(std::vector<int32_t>{17, 26, 27}, true, 1);
        StaticRoutineRunner::StartStaticRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
        session.driver().StepSeconds(0.6);
    });
    RegisterGalleryGameScreen("TowerLevelUp", [](GameSession& session) {
        if (OpenDetail(session) != nullptr) {
            Tap(session, "levelUpButton");
            Tap(session, "plus", 0.1);
            Tap(session, "plus", 0.1);
        }
    });
    RegisterGalleryGameScreen("TowerAwakeConfirm", [](GameSession& session) { OpenAwakeConfirm(session); });
    RegisterGalleryGameScreen("TowerAwakeMedalQuestion", [](GameSession& session) {
        if (AwakeConfirmPopupScript* confirm = OpenAwakeConfirm(session)) {
            GalleryTap(session.driver(), *confirm->GetNode().FindDeep("awake"));
            session.driver().StepSeconds(0.6);
        }
    });
    RegisterGalleryGameScreen("TowerAwakeEffectStars", [](GameSession& session) { AwakenAndWatch(session, 2.4); });
    RegisterGalleryGameScreen("TowerAwakeEffectFront", [](GameSession& session) { AwakenAndWatch(session, 5.6); });
    RegisterGalleryGameScreen("TowerAwakeResult", [](GameSession& session) {
        AwakenAndWatch(session, 1.0);
        if (auto* effect = Live<AwakeAnimationScript>()) {
            // A tap counts once the first part of the animation has played.
            session.driver().StepUntil([] { return Live<AwakeAnimationScript>()->IsEnd(); }, 8);
            GalleryTap(session.driver(), effect->_touchScreen->GetNode());
            session.driver().StepUntil([] { return Live<AwakeResultPopupScript>() != nullptr; }, 5);
            session.driver().StepSeconds(0.4);
        }
    });

    const std::pair<const char*, TutorialPhase> steps[] = {
        {"TowerTutorialFigure", TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK},
        {"TowerTutorialDetailLevelUp", TutorialPhase::_85_PLAYER_OPEN_TOWER_DETAIL},
        {"TowerTutorialLevelUp", TutorialPhase::_87_PLAYER_TOUCH_LEVELUP},
        {"TowerTutorialClose", TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP},
        {"TowerTutorialFormation", TutorialPhase::_90_GUIDE_TOWER_FORMATION},
        {"TowerTutorialEditorFriend", TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN},
        {"TowerTutorialEditorConfirm", TutorialPhase::_94_PLAYER_CONFIRM_FORMATION},
        {"TowerTutorialGoHome", TutorialPhase::_97_PLAYER_GOTO_HOME},
    };
    for (const auto& [name, phase] : steps) {
        RegisterGalleryGameScreen(name, [phase](GameSession& session) { WalkTo(session, phase); });
    }
    return true;
}();

}  // namespace
}  // namespace Vesk
