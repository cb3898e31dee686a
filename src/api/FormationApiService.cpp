/*
 * Two coroutines send formation changes and repeat them on UserData once the server has accepted.
 * Both take the user first and leave a missing user or a failed exchange to the Detail helpers,
 * returning without settling the outcome themselves. The wrappers at the end start them through
 * ApiCall.
 */
#include "api/FormationApiService.h"

#include <memory>

#include "api/ServiceSupport.h"
#include "data/user/FormationSelection.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::FormationApiService {

namespace {

Routine<> BuyRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // The check comes before any request exists, so the outcome has to be settled here; no
    // exchange will do it.
    if (!UserDataLogic::CanUnlockGroupingFrame(*user)) {
        result->SetFailure();
        co_return;
    }
    Api::FormationBuyApiReq request;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, request, result);
    if (!api) {
        co_return;
    }
    UserDataLogic::UnlockGroupingFrame(*user);
    result->SetSuccess();
}

Routine<> UpdateRoutine(INetworkManager* network,
                        std::vector<Api::FormationUpdateApiReq::FormationUpdateInfo> updateInfos, int32_t selectIdx,
                        std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::FormationUpdateApiReq request;
    request.userId = user->userId;
    request.selectedIdx = selectIdx;
    // This is a copy, not a move, because the loop after the exchange reads `updateInfos` again.
    request.formations = updateInfos;
    auto api = co_await Detail::ExchangeOrFail(network, request, result);
    if (!api) {
        co_return;
    }
    // Entries are applied in list order, each field on its own: an entry for idx 2 with only a
    // name renames formation 2 and leaves its towers alone. An empty list still sends and stores
    // the selection.
    for (const auto& info : updateInfos) {
        if (info.towerIds) {
            TowerDataLogic::SetGrouping(*user, info.idx, *info.towerIds);
        }
        if (info.name) {
            TowerDataLogic::SetGroupName(*user, info.idx, *info.name);
        }
    }
    UserDataLogic::SetBattleSelectingGroupingIndex(*user, selectIdx);
    result->SetSuccess();
}

}  // namespace

ApiCall<> FormationBuy(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return BuyRoutine(&networkManager, result); });
}

ApiCall<> FormationUpdate(INetworkManager& networkManager,
                          std::vector<Api::FormationUpdateApiReq::FormationUpdateInfo> updateInfos, int32_t selectIdx) {
    return ApiCall<>::Make(
        [&](auto result) { return UpdateRoutine(&networkManager, std::move(updateInfos), selectIdx, result); });
}

}  // namespace Vesk::NetworkService::FormationApiService
