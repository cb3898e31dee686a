/*
 * Steps the player through the tutorial along a sorted table of phase numbers with gaps in it.
 * Every move goes through GetTutorialPhase, which rounds a number up to a defined phase, so
 * GetNextPhase only has to add one. ProceedTutorialPhase stores the result in the user state and
 * then hands the phase just left to the installed report, whose stored mark decides whether an
 * event goes out.
 */
#include "data/user/TutorialManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Fault.h"
#include "data/user/UserData.h"

namespace Vesk::TutorialManager {

namespace {

// Every defined phase, ascending. A number between two of them belongs to the next one up.
constexpr std::array DEFINED_PHASES = {
    -1, 0,  1,  2,  3,  4,  5,  6,  7,  19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36,
    37, 38, 39, 40, 41, 42, 43, 44, 45, 50, 51, 52, 53, 54, 57, 58, 59, 60, 62, 63, 64, 65, 66, 67, 69, 70,
    71, 72, 73, 74, 75, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99, 100,
};
// The array deduces its own size, so this catches a number dropped or added by accident. The
// ascending order is not checked here, yet the binary search in GetTutorialPhase depends on it.
static_assert(DEFINED_PHASES.size() == 78);

std::shared_ptr<ITutorialProgressReport>& InstalledReport() {
    static std::shared_ptr<ITutorialProgressReport> report;
    return report;
}

// The mark only rises, so a phase is reported once per device even when the tutorial is replayed.
void ReportPhaseLeft(TutorialPhase left) {
    const auto& report = InstalledReport();
    if (report == nullptr) {
        ReportFault("TutorialManager: no tutorial progress report is installed");
        return;
    }
    // With the mark at its default 0, leaving phase -1 or 0 sends nothing, and phase 1 is the
    // first to be reported.
    if (report->ReadReportedPhase() < static_cast<int32_t>(left)) {
        // The mark is raised before the event goes out, so a repeat of the same phase during or
        // after the send is already filtered.
        report->WriteReportedPhase(static_cast<int32_t>(left));
        report->SendTutorialProgressEvent(left);
    }
}

}  // namespace

void SetProgressReport(std::shared_ptr<ITutorialProgressReport> report) {
    InstalledReport() = std::move(report);
}

TutorialPhase GetTutorialPhase(int32_t progress) {
    // Any number below the first phase climbs to it; any number past the last is complete.
    const auto* found = std::ranges::lower_bound(DEFINED_PHASES, progress);
    if (found == DEFINED_PHASES.end()) {
        return TutorialPhase::_100_COMPLETE;
    }
    // The cast is sound because the number comes from the table: 8 finds 19, and 29 finds 30.
    return static_cast<TutorialPhase>(*found);
}

TutorialPhase GetCurrentTutorialPhase(const UserData& userData) {
    return userData.tutorialPhase.value();
}

TutorialPhase ProceedTutorialPhase(UserData& userData) {
    const TutorialPhase current = GetCurrentTutorialPhase(userData);
    const TutorialPhase next = GetNextPhase(current);
    // The state moves before the report, so a missing report does not hold the player back.
    // `current` was read earlier because this call overwrites it.
    userData.tutorialPhase.SetValue(next);
    ReportPhaseLeft(current);
    return next;
}

TutorialPhase GetNextPhase(TutorialPhase phase) {
    const auto value = static_cast<int32_t>(phase);
    // Phase 7 asks for 8 and gets 19. The last phase returns itself, so proceeding from it leaves
    // the state at 100.
    return value >= static_cast<int32_t>(TutorialPhase::_100_COMPLETE) ? TutorialPhase::_100_COMPLETE
                                                                       : GetTutorialPhase(value + 1);
}

bool IsBefore(TutorialPhase phase1, TutorialPhase phase2) {
    return static_cast<int32_t>(phase1) < static_cast<int32_t>(phase2);
}

bool IsAfter(TutorialPhase phase1, TutorialPhase phase2) {
    return static_cast<int32_t>(phase1) > static_cast<int32_t>(phase2);
}

bool HasFinishedTutorial(const UserData& userData) {
    return GetCurrentTutorialPhase(userData) == TutorialPhase::_100_COMPLETE;
}

int32_t GetTutorialUserHelpGroupId(TutorialPhase phase) {
    switch (phase) {
        case TutorialPhase::_21_BATTLE_RULE_EXPLAIN_2:
            return 1;
        case TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2:
            return 2;
        case TutorialPhase::_99_GUIDE_MISSION_2:
            return 3;
        default:
            return -1;
    }
}

}  // namespace Vesk::TutorialManager
