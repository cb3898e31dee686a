/*
 * Coroutines fetch the line-up, pull towers and fetch the pull history, each writing the server's
 * answer into UserData before the outcome is marked successful. A pull also hands its towers to
 * the caller through the result's queue, and clears the kept history, which the history request
 * fills again. A null user or answer ends a routine early, with the outcome left to the Detail
 * helper that was awaited.
 */
#include "api/GachaApiService.h"

#include <memory>

#include "api/ServiceSupport.h"
#include "data/user/GachaRules.h"
#include "data/user/ItemLedger.h"
#include "data/user/LoginSync.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::GachaApiService {

namespace {

using PullResult = ApiResult<std::vector<GachaResult>>;

Routine<> ShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    // Stamped before the wait with the same clock reading that the request carries, so a failed
    // show counts as well.
    SessionData::Instance().lastGachaShowTime = now;
    Api::GachaShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    UserDataLogic::ApplyGachaShowRes(*user, api->GetResult());
    result->SetSuccess();
}

Routine<> PullRoutine(INetworkManager* network, Api::Gacha gacha, int64_t now, int32_t count, ItemType ticketType,
                      bool isOtoku, bool isOneTime, std::shared_ptr<PullResult> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const bool byTicket = ticketType != ItemType::None;
    // A ticket pull costs 0 jewels, and that 0 is both sent to the server and booked below. A
    // jewel pull is priced by series, count and `isOtoku`.
    const int32_t jewel = byTicket ? 0 : UserDataLogic::GetGachaJewelCost(gacha.gachaSeriesId, count, isOtoku);
    Api::GachaPullApiReq request;
    request.userId = user->userId;
    request.gachaId = gacha.id;
    request.isOtoku = isOtoku;
    request.pullTime = now;
    request.count = count;
    request.jewel = jewel;
    request.ticketId = static_cast<int32_t>(ticketType);
    // The series id is sent only for a one-time pull; otherwise the field is 0.
    request.unScheduledSeriesId = isOneTime ? gacha.gachaSeriesId : 0;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    std::vector<GachaResult> results;
    for (const Api::GachaPullResult& drawn : api->GetResult().result) {
        results.push_back(FromGachaPullResultToGachaResult(drawn));
    }
    UserDataLogic::AddGachaResultTowers(*user, results);
    // The amount booked is the one that was sent, not one worked out again after the wait.
    UserDataLogic::UseJewel(*user, jewel, isOtoku);
    // The two ticket types are kept in different places, so each needs its own deduction. One
    // ticket pays for one tower: a count of 10 books -10. A different ticket type deducts nothing
    // here.
    if (ticketType == ItemType::Constant_Gacha_Ticket) {
        UserDataLogic::AddUniqueItem(*user, static_cast<int32_t>(ItemType::Constant_Gacha_Ticket), -count);
    } else if (ticketType == ItemType::Gacha_Ticket) {
        UserDataLogic::AddTicket(*user, -count);
    }
    // The gacha page fetches the history again only while there is none.
    user->gachaHistory = nullptr;
    // The list is moved only now because the towers were added from it above, and it is queued
    // before success is set so that a caller seeing success finds it.
    result->queue.push_back(std::move(results));
    result->SetSuccess();
}

Routine<> HistoryRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::GachaHistoryApiReq request;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The whole answer is kept as a new object, which ends the empty state that a pull leaves
    // behind.
    user->gachaHistory = std::make_shared<Api::GachaHistoryApiRes>(api->GetResult());
    result->SetSuccess();
}

}  // namespace

ApiCall<> GachaShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, result); });
}

ApiCall<std::vector<GachaResult>> GachaPull(INetworkManager& networkManager, Api::Gacha gacha, int64_t now,
                                            int32_t count, ItemType ticketType, bool isOtoku, bool isOneTime) {
    // `gacha` is moved into the coroutine, so the lambda can run only once.
    return ApiCall<std::vector<GachaResult>>::Make([&](auto result) {
        return PullRoutine(&networkManager, std::move(gacha), now, count, ticketType, isOtoku, isOneTime, result);
    });
}

ApiCall<> GachaHistoryShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return HistoryRoutine(&networkManager, result); });
}

// Only the fact of a payout survives: 5 medals and 1 medal both give true, 0 gives false. The
// braces fill GachaResult by position, so its field order matters here.
GachaResult FromGachaPullResultToGachaResult(const Api::GachaPullResult& result) {
    return {result.towerId, result.happyMedal > 0};
}

}  // namespace Vesk::NetworkService::GachaApiService
