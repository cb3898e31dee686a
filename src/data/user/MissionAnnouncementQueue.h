#pragma once

// The missions whose progress moved, waiting for the mission toast.
//
// Guarantees: the mission rules append here and show nothing; a mission id stands in the queue at most once; the
// toast (a higher layer) takes the entries in order. `ShowMissionAnnouncement` asks the popup manager to start the
// toast through `OnShowRequested`, which the application wires; the local server leaves it unwired and clears the
// queue. Main thread only.

#include <cstdint>
#include <deque>
#include <optional>

#include "core/Signal.h"

namespace Vesk::MissionAnnouncementQueue {

struct Entry {
    int32_t missionId = 0;
    bool isVelmorMission = false;
    bool operator==(const Entry&) const = default;
};

/// Appends the mission unless an entry with the same mission id is already queued.
void AddDisplayMission(int32_t missionId, bool isVelmorMission);
/// The first entry, taken off the queue; none when it is empty.
std::optional<Entry> TakeNext();
const std::deque<Entry>& Entries();
void Clear();

/// Raised by `ShowMissionAnnouncement`; the popup manager starts the toast unless it is already playing.
inline Signal<> OnShowRequested;
void ShowMissionAnnouncement();

}  // namespace Vesk::MissionAnnouncementQueue
