/*
 * Keeps callbacks in the order they were added and runs them synchronously, on the caller's stack,
 * when the event is raised.
 */
#include "stage/CoinRushCountHealPopup.h"

#include <algorithm>

namespace Vesk {

ICoinRushCountHealPopup::CountHealEvent ICoinRushCountHealPopup::OnCountHeal;

void ICoinRushCountHealPopup::CountHealEvent::Add(const void* owner, std::function<void()> callback) {
    _subscribers.emplace_back(owner, std::move(callback));
}

void ICoinRushCountHealPopup::CountHealEvent::Remove(const void* owner) {
    // Drops every entry of this owner, however often it was added; an unknown owner changes
    // nothing.
    std::erase_if(_subscribers, [owner](const auto& entry) { return entry.first == owner; });
}

void ICoinRushCountHealPopup::CountHealEvent::Raise() {
    // A subscriber may remove itself while it runs; raise a copy.
    const auto subscribers = _subscribers;
    for (const auto& [owner, callback] : subscribers) {
        callback();
    }
}

}  // namespace Vesk
