// The new player's whole road, played as a new player plays it: from an empty data folder and the splash, only taps
// and drags, always on what the tutorial highlights or on the popup's own buttons, through every phase of the
// tutorial; then the first stage after it, a pull, a level-up, an awakening and a formation, and a game killed and
// started again that finds all of it as it was. Beside it: a game killed at phases spread over the whole tutorial
// starts again and finishes it, and stray taps and the back key between the steps never strand it.

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "BattlePlayer.h"
#include "TutorialPlayer.h"
#include "battle/BattleEndPopups.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TutorialHandScript.h"
#include "core/Json.h"
#include "data/Constants.h"
#include "data/api/UsersShowApi.h"
#include "data/master/GachaResult.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/ServerAgreement.h"
#include "scenes/main/MainScript.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"
#include "shop/gacha/GachaEffectPopupScript.h"
#include "shop/gacha/GachaPageScript.h"
#include "shop/gacha/GachaResultPopupScript.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/world/WorldPageScript.h"
#include "tower/awake/TowerAwake.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/detail/TowerLevelUpPopup.h"
#include "tower/formation/GroupingPopupScript.h"
#include "tower/shelf/TowerPage.h"
#include "widgets/TowerIcon.h"
#include "widgets/main/BottomMenuScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::ExpectSameStateAsServer;
using Testing::FrontMost;
using Testing::FrontPopup;
using Testing::HighlightHole;

/// The first lead, whom a new player owns from the start, and the stage after the tutorial's.
constexpr int32_t FIRST_LEAD = 1;
constexpr int32_t NEXT_STAGE = 1002;

using Testing::ActiveSceneName;
using Testing::Phase;
using Testing::PhaseNumber;
using Testing::Player;

/// A fresh game on an empty data folder; its faults fail the test unless taken.
class NewPlayerJourneyTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        Testing::GameSessionOptions options;
        options.deviceLanguage = GetParam();
        _session = std::make_unique<Testing::GameSession>(options);
    }
    void TearDown() override {
        std::vector<std::string> left = _session ? std::move(_session->faults) : std::vector<std::string>{};
        _session.reset();
        for (const std::string& fault : left) {
            ADD_FAILURE() << "fault: " << fault;
        }
    }
    Testing::GameSession& session() { return *_session; }
    Driver& driver() { return _session->driver(); }

    /// The law between client and server, checked against a users/show of a second client on the same account.
    /// The same law, checked against the account as the server keeps it; this opens no session, so the game plays
    /// on. Right after a start the home page may already have taken a newcomer from phase 0 to the introduction
    /// (phase 1), which the server never hears of; that one step is allowed.
    void ExpectAgreesWithStored(const std::string& context) {
        auto user = UserData::Instance();
        ASSERT_NE(user, nullptr);
        const std::string stored = session().StoredShow(user->userId);
        ASSERT_FALSE(stored.empty());
        auto shown = Json::Read<Api::UsersShowApiRes>(stored);
        if (shown.coreData.tutorialProgress == 0 && Phase() == TutorialPhase::_1_INTRO_TALK) {
            shown.coreData.tutorialProgress = 1;
        }
        Testing::ExpectSameUserState(*user, shown, Timestamp::FromUnixMilliseconds(driver().UnixMilliseconds()),
                                     context + " (stored)");
    }

    /// Reads away what opens by itself (the day's login bonus, notices, a level-up, an unlock, help), as a player
    /// taps through it: the front popup's own button that moves on, else the popup itself. True once nothing has
    /// been open for a second and, on the main scene, its start-up sequence has ended.
    bool ReadPopupsAway(double limitSeconds = 60) {
        double quiet = 0;
        for (double spent = 0; spent < limitSeconds; spent += 0.5) {
            const auto* host = dynamic_cast<MainScript*>(IMainScript::GetCurrentMainScript());
            PopupScript* popup = FrontPopup();
            if (popup == nullptr && (host == nullptr || host->isStartUpSessionEnd())) {
                quiet += 0.5;
                if (quiet >= 1.0) {
                    return true;
                }
            } else if (popup != nullptr) {
                quiet = 0;
                Node& front = popup->GetNode();
                Node* next = nullptr;
                for (const char* name : {"proceed", "next", "ok", "close", "closeButton", "PanelClose"}) {
                    next = front.FindDeep(name);
                    if (next != nullptr && next->ActiveInHierarchy()) {
                        break;
                    }
                    next = nullptr;
                }
                (void)driver().Tap(next != nullptr ? *next : front);
            }
            driver().StepSeconds(0.5);
        }
        std::string texts;
        if (PopupScript* popup = FrontPopup()) {
            for (const Label* label : popup->GetNode().GetComponentsInChildren<Label>()) {
                texts += "'" + label->Text() + "' ";
            }
        }
        ADD_FAILURE() << "popups kept opening: " << (FrontPopup() ? FrontPopup()->GetNode().Name() : "none") << " "
                      << Player::Buttons() << texts;
        return false;
    }

    /// Taps a node that must be there and take the tap, then lets the screen settle.
    void TapOn(Node* node, std::string_view what, double settleSeconds = 0.6) {
        ASSERT_NE(node, nullptr) << what;
        const auto tapped = driver().Tap(*node);
        ASSERT_TRUE(tapped.received) << what << ": " << tapped.problem;
        driver().StepSeconds(settleSeconds);
    }
    void TapOn(std::string_view name, double settleSeconds = 0.6) {
        Node* node = driver().Find(name);
        TapOn(node != nullptr && node->ActiveInHierarchy() ? node : nullptr, name, settleSeconds);
    }
    /// One of the bottom bar's tabs (0 home, 1 towers, 2 world, 3 gacha, 4 menu).
    void TapTab(int index) {
        IMainScript* host = IMainScript::GetCurrentMainScript();
        ASSERT_NE(host, nullptr);
        BottomMenuScript* bar = host->GetBottomMenuScript();
        ASSERT_TRUE(bar != nullptr && bar->GetButtons().size() > static_cast<size_t>(index));
        Image* button = bar->GetButtons()[static_cast<size_t>(index)].Get();
        TapOn(button != nullptr ? &button->GetNode() : nullptr, fmt::format("tab {}", index), 1.0);
        // A page may open with something to read first (a help story on a first visit).
        ASSERT_TRUE(ReadPopupsAway());
    }

    /// The game's state that a player would miss after a restart: level, coins and jewels, each tower's level and
    /// rarity, the formations and the cleared stages.
    struct Progress {
        int32_t playerLv = 0;
        int32_t coin = 0;
        int32_t jewel = 0;
        std::map<int32_t, std::pair<int32_t, int32_t>> towers;
        std::map<int32_t, std::vector<int32_t>> formations;
        std::map<int32_t, int32_t> clears;
        bool operator==(const Progress&) const = default;
    };
    static Progress ProgressOf(const UserData& user) {
        Progress progress{user.playerLv.value(), user.coin.value(), user.jewel.value(), {}, {}, {}};
        for (const auto& [id, tower] : user.tower) {
            progress.towers[id] = {tower->towerLv.value(), tower->rarity.value()};
        }
        for (const auto& [idx, grouping] : user.groupings) {
            progress.formations[idx] = grouping->towerIds;
        }
        for (const auto& [id, rank] : user.clearStages) {
            progress.clears[id] = rank;
        }
        return progress;
    }

private:
    std::unique_ptr<Testing::GameSession> _session;
};

TEST_P(NewPlayerJourneyTest, FromTheSplashThroughEveryPhaseByTheHighlightsAlone) {
    ASSERT_TRUE(session().StartFromSplash());
    Player player(session());
    ASSERT_TRUE(player.PlayUntil(TutorialPhase::_100_COMPLETE));
    EXPECT_EQ(Phase(), TutorialPhase::_100_COMPLETE);
    ExpectSameStateAsServer(session(), "after the tutorial");
}

// After the tutorial, a game killed and started again (once with its server ended and started again too) logs the
// same account in and finds the tutorial's end, its tower, its level and its formation as the server keeps them.
TEST_P(NewPlayerJourneyTest, AfterTheTutorialAGameStartedAgainFindsItAsItWas) {
    if (GetParam() != "en") {
        GTEST_SKIP() << "one language is enough for the restart";
    }
    ASSERT_TRUE(session().StartFromSplash());
    Player player(session());
    ASSERT_TRUE(player.PlayUntil(TutorialPhase::_100_COMPLETE));
    // The end of the tutorial is sent without waiting; the player stays on the home page a moment.
    driver().StepSeconds(5);
    // The tutorial's pull, level-up and formation: the new tower stands in formation 0.
    const auto user = UserData::Instance();
    ASSERT_TRUE(user->tower.contains(50001));
    ASSERT_TRUE(user->groupings.contains(0));
    const std::vector<int32_t> formation = user->groupings.at(0)->towerIds;
    EXPECT_NE(std::ranges::find(formation, 50001), formation.end());
    const int32_t userId = user->userId;
    const int32_t playerLv = user->playerLv.value();
    const int32_t towerLv = user->tower.find(50001)->second->towerLv.value();
    EXPECT_EQ(towerLv, 2);
    ExpectAgreesWithStored("the end of the tutorial");

    for (const bool serverToo : {false, true}) {
        SCOPED_TRACE(serverToo ? "game and server started again" : "game started again");
        ASSERT_TRUE(serverToo ? session().RestartGameAndServer() : session().RestartGame());
        ASSERT_TRUE(player.PlayIntoMainScene());
        const auto again = UserData::Instance();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->userId, userId);
        EXPECT_EQ(Phase(), TutorialPhase::_100_COMPLETE);
        EXPECT_EQ(again->playerLv.value(), playerLv);
        ASSERT_TRUE(again->tower.contains(50001));
        EXPECT_EQ(again->tower.find(50001)->second->towerLv.value(), towerLv);
        ASSERT_TRUE(again->groupings.contains(0));
        EXPECT_EQ(again->groupings.at(0)->towerIds, formation);
        ExpectAgreesWithStored("a restart");
    }
    ExpectSameStateAsServer(session(), "the restarts");
}

// One game killed at phases spread over the whole tutorial, each screen's at least once (home, world map, stage
// popup, battle, clear popup, gacha, tower page, detail and level-up, formation editor, the way home and the
// missions), and started again on the same folder each time. The tutorial's steps are the client's until its end,
// so each start logs the same account in, finds it as the server keeps it (a newcomer's: no tutorial grant has
// leaked, nothing is lost), takes the tutorial up from its start and ends it, and the end reaches the server.
TEST_P(NewPlayerJourneyTest, AGameKilledAtAnyPhaseStartsAgainAndFinishesTheTutorial) {
    if (GetParam() != "en") {
        GTEST_SKIP() << "one language is enough for the restarts";
    }
    ASSERT_TRUE(session().StartFromSplash());
    Player player(session());
    ASSERT_TRUE(player.PlayUntil(TutorialPhase::_1_INTRO_TALK));
    const int32_t userId = UserData::Instance()->userId;
    for (const TutorialPhase stop :
         {TutorialPhase::_2_FIRST_OF_ALL, TutorialPhase::_4_PLAYER_GOTO_BATTLE,
          TutorialPhase::_6_PLAYER_TOUCH_STAGE_1_1, TutorialPhase::_19_PLAYER_BATTLE_START,
          TutorialPhase::_25_PLAYER_START_WAVE_1, TutorialPhase::_54_PLAYER_CHOOSE_SENNIN,
          TutorialPhase::_69_PLAYER_CONFIRM_STAGE_CLEAR_RESULT, TutorialPhase::_73_PLAYER_GOTO_GACHA,
          TutorialPhase::_79_GET_NEW_TOWER_EXPLAIN, TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK,
          TutorialPhase::_87_PLAYER_TOUCH_LEVELUP, TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP,
          TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN, TutorialPhase::_94_PLAYER_CONFIRM_FORMATION,
          TutorialPhase::_97_PLAYER_GOTO_HOME, TutorialPhase::_99_GUIDE_MISSION_2}) {
        ASSERT_TRUE(player.PlayUntil(stop)) << "before the stop at " << static_cast<int32_t>(stop);
        const int32_t stoppedAt = PhaseNumber();
        SCOPED_TRACE(fmt::format("killed at phase {}", stoppedAt));
        ASSERT_TRUE(session().RestartGame());
        ASSERT_TRUE(player.PlayIntoMainScene());
        const auto again = UserData::Instance();
        EXPECT_EQ(again->userId, userId);
        // The home page takes a newcomer from phase 0 straight to the introduction.
        EXPECT_LE(PhaseNumber(), static_cast<int32_t>(TutorialPhase::_1_INTRO_TALK));
        EXPECT_FALSE(again->tower.contains(50001));
        EXPECT_EQ(again->playerLv.value(), 1);
        ExpectAgreesWithStored(fmt::format("a kill at phase {}", stoppedAt));
        ASSERT_TRUE(player.PlayUntil(TutorialManager::GetNextPhase(Phase())));
    }
    ASSERT_TRUE(player.PlayUntil(TutorialPhase::_100_COMPLETE));
    driver().StepSeconds(5);
    ExpectAgreesWithStored("a tutorial with restarts");
    ASSERT_TRUE(session().RestartGame());
    ASSERT_TRUE(player.PlayIntoMainScene());
    EXPECT_EQ(Phase(), TutorialPhase::_100_COMPLETE);
    EXPECT_TRUE(UserData::Instance()->tower.contains(50001));
    ExpectSameStateAsServer(session(), "a tutorial with restarts, and one more");
}

// The first day after the tutorial, played by taps and drags: the next stage won on the map, a pull, a level-up, an
// awakening and a formation edited. A game killed and started again, and then a game and server both started again,
// find all of it as it was and as the server keeps it.
TEST_P(NewPlayerJourneyTest, TheFirstDayAfterTheTutorialSurvivesRestarts) {
    if (GetParam() != "en") {
        GTEST_SKIP() << "one language is enough for the first day";
    }
    ASSERT_TRUE(session().StartFromSplash());
    Player player(session());
    ASSERT_TRUE(player.PlayUntil(TutorialPhase::_100_COMPLETE));
    ASSERT_TRUE(ReadPopupsAway());
    // A player who has saved up since: jewels for a pull, coins for a level-up, and the medals and happy medals an
    // awakening of the first lead asks for.
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& show = state["show"];
        show["coreData"]["jewelFree"] = 3000;
        show["coreData"]["coin"] = 200000;
        show["coreData"]["happyMedal"] = 100;
        show["medalList"] = nlohmann::json::array({{{"towerId", FIRST_LEAD}, {"amount", 500}}});
        return state.dump();
    }));
    const auto user = UserData::Instance();

    // The next stage, from the world map, won by drags and taps.
    TapTab(2);
    StageButtonScript* stage = nullptr;
    for (auto* button : Testing::AllOf<StageButtonScript>()) {
        stage = button->_stageId == NEXT_STAGE && button->GetNode().ActiveInHierarchy() ? button : stage;
    }
    TapOn(stage != nullptr ? &stage->GetNode() : nullptr, "the next stage's button");
    ASSERT_NE(FrontMost<BattleStagePopupScript>(), nullptr);
    TapOn("proceed");
    ASSERT_TRUE(driver().StepUntil(
        [] {
            auto* battle = BattleManager::Instance();
            return battle != nullptr && battle->mode == BattleManager::WaveWait;
        },
        30));
    driver().StepSeconds(2.0);
    Testing::BattlePlayer(driver()).PlayToTheEnd(/*place=*/true, 900);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear);
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<StageClearPopupScript>() != nullptr; }, 30));
    for (int i = 0; i < 20 && FrontMost<StageClearPopupScript>() != nullptr; ++i) {
        driver().StepSeconds(2.0);
        if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
            (void)driver().Tap(help->_proceedButton->GetNode());
        } else if (auto* clear = FrontMost<StageClearPopupScript>()) {
            (void)driver().Tap(*clear->GetNode().FindDeep("next"));
        }
    }
    ASSERT_TRUE(driver().StepUntil([] { return Player::InMainScene(); }, 30));
    ASSERT_TRUE(ReadPopupsAway());
    EXPECT_TRUE(user->clearStages.contains(NEXT_STAGE));

    // A single pull, watched to its result.
    TapTab(3);
    auto* gacha = FrontMost<GachaPageScript>();
    ASSERT_NE(gacha, nullptr);
    const size_t towersBefore = user->tower.size();
    const int32_t jewelsBefore = user->jewel.value();
    TapOn(&gacha->singleGachaButton->GetNode(), "the single pull");
    // A paid pull asks first; the new player's free first pull does not.
    if (Node* ok = driver().Find("ok"); ok != nullptr && ok->ActiveInHierarchy()) {
        TapOn(ok, "the pull's confirmation");
    }
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<GachaEffectPopupScript>() != nullptr; }, 10));
    const std::vector<GachaResult> pulled = FrontMost<GachaEffectPopupScript>()->results();
    ASSERT_FALSE(pulled.empty());
    for (int taps = 0; taps < 40 && FrontMost<GachaEffectPopupScript>() != nullptr; ++taps) {
        driver().StepUntil(
            [] {
                auto* effect = FrontMost<GachaEffectPopupScript>();
                return effect == nullptr || effect->touchEnable();
            },
            8);
        if (FrontMost<GachaEffectPopupScript>() != nullptr) {
            (void)driver().Tap("screen");
            driver().Step();
        }
    }
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<GachaResultPopupScript>() != nullptr; }, 10));
    driver().StepSeconds(0.5);
    TapOn("close");
    EXPECT_LE(user->jewel.value(), jewelsBefore);
    EXPECT_GE(user->tower.size(), towersBefore);
    for (const GachaResult& result : pulled) {
        EXPECT_TRUE(user->tower.contains(result.TowerId())) << result.TowerId();
    }

    // The first lead levelled up and awakened, from its figure on the shelves.
    TapTab(1);
    auto* shelves = FrontMost<ShelfListScript>();
    ASSERT_NE(shelves, nullptr);
    ShelfTowerIconScript* figure = shelves->GetTowerIcon(FIRST_LEAD);
    ASSERT_NE(figure, nullptr);
    const int32_t levelBefore = user->tower.find(FIRST_LEAD)->second->towerLv.value();
    const int32_t rarityBefore = user->tower.find(FIRST_LEAD)->second->rarity.value();
    TapOn(&figure->_button->GetNode(), "the first lead's figure");
    auto* detail = FrontMost<TowerDetailPopupScript>();
    ASSERT_NE(detail, nullptr);
    TapOn("levelUpButton");
    ASSERT_NE(FrontMost<TowerLevelUpPopupScript>(), nullptr);
    TapOn("levelUp", 1.0);
    // The level-up is told in a message, and the popup closes after it.
    for (int i = 0; i < 10 && FrontMost<TowerLevelUpPopupScript>() != nullptr; ++i) {
        if (Node* ok = driver().Find("ok"); ok != nullptr && ok->ActiveInHierarchy()) {
            (void)driver().Tap(*ok);
        }
        driver().StepSeconds(0.6);
    }
    ASSERT_EQ(FrontMost<TowerLevelUpPopupScript>(), nullptr);
    EXPECT_GT(user->tower.find(FIRST_LEAD)->second->towerLv.value(), levelBefore);

    TapOn("tabOff2", 0.3);
    TapOn(&detail->_awakePanel->_awakeButton->GetNode(), "the awakening");
    ASSERT_NE(FrontMost<AwakeConfirmPopupScript>(), nullptr);
    TapOn(FrontMost<AwakeConfirmPopupScript>()->GetNode().FindDeep("awake"), "the awakening's confirmation");
    if (auto* medals = FrontMost<AwakeMedalConfirmPopupScript>()) {
        TapOn(medals->GetNode().FindDeep("awake"), "the happy medals' confirmation");
    }
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<AwakeAnimationScript>() != nullptr; }, 10));
    {
        const Ref<AwakeAnimationScript> effect(FrontMost<AwakeAnimationScript>());
        ASSERT_TRUE(driver().StepUntil([&] { return effect.Get() == nullptr || effect->IsEnd(); }, 10));
        if (effect.Get() != nullptr) {
            (void)driver().Tap(effect->_touchScreen->GetNode());
        }
    }
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<AwakeResultPopupScript>() != nullptr; }, 10));
    driver().StepSeconds(0.4);
    TapOn("ok");
    EXPECT_EQ(user->tower.find(FIRST_LEAD)->second->rarity.value(), rarityBefore + 1);
    ASSERT_TRUE(ReadPopupsAway());

    // The selected formation takes one more tower: a tap on the first listed tower that is not in it.
    TapOn("showGroupButton", 1.0);
    auto* editor = FrontMost<GroupingPopupScript>();
    ASSERT_NE(editor, nullptr);
    const std::vector<int32_t> slotsBefore = editor->SlotTowerIds();
    for (const auto& icon : editor->ListIcons()) {
        if (std::ranges::find(slotsBefore, icon->towerId()) == slotsBefore.end()) {
            TapOn(&icon->GetTouchArea()->GetNode(), "a tower not yet in the formation", 0.3);
            break;
        }
    }
    ASSERT_NE(editor->SlotTowerIds(), slotsBefore);
    TapOn("ok", 1.0);
    ASSERT_TRUE(ReadPopupsAway());
    const int32_t selected = user->selectedFormationIdx.value();
    ASSERT_TRUE(user->groupings.contains(selected));
    EXPECT_NE(user->groupings.at(selected)->towerIds, slotsBefore);

    const Progress before = ProgressOf(*user);
    ExpectAgreesWithStored("the first day");

    for (const bool serverToo : {false, true}) {
        SCOPED_TRACE(serverToo ? "game and server started again" : "game started again");
        ASSERT_TRUE(serverToo ? session().RestartGameAndServer() : session().RestartGame());
        ASSERT_TRUE(player.PlayIntoMainScene());
        const auto again = UserData::Instance();
        EXPECT_EQ(Phase(), TutorialPhase::_100_COMPLETE);
        EXPECT_EQ(ProgressOf(*again), before);
        ExpectAgreesWithStored("a restart after the first day");
        ASSERT_TRUE(ReadPopupsAway());
    }
    ExpectSameStateAsServer(session(), "the first day and its restarts");
}

// Stray taps anywhere and the back key between the steps never strand the tutorial.
TEST_P(NewPlayerJourneyTest, StrayTapsAndTheBackKeyNeverStrandTheTutorial) {
    if (GetParam() != "ja") {
        GTEST_SKIP() << "one language is enough for the stray taps";
    }
    ASSERT_TRUE(session().StartFromSplash());
    Player player(session());
    std::mt19937 random(20261229);
    std::uniform_real_distribution<float> x(-900, 900);
    std::uniform_real_distribution<float> y(-500, 500);
    std::uniform_int_distribution<int> what(0, 9);
    ASSERT_TRUE(player.PlayUntil(TutorialPhase::_100_COMPLETE, [&] {
        const int pick = what(random);
        if (pick < 3) {
            (void)driver().TapAt({x(random), y(random)});
        } else if (pick == 3) {
            driver().PressBack();
        }
        driver().Step(2);
    }));
    ExpectSameStateAsServer(session(), "after a tutorial with stray taps");
}

INSTANTIATE_TEST_SUITE_P(Languages, NewPlayerJourneyTest, ::testing::Values("ja", "en", "zh_Hant"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Vesk
