#pragma once

// The rules on the tutorial phase.
//
// Guarantees: any stored progress number maps to a defined phase; the phase only moves forward, one defined step at a
// time; each phase left is reported at most once per device, because the stored mark only rises. The phase itself
// lives in the user state (`UserData::tutorialPhase`); the mark and the report go through the one installed
// `ITutorialProgressReport`, which the application provides (device storage and the attribution service). Main thread
// only.

#include <cstdint>
#include <memory>

#include "data/user/TutorialPhase.h"

namespace Vesk {

class UserData;

/// What the tutorial needs from outside this layer when a phase is left: the mark kept in device storage under
/// `IStorageManager::WriteKey::TUTORIAL_PROGRESS_INT` (default 0) and the attribution service's progress event.
class ITutorialProgressReport {
public:
    virtual ~ITutorialProgressReport() = default;
    /// The highest phase already left and reported on this device; 0 when none.
    virtual int32_t ReadReportedPhase() = 0;
    virtual void WriteReportedPhase(int32_t phase) = 0;
    /// Tells the attribution service that `phase` was left; it decides which phases carry an event.
    virtual void SendTutorialProgressEvent(TutorialPhase phase) = 0;
};

namespace TutorialManager {

/// Installs the report (nullptr removes it). Without one, leaving a phase is reported as a fault of the wiring.
void SetProgressReport(std::shared_ptr<ITutorialProgressReport> report);

/// The first defined phase at or after `progress`; 100 or more is `_100_COMPLETE`.
TutorialPhase GetTutorialPhase(int32_t progress);
TutorialPhase GetCurrentTutorialPhase(const UserData& userData);
/// Moves the user state to the next defined phase and reports the phase left when it is above the stored mark.
TutorialPhase ProceedTutorialPhase(UserData& userData);
/// The phase that follows `phase`, without changing anything.
TutorialPhase GetNextPhase(TutorialPhase phase);
bool IsBefore(TutorialPhase phase1, TutorialPhase phase2);
bool IsAfter(TutorialPhase phase1, TutorialPhase phase2);
bool HasFinishedTutorial(const UserData& userData);
/// The user-help group shown at `phase`, or -1 for none.
int32_t GetTutorialUserHelpGroupId(TutorialPhase phase);

}  // namespace TutorialManager

}  // namespace Vesk
