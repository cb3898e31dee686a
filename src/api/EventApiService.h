#pragma once

// The theme event on the server: its schedule, the start, the point shop, the settlement of an ended event, the
// talks read and the end notice. The user state changes only after the server accepted, except the event show
// stamp, which is made before sending.

#include <cstdint>

#include "api/ApiCall.h"
#include "data/api/KeptRecords.h"
#include "data/api/ShopData.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::EventApiService {

ApiCall<> EventShow(INetworkManager& networkManager);
/// Starts the held event for this user; a second start of the same event changes nothing.
ApiCall<> EventStart(INetworkManager& networkManager, Api::EventData eventData, int64_t now);
/// Buys `purchaseCount` units of an event-shop row with event points; counted in the theme shop only.
ApiCall<> EventBuy(INetworkManager& networkManager, int32_t eventId, int32_t eventShopId, int32_t purchaseCount,
                   ShopData shopData, int64_t now);
/// Settles the ended event's `point` into coins; the outcome's `success` is the caller's flag.
ApiCall<> EventEnd(INetworkManager& networkManager, int32_t eventId, int32_t point, int64_t now);
/// Records the talk `talkNum` (1 the opening, 2 the second half) as read.
ApiCall<> EventRead(INetworkManager& networkManager, int32_t eventId, int32_t talkNum, int64_t now);
/// Switches the event's end notice off.
ApiCall<> EventAnnouncementDisable(INetworkManager& networkManager, int32_t eventId, int64_t now);

}  // namespace Vesk::NetworkService::EventApiService
