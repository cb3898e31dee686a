/*
 * Sends the locally held showcase to the server, or replaces the local one with the server's. Both
 * routines return early on a null user or a null answer, because the failure path has then already
 * marked the outcome. Saving leaves the user state as it was; fetching changes it only after a
 * good answer.
 */
#include "api/ShowcaseApiService.h"

#include <memory>

#include "api/ServiceSupport.h"
#include "data/api/ProgressApi.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::ShowcaseApiService {

namespace {

Routine<> SaveRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::ShowcaseSaveApiReq request;
    request.userId = user->userId;
    // The showcase pointer may be null; the request then goes out with its background and
    // positions at their defaults.
    if (user->showcase) {
        request.ViewModeBgId = user->showcase->ViewModeBgId;
        request.towerPositions = user->showcase->towerPositions;
    }
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("通信成功");
    result->SetSuccess();
}

Routine<> ShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::ShowcaseShowApiReq request;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("通信成功");
    // A new object replaces the old one instead of being written into it, so code that still holds
    // the earlier pointer keeps the earlier arrangement.
    user->showcase = std::make_shared<Api::UsersShowApiRes::Showcase>(api->GetResult().showcaseData);
    result->SetSuccess();
}

}  // namespace

ApiCall<> ShowcaseSave(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return SaveRoutine(&networkManager, result); });
}

ApiCall<> ShowcaseShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::ShowcaseApiService
