#include "data/user/MissionAnnouncementQueue.h"

#include <algorithm>

namespace Vesk::MissionAnnouncementQueue {

namespace {

/// First in, first out, never capped; made empty on first use and kept for the whole run.
std::deque<Entry>& Queue() {
    static std::deque<Entry> _displaiMissionIdQueue;
    return _displaiMissionIdQueue;
}

}  // namespace

void AddDisplayMission(int32_t missionId, bool isVelmorMission) {
    auto& queue = Queue();
    const bool queued = std::ranges::any_of(queue, [&](const Entry& each) { return each.missionId == missionId; });
    if (!queued) {
        queue.push_back({missionId, isVelmorMission});
    }
}

std::optional<Entry> TakeNext() {
    auto& queue = Queue();
    if (queue.empty()) {
        return std::nullopt;
    }
    Entry first = queue.front();
    queue.pop_front();
    return first;
}

const std::deque<Entry>& Entries() {
    return Queue();
}

void Clear() {
    Queue().clear();
}

void ShowMissionAnnouncement() {
    OnShowRequested.Invoke();
}

}  // namespace Vesk::MissionAnnouncementQueue
