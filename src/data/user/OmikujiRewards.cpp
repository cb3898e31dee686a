/*
 * Folds the draws of one pull into a list of rewards that can be handed over directly, testing
 * each against the user's limits. The user state is only read here; crediting the list is left to
 * the caller.
 */
#include "data/user/OmikujiRewards.h"

#include <algorithm>

#include "data/api/VelmorApi.h"
#include "data/master/ItemCountData.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::VelmorApiService {

bool AddDirectReceivableRewards(const UserData& userData, const Api::VelmorOmikujiPullApiRes& res,
                                std::vector<ItemCountData>& directReceiveRewards, const Timestamp& receiveTime) {
    bool leftOut = false;
    for (const auto& draw : res.result) {
        const ItemCountData item = ItemCountData::CreateWithItemIdAndCount(draw.itemId, draw.amount);
        const auto same = std::ranges::find_if(directReceiveRewards, [&](const ItemCountData& each) {
            return each.itemType == item.itemType && each.id == item.id;
        });
        if (same != directReceiveRewards.end()) {
            // Merged with the earlier draws of the same item, as long as the sum still fits.
            same->count += item.count;
            // The test takes the merged count because the pending list is not yet part of the
            // user's holdings. With room for 5 and 3 pending, a draw of 4 tests 7 and is taken
            // back to 3; a later draw of 2 can still fit.
            if (UserDataLogic::WillOverUpperLimitIfAddItem(userData, *same, receiveTime)) {
                same->count -= item.count;
                leftOut = true;
            }
        } else if (UserDataLogic::WillOverUpperLimitIfAddItem(userData, item, receiveTime)) {
            leftOut = true;
        } else {
            directReceiveRewards.push_back(item);
        }
    }
    return leftOut;
}

bool AddDirectReceivableRewards(const Api::VelmorOmikujiPullApiRes& res,
                                std::vector<ItemCountData>& directReceiveRewards, const Timestamp& receiveTime) {
    const auto user = UserData::Instance();
    // Without an installed state the list stays untouched, so false does not prove that rewards
    // were added.
    if (user == nullptr) {
        return false;
    }
    return AddDirectReceivableRewards(*user, res, directReceiveRewards, receiveTime);
}

}  // namespace Vesk::NetworkService::VelmorApiService
