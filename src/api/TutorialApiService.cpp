#include "api/TutorialApiService.h"

#include <memory>

#include "api/ServiceEvents.h"
#include "api/ServiceSupport.h"
#include "data/api/ProgressApi.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::TutorialApiService {

namespace {

Routine<> CompleteRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = Detail::TakeUser();
    if (!user) {
        co_await Detail::Fail(result);
        co_return;
    }
    Api::TutorialCompleteApiReq request;
    request.userId = user->userId;
    request.progress = 100;
    request.completeTime = Detail::NowMs();
    auto api = co_await Detail::Exchange(network, std::move(request));
    if (api->IsError()) {
        co_await Detail::Fail(result);
        co_return;
    }
    ServiceEvents::TutorialComplete();
    result->SetSuccess();
}

}  // namespace

ApiCall<> TutorialComplete(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return CompleteRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::TutorialApiService
