/*
 * Reports the finished tutorial to the server and raises the tutorial events once the server has
 * accepted. A missing user or an error answer ends the routine before that point, with the outcome
 * already marked as failed and no event sent.
 */
#include "api/TutorialApiService.h"

#include <memory>

#include "api/ServiceEvents.h"
#include "api/ServiceSupport.h"
#include "data/api/ProgressApi.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::TutorialApiService {

namespace {

Routine<> CompleteRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::TutorialCompleteApiReq request;
    request.userId = user->userId;
    request.progress = 100;
    request.completeTime = Detail::NowMs();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Raised before success is marked, so the events are already out when the caller sees the
    // outcome.
    ServiceEvents::TutorialComplete();
    result->SetSuccess();
}

}  // namespace

ApiCall<> TutorialComplete(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return CompleteRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::TutorialApiService
