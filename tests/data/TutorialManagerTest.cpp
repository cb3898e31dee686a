/*
 * Checks how tutorial phases are looked up, ordered and advanced, and what is reported on the way.
 * The plain TEST cases call the static phase functions alone, while the TEST_F cases go through
 * _user->tutorialPhase, the listened-to value that ProceedTutorialPhase reads and writes.
 * TutorialManager holds the report statically, so a case installs its FakeReport before it
 * proceeds and the fixture removes it at the end.
 */
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "data/user/TutorialManager.h"

namespace Vesk {
namespace {

using Testing::RulesTest;

// Keeps the stored mark in memory and records what was reported.
class FakeReport : public ITutorialProgressReport {
public:
    explicit FakeReport(int32_t mark) : mark(mark) {}
    int32_t ReadReportedPhase() override { return mark; }
    // Overwrites without comparing: deciding whether a phase lies above the mark is left to the
    // caller.
    void WriteReportedPhase(int32_t phase) override { mark = phase; }
    void SendTutorialProgressEvent(TutorialPhase phase) override { sent.push_back(static_cast<int32_t>(phase)); }

    int32_t mark;
    // In call order, with repeats kept, so a phase reported twice would show.
    std::vector<int32_t> sent;
};

class TutorialManagerTest : public RulesTest {
protected:
    // The static report would otherwise outlive the test, and the case that proceeds without one
    // would depend on which tests ran before it.
    ~TutorialManagerTest() override { TutorialManager::SetProgressReport(nullptr); }

    // The test and the manager share this one object, so what the manager writes can be read back
    // through the returned pointer. A second call replaces the installed report.
    std::shared_ptr<FakeReport> InstallReport(int32_t mark) {
        auto report = std::make_shared<FakeReport>(mark);
        TutorialManager::SetProgressReport(report);
        return report;
    }
};

TEST(TutorialManager, AnyProgressNumberMapsToTheFirstDefinedPhaseAtOrAfterIt) {
    // A number in a gap resolves upwards: nothing is defined between 7 and 19, so both 8 and 18
    // give 19. Numbers below -1 give -1, and numbers above 100 have no later phase and fall back
    // to 100.
    const std::pair<int32_t, int32_t> cases[] = {
        {-7, -1},
        {-1, -1},
        {0, 0},
        {7, 7},
        {8, 19},
        {18, 19},
        {29, 30},
        {46, 50},
        {49, 50},
        {55, 57},
        {56, 57},
        {61, 62},
        {68, 69},
        {76, 79},
        {78, 79},
        {93, 94},
        {99, 99},
        {100, 100},
        {250, 100},
        {std::numeric_limits<int32_t>::max(), 100},
        {std::numeric_limits<int32_t>::min(), -1},
    };
    for (const auto& [progress, phase] : cases) {
        EXPECT_EQ(static_cast<int32_t>(TutorialManager::GetTutorialPhase(progress)), phase) << progress;
    }
}

TEST(TutorialManager, EveryPhaseStepsToTheNextDefinedOneAndTheEndIsFinal) {
    // Walking from the start visits each of the 78 phases exactly once.
    int32_t visited = 1;
    TutorialPhase phase = TutorialPhase::_X_INVALID;
    while (phase != TutorialPhase::_100_COMPLETE) {
        const TutorialPhase next = TutorialManager::GetNextPhase(phase);
        // A step that does not move forward has to end the test here, or the loop might never
        // reach _100_COMPLETE.
        ASSERT_TRUE(TutorialManager::IsAfter(next, phase));
        // A defined phase maps to itself, so this shows that the step did not land in a gap.
        EXPECT_EQ(TutorialManager::GetTutorialPhase(static_cast<int32_t>(next)), next);
        phase = next;
        ++visited;
    }
    EXPECT_EQ(visited, 78);
    EXPECT_EQ(TutorialManager::GetNextPhase(TutorialPhase::_100_COMPLETE), TutorialPhase::_100_COMPLETE);
    EXPECT_TRUE(
        TutorialManager::IsBefore(TutorialPhase::_7_BATTLE_STAMINE_EXPLAIN, TutorialPhase::_19_PLAYER_BATTLE_START));
    EXPECT_FALSE(TutorialManager::IsBefore(TutorialPhase::_100_COMPLETE, TutorialPhase::_100_COMPLETE));
}

TEST(TutorialManager, HelpGroupsBelongToThreePhases) {
    EXPECT_EQ(TutorialManager::GetTutorialUserHelpGroupId(TutorialPhase::_21_BATTLE_RULE_EXPLAIN_2), 1);
    EXPECT_EQ(TutorialManager::GetTutorialUserHelpGroupId(TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2), 2);
    EXPECT_EQ(TutorialManager::GetTutorialUserHelpGroupId(TutorialPhase::_99_GUIDE_MISSION_2), 3);
    EXPECT_EQ(TutorialManager::GetTutorialUserHelpGroupId(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1), -1);
}

TEST_F(TutorialManagerTest, ProceedingMovesTheUserStateAndTellsItsListenersOnlyOfAChange) {
    // No phase left in this case lies above a mark of 100, so nothing is reported and only the
    // state and its listeners matter.
    InstallReport(100);
    const std::pair<TutorialPhase, TutorialPhase> cases[] = {
        {TutorialPhase::_7_BATTLE_STAMINE_EXPLAIN, TutorialPhase::_19_PLAYER_BATTLE_START},
        {TutorialPhase::_99_GUIDE_MISSION_2, TutorialPhase::_100_COMPLETE},
        {TutorialPhase::_100_COMPLETE, TutorialPhase::_100_COMPLETE},
    };
    for (const auto& [from, to] : cases) {
        _user->tutorialPhase.SetValue(from);
        Lifetime receiver;
        std::vector<TutorialPhase> heard;
        _user->tutorialPhase.AddListener(receiver, [&](const TutorialPhase& phase) { heard.push_back(phase); });
        // Drops whatever AddListener may have delivered at once, so that heard counts only what
        // the proceed call causes.
        heard.clear();

        EXPECT_EQ(TutorialManager::ProceedTutorialPhase(*_user), to);
        EXPECT_EQ(TutorialManager::GetCurrentTutorialPhase(*_user), to);
        EXPECT_EQ(heard.size(), from == to ? 0U : 1U) << static_cast<int32_t>(from);
        _user->tutorialPhase.RemoveListeners(receiver);
    }
    EXPECT_TRUE(TutorialManager::HasFinishedTutorial(*_user));
}

TEST_F(TutorialManagerTest, EachPhaseLeftIsReportedOnceAboveTheStoredMark) {
    auto report = InstallReport(20);

    _user->tutorialPhase.SetValue(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    TutorialManager::ProceedTutorialPhase(*_user);
    EXPECT_EQ(report->mark, 20);
    EXPECT_TRUE(report->sent.empty());

    // The phase left is what is stored and reported, not the one entered.
    TutorialManager::ProceedTutorialPhase(*_user);
    EXPECT_EQ(report->mark, 21);
    EXPECT_EQ(report->sent, std::vector<int32_t>{21});

    // Replaying from an earlier server progress reports nothing again.
    _user->tutorialPhase.SetValue(TutorialPhase::_21_BATTLE_RULE_EXPLAIN_2);
    TutorialManager::ProceedTutorialPhase(*_user);
    EXPECT_EQ(report->sent, std::vector<int32_t>{21});

    // Leaving the first phase never reports: 0 is not above the default mark.
    auto fresh = InstallReport(0);
    _user->tutorialPhase.SetValue(TutorialPhase::_0_FIRST_LOGIN);
    TutorialManager::ProceedTutorialPhase(*_user);
    EXPECT_TRUE(fresh->sent.empty());
    EXPECT_EQ(TutorialManager::GetCurrentTutorialPhase(*_user), TutorialPhase::_1_INTRO_TALK);
}

TEST_F(TutorialManagerTest, ProceedingWithoutAnInstalledReportIsAFaultOfTheWiring) {
    // No report is installed here. The user still moves from 3 to 4, and the missing report shows
    // as one recorded fault.
    _user->tutorialPhase.SetValue(TutorialPhase::_3_GUIDE_FIRST_BATTLE);
    EXPECT_EQ(TutorialManager::ProceedTutorialPhase(*_user), TutorialPhase::_4_PLAYER_GOTO_BATTLE);
    ASSERT_EQ(_faults.size(), 1U);
    // Faults left over fail a test in this fixture, so the expected one is removed once it has
    // been counted.
    _faults.clear();
}

}  // namespace
}  // namespace Vesk
