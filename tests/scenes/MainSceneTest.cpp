// The main scene as a player meets it: the page host's tabs, back stack and entry page, the start-up sequence, the
// header's values and the player level-up popup, on the shipped content against the real server.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/SettingUtil.h"
#include "data/user/Campaigns.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/assets/Assets.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "events/loginbonus/LoginBonusPopupScript.h"
#include "events/ranking/RankingPageScript.h"
#include "events/themeevent/ThemeEventButton.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/home/HomePageScript.h"
#include "scenes/home/LvUpPopupScript.h"
#include "scenes/main/MainScript.h"
#include "widgets/campaign/CampaignScripts.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::FrontPopup;
using Testing::Received;

MainScript& Host() {
    return *dynamic_cast<MainScript*>(IMainScript::GetCurrentMainScript());
}

std::string TextOf(Driver& driver, std::string_view name) {
    Node* node = driver.Find(name);
    const Label* label = node != nullptr ? node->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->Text() : std::string("<none>");
}

/// The popup of this script, when one is open.
template <class T>
T* OpenPopup() {
    return GameManager::Instance()->GetNode().GetComponentInChildren<T>();
}

TutorialPhase Phase() {
    return UserData::Instance()->tutorialPhase.value();
}

class MainSceneTest : public DriverGameTest {
protected:
    /// Taps through the start-up sequence's popups as a player does, until it has ended and nothing is open; what
    /// each popup in front was, in order ("notice", "loginbonus", "levelup", "message:" and its text, or "other").
    std::vector<std::string> TapThroughStartUp() {
        std::vector<std::string> seen;
        const Node* last = nullptr;
        const bool ended = TapThroughPopupsUntil([&] {
            if (PopupScript* front = FrontPopup(); front != nullptr && &front->GetNode() != last) {
                last = &front->GetNode();
                seen.push_back(Describe(*front));
            }
            return Host().isStartUpSessionEnd() && FrontPopup() == nullptr;
        });
        EXPECT_TRUE(ended) << "the start-up sequence did not end: " << ::testing::PrintToString(seen) << " front "
                           << (FrontPopup() != nullptr ? Describe(*FrontPopup()) : "none") << " ended "
                           << Host().isStartUpSessionEnd();
        return seen;
    }
    static std::string Describe(const PopupScript& popup) {
        if (popup.GetComponent<ThemeEventEndNoticePopupScript>() != nullptr) {
            return "notice";
        }
        if (popup.GetComponent<LoginBonusPopupScript>() != nullptr) {
            return "loginbonus";
        }
        if (popup.GetComponent<LvUpPopupScript>() != nullptr) {
            return "levelup";
        }
        if (const auto* message = popup.GetComponent<MessagePopupScript>()) {
            return "message:" + (message->GetNoteText() != nullptr ? message->GetNoteText()->Text() : std::string());
        }
        return "other";
    }
    static int Count(const std::vector<std::string>& seen, const std::string& kind) {
        return static_cast<int>(std::count(seen.begin(), seen.end(), kind));
    }

    /// Plays on as a player reads the tutorial's popups: the front popup's "next" or OK button when it has one, else a
    /// tap on the popup itself. False when `done` never came.
    bool TapThroughPopupsUntil(const std::function<bool()>& done, int taps = 80) {
        return Testing::TapThroughPopupsUntil(driver(), done, taps);
    }

    /// A player past the tutorial, standing on the home page.
    void OpenAsPlayer(const std::string& from = "TitleScene") {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().Grow(12480, 1350, 0));
        ASSERT_TRUE(session().OpenMainScene(from));
        CloseLoginBonus();
    }
    /// A new day's login bonus opens first; taps show its reward and close it.
    void CloseLoginBonus() {
        for (int i = 0; i < 8; ++i) {
            driver().StepSeconds(1);
            auto* popup = OpenPopup<LoginBonusPopupScript>();
            if (popup == nullptr) {
                break;
            }
            (void)driver().Tap(popup->GetNode());
        }
        driver().StepSeconds(1);
    }
};

TEST_F(MainSceneTest, HeaderShowsThePlayersValuesAndFollowsThem) {
    OpenAsPlayer();
    EXPECT_EQ(Host().GetCurrentPageName(), "HomePage");
    EXPECT_EQ(TextOf(driver(), "coin"), "12,480");
    EXPECT_EQ(TextOf(driver(), "jewel"), "1,350");
    EXPECT_EQ(TextOf(driver(), "lv"), "2");
    const auto user = UserData::Instance();
    const std::string stamina = TextOf(driver(), "stamina");
    EXPECT_NE(stamina.find("<size=80%>/"), std::string::npos) << stamina;
    user->coin.SetValue(1234567);
    driver().Step();
    EXPECT_EQ(TextOf(driver(), "coin"), "1,234,567");
    // The coins take a tap and open nothing; the jewels open their shop.
    ASSERT_TRUE(Received(driver().Tap("coinButton")));
    driver().StepSeconds(1);
    EXPECT_EQ(FrontPopup(), nullptr);
    ASSERT_TRUE(Received(driver().Tap("jewelShop")));
    driver().StepSeconds(1);
    EXPECT_NE(FrontPopup(), nullptr);
}

TEST_F(MainSceneTest, TabsOpenTheirPagesOnlyWithoutAPopupAndOnce) {
    OpenAsPlayer();
    Node* home = Host().CurrentPage();
    ASSERT_NE(home, nullptr);
    // The tab already shown opens nothing new.
    EXPECT_TRUE(Received(driver().Tap("tab0")));
    driver().Step();
    EXPECT_EQ(Host().CurrentPage(), home);

    // With a popup open the page stays; once it has closed, the same tab works.
    auto* popups = GameManager::Instance()->popupManager();
    auto [shown, message] = popups->ShowMessagePopupForCustom("", "hello", "OK");
    Host().StartRoutine(std::move(shown));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Host().ShowOnPageCanvas("Pages/MenuPage", false), nullptr);
    EXPECT_FALSE(Received(driver().Tap("tab4")));
    EXPECT_EQ(Host().GetCurrentPageName(), "HomePage");
    message->OnOkClick();
    driver().StepSeconds(0.5);
    EXPECT_TRUE(Received(driver().Tap("tab4")));
    driver().Step();
    EXPECT_EQ(Host().GetCurrentPageName(), "MenuPage");
    EXPECT_EQ(driver().Find("HomePage"), nullptr);
}

TEST_F(MainSceneTest, HomeCarriesTheCampaignAndRankingEntriesWhileTheyRun) {
    OpenAsPlayer();
    const int64_t now = driver().UnixMilliseconds();
    const auto user = UserData::Instance();
    ASSERT_FALSE(UserDataLogic::GetHeldingCampaignData(*user, now).empty()) << "the server runs a campaign every day";
    ASSERT_NE(UserDataLogic::GetNowHoldingRankingBattleData(*user, now), nullptr) << "a ranking battle is held";

    // The campaign entry lists the running campaigns.
    ASSERT_TRUE(Received(driver().Tap("campaignButton")));
    driver().StepSeconds(0.5);
    auto* campaigns = OpenPopup<CampaignPopupScript>();
    ASSERT_NE(campaigns, nullptr);
    EXPECT_FALSE(campaigns->Rows().empty());
    ASSERT_TRUE(Received(driver().Tap("PanelClose")));
    driver().StepSeconds(0.5);
    ASSERT_EQ(FrontPopup(), nullptr);

    // The ranking entry opens the ranking page on the schedule held now.
    // The tap replaces the page that holds the button, so it cannot report back; the page shows that it worked.
    (void)driver().Tap("rankingButton");
    driver().Step();
    EXPECT_EQ(Host().GetCurrentPageName(), "RankingPage");
    // Its first visit tells the ranking's stories; then back leads home.
    ASSERT_TRUE(TapThroughPopupsUntil([] { return FrontPopup() == nullptr; }));
    Host().OnBack();
    driver().StepSeconds(1);
    ASSERT_EQ(Host().GetCurrentPageName(), "HomePage");

    // Once the ranking battle has ended its entry hides; the button's own node stays, so it can come back.
    auto ended = std::make_shared<Api::RankingBattleData>(*user->rankingBattleData);
    ended->endTime = driver().UnixMilliseconds() - Timestamp::MS_PER_MINUTE;
    user->rankingBattleData = ended;
    driver().Step(2);
    Node* ranking = driver().Find("rankingButton");
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->ActiveSelf());
    EXPECT_FALSE(ranking->FindDeep("button")->ActiveInHierarchy());
}

TEST_F(MainSceneTest, MenuTilesStandCentredRowByRow) {
    OpenAsPlayer();
    ASSERT_TRUE(Received(driver().Tap("tab4")));
    driver().StepSeconds(0.5);
    Node* page = Host().CurrentPage();
    ASSERT_NE(page, nullptr);
    // Every tile is a button of the tile's size; the tiles of one row share their height on the screen.
    std::map<int, std::pair<float, float>> rows;
    const std::function<void(const Node&)> collect = [&](const Node& node) {
        const Rect rect = UiLayout::WorldRect(node);
        if (node.GetComponent<Button>() != nullptr) {
            std::cerr << "DBG " << node.Name() << " " << rect.x << "," << rect.y << " " << rect.width << "x"
                      << rect.height << "\n";
        }
        if (node.ActiveInHierarchy() && node.GetComponent<Button>() != nullptr && std::lround(rect.width) == 156 &&
            std::lround(rect.height) == 150) {
            const int row = static_cast<int>(std::lround(rect.y));
            auto [at, added] = rows.try_emplace(row, rect.x, rect.x + rect.width);
            at->second.first = std::min(at->second.first, rect.x);
            at->second.second = std::max(at->second.second, rect.x + rect.width);
        }
        for (const auto& child : node.Children()) {
            collect(*child);
        }
    };
    SceneDrawing::UpdateLayouts();
    collect(*page);
    ASSERT_EQ(rows.size(), 2U);
    const Rect whole = UiLayout::WorldRect(*page);
    const float centre = whole.x + whole.width / 2;
    for (const auto& [y, span] : rows) {
        EXPECT_NEAR((span.first + span.second) / 2, centre, 1.0F) << "the row at " << y << " is off centre";
    }
}

TEST_F(MainSceneTest, BackReturnsThroughTheStackThenHomeThenTitle) {
    OpenAsPlayer();
    // The shop's first visit tells its story in a popup, which would hold the next page back.
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*UserData::Instance(), static_cast<int32_t>(StoryId::SHOP_DESCRIPTION));
    // Pages of later screens are opened by address; their templates need not exist for the stack.
    Host().ShowOnPageCanvas("Pages/ShopPage", false);
    driver().Step();
    Host().ShowOnPageCanvas("Pages/MissionPage", false);
    driver().Step();
    EXPECT_EQ(Host().BackStack(), (std::vector<std::string>{"Pages/HomePage", "Pages/ShopPage"}));
    Host().OnBack();
    driver().Step();
    EXPECT_EQ(Host().CurrentPageTemplate(), "Pages/ShopPage");
    Host().OnBack();
    driver().Step();
    EXPECT_EQ(Host().CurrentPageTemplate(), "Pages/HomePage");
    EXPECT_TRUE(Host().BackStack().empty());

    // A tab forgets the history, so back on it goes to the title.
    Host().ShowOnPageCanvas("Pages/ShopPage", false);
    driver().Step();
    EXPECT_TRUE(Received(driver().Tap("tab4")));
    driver().Step();
    EXPECT_TRUE(Host().BackStack().empty());
    TakeFaults();
    driver().PressBack();
    driver().StepSeconds(1);
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "TitleScene");
}

TEST_F(MainSceneTest, EntryPageFollowsTheScenePlayedBefore) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    struct Case {
        std::string from;
        int32_t stageId;
        std::string page;
    };
    // The ranking page's first talks were read before, so that no page leaves a popup open for the next visit.
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*UserData::Instance(), 30001);
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*UserData::Instance(), 20006);
    // The account's first theme event (world 10) runs from sign-up; the player has not entered it yet.
    constexpr int32_t EVENT_STAGE = 10001;
    for (const Case& each :
         {Case{"TowerViewScene", 0, "Pages/TowerPage"}, Case{"BattleScene", 1101, "Pages/WorldPage"},
          Case{"BattleScene", 999999, "Pages/WorldPage"}, Case{"TitleScene", 0, "Pages/HomePage"},
          Case{"BattleScene", EVENT_STAGE, "Pages/HomePage"}, Case{"BattleScene", 16001, "Pages/RankingPage"},
          Case{"BattleScene", 18001, "Pages/CoinRushPage"}}) {
        SessionData::Instance().selectedStageId = each.stageId;
        ASSERT_TRUE(session().OpenMainScene(each.from)) << each.from;
        EXPECT_EQ(Host().CurrentPageTemplate(), each.page) << each.from << " " << each.stageId;
        // A page on the entry is not on the stack: back on a tab page leaves for the title.
        EXPECT_TRUE(Host().BackStack().empty());
        TakeFaults();  // the pages of other screens may not exist yet
        // What a page shows on its first visit (a description) is closed before the next one: pages never change
        // under an open popup.
        for (int i = 0; i < 10 && FrontPopup() != nullptr; ++i) {
            FrontPopup()->Close();
            driver().StepSeconds(0.5);
        }
    }

    // Once the player has points in the event, a battle of it leads back to its page, and back from there goes home.
    const auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    user->eventPoint[user->eventData->id] = 0;
    // Its talk and helps were read on an earlier visit, so the page opens with nothing in front of it.
    user->eventRead[user->eventData->id] = 1;
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, 20011);
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, 20014);
    SessionData::Instance().selectedStageId = EVENT_STAGE;
    ASSERT_TRUE(session().OpenMainScene("BattleScene"));
    EXPECT_EQ(Host().CurrentPageTemplate(), "Pages/ThemeEventPage");
    Host().OnBack();
    driver().Step();
    EXPECT_EQ(Host().CurrentPageTemplate(), "Pages/HomePage");
    TakeFaults();
}

/// Leaves for a fresh main scene once the day's first login bonus popup is up, `framesAfter` frames after it opened
/// (0: the frame in which its request's answer opens it); `shown` keeps that popup.
Routine<> LeaveWhenTheLoginBonusOpens(int framesAfter, std::shared_ptr<Ref<LoginBonusPopupScript>> shown) {
    co_await WaitUntil{[] { return OpenPopup<LoginBonusPopupScript>() != nullptr; }};
    *shown = OpenPopup<LoginBonusPopupScript>();
    for (int i = 0; i < framesAfter; ++i) {
        co_await NextFrame{};
    }
    Engine::Instance().LoadScene("MainScene");
}

TEST_F(MainSceneTest, APopupTheStartUpOpensAsTheSceneIsLeftGoesWithIt) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    // In the frame the answer opens it, while it still opens, and once it stands open.
    for (const int framesAfter : {0, 1, 30}) {
        SCOPED_TRACE(framesAfter);
        driver().JumpClock(Timestamp::MS_PER_DAY);
        ASSERT_TRUE(session().OpenMainScene());
        auto shown = std::make_shared<Ref<LoginBonusPopupScript>>();
        // Started after the scene's own start-up, so it looks in the same routine pass, after the popup opened.
        (void)GameManager::Instance()->StartRoutine(LeaveWhenTheLoginBonusOpens(framesAfter, shown));
        const Ref<Node> old(Host().GetNode());
        ASSERT_TRUE(driver().StepUntil(
            [&old] { return !old && IMainScript::GetCurrentMainScript() != nullptr && Host().isMainSceneLoaded(); },
            10));
        ASSERT_TRUE(driver().StepUntil([&shown] { return !*shown; }, 0.1))
            << "the old scene's login bonus popup outlived it";
        // The new scene is not blocked: its own start-up popups come and go, and the home page can be used.
        EXPECT_TRUE(Testing::ReadThroughStartUp(driver()));
        EXPECT_EQ(Host().GetCurrentPageName(), "HomePage");
        EXPECT_EQ(FrontPopup(), nullptr);
    }
}

TEST_F(MainSceneTest, StartUpSequenceHoldsDuringTheTutorialAndEndsAfterIt) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().OpenMainScene());
    driver().StepSeconds(2);
    EXPECT_TRUE(Host().isMainSceneLoaded());
    EXPECT_FALSE(Host().isStartUpSessionEnd()) << "the sequence waits for the end of the tutorial";
    // The home page took the first login on to the introduction talk.
    EXPECT_EQ(UserData::Instance()->tutorialPhase.value(), TutorialPhase::_1_INTRO_TALK);
    EXPECT_GE(GameManager::Instance()->popupManager()->GetPopupCount(), 1);
}

TEST_F(MainSceneTest, FirstLoginTalksThenPointsAtTheWorldTabAndMovesOnWhenItIsTapped) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().OpenMainScene());
    ASSERT_TRUE(TapThroughPopupsUntil([] { return Phase() == TutorialPhase::_4_PLAYER_GOTO_BATTLE; }));
    driver().Step();
    EXPECT_EQ(GameManager::Instance()->popupManager()->GetPopupCount(), 0);
    ASSERT_TRUE(GameManager::Instance()->blockerManager()->IsHighlightShow());
    EXPECT_FALSE(Host().isStartUpSessionEnd());

    // The hole lies on the world tab, and only there can the player tap.
    Node* world = driver().Find("tab2");
    Node* hole = driver().Find("RectTarget");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(hole, nullptr);
    const Rect tab = UiLayout::WorldRect(*world);
    const Rect shown = UiLayout::WorldRect(*hole);
    EXPECT_NEAR(shown.x, tab.x, 1);
    EXPECT_NEAR(shown.y, tab.y, 1);
    EXPECT_NEAR(shown.width, tab.width, 1);
    EXPECT_NEAR(shown.height, tab.height, 1);
    EXPECT_FALSE(Received(driver().Tap("tab4")));
    EXPECT_EQ(Phase(), TutorialPhase::_4_PLAYER_GOTO_BATTLE);

    TakeFaults();  // the world page is another screen's, and may not be built here
    EXPECT_TRUE(Received(driver().Tap(*world)));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Host().CurrentPageTemplate(), "Pages/WorldPage");
    EXPECT_EQ(Phase(), TutorialPhase::_5_GUIDE_TOUCH_STAGE_1_1);
    EXPECT_FALSE(GameManager::Instance()->blockerManager()->IsHighlightShow());
    TakeFaults();
}

TEST_F(MainSceneTest, TutorialHighlightsOnTheBottomMenuLieOnTheTabThatLeadsOn) {
    // Each page leads the player to the next tab through a hole over that tab, and only there.
    struct Case {
        TutorialPhase phase;
        const char* page;
        const char* tab;
    };
    const Case cases[] = {
        {TutorialPhase::_73_PLAYER_GOTO_GACHA, "Pages/WorldPage", "tab3"},
        {TutorialPhase::_81_PLAYER_GOTO_TOWER, "Pages/GachaPage", "tab1"},
        {TutorialPhase::_97_PLAYER_GOTO_HOME, "Pages/TowerPage", "tab0"},
    };
    ASSERT_TRUE(session().SignUp());
    UserData::Instance()->tutorialPhase.SetValue(TutorialPhase::_73_PLAYER_GOTO_GACHA);
    ASSERT_TRUE(session().OpenMainScene());
    driver().StepSeconds(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        UserData::Instance()->tutorialPhase.SetValue(c.phase);
        GameManager::Instance()->blockerManager()->HideHighlight();
        ASSERT_NE(Host().ShowOnPageCanvas(c.page, false), nullptr);
        ASSERT_TRUE(driver().StepUntil([] { return GameManager::Instance()->blockerManager()->IsHighlightShow(); }, 3));
        driver().StepSeconds(0.5);
        Node* tab = driver().Find(c.tab);
        Node* hole = driver().Find("RectTarget");
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(hole, nullptr);
        const Rect want = UiLayout::WorldRect(*tab);
        const Rect shown = UiLayout::WorldRect(*hole);
        EXPECT_NEAR(shown.x + shown.width / 2, want.x + want.width / 2, 1);
        EXPECT_NEAR(shown.y + shown.height / 2, want.y + want.height / 2, 1);
        EXPECT_NEAR(shown.width, want.width, 1);
        EXPECT_NEAR(shown.height, want.height, 1);
    }
    TakeFaults();
}

TEST_F(MainSceneTest, LastStepsOfTheTutorialCompleteItThenRunTheDaysPopupsAndTheSequence) {
    ASSERT_TRUE(session().SignUp());
    // The tutorial's way back from its first formation ends on the home page at the mission guide.
    UserData::Instance()->tutorialPhase.SetValue(TutorialPhase::_98_GUIDE_MISSION_1);
    ASSERT_TRUE(session().OpenMainScene());
    ASSERT_TRUE(TapThroughPopupsUntil([] { return Phase() == TutorialPhase::_99_GUIDE_MISSION_2; }));
    ASSERT_TRUE(TapThroughPopupsUntil([] { return Phase() == TutorialPhase::_100_COMPLETE; }));
    // The home page now shows the day's login bonus, and the start-up sequence goes on beside it.
    ASSERT_TRUE(driver().StepUntil([] { return OpenPopup<LoginBonusPopupScript>() != nullptr; }, 5));
    // The shipped bonus runs two game days for each of its seven, and the popup shows where that period ends.
    const auto& schedules = UserData::Instance()->loginBonusList;
    ASSERT_FALSE(schedules.empty());
    EXPECT_EQ(schedules.front().endTime - schedules.front().startTime, 14 * Timestamp::MS_PER_DAY - 1);
    const Node* period = OpenPopup<LoginBonusPopupScript>()->GetNode().FindDeep("period");
    ASSERT_NE(period, nullptr);
    const std::string periodText = period->GetComponent<Label>()->Text();
    EXPECT_NE(periodText.find(" 〜 "), std::string::npos) << periodText;
    EXPECT_EQ(periodText.find("9999"), std::string::npos) << periodText;
    ASSERT_TRUE(TapThroughPopupsUntil([] { return Host().isStartUpSessionEnd(); }));

    bool completed = false;
    ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
        completed = nlohmann::json::parse(text).value("tutorialCompleted", false);
        return text;
    }));
    EXPECT_TRUE(completed) << "the home page reported the end of the tutorial";
}

TEST_F(MainSceneTest, EventEndsWithOneNoticePerVisitThenItsPointsAreSettledOnceItsShopCloses) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    constexpr int32_t POINTS = 120;
    ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& show = state["show"];
        show["eventStatus"]["id"] = show["eventData"]["id"];
        show["eventStatus"]["point"] = POINTS;
        return state.dump();
    }));
    const auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    const int32_t eventId = user->eventData->id;

    // While the event runs its points stay; half a day before its end the notice shows, once in this visit.
    ASSERT_TRUE(session().OpenMainScene());
    EXPECT_EQ(Count(TapThroughStartUp(), "notice"), 0);
    // The home page's entry to the event is shown, and leads to its page.
    TakeFaults();
    // (The tap takes the page, the button with it, away in the frame it lands, so only its outcome is seen.)
    ASSERT_TRUE(driver().Find("eventButton")->ActiveInHierarchy());
    (void)driver().Tap("eventButton");
    driver().Step();
    EXPECT_EQ(Host().CurrentPageTemplate(), "Pages/ThemeEventPage");
    // The page's first talk and help are read before the player leaves.
    EXPECT_TRUE(TapThroughPopupsUntil([] { return FrontPopup() == nullptr; }));
    driver().JumpClock(user->eventData->endTime - 12 * Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    ASSERT_TRUE(session().OpenMainScene());
    EXPECT_EQ(Count(TapThroughStartUp(), "notice"), 1);
    ASSERT_TRUE(session().OpenMainScene());
    EXPECT_EQ(Count(TapThroughStartUp(), "notice"), 0) << "one end notice for a visit of the title";
    ASSERT_TRUE(user->eventPoint.contains(eventId));
    EXPECT_EQ(user->eventPoint.find(eventId)->second, POINTS) << "nothing is settled while the event runs";

    // Once the shop has closed too, the next start settles the points and says what they came to.
    driver().JumpClock(user->eventData->shopEndTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    const int32_t coins = user->coin.value();
    ASSERT_TRUE(session().OpenMainScene());
    const std::vector<std::string> seen = TapThroughStartUp();
    const int32_t perPoint = SettingUtil::Find("coin_per_event_point").int_value;
    const std::string said = "message:" + LocalizeUtil::GetText("event_end_message", POINTS, POINTS * perPoint);
    EXPECT_EQ(Count(seen, said), 1) << ::testing::PrintToString(seen);
    EXPECT_EQ(user->coin.value(), coins + POINTS * perPoint) << "the coins the message names are the ones paid";
    EXPECT_TRUE(user->eventPoint.empty());
    EXPECT_TRUE(user->unprocessedEventPoint.empty());
    EXPECT_FALSE(driver().Find("eventButton")->ActiveInHierarchy()) << "no entry once the shop has closed";

    // Settled once: the next start has nothing left to settle.
    ASSERT_TRUE(session().OpenMainScene());
    EXPECT_EQ(Count(TapThroughStartUp(), said), 0);
}

TEST_F(MainSceneTest, FinishedPlayerRunsTheWholeSequenceThenRefreshesTheStoreHourly) {
    OpenAsPlayer();
    ASSERT_TRUE(driver().StepUntil([] { return Host().isStartUpSessionEnd(); }, 20));
    // The store's products are stamped only by their own request, so they refresh on the first frame after.
    driver().StepSeconds(1);
    const auto stamp = [] { return SessionData::Instance().lastIapShowTime.ToUnixMilliseconds(); };
    const std::int64_t first = stamp();
    EXPECT_GT(first, 0);

    // Then not again until its hour is over, and once just after.
    driver().JumpClock(first + Timestamp::MS_PER_HOUR - 1000 - driver().UnixMilliseconds());
    driver().StepSeconds(0.5);
    EXPECT_EQ(stamp(), first);
    driver().StepSeconds(1);
    EXPECT_GT(stamp(), first + Timestamp::MS_PER_HOUR);
    // The other five were stamped before it, by the login and the title, so their hour is over too.
    const SessionData& times = SessionData::Instance();
    for (const Timestamp* each : {&times.lastGachaShowTime, &times.lastEventShowTime, &times.lastRankingBattleShowTime,
                                  &times.lastCampaignShowTime, &times.lastTowerSalesShowTime}) {
        EXPECT_GT(each->ToUnixMilliseconds(), first + Timestamp::MS_PER_HOUR - 1000);
    }
    const std::int64_t second = stamp();
    driver().StepSeconds(2);
    EXPECT_EQ(stamp(), second);
}

TEST_F(MainSceneTest, LevelUpPopupShowsTheNextLevelAndLevelsOnceOnTheServer) {
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().FinishTutorial());
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        state["show"]["coreData"]["xp"] = 80;  // level 3 needs 77 within level 2
        return state.dump();
    }));
    ASSERT_TRUE(session().OpenMainScene());
    CloseLoginBonus();
    ASSERT_TRUE(driver().StepUntil([] { return OpenPopup<LvUpPopupScript>() != nullptr; }, 10));
    EXPECT_EQ(TextOf(driver(), "lvOld"), "2");
    EXPECT_EQ(TextOf(driver(), "lvNew"), "3");
    EXPECT_FALSE(driver().Find("hpRow")->ActiveInHierarchy()) << "the castle's hit points stay at 10";
    EXPECT_TRUE(Received(driver().Tap("ok")));
    (void)driver().Tap("ok");
    driver().StepSeconds(2);
    EXPECT_EQ(UserData::Instance()->playerLv.value(), 3);
    EXPECT_EQ(TextOf(driver(), "lv"), "3");
}

// A picture the home page decodes ahead that is not shipped would be skipped without a word.
TEST(HomePageAhead, EveryPictureDecodedAheadIsShipped) {
    const std::filesystem::path content = Assets::ContentFolderOfProgram();
    for (const std::string_view address : HomePageScript::ATLASES_AHEAD_OF_NEED) {
        std::filesystem::path record = content / address;
        if (address.ends_with(".png")) {
            record += ".atlas";
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(record)) << record;
    }
}

}  // namespace
}  // namespace Vesk
