#pragma once

// The gacha on the server: the line-up, a pull and the pull history. The client works out a pull's jewel cost and
// sends it; towers, jewels and tickets change only after the server accepted the pull.

#include <cstdint>
#include <vector>

#include "api/ApiCall.h"
#include "data/api/GachaApi.h"
#include "data/api/KeptRecords.h"
#include "data/master/GachaResult.h"
#include "data/master/ItemType.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::GachaApiService {

/// Replaces the user's gacha line-up; stamps the session's gacha show time before sending.
ApiCall<> GachaShow(INetworkManager& networkManager);
/// A pull of `count` towers, paid with tickets of `ticketType` (7 or 8) or, for None, with jewels. The queue then
/// holds one list of the towers drawn, in the server's order.
ApiCall<std::vector<GachaResult>> GachaPull(INetworkManager& networkManager, Api::Gacha gacha, int64_t now,
                                            int32_t count, ItemType ticketType, bool isOtoku, bool isOneTime);
/// The pull history becomes the user's.
ApiCall<> GachaHistoryShow(INetworkManager& networkManager);

/// A drawn tower that the server paid out in happy medals is a duplicate.
GachaResult FromGachaPullResultToGachaResult(const Api::GachaPullResult& result);

}  // namespace Vesk::NetworkService::GachaApiService
