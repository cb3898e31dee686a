#pragma once

// The collaboration event on the server: its schedule and start, mission and track rewards, the omikuji draw, buying
// mission points and shop rows, the end notice and the settlement. The user state changes only after the server
// accepted, except the collaboration show stamp, which `VelmorShow(true)` makes before sending.

#include <cstdint>
#include <functional>

#include "api/ApiCall.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/api/VelmorApi.h"
#include "data/master/VelmorTables.h"
#include "data/user/OmikujiRewards.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::VelmorApiService {

/// Fetches the schedule; with `showTimeUpdate` the session's collaboration show time is stamped first.
ApiCall<> VelmorShow(INetworkManager& networkManager, bool showTimeUpdate);
ApiCall<> VelmorStart(INetworkManager& networkManager, Api::VelmorApiData velmorData, int64_t now);
/// The outcome's `success` is the caller's flag; the caller then advances the mission chain.
ApiCall<> VelmorMissionReceive(INetworkManager& networkManager, VelmorMissionData mission, int64_t now);
/// Adds the track reward unless it would pass its holding limit (the server then mails it).
ApiCall<> VelmorTotalRewardReceive(INetworkManager& networkManager, VelmorRewardData rewardData, int64_t now);
/// `count` draws, one mission point each; `successAction` gets the answer after it has been applied.
ApiCall<> VelmorOmikujiPull(INetworkManager& networkManager, int32_t omikujiId, int32_t count, Timestamp now,
                            std::function<void(const Api::VelmorOmikujiPullApiRes&)> successAction = {});
/// `count` mission points for `velmorData.price` jewels each, free jewels first.
ApiCall<> VelmorPointBuy(INetworkManager& networkManager, VelmorData velmorData, int32_t count);
/// Buys a collaboration shop row; a tower row costs its medals and ignores `count`. Counted in the collaboration
/// shop only.
ApiCall<> VelmorShopBuy(INetworkManager& networkManager, VelmorShopData velmorShopData, int32_t count);
ApiCall<> VelmorAnnouncementDisable(INetworkManager& networkManager, int32_t velmorScheduleId, int64_t now);
/// Settles the points of `velmorStatus` into coins; both statuses are emptied. The outcome's `success` is the
/// caller's flag.
ApiCall<> VelmorEnd(INetworkManager& networkManager, Api::VelmorStatus velmorStatus, int64_t now);

}  // namespace Vesk::NetworkService::VelmorApiService
