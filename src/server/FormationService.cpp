// Formation endpoints: buying one more formation and saving edited ones.

#include <set>

#include "data/api/ProgressApi.h"
#include "data/user/FormationSelection.h"
#include "data/user/ItemLedger.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

/// Names longer than this cannot be typed in the game.
constexpr size_t MAX_NAME_BYTES = 256;

Api::FormationBuyApiRes FormationBuy(RequestContext& context, const Api::FormationBuyApiReq&) {
    Require(UserDataLogic::CanUnlockGroupingFrame(*context.user), "no formation can be bought now");
    UserDataLogic::UnlockGroupingFrame(*context.user);
    return {};
}

void RequireFormation(const UserData& user, int32_t idx) {
    const auto found = user.groupings.find(idx);
    Require(found != user.groupings.end() && found->second != nullptr, "no such formation: " + std::to_string(idx));
}

/// Eight places at most, each empty or an owned tower, no tower twice.
void RequireTowers(const UserData& user, const std::vector<int32_t>& towerIds) {
    Require(towerIds.size() <= static_cast<size_t>(GroupingInfo::SLOT_COUNT), "a formation has eight places");
    std::set<int32_t> seen;
    for (const int32_t id : towerIds) {
        if (id <= 0) {
            continue;
        }
        Require(UserDataLogic::HasTower(user, id), "the tower is not owned: " + std::to_string(id));
        Require(seen.insert(id).second, "a tower stands twice in a formation");
    }
}

/// Every entry is checked before any is applied, so a refused update changes nothing. A member left null stays.
Api::FormationUpdateApiRes FormationUpdate(RequestContext& context, const Api::FormationUpdateApiReq& request) {
    UserData& user = *context.user;
    for (const auto& entry : request.formations) {
        RequireFormation(user, entry.idx);
        if (entry.towerIds) {
            RequireTowers(user, *entry.towerIds);
        }
        Require(!entry.name || entry.name->size() <= MAX_NAME_BYTES, "the formation's name is too long");
    }
    RequireFormation(user, request.selectedIdx);
    for (const auto& entry : request.formations) {
        if (entry.towerIds) {
            TowerDataLogic::SetGrouping(user, entry.idx, *entry.towerIds);
        }
        if (entry.name) {
            TowerDataLogic::SetGroupName(user, entry.idx, *entry.name);
        }
    }
    UserDataLogic::SetBattleSelectingGroupingIndex(user, request.selectedIdx);
    return {};
}

const bool REGISTERED = [] {
    Register<Api::FormationBuyApiReq>(&FormationBuy);
    Register<Api::FormationUpdateApiReq>(&FormationUpdate);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
