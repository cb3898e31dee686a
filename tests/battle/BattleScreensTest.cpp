// The battle's screens in the real game against the real server: the boon popup, the end of a battle and its clear
// popup, and the cut-ins. Each test starts a battle on a shipped stage as the stage popup does and acts by taps.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "battle/BattleEndPopups.h"
#include "battle/BattleManager.h"
#include "battle/BattleTutorialManager.h"
#include "battle/CutInScript.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/SenninLogic.h"
#include "data/api/BattleStageInfo.h"
#include "data/master/BattleReward.h"
#include "data/master/TowerTables.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "journeys/BattleJourney.h"
#include "widgets/TowerAnimeRoot.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::FrontMost;

constexpr int32_t STAGE = 1002;

class BattleScreensTest : public DriverGameTest {
protected:
    /// A player past the tutorial, in a battle on the second meadow stage, at the first wave's wait.
    BattleManager* Begin(bool paid = false) {
        EXPECT_TRUE(session().SignUp());
        EXPECT_TRUE(session().FinishTutorial());
        UserData::Instance()->paidUser.SetValue(paid);
        // The stage's signboard talk is behind this player.
        UserDataLogic::CheckOnceOnlyStoryAsComplete(*UserData::Instance(),
                                                    static_cast<int32_t>(StoryId::BATTLE_CHARA_SIGNBOARD_DESCRIPTION));
        BattleManager* battle = Testing::StartBattle(driver(), STAGE);
        EXPECT_NE(battle, nullptr);
        // Let the formation cut-in, if any, pass.
        driver().StepSeconds(4.0);
        return battle;
    }

    /// As `Begin`, with the collaboration held, not yet started, and last refreshed on an earlier app day.
    BattleManager* BeginOnANewAppDay() {
        BattleManager* battle = Begin();
        const auto user = UserData::Instance();
        const int64_t now = driver().UnixMilliseconds();
        EXPECT_NE(UserDataLogic::GetHeldVelmorData(*user, now), nullptr) << "the shipped schedule runs";
        EXPECT_FALSE(UserDataLogic::IsVelmorStart(*user));
        SessionData::Instance().lastVelmorShowTime = Timestamp::FromUnixMilliseconds(now - Timestamp::MS_PER_DAY);
        return user->velmorData != nullptr ? battle : nullptr;
    }

    /// The boon popup opened as the wave routine opens it, once its choices have slid in and become tappable.
    PomberlynPopupScript* OpenBoons(BattleManager& battle) {
        battle.StartRoutine(battle.PomberlynPopupCoro());
        // The choices are held untappable from the popup's first frame until they have slid in.
        driver().Step(3);
        const bool ready = driver().StepUntil(
            [] {
                auto* popup = FrontMost<PomberlynPopupScript>();
                return popup != nullptr && popup->_selectItem[0]->_button->IsInteractable();
            },
            10.0);
        EXPECT_TRUE(ready) << "the choices never became tappable";
        driver().StepSeconds(1.0);
        return FrontMost<PomberlynPopupScript>();
    }

    static std::vector<EffectSelectButtonScript*> ShownChoices(const PomberlynPopupScript& popup) {
        std::vector<EffectSelectButtonScript*> shown;
        for (const auto& choice : popup._selectItem) {
            if (choice->GetNode().ActiveInHierarchy()) {
                shown.push_back(choice.Get());
            }
        }
        return shown;
    }

    static std::vector<int32_t> ShownIds(const PomberlynPopupScript& popup) {
        std::vector<int32_t> ids;
        for (const auto* choice : ShownChoices(popup)) {
            ids.push_back(choice->senninData->id);
        }
        return ids;
    }
};

// --- The boon popup ---------------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, TheTutorialOffersItsThreeBoonsWithoutRerollAndNoMoreButtonsThanRowsForAPaidPlayer) {
    BattleManager* battle = Begin(/*paid=*/true);
    ASSERT_NE(battle, nullptr);
    auto user = UserData::Instance();
    user->tutorialPhase.SetValue(TutorialPhase::_52_WAIT_CHOOSER);
    // The battle's start leaves no reroll to a player in the tutorial.
    battle->model.RerollCount.SetValue(-1);
    PomberlynPopupScript* popup = OpenBoons(*battle);
    ASSERT_NE(popup, nullptr);
    // A paid player would have a fourth place, but the tutorial draws three: three buttons, no empty fourth.
    EXPECT_EQ(ShownIds(*popup), (std::vector<int32_t>{100, 209, 309}));
    EXPECT_FALSE(popup->_rerollButton->GetNode().ActiveInHierarchy());
    // The popup moved the lesson on once its choices came in.
    EXPECT_EQ(user->tutorialPhase.value(), TutorialPhase::_53_GUIDE_POMBERLYN_SENNIN);

    // The lesson's band lies over one whole choice, so the player sees and taps all of it.
    GameManager::Instance()->blockerManager()->ShowHighlight(HighlightType::RECTANGLE,
                                                             BattleTutorialManager::BOON_BAND_CENTRE,
                                                             BattleTutorialManager::BOON_BAND_SIZE, true, true);
    driver().Step(2);
    const auto hole = Testing::HighlightHole();
    ASSERT_TRUE(hole.has_value());
    EffectSelectButtonScript* covered = nullptr;
    for (auto* each : ShownChoices(*popup)) {
        const Rect rect = UiLayout::WorldRect(each->_button->GetNode());
        const auto [centre, size] = *hole;
        if (rect.x >= centre.x - size.x / 2 - 1 && rect.x + rect.width <= centre.x + size.x / 2 + 1 &&
            rect.y >= centre.y - size.y / 2 - 1 && rect.y + rect.height <= centre.y + size.y / 2 + 1) {
            covered = each;
        }
    }
    ASSERT_NE(covered, nullptr) << "the band covers no choice whole";

    user->tutorialPhase.SetValue(TutorialPhase::_54_PLAYER_CHOOSE_SENNIN);
    const auto boon = covered->senninData;
    const auto [current, next] = SenninLogic::GetCurrentNextValue(battle->model, *boon);
    const auto tapped = driver().Tap(covered->_button->GetNode());
    ASSERT_TRUE(tapped) << tapped.problem;
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<PomberlynPopupScript>() == nullptr; }, 5.0));
    EXPECT_EQ(SenninLogic::GetCurrentNextValue(battle->model, *boon).first, next);
    EXPECT_NE(current, next);
    EXPECT_EQ(SessionData::Instance().battleStageInfo->senninIds, (std::vector<int32_t>{boon->type}));
    // Closing the popup moves the lesson past the choice.
    EXPECT_TRUE(TutorialManager::IsAfter(user->tutorialPhase.value(), TutorialPhase::_54_PLAYER_CHOOSE_SENNIN));
}

TEST_F(BattleScreensTest, APaidPlayerSeesFourChoicesAndOneRerollThatBringsANewBoonAndThenGreysOut) {
    BattleManager* battle = Begin(/*paid=*/true);
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->model.RerollCount.value(), 1);
    PomberlynPopupScript* popup = OpenBoons(*battle);
    ASSERT_NE(popup, nullptr);
    const std::vector<int32_t> first = ShownIds(*popup);
    ASSERT_EQ(first.size(), 4U);
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 4U) << "a row is drawn once";
    EXPECT_EQ(popup->_rerollCountText->Text(), "1");

    const auto tapped = driver().Tap(popup->_rerollButton->GetNode());
    ASSERT_TRUE(tapped) << tapped.problem;
    driver().StepSeconds(1.5);
    const std::vector<int32_t> second = ShownIds(*popup);
    ASSERT_EQ(second.size(), 4U);
    EXPECT_TRUE(std::ranges::any_of(second, [&](int32_t id) { return std::ranges::find(first, id) == first.end(); }))
        << "a reroll brings at least one boon not shown before";
    EXPECT_EQ(popup->_rerollCountText->Text(), "0");
    EXPECT_FALSE(popup->_rerollButton->IsInteractable());
    EXPECT_EQ(battle->model.RerollCount.value(), 0);

    // The last choice is picked: the others go, and the popup closes with the battle still between waves.
    auto* choice = ShownChoices(*popup).back();
    const int32_t type = choice->senninData->type;
    ASSERT_TRUE(driver().Tap(choice->_button->GetNode()));
    driver().Step(2);
    EXPECT_EQ(ShownChoices(*popup).size(), 1U);
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<PomberlynPopupScript>() == nullptr; }, 5.0));
    EXPECT_EQ(SessionData::Instance().battleStageInfo->senninIds, (std::vector<int32_t>{type}));
}

TEST_F(BattleScreensTest, AFreePlayerSeesThreeChoicesAndNoReroll) {
    BattleManager* battle = Begin();
    ASSERT_NE(battle, nullptr);
    PomberlynPopupScript* popup = OpenBoons(*battle);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ShownIds(*popup).size(), 3U);
    EXPECT_FALSE(popup->_rerollButton->GetNode().ActiveInHierarchy());
}

// --- The end of a battle ------------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, AWinTheServerRefusesEndsOnTheErrorScreenWithNoResultAndNoReturn) {
    BattleManager* battle = Begin();
    ASSERT_NE(battle, nullptr);
    // A run record the server cannot take: its stage does not exist.
    SessionData::Instance().battleStageInfo->stageId = 99999;
    battle->StartGameClear();
    driver().StepSeconds(8.0);
    EXPECT_EQ(FrontMost<StageClearPopupScript>(), nullptr);
    EXPECT_NE(Engine::Instance().ActiveScene().Name(), "MainScene");
    EXPECT_TRUE(GameManager::Instance()->IsNetworkErrorShowing());
    EXPECT_GT(SessionData::Instance().battleStageInfo->endTime, 0);
    TakeFaults();
}

TEST_F(BattleScreensTest, TheFirstWinOfAnAppDayStartsTheHeldCollaborationBeforeTheWinIsReported) {
    BattleManager* battle = BeginOnANewAppDay();
    ASSERT_NE(battle, nullptr);
    battle->StartGameClear();
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<StageClearPopupScript>() != nullptr; }, 30.0));
    EXPECT_TRUE(UserDataLogic::IsVelmorStart(*UserData::Instance()));
    EXPECT_GT(UserDataLogic::GetStageClearRank(*UserData::Instance(), STAGE), 0);
}

TEST_F(BattleScreensTest, ARefusedCollaborationStartEndsTheWinThereWithNothingReported) {
    BattleManager* battle = BeginOnANewAppDay();
    ASSERT_NE(battle, nullptr);
    // A schedule the server does not hold: it refuses the start.
    UserData::Instance()->velmorData->id = 99999;
    battle->StartGameClear();
    driver().StepSeconds(8.0);
    EXPECT_TRUE(GameManager::Instance()->IsNetworkErrorShowing());
    EXPECT_EQ(FrontMost<StageClearPopupScript>(), nullptr);
    EXPECT_EQ(UserDataLogic::GetStageClearRank(*UserData::Instance(), STAGE), 0) << "the win went out all the same";
    EXPECT_NE(Engine::Instance().ActiveScene().Name(), "MainScene");
    TakeFaults();
}

/// One clear popup shown on its own: which marks pop, and whether it can be closed.
struct ClearCase {
    int32_t exLevel;
    Constants::ChallengeMode challenge;
    int32_t rank;
    const char* marks;  // the mark array that pops
};

TEST_F(BattleScreensTest, TheClearPopupPopsTheMarksOfItsKindAndTheThreeStarStoryRunsInEveryBranch) {
    BattleManager* battle = Begin();
    ASSERT_NE(battle, nullptr);
    const ClearCase cases[] = {
        {0, Constants::ChallengeMode::OFF, 0, "star1"},
        {0, Constants::ChallengeMode::OFF, 2, "star2"},
        {0, Constants::ChallengeMode::OFF, 3, "star3"},
        {1, Constants::ChallengeMode::OFF, 3, "ex"},
        {0, static_cast<Constants::ChallengeMode>(1), 3, "challenge"},
    };
    auto& session = SessionData::Instance();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.marks);
        session.selectedExLevel = each.exLevel;
        session.selectedChallengeMode = each.challenge;
        BattleReward reward;
        reward.stageId = STAGE;
        reward.xp = 12;
        reward.coin = 340;
        reward.eventPoint = 5;
        auto& popup = Instantiate<StageClearPopupScript>(battle->templates.clearPopupTemplate);
        // Every case is taken as a first three-star clear, so each must run the story before it may close.
        popup.Init(reward, each.rank, true);
        battle->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
        driver().StepSeconds(2.5);
        const std::pair<const char*, const std::vector<Ref<Node>>*> arrays[] = {
            {"star1", &popup._star1Image}, {"star2", &popup._star2Image},         {"star3", &popup._star3Image},
            {"ex", &popup._exImage},       {"challenge", &popup._challengeImage},
        };
        for (const auto& [name, marks] : arrays) {
            for (const auto& mark : *marks) {
                EXPECT_FLOAT_EQ(mark->transform.scale.x, std::string_view(name) == each.marks ? 1.0F : 0.0F) << name;
            }
        }
        EXPECT_EQ(popup._xpText->Text(), "+12");
        // With only event points, their icon takes the first slot.
        EXPECT_EQ(popup._rewardItemImages[0]->Children().size(), 1U);
        EXPECT_TRUE(popup._rewardItemImages[1]->Children().empty());
        // The story ran (its talk is tapped away), so the popup turns to its second tab and then closes.
        for (int i = 0; i < 20 && FrontMost<StageClearPopupScript>() != nullptr &&
                        FrontMost<PopupScript>() != popup.GetComponent<PopupScript>();
             ++i) {
            if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
                driver().Tap(help->_proceedButton->GetNode());
            } else {
                driver().Tap(FrontMost<PopupScript>()->GetNode());
            }
            driver().StepSeconds(1.0);
        }
        ASSERT_EQ(FrontMost<PopupScript>(), popup.GetComponent<PopupScript>())
            << FrontMost<PopupScript>()->GetNode().Name();
        popup.OnPopupClose();
        driver().StepSeconds(1.0);
        EXPECT_EQ(popup.CurrentTab(), 1);
        EXPECT_TRUE(UserDataLogic::HasCompleteOnceOnlyStory(*UserData::Instance(),
                                                            StoryId::THREE_STARS_EVALUATION_DESCRIPTION));
        popup.OnPopupClose();
        EXPECT_TRUE(driver().StepUntil([] { return FrontMost<StageClearPopupScript>() == nullptr; }, 3.0));
    }
}

TEST_F(BattleScreensTest, TheAffectionTabPacksTheFormationsTowersAndMarksALoveLevelRisenOrAtItsEnd) {
    BattleManager* battle = Begin();
    ASSERT_NE(battle, nullptr);
    auto user = UserData::Instance();
    std::vector<int32_t> towers;
    for (const int32_t id : battle->model.currentGroupingInfo->towerIds) {
        if (id > 0) {
            towers.push_back(id);
        }
    }
    ASSERT_GE(towers.size(), 2U);
    // The first slot is empty: the rows are packed from the first all the same.
    auto grouping = battle->model.currentGroupingInfo->CreateClone();
    grouping->towerIds.assign(grouping->towerIds.size(), GroupingInfo::EMPTY_SLOT);
    grouping->towerIds[1] = towers[0];
    grouping->towerIds[2] = towers[1];
    battle->model.currentGroupingInfo = grouping;
    auto& loves = TowerLoveDataHolder::Instance();
    const auto second = loves.Find(2, nullptr);
    const auto third = loves.Find(3, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    auto last = third;
    while (const auto more = loves.Find(last->id + 1, nullptr)) {
        last = more;
    }
    // The first tower reached the second love level in this battle; the second stood at the last level already.
    user->tower[towers[0]]->love.SetValue(second->love);
    battle->model.beforeBattleLove[towers[0]] = second->love - 1;
    user->tower[towers[1]]->love.SetValue(last->love);
    battle->model.beforeBattleLove[towers[1]] = last->love;

    BattleReward reward;
    reward.stageId = STAGE;
    auto& popup = Instantiate<StageClearPopupScript>(battle->templates.clearPopupTemplate);
    popup.Init(reward, 1, false);
    battle->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
    driver().StepSeconds(2.0);
    const auto tapped = driver().Tap(*popup.GetNode().FindDeep("next"));
    ASSERT_TRUE(tapped) << tapped.problem;
    driver().StepSeconds(1.5);
    ASSERT_EQ(popup.CurrentTab(), 1);
    const auto& rows = popup._towers;
    EXPECT_TRUE(rows[0]->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(rows[1]->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(rows[2]->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(rows[0]->IsSparkling());
    EXPECT_EQ(rows[0]->_heartIcon->_text->Text(), "2");
    EXPECT_FLOAT_EQ(rows[0]->_heartIcon->FillAmount(), 0.0F);
    EXPECT_EQ(rows[0]->_remaining->Text(), LocalizeUtil::GetText("common_remaining", third->love - second->love));
    EXPECT_FALSE(rows[1]->IsSparkling());
    EXPECT_EQ(rows[1]->_heartIcon->_text->Text(), std::to_string(last->id));
    EXPECT_FLOAT_EQ(rows[1]->_heartIcon->FillAmount(), 1.0F);
    EXPECT_EQ(rows[1]->_remaining->Text(), "MAX");
}

// --- Cut-ins ------------------------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, TwoCutInsAskedAtOnceShowOneAfterTheOtherEachWithItsFigureAndNeverOverlap) {
    BattleManager* battle = Begin();
    ASSERT_NE(battle, nullptr);
    auto* cutIn = FrontMost<CutInScript>();
    if (cutIn == nullptr) {
        // The cut-in object is inactive while nothing shows; find it among the scene's roots.
        for (const auto& root : Engine::Instance().ActiveScene().Roots()) {
            if (auto* found = root->GetComponent<CutInScript>()) {
                cutIn = found;
            }
        }
    }
    ASSERT_NE(cutIn, nullptr);
    const int32_t towerId = battle->model.currentGroupingInfo->towerIds.at(0);
    const int before = cutIn->ShownCount();
    cutIn->StartRoutine(cutIn->SkillCutinRoutine(towerId));
    cutIn->StartRoutine(cutIn->FullPowerCutinRoutine(towerId));
    std::vector<std::string> banners;
    for (int frame = 0; frame < 60 * 7; ++frame) {
        driver().Step(1);
        int active = 0;
        std::string shown;
        for (const auto* banner : {&cutIn->_skillCutinParent, &cutIn->_fullPowerCutinParent}) {
            if ((*banner)->ActiveInHierarchy()) {
                ++active;
                shown = (*banner)->Name();
                // Each banner shows the tower's figure, made from its animation template.
                const Node& toy =
                    banner == &cutIn->_skillCutinParent ? *cutIn->_skillToyPosition : *cutIn->_fullPowerToyPosition;
                EXPECT_EQ(toy.GetComponentsInChildren<TowerAnimeRoot>().size(), 1U);
            }
        }
        ASSERT_LE(active, 1) << "two cut-ins overlap";
        if (!shown.empty() && (banners.empty() || banners.back() != shown)) {
            banners.push_back(shown);
        }
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"skill", "fullPower"}));
    EXPECT_EQ(cutIn->ShownCount(), before + 2);
    EXPECT_FALSE(cutIn->IsShowing());
    // The figures went with their cut-ins.
    EXPECT_TRUE(cutIn->_skillToyPosition->GetComponentsInChildren<TowerAnimeRoot>().empty());
    EXPECT_TRUE(cutIn->_fullPowerToyPosition->GetComponentsInChildren<TowerAnimeRoot>().empty());

    // A formation with no ability shows nothing and frees the display in the same frame.
    std::vector<int32_t> plain;
    for (const auto& row : TowerDataHolder::Instance().FindAll()) {
        if (row->formation_shield == 0 && row->formation_energy == 0 && row->formation_critical_damage == 0 &&
            plain.size() < 3) {
            plain.push_back(row->id);
        }
    }
    ASSERT_FALSE(plain.empty());
    cutIn->StartRoutine(cutIn->GroupingAbilityCutinRoutine(plain));
    driver().Step(1);
    EXPECT_FALSE(cutIn->IsShowing());
    EXPECT_EQ(cutIn->ShownCount(), before + 2);
}

}  // namespace
}  // namespace Vesk
