#pragma once

#include <vector>

#include "core/Time.h"

namespace Vesk {

class UserData;
class ItemCountData;
namespace Api {
struct VelmorOmikujiPullApiRes;
}

namespace NetworkService::VelmorApiService {

/// Merges the draws of an omikuji answer into `directReceiveRewards`, one record per item, each within its holding
/// limit; a draw that would pass the limit is left out (the server mails it). Answers whether any draw was left out.
bool AddDirectReceivableRewards(const UserData& userData, const Api::VelmorOmikujiPullApiRes& res,
                                std::vector<ItemCountData>& directReceiveRewards, const Timestamp& receiveTime);
/// The same on the installed user state.
bool AddDirectReceivableRewards(const Api::VelmorOmikujiPullApiRes& res,
                                std::vector<ItemCountData>& directReceiveRewards, const Timestamp& receiveTime);

}  // namespace NetworkService::VelmorApiService

}  // namespace Vesk
