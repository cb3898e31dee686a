// The world map and the stage popup in the real game against the real server: a stage chosen on the map by taps,
// the popup in each of its modes, a battle started from it, the stamina heal when stamina is short, the unlock
// announcements after a battle, and the tutorial's steps on both screens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/BattleManager.h"
#include "battle/StageData.h"
#include "core/Time.h"
#include "data/api/BattleStageInfo.h"
#include "data/api/KeptRecords.h"
#include "data/master/StageTables.h"
#include "data/user/CoinRush.h"
#include "data/user/FormationSelection.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageSetting.h"
#include "framework/popup/PopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"
#include "harness/StandInMainScript.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/CoinRushCountHealPopup.h"
#include "stage/EnemyPreview.h"
#include "stage/StaminaHealConfirmPopupScript.h"
#include "stage/world/WorldPageScript.h"
#include "widgets/ChallengeIconScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::Live;
using Testing::Received;

/// The page host as the world page sees it, until the home side's own is in the game: pages live under a canvas of
/// its own and it is live while it exists.
class TestHost : public Testing::StandInMainScript {
public:
    // Notes the template and builds nothing, so a caller gets a null node back and no second page
    // appears beside the one OpenPage made.
    Node* ShowOnPageCanvas(std::string_view pageTemplate, bool) override {
        shownPages.emplace_back(pageTemplate);
        return nullptr;
    }
    // Worked out from page on each call, so assigning page in OpenPage is enough to make the host
    // report a current page; with page null the name is the empty string.
    std::string GetCurrentPageName() const override { return page ? "WorldPage" : ""; }
    Node* CurrentPage() const override { return page.Get(); }

    // Set by OpenPage, which also reads it to find the previous page and take that down first.
    Ref<Node> page;
    std::vector<std::string> shownPages;
};

/// Hears which stories the screens raise and closes each at once.
class StoryRecorder : public IStoryPresenter {
public:
    // Calls shown before returning, so the screen that raised the story goes on in the same frame
    // rather than waiting for a window. The number is stored first, which keeps the order right
    // even if the callback raises another story.
    void ShowTalk(int32_t talkGroup, std::optional<int32_t>, std::function<void()> shown) override {
        talks.push_back(talkGroup);
        shown();
    }
    // Help groups go into the same list as talk groups, so talks holds both kinds in the order
    // they were raised.
    void ShowUserHelp(int32_t helpGroup, std::function<void()> shown) override {
        talks.push_back(helpGroup);
        shown();
    }
    void ShowMessage(std::string text, std::function<void()> shown) override {
        messages.push_back(std::move(text));
        shown();
    }
    // Notes the id and sends nothing, so a completed story heard here makes no request of its own.
    void ReportStoryComplete(int32_t storyId) override { reported.push_back(storyId); }

    std::vector<int32_t> talks;
    // The unlock tests check this list. It grows for as long as the recorder lives, so a test with
    // several cases has to clear it between them.
    std::vector<std::string> messages;
    std::vector<int32_t> reported;
};

/// Notes, frame by frame, the enemy balloon on screen: its name and level texts.
class BalloonWatch : public Component {
public:
    // One entry for each frame that had a balloon, so back() is the latest sight of it and an
    // empty list means that none came up since the last clear.
    std::vector<std::pair<std::string, std::string>> seen;

protected:
    // A long press is held and released inside one driver call, so the balloon is gone before the
    // test can look for it; this component looks during the frames in between. Both scenes are
    // searched because the balloon may hang under a root of either, and the first one found ends
    // the search, giving at most one entry a frame.
    void OnFrame() override {
        for (Scene* scene : {&Engine::Instance().ActiveScene(), &Engine::Instance().PersistentScene()}) {
            for (const auto& root : scene->Roots()) {
                if (auto* tip = root->GetComponentInChildren<EnemyIconBallonTip>(false)) {
                    seen.emplace_back(tip->_nameText->Text(), tip->_lvText->Text());
                    return;
                }
            }
        }
    }
};

// The rank is the number of stars and lands in clearEvaluation: Cleared(1003, 2) is stage 1003 won
// with two stars. The run count and the last clear time stay at zero.
json Cleared(int32_t stageId, int32_t rank) {
    return {{"id", stageId}, {"clearCount", 0}, {"clearEvaluation", rank}, {"ex", 0}, {"clearLastTime", 0}};
}

// The story log in the account's JSON is a list of plain numbers, so the enum is converted before
// it is pushed.
int32_t Story(StoryId story) {
    return static_cast<int32_t>(story);
}

// Shared ground for the map and popup tests: an account prepared on the server, a host for the
// pages, and helpers that open a screen and step the game until it has settled. A test changes the
// account or SessionData first and opens the page afterwards, since the page takes its world and
// its announcements from what it finds when it opens.
class WorldMapTest : public DriverGameTest {
protected:
    /// A player past the tutorial who has cleared every normal stage of worlds 1 to 6 (1003 and 1007 with two
    /// stars, the rest with three) and the first hard stage, has 50 stamina and 500 jewels, and has seen the
    /// stories the map would otherwise tell first.
    void SetUp() override {
        DriverGameTest::SetUp();
        // The account has to exist before it can be edited. Each step is asserted, and a fatal
        // failure in a set-up keeps googletest from running the test body on a half-made player.
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(EditShow([](json& show) {
            show["coreData"]["stamina"] = 50;
            show["coreData"]["staminaRecoveryBaseTime"] = Testing::ServerTest::START_TIME;
            show["coreData"]["jewelFree"] = 500;
            show["coreData"]["level"] = 20;
            // Replaces the whole stage list, so whatever the tutorial recorded there is dropped.
            // An id is world * 1000 + number, so world 2's third stage is 2003, and the loops
            // produce 42 normal stages.
            json stages = json::array();
            for (int world = 1; world <= 6; ++world) {
                for (int no = 1; no <= 7; ++no) {
                    const int id = world * 1000 + no;
                    stages.push_back(Cleared(id, id == 1003 || id == 1007 ? 2 : 3));
                }
            }
            // One star is enough to open hard world 1, yet leaves the three-star reward of this
            // stage unclaimed, which the hard case of the popup test relies on.
            stages.push_back(Cleared(1101, 1));
            // The first theme-event stage, won in its Wimbleroot challenge.
            json won = Cleared(10001, 3);
            // The stage's other challenge stays open, so the same stage can serve as both the won
            // and the not yet won case.
            won["isEventChallenge2Cleared"] = true;
            stages.push_back(won);
            show["stageStatusList"] = stages;
            // These are added to the log that is already there, so the entries of the finished
            // tutorial stay. Without them a story could come up over the map and stand in the way
            // of the taps.
            for (const StoryId story :
                 {StoryId::EX_STAGE_UNLOCKED, StoryId::ENEMY_ICON_DESCRIPTION, StoryId::HARD_WORLD_FIRST_SHOW,
                  StoryId::FIRST_SHOW_WORLD_3, StoryId::FIRST_SHOW_WORLD_5}) {
                show["storyLog"].push_back(Story(story));
            }
        }));
        _host = &Node::Create("Host").AddComponent<TestHost>();
    }

    void TearDown() override {
        // The presenter is global and some tests install their own recorder. Taking it out first
        // keeps it from hearing anything raised during the base tear-down and from reaching the
        // next test.
        SetStoryPresenter(nullptr);
        DriverGameTest::TearDown();
    }

    // Parses the account text, lets the edit change its "show" object in place, and writes the
    // whole state back, so everything the edit leaves alone is kept. The result is that of
    // EditAccount, which callers assert before they open a screen.
    bool EditShow(const std::function<void(json&)>& edit) {
        return session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            edit(state["show"]);
            return state.dump();
        });
    }

    /// The World tab as the host shows it, on the world of the last stage chosen in this session.
    WorldPageScript& OpenPage() {
        // Destroys the canvas above the old page, and the page with it. The step lets that happen
        // before the new one is built; with two pages alive, a tap by name such as "prevWorld"
        // could land on the old one.
        if (_host->page) {
            Destroy(*_host->page->Parent());
            driver().Step();
        }
        Node& canvas = Node::Create("PageCanvas");
        canvas.AddComponent<Canvas>().sortingOrder = -200;
        auto& page = Instantiate<WorldPageScript>("Pages/WorldPage", &canvas);
        // Assigned before the first step, so the host already names this page as the current one
        // when the page's own frames begin to run.
        _host->page = &page.GetNode();
        driver().StepSeconds(0.6);
        return page;
    }

    /// Taps the button of a stage on the shown map and waits for the popup.
    BattleStagePopupScript* TapStage(WorldPageScript& page, int32_t stageId) {
        // Buttons are matched by stage id, so the stage has to belong to the world on show. A tap
        // that is not received is noted without stopping, and the popup may then be null, which is
        // why callers assert the result.
        for (auto* button : page.GetNode().GetComponentsInChildren<StageButtonScript>(true)) {
            if (button->_stageId == stageId) {
                EXPECT_TRUE(Received(driver().Tap(button->GetNode())));
                driver().StepSeconds(0.6);
                return Live<BattleStagePopupScript>();
            }
        }
        // The ASSERT macros can't be used in a function that returns a value, so the failure is
        // added by hand and null is returned.
        ADD_FAILURE() << "the map shows no button for stage " << stageId;
        return nullptr;
    }

    /// The popup as an opener other than the map shows it (the event, ranking and coin-rush pages).
    BattleStagePopupScript& ShowPopup(int32_t stageId, std::shared_ptr<const Api::EventData> event,
                                      Constants::ChallengeMode mode, bool isCoinRush) {
        // Init fills the popup before the popup manager shows it. Showing is a routine that runs
        // on the host as frames pass, so the popup is open only after the steps below, and _host
        // must be set by then.
        auto& popup = Instantiate<BattleStagePopupScript>(WorldPageScript::BATTLE_POPUP_TEMPLATE);
        popup.Init(_host, stageId, nullptr, std::move(event), mode, isCoinRush);
        _host->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
        driver().StepSeconds(0.6);
        return popup;
    }

    // True when the named node exists and both it and its parents are active. A name that isn't
    // found counts as not shown.
    static bool Shown(const Component& root, std::string_view name) {
        const Node* node = root.GetNode().FindDeep(name);
        return node != nullptr && node->ActiveInHierarchy();
    }
    // A missing node and a node without a label both give a marker text with the name in it, so a
    // failed comparison on "xp" reads "<no label xp>" instead of ending in a null pointer.
    static std::string TextOf(const Component& root, std::string_view name) {
        const Node* node = root.GetNode().FindDeep(name);
        const Label* label = node != nullptr ? node->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->Text() : "<no label " + std::string(name) + ">";
    }

    /// Taps through the tutorial's system message windows until none is left.
    void ReadSystemMessages() {
        // The window is looked up again on every round, because a tap may close one and let the
        // next one open. Forty rounds of 0.4 seconds allow 16 seconds of game time before the test
        // is failed rather than left looping.
        for (int taps = 0; taps < 40; ++taps) {
            auto* window = Live<SystemMessageWindowScript>();
            if (window == nullptr) {
                return;
            }
            (void)driver().Tap(window->GetNode());
            driver().StepSeconds(0.4);
        }
        ADD_FAILURE() << "a system message window stayed open";
    }

    /// The battle scene is loaded by name; until the scenes' own templates are in the game, that load is reported.
    void ExpectOnlyTheMissingBattleScene() {
        // Any fault that does not mention the battle scene fails the test with its own text. An
        // empty list passes as well.
        for (const std::string& fault : TakeFaults()) {
            EXPECT_NE(fault.find("Scenes/BattleScene"), std::string::npos) << fault;
        }
    }

    void StepUntilBattleScene() {
        // Waits for the scene's name, which changes even when its template can't be loaded. The
        // limit keeps a battle that fails to start from stepping for ever, and the caller's checks
        // still run afterwards.
        EXPECT_TRUE(driver().StepUntil(
            [] { return Engine::Instance().ActiveScene().Name() == Constants::Scenes::BattleScene; }, 10));
    }

    // A plain pointer set by each set-up. OpenPage and ShowPopup both need it.
    TestHost* _host = nullptr;
};

TEST_F(WorldMapTest, AStageTappedOnTheMapStartsItsBattleOnTheServer) {
    // Coming back from a battle in world 2 reopens world 2.
    SessionData::Instance().lastSelectedNormalStageId = 2003;
    // Says the stage had been cleared before that battle, so the return is not taken for a first
    // clear and nothing is announced over the map.
    SessionData::Instance().wasLastSelectedNormalStageClearedBeforeBattle = true;
    WorldPageScript& page = OpenPage();
    EXPECT_EQ(page.currentWorld.value(), 2);
    EXPECT_EQ(TextOf(page, "worldName"), "World 2");
    ASSERT_TRUE(Received(driver().Tap("prevWorld")));
    driver().Step();
    EXPECT_EQ(page.currentWorld.value(), 1);
    EXPECT_FALSE(Shown(page, "prevWorld")) << "world 1 has no world before it";

    BattleStagePopupScript* popup = TapStage(page, 1002);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentStage()->id, 1002);
    EXPECT_EQ(TextOf(*popup, "xp"), "28");
    EXPECT_EQ(TextOf(*popup, "coin"), "90");
    EXPECT_EQ(TextOf(*popup, "staminaCost"), "4");
    EXPECT_EQ(TextOf(*popup, "staminaFrom"), "50");
    // The 50 stamina from the set-up less the cost of 4.
    EXPECT_EQ(TextOf(*popup, "staminaTo"), "46");
    EXPECT_EQ(popup->_proceedButtonLabel->Text(), "Let's go!");
    // The enemies come from the stage's own layout, highest id first, each once.
    const auto pairs = popup->GetEnemyIdLevelArray();
    ASSERT_TRUE(pairs.has_value());
    ASSERT_FALSE(pairs->empty());
    // A strict comparison checks the order and the absence of repeats together: two equal ids side
    // by side would fail it.
    for (size_t i = 1; i < pairs->size(); ++i) {
        EXPECT_GT((*pairs)[i - 1].first, (*pairs)[i].first);
    }
    // Counts the active icons rather than the length of the list, since an icon left inactive in
    // the list is not one the player sees.
    size_t shownIcons = 0;
    for (const auto& icon : popup->EnemyIcons()) {
        shownIcons += icon->GetNode().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownIcons, pairs->size());

    // The stage arrows step through the world; the map's world follows when they cross into another.
    ASSERT_TRUE(Received(driver().Tap(popup->_stagePrevNextArrowButtons->prevArrowButton->GetNode())));
    EXPECT_EQ(popup->currentStage()->id, 1001);
    // 1001 is the first stage of the first world, so there is nothing to step back to.
    EXPECT_EQ(popup->PreviousStage(), nullptr);
    ASSERT_TRUE(Received(driver().Tap(popup->_stagePrevNextArrowButtons->nextArrowButton->GetNode())));
    EXPECT_EQ(popup->currentStage()->id, 1002);

    // The arrows went back one stage and forward one, so the battle must start on 1002. This also
    // proves that the popup starts its current stage after the arrows have been used.
    ASSERT_TRUE(Received(driver().Tap("proceed")));
    StepUntilBattleScene();
    const auto& stored = SessionData::Instance();
    EXPECT_EQ(stored.selectedStageId, 1002);
    EXPECT_EQ(stored.lastSelectedNormalStageId, 1002);
    EXPECT_TRUE(stored.wasLastSelectedNormalStageClearedBeforeBattle);
    EXPECT_EQ(stored.selectedExLevel, 0);
    ASSERT_NE(stored.battleStageInfo, nullptr);
    EXPECT_EQ(stored.battleStageInfo->stageId, 1002);
    const auto formation = UserDataLogic::GetBattleSelectingGroupingInfo(*UserData::Instance());
    size_t towers = 0;
    // An empty slot of the formation has no positive id. A group of 3, 0, 5 would count as two
    // towers, and the battle info must carry just the filled slots.
    for (const int32_t id : formation->towerIds) {
        towers += id > 0 ? 1 : 0;
    }
    EXPECT_EQ(stored.battleStageInfo->formation.size(), towers);
    // The battle scene's own template is not in the game yet; loading it is all the map does.
    ExpectOnlyTheMissingBattleScene();
}

TEST_F(WorldMapTest, ThePopupShowsWhatEachModeAllows) {
    OpenPage();
    // An empty event is enough here: the popup is told which mode to show by the argument that
    // goes with it.
    auto event = std::make_shared<Api::EventData>();
    struct Case {
        const char* name;
        int32_t stage;
        std::shared_ptr<const Api::EventData> event;
        Constants::ChallengeMode mode;
        bool coinRush;
        // The popup is opened in its normal form and the EX button is tapped afterwards, so the
        // case covers the switch and not just the final look.
        bool tapEx;
        const char* badge;
        const char* jewel;
        // The rows fill these eight flags by position, and swapped values would still compile. A
        // new flag has to go into every row at the same place as here.
        bool battleGroup, coinRushGroup, tab, exTitle, challengeReward, stars, crown, remaining;
        /// The done mark of the mode's first-clear reward (three stars, the EX form, the challenge), and whether
        /// it is shown.
        const char* doneMark;
        bool done;
    };
    // The done marks follow from the set-up's stars: 1003 has two and 1101 has one, so their mark
    // is hidden, while 1004 has three and shows it. Stage 10001 is won in one challenge mode and
    // open in the other.
    const std::vector<Case> cases = {
        {"normal, two stars", 1003, nullptr, Constants::ChallengeMode::OFF, false, false, "Normal", "3", true, false,
         true, false, false, true, false, false, "clear2", false},
        {"normal, three stars", 1004, nullptr, Constants::ChallengeMode::OFF, false, false, "Normal", "3", true, false,
         true, false, false, true, false, false, "clear2", true},
        {"hard, three runs a day", 1101, nullptr, Constants::ChallengeMode::OFF, false, false, "Hard", "5", true, false,
         true, false, false, true, false, true, "clear2", false},
        {"EX", 1002, nullptr, Constants::ChallengeMode::OFF, false, true, "Normal", "2", true, false, true, true, false,
         false, true, false, "clear1", false},
        {"challenge won", 10001, event, Constants::ChallengeMode::WIMB, false, false, "Challenge", "3", true, false,
         true, true, true, false, false, false, "clear3", true},
        {"challenge not yet won", 10001, event, Constants::ChallengeMode::CHDW, false, false, "Challenge", "3", true,
         false, true, true, true, false, false, false, "clear3", false},
        {"coin rush", 18001, nullptr, Constants::ChallengeMode::OFF, true, false, "Coin Rush", "-", false, true, false,
         false, false, false, false, false, "clear2", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        BattleStagePopupScript& popup = ShowPopup(each.stage, each.event, each.mode, each.coinRush);
        if (each.tapEx) {
            ASSERT_TRUE(Received(driver().Tap("exButton")));
            driver().Step();
            EXPECT_TRUE(popup.exMode());
        }
        EXPECT_EQ(TextOf(popup, "difficultyLabel"), each.badge);
        EXPECT_EQ(TextOf(popup, "jewel"), each.jewel);
        EXPECT_EQ(Shown(popup, "battleGroup"), each.battleGroup);
        EXPECT_EQ(Shown(popup, "staminaBar"), !each.coinRush);
        EXPECT_EQ(Shown(popup, "coinRushGroup"), each.coinRushGroup);
        EXPECT_EQ(Shown(popup, "battleSkipTab"), each.tab);
        // Skipping is offered wherever the tab shows; an EX stage or a challenge covers it.
        EXPECT_EQ(Shown(popup, "tabOff1"), each.tab);
        // Needs the tab as well as a reason to cover it. The EX case has both and shows the
        // blocker; the coin rush has no tab, so there is nothing to cover.
        EXPECT_EQ(Shown(popup, "skipTabBlocker"),
                  each.tab && (each.tapEx || each.mode != Constants::ChallengeMode::OFF));
        EXPECT_EQ(Shown(popup, "exTitle"), each.exTitle);
        // The two titles exclude each other, and a coin rush shows neither.
        EXPECT_EQ(Shown(popup, "threeStarTitle"), !each.exTitle && !each.coinRush);
        EXPECT_EQ(Shown(popup, "challengeReward"), each.challengeReward);
        EXPECT_EQ(Shown(popup, "clearRankStars"), each.stars);
        EXPECT_EQ(Shown(popup, "exClearCrown"), each.crown);
        EXPECT_EQ(Shown(popup, "remaining"), each.remaining);
        EXPECT_FALSE(Shown(popup, "proceedBlocker"));
        EXPECT_FALSE(Shown(popup, "debugClear")) << "a release package shows no free win";
        EXPECT_EQ(Shown(popup, each.doneMark), each.done);
        // A challenge takes no campaign bonus. The pass mark is drawn only on a coin rush, while the pass runs.
        EXPECT_EQ(Shown(popup, "campaignIcons"), each.mode == Constants::ChallengeMode::OFF);
        const Node* pass = popup.GetNode().FindDeep("monthlyPass");
        ASSERT_NE(pass, nullptr);
        EXPECT_FALSE(pass->GetComponent<Image>()->IsEnabled()) << "no pass bought";
        // The pass runs for one more day by the driver's clock. The icon is brought up to date as
        // a frame passes, hence the step before it is checked.
        UserData::Instance()->monthlyPassStatus =
            MonthlyPassStatus(true, driver().UnixMilliseconds() + Timestamp::MS_PER_DAY);
        driver().Step();
        EXPECT_EQ(pass->GetComponent<Image>()->IsEnabled(), each.coinRush);
        // Taken away again, or the next case would fail its check that no pass has been bought.
        UserData::Instance()->monthlyPassStatus = MonthlyPassStatus();
        if (each.mode != Constants::ChallengeMode::OFF) {
            // The challenge reward of the row named by the stage number, and its enemies' levels.
            const auto row = EventChallengeHolder::Instance().Find(popup.currentStage()->stage_no, nullptr);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(TextOf(popup, "challengeRewardText"), std::to_string(row->GetReward(each.mode)));
            EXPECT_EQ(Shown(popup, "challengeClear"), each.done);
            // The mode's own picture, in the icon of the language in use; the other language's stays hidden.
            const Node* icon = popup.GetNode().FindDeep("challengeModeIcon");
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->ActiveInHierarchy());
            EXPECT_FALSE(Shown(popup, "challengeIconZh"));
            // The list of pictures has no entry for OFF, so it is read at one less than the mode:
            // a mode of value 1 takes entry 0. A mode beyond the list throws from at() instead of
            // reading past its end.
            const auto wanted =
                UiContext::FindSprite(ChallengeIconScript::MODE_SPRITES.at(static_cast<size_t>(each.mode) - 1));
            ASSERT_NE(wanted, nullptr);
            const auto* image = icon->GetComponent<Image>();
            ASSERT_TRUE(image != nullptr && image->sprite != nullptr);
            // Compares the place in the atlas and the page, which is what decides the picture
            // drawn, so it doesn't matter whether both sides share one sprite object.
            EXPECT_EQ(image->sprite->uvMin, wanted->uvMin);
            EXPECT_EQ(image->sprite->page, wanted->page);
            EXPECT_FALSE(Shown(popup, "firstClearNormalReward"));
            // The stage's levels without EX or challenge serve as the base. With a base level of
            // 10 and a bonus of 5 in the row, the popup's list and the first icon would both have
            // to say 15.
            const auto plain =
                EnemyPreview::GetEnemyIdLevelArray(*popup.currentStage(), false, Constants::ChallengeMode::OFF);
            const auto shown = popup.GetEnemyIdLevelArray();
            ASSERT_TRUE(plain && shown && !shown->empty());
            EXPECT_EQ(shown->front().second, plain->front().second + row->challenge_enemy_lv);
            EXPECT_EQ(popup.EnemyIcons().front()->enemyLv(), shown->front().second);
            EXPECT_EQ(popup.NextStage(), nullptr) << "no arrows in a challenge";
        }
        if (each.coinRush) {
            EXPECT_EQ(TextOf(popup, "coinRushRemaining"), "Plays left: 3/3");
            EXPECT_TRUE(Shown(popup, "coinRushHeal")) << "the recovery popup is in the game, so its button shows";
            // A recovery's news reaches the count at once, not only at the popup's look once a second.
            auto& user = *UserData::Instance();
            // One play is used up, which takes 3/3 to 2/3, and the recovery by jewels below gives
            // one back. No frame is stepped between raising the event and reading the label, so
            // the popup's look once a second can't be what updates it.
            UserDataLogic::AddCoinRushClearCount(user, Clock::Now());
            ICoinRushCountHealPopup::OnCountHeal.Raise();
            EXPECT_EQ(TextOf(popup, "coinRushRemaining"), "Plays left: 2/3");
            UserDataLogic::AddCoinRushCountHealLimitByJewel(user, Clock::Now());
            ICoinRushCountHealPopup::OnCountHeal.Raise();
            EXPECT_EQ(TextOf(popup, "coinRushRemaining"), "Plays left: 3/3");
        }
        if (each.remaining) {
            EXPECT_EQ(TextOf(popup, "remaining"), "Plays left today: 3/3");
            EXPECT_FALSE(Shown(popup, "tomorrow"));
        }
        if (each.tapEx) {
            // Levels rise by the stage's EX bonus.
            const auto plain = EnemyPreview::GetEnemyIdLevelArray(*popup.currentStage(), false, each.mode);
            const auto ex = popup.GetEnemyIdLevelArray();
            ASSERT_TRUE(plain && ex);
            // The sizes are compared first, so that the first entries of the two lists stand for
            // the same enemy.
            ASSERT_EQ(plain->size(), ex->size());
            EXPECT_EQ(ex->front().second, plain->front().second + popup.currentStage()->ex_enemy_lv);
            EXPECT_EQ(popup.EnemyIcons().front()->enemyLv(), ex->front().second);
        }
        // Closed and given time to go before the next case opens its own popup, because the taps
        // and many of the nodes are found by name.
        popup.OnClose();
        driver().StepSeconds(0.6);
    }
}

TEST_F(WorldMapTest, AStageWhoseLayoutCannotBeLoadedShowsNoEnemiesInAnyMode) {
    OpenPage();
    // The layouts are read through the battle's source; this one finds none, as when a layout is missing.
    auto& source = BattleManager::StageLayoutSource();
    // The first member refers to the global source and the second holds a copy of it, taken before
    // it is replaced below. The destructor puts the copy back however the test ends, including an
    // ASSERT that returns early; without it later tests would find no layouts.
    struct Restore {
        std::function<std::shared_ptr<const StageLayout>(const std::string&)>& to;
        std::function<std::shared_ptr<const StageLayout>(const std::string&)> from;
        ~Restore() { to = from; }
    } restore{source, source};
    source = [](const std::string&) -> std::shared_ptr<const StageLayout> { return nullptr; };

    BattleStagePopupScript& ex = ShowPopup(1002, nullptr, Constants::ChallengeMode::OFF, false);
    EXPECT_TRUE(ex.EnemyIcons().empty());
    ASSERT_TRUE(Received(driver().Tap("exButton")));
    driver().Step();
    EXPECT_TRUE(ex.exMode());
    EXPECT_TRUE(ex.EnemyIcons().empty());
    // The same amount the EX case shows when its layout is present, so an empty enemy list did not
    // cut the refresh short.
    EXPECT_EQ(TextOf(ex, "jewel"), "2") << "the rest of the EX refresh ran";
    ex.OnClose();
    driver().StepSeconds(0.6);

    BattleStagePopupScript& challenge =
        ShowPopup(10001, std::make_shared<Api::EventData>(), Constants::ChallengeMode::WIMB, false);
    EXPECT_TRUE(challenge.EnemyIcons().empty());
    EXPECT_TRUE(Shown(challenge, "challengeReward")) << "the rest of the challenge refresh ran";
}

TEST_F(WorldMapTest, TheFreeWinShowsOnlyInADebugPackageAfterEveryArrow) {
    OpenPage();
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug package" : "release package");
        // A copy with one field changed, so the rest of the package's settings stay as they were.
        // It is put in place before the popup opens, as the popup's first look already depends on
        // it.
        PackageSetting setting = GameManager::Instance()->packageSetting();
        setting.debug = debug;
        GameManager::Instance()->SetPackageSetting(setting);
        BattleStagePopupScript& popup = ShowPopup(1002, nullptr, Constants::ChallengeMode::OFF, false);
        EXPECT_EQ(Shown(popup, "debugClear"), debug);
        // The arrow makes the popup fill itself again for another stage, and that second pass must
        // neither bring the button back in a release package nor lose it in a debug one.
        ASSERT_TRUE(Received(driver().Tap(popup._stagePrevNextArrowButtons->nextArrowButton->GetNode())));
        EXPECT_EQ(popup.currentStage()->id, 1003);
        EXPECT_EQ(Shown(popup, "debugClear"), debug);
        popup.OnClose();
        driver().StepSeconds(0.6);
    }
}

TEST_F(WorldMapTest, ShortStaminaOpensTheHealAndBothHealsAgreeWithTheServer) {
    ASSERT_TRUE(EditShow([](json& show) {
        // One less than the 4 that stage 1002 costs. The 500 jewels of the set-up are left as they
        // are and pay for the first heal.
        show["coreData"]["stamina"] = 3;
        show["coreData"]["staminaRecoveryBaseTime"] = Testing::ServerTest::START_TIME;
    }));
    // Opens the map on world 1, where the button of 1002 is.
    SessionData::Instance().lastSelectedNormalStageId = 1001;
    WorldPageScript& page = OpenPage();
    BattleStagePopupScript* popup = TapStage(page, 1002);
    ASSERT_NE(popup, nullptr);
    // 3 less 4 would be -1; the popup stops at zero and colours it red.
    EXPECT_EQ(TextOf(*popup, "staminaTo"), "<color=red>0</color>");
    ASSERT_TRUE(Received(driver().Tap("proceed")));
    driver().StepSeconds(0.6);
    auto* heal = Live<StaminaHealConfirmPopupScript>();
    ASSERT_NE(heal, nullptr);
    EXPECT_TRUE(heal->calledWhenStaminaShort);
    // Looking for the text from position 0 backwards finds it just at the start, so this is a
    // check of how the message begins. The full text is printed on a failure.
    EXPECT_EQ(TextOf(*heal, "message").rfind("Not enough stamina!", 0), 0U) << TextOf(*heal, "message");
    EXPECT_EQ(SessionData::Instance().battleStageInfo, nullptr) << "no battle was started";

    UserData& user = *UserData::Instance();
    // Taken before the heal, because user refers to the live data and will hold the new amounts
    // afterwards.
    const int32_t jewels = user.jewel.value();
    ASSERT_TRUE(Received(driver().Tap("jewelHeal")));
    driver().StepSeconds(1.5);
    ASSERT_TRUE(Received(driver().Tap("OK")));
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<StaminaHealConfirmPopupScript>(), nullptr);
    const int32_t afterJewels = user.stamina.value();
    EXPECT_GT(afterJewels, 3);
    EXPECT_LT(user.jewel.value(), jewels);
    EXPECT_EQ(TextOf(*popup, "staminaFrom"), std::to_string(afterJewels)) << "the popup follows the stamina";
    json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["stamina"], afterJewels);
    // The client keeps one total while the server stores free and paid jewels apart, so the two
    // are added before comparing.
    EXPECT_EQ(server["coreData"]["jewelFree"].get<int32_t>() + server["coreData"]["jewelPaid"].get<int32_t>(),
              user.jewel.value());

    // The video heal, from the same popup opened again.
    auto& again = Instantiate<StaminaHealConfirmPopupScript>(BattleStagePopupScript::STAMINA_HEAL_POPUP_TEMPLATE);
    _host->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(again.GetComponent<PopupScript>()));
    driver().StepSeconds(0.6);
    // Opened directly and not by a battle that lacked stamina, so the message starts with the
    // offer instead of the shortage.
    EXPECT_EQ(TextOf(again, "message").rfind("Spend ", 0), 0U);
    ASSERT_TRUE(Received(driver().Tap("videoHeal")));
    // How long the video takes is not fixed here, so the test waits for the OK text, up to a
    // limit, and then lets the window settle before tapping.
    ASSERT_TRUE(driver().StepUntil([&] { return driver().FindText("OK") != nullptr; }, 30));
    driver().StepSeconds(1.5);
    ASSERT_TRUE(Received(driver().Tap("OK")));
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<StaminaHealConfirmPopupScript>(), nullptr);
    EXPECT_GT(user.stamina.value(), afterJewels);
    EXPECT_EQ(session().StoredPlayerShow()["coreData"]["stamina"], user.stamina.value());
}

TEST_F(WorldMapTest, AnUnlockIsAnnouncedOnceAndAMapChangeAnnouncesNothingOld) {
    auto stories = std::make_shared<StoryRecorder>();
    SetStoryPresenter(stories);
    // Back from the battle that first cleared world 1's last stage.
    auto& session = SessionData::Instance();
    session.lastSelectedNormalStageId = 1007;
    // The account says 1007 is cleared and the session says it was not before the battle. Together
    // they mean a first clear, and that is what brings the announcement.
    session.wasLastSelectedNormalStageClearedBeforeBattle = false;
    WorldPageScript& page = OpenPage();
    EXPECT_EQ(page.currentWorld.value(), 1);
    ASSERT_EQ(stories->messages.size(), 1U);
    // Looks for the number of the opened world alone, so the check doesn't depend on the wording.
    EXPECT_NE(stories->messages[0].find('2'), std::string::npos) << stories->messages[0];
    OpenPage();
    EXPECT_EQ(stories->messages.size(), 1U) << "the same unlock is not told twice";

    // A battle lost on world 2's first stage, then the map moved to world 1: the map's own choice of stage must
    // not bring back an unlock of long ago.
    session.lastSelectedNormalStageId = 2001;
    session.wasLastSelectedNormalStageClearedBeforeBattle = false;
    // With 2001 gone from the list it is cleared neither before nor after the battle, which is how
    // a loss looks to the map.
    ASSERT_TRUE(EditShow([](json& show) {
        auto& stages = show["stageStatusList"];
        for (auto it = stages.begin(); it != stages.end(); ++it) {
            if ((*it)["id"] == 2001) {
                // Erasing makes the iterator invalid, so the loop has to end here.
                stages.erase(it);
                break;
            }
        }
    }));
    WorldPageScript& world2 = OpenPage();
    EXPECT_EQ(world2.currentWorld.value(), 2);
    EXPECT_TRUE(stories->messages.size() == 1U);
    ASSERT_TRUE(Received(driver().Tap("prevWorld")));
    driver().Step();
    EXPECT_EQ(session.lastSelectedNormalStageId, 1001);
    // Moving the map picks 1001, a stage cleared long ago. Had the flag stayed false, the next
    // opening would see a cleared stage that was not cleared before and take it for a new one.
    EXPECT_TRUE(session.wasLastSelectedNormalStageClearedBeforeBattle);
    OpenPage();
    // back() may not be called on an empty list, so the last message is printed only when there is
    // more than one.
    EXPECT_EQ(stories->messages.size(), 1U) << (stories->messages.size() > 1 ? stories->messages.back() : "");
}

TEST_F(WorldMapTest, EachUnlockIsToldByTheStageThatBringsIt) {
    auto stories = std::make_shared<StoryRecorder>();
    SetStoryPresenter(stories);
    struct Case {
        int32_t stageId;
        std::string told;
    };
    // World 1's last stage opens world 2, world 2's fourth the hard mode, and world 1's third a tower's medal.
    const std::vector<Case> cases{
        {1007, LocalizeUtil::GetText("help_popup_text_1", "2")},
        {2004, LocalizeUtil::GetText("help_popup_text_2", "1")},
        {1003, LocalizeUtil::GetText("help_popup_text_4", LocalizeUtil::GetText("tower_16"))},
        {2003, ""},
    };
    auto& session = SessionData::Instance();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.stageId);
        // One recorder serves all the cases; without this, front() would still be the first case's
        // message.
        stories->messages.clear();
        session.lastSelectedNormalStageId = each.stageId;
        session.wasLastSelectedNormalStageClearedBeforeBattle = false;
        OpenPage();
        if (each.told.empty()) {
            // The text after << is evaluated only when the check fails, and then the list has a
            // first message to print.
            EXPECT_TRUE(stories->messages.empty()) << stories->messages.front();
        } else {
            ASSERT_FALSE(stories->messages.empty());
            EXPECT_EQ(stories->messages.front(), each.told);
        }
    }
}

TEST_F(WorldMapTest, HardSwitchClampsTheWorldAndTintsThePage) {
    SessionData::Instance().lastSelectedNormalStageId = 3001;
    WorldPageScript& page = OpenPage();
    EXPECT_EQ(page.currentWorld.value(), 3);
    EXPECT_TRUE(Shown(page, "normalButton"));
    // The button is named after the difficulty now on show, so tapping "normalButton" leads to
    // hard and "hardButton" leads back.
    ASSERT_TRUE(Received(driver().Tap("normalButton")));
    driver().Step();
    EXPECT_EQ(page.selectedDifficulty(), 1);
    // The player was on world 3, but 1101 is the only hard stage cleared, so the page has to fall
    // back to the one hard world it can show. That also leaves no next world to go to.
    EXPECT_EQ(page.currentWorld.value(), 1) << "only hard world 1 is open";
    EXPECT_EQ(page.campaignType(), 11);
    EXPECT_FALSE(Shown(page, "nextWorld"));
    EXPECT_TRUE(Shown(page, "cheddo"));
    EXPECT_FALSE(Shown(page, "wimble"));
    ASSERT_TRUE(Received(driver().Tap("hardButton")));
    driver().Step();
    EXPECT_EQ(page.selectedDifficulty(), 0);
    EXPECT_EQ(page.campaignType(), 10);
    EXPECT_TRUE(Shown(page, "nextWorld"));
}

TEST_F(WorldMapTest, HoldingAnEnemyIconShowsItsBalloonUntilReleased) {
    OpenPage();
    BattleStagePopupScript& popup = ShowPopup(1002, nullptr, Constants::ChallengeMode::OFF, false);
    ASSERT_FALSE(popup.EnemyIcons().empty());
    Node* row = popup._enemyIconParent.Get();
    ASSERT_NE(row, nullptr);
    for (const auto& icon : popup.EnemyIcons()) {
        EXPECT_EQ(icon->GetNode().Parent(), row) << "every icon stands in the popup's own list";
    }
    EnemyIconScript& first = *popup.EnemyIcons().front();
    // Has to exist before the press, as it collects what is on screen during the frames the press
    // itself steps through.
    auto& watch = Node::Create("BalloonWatch").AddComponent<BalloonWatch>();
    // The balloon needs half a second of holding: 0.3 falls short of it, and 0.8 leaves some 0.3
    // seconds for the watch to see it.
    EXPECT_TRUE(Received(driver().LongPress(first.GetNode(), 0.3)));
    EXPECT_TRUE(watch.seen.empty()) << "not before half a second";
    EXPECT_TRUE(Received(driver().LongPress(first.GetNode(), 0.8)));
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_EQ(watch.seen.back().first, LocalizeUtil::GetText("enemy_" + std::to_string(first.enemyId())));
    EXPECT_EQ(watch.seen.back().second, EnemyPreview::LevelText(first.enemyLv()));
    driver().Step();
    EXPECT_EQ(Live<EnemyIconBallonTip>(), nullptr) << "the release takes the balloon away";

    // A reset icon opens none.
    watch.seen.clear();
    first.Init();
    EXPECT_TRUE(Received(driver().LongPress(first.GetNode(), 0.8)));
    EXPECT_TRUE(watch.seen.empty());
}

// The same helpers on a player who is still in the tutorial. Each test puts the account at the
// phase it needs with SetPhase before opening the page.
class WorldTutorialTest : public WorldMapTest {
protected:
    void SetUp() override {
        // These cases start before the tutorial is done, so they skip the world map's own set-up, which finishes it.
        DriverGameTest::SetUp();  // NOLINT(bugprone-parent-virtual-call)
        ASSERT_TRUE(session().SignUp());
        _host = &Node::Create("Host").AddComponent<TestHost>();
    }
    // Writes the phase into the account, with enough stamina for a first battle. The assertion
    // returns from this helper alone, so a test goes on after a failed edit and shows it in its
    // own checks as well.
    void SetPhase(TutorialPhase phase) {
        ASSERT_TRUE(EditShow([&](json& show) {
            show["coreData"]["tutorialProgress"] = static_cast<int32_t>(phase);
            show["coreData"]["stamina"] = 20;
        }));
    }
    // Read from the client's user data and not from the account, so it shows how far the screens
    // themselves have moved the tutorial.
    TutorialPhase Phase() { return TutorialManager::GetCurrentTutorialPhase(*UserData::Instance()); }
};

TEST_F(WorldTutorialTest, TheFirstStageIsToldTappedAndStartedWithoutTheServer) {
    SetPhase(TutorialPhase::_5_GUIDE_TOUCH_STAGE_1_1);
    WorldPageScript& page = OpenPage();
    // Reading the messages to the end is what moves the phase from 5 to 6; the highlight follows
    // on a later frame, hence the step before it is checked.
    ReadSystemMessages();
    EXPECT_EQ(Phase(), TutorialPhase::_6_PLAYER_TOUCH_STAGE_1_1);
    driver().Step();
    IBlockerManager& blocker = *GameManager::Instance()->blockerManager();
    EXPECT_TRUE(blocker.IsHighlightShow()) << "a circle around the first stage";
    // The first stage lies on the page, so its highlight belongs beneath any popup. Once the popup
    // is open the target is a button on it, and the highlight has to move in front.
    EXPECT_FALSE(blocker.IsHighlightShowInFrontOfPopups());

    BattleStagePopupScript* popup = TapStage(page, 1001);
    ASSERT_NE(popup, nullptr);
    ReadSystemMessages();
    EXPECT_EQ(Phase(), TutorialPhase::_19_PLAYER_BATTLE_START);
    driver().Step();
    EXPECT_TRUE(blocker.IsHighlightShowInFrontOfPopups()) << "the proceed button is highlighted over the popup";

    ASSERT_TRUE(Received(driver().Tap("proceed")));
    StepUntilBattleScene();
    EXPECT_EQ(Phase(), TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    // The tap on proceed ends the guided part, so the highlight must not be carried into the
    // battle. The black-out checked below stays up while the scene changes.
    EXPECT_FALSE(blocker.IsHighlightShow());
    ASSERT_NE(SessionData::Instance().battleStageInfo, nullptr);
    EXPECT_EQ(SessionData::Instance().selectedStageId, 1001);
    EXPECT_TRUE(GameManager::Instance()->blockerManager()->IsShowBlackOut());
    ExpectOnlyTheMissingBattleScene();
}

TEST_F(WorldTutorialTest, TheGachaGuideTellsTwoMessagesOnTheMap) {
    SetPhase(TutorialPhase::_71_GUIDE_GACHA_1);
    OpenPage();
    ReadSystemMessages();
    // Two messages take the phase from 71 past 72 to 73, where the guide waits for the player to
    // act.
    EXPECT_EQ(Phase(), TutorialPhase::_73_PLAYER_GOTO_GACHA);
}

}  // namespace
}  // namespace Vesk
