/*
 * Every request here is a coroutine that follows one path: take the user, fill a request, wait for
 * the server's answer, then mirror the accepted change in UserData and mark the shared outcome
 * successful. The public functions at the end only start these coroutines through ApiCall, which
 * supplies the outcome object. When the user or the answer comes back null, the coroutine returns
 * without touching the outcome, relying on the Detail helper it awaited to have settled it. Times
 * come from the caller, except in the show, which reads the clock itself.
 */
#include "api/EventApiService.h"

#include <memory>

#include <fmt/format.h>

#include "api/ServiceSupport.h"
#include "data/api/EventApi.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::EventApiService {

namespace {

// A coroutine can outlive the call that starts it, so it takes its arguments by value or as
// pointers. `network` is not owned and must stay alive until the routine ends.
Routine<> ShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    // One clock reading serves both this stamp and the request. A show that fails later has still
    // been stamped.
    SessionData::Instance().lastEventShowTime = now;
    Api::EventShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Event Show Success");
    // A new object replaces the pointer, so code still holding the earlier schedule keeps reading
    // that one unchanged.
    user->eventData = std::make_shared<Api::EventData>(api->GetResult().eventData);
    result->SetSuccess();
}

// The server gets only the event's id, while the local start is given the whole record, so
// `eventData` is held by value across the wait.
Routine<> StartRoutine(INetworkManager* network, Api::EventData eventData, int64_t now,
                       std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::EventStartApiReq request;
    request.userId = user->userId;
    request.eventId = eventData.id;
    request.startTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Event Start Success");
    UserDataLogic::EventStart(*user, eventData);
    result->SetSuccess();
}

// The server is told the row's id and the count, but the item and the price applied locally come
// from `shopData`. The caller must therefore pass the row that `eventShopId` names, or the local
// state departs from the server's.
Routine<> BuyRoutine(INetworkManager* network, int32_t eventId, int32_t eventShopId, int32_t purchaseCount,
                     ShopData shopData, int64_t now, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::EventBuyApiReq request;
    request.userId = user->userId;
    request.eventId = eventId;
    request.eventShopId = eventShopId;
    request.count = purchaseCount;
    request.buyTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Event Buy Success");
    // Items are granted unit by unit: a count of 3 adds the row's item three times with the same
    // `now`, and a count of 0 adds none.
    for (int32_t unit = 0; unit < purchaseCount; ++unit) {
        UserDataLogic::AddItem(*user, shopData.itemData, now);
    }
    // The cost is booked as negative points, so a price of 50 and a count of 3 add -150.
    UserDataLogic::AddEventPoint(*user, eventId, -(shopData.price * purchaseCount));
    // A theme-event purchase never counts in the collaboration shop, even when that shop has a row of the same id.
    UserDataLogic::AddEventProductPurchasedCount(*user, UserDataLogic::EventShop::Theme, shopData.productId,
                                                 purchaseCount);
    result->SetSuccess();
}

Routine<> EndRoutine(INetworkManager* network, int32_t eventId, int32_t point, int64_t now,
                     std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::EventEndApiReq request;
    request.userId = user->userId;
    request.eventId = eventId;
    request.point = point;
    request.endTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The client does not work out the coins from `point`; it adds the amount the server answers
    // with.
    const int32_t coin = api->GetResult().coin;
    Detail::LogLine(fmt::format("Event End Success coin:{}", coin));
    UserDataLogic::AddCoin(*user, coin);
    // A failed settlement has returned above, so the event's points are still there for another
    // attempt.
    user->eventPoint.erase(eventId);
    user->unprocessedEventPoint.erase(eventId);
    result->SetSuccess();
}

Routine<> ReadRoutine(INetworkManager* network, int32_t eventId, int32_t talkNum, int64_t now,
                      std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::EventReadApiReq request;
    request.userId = user->userId;
    request.eventId = eventId;
    request.talk = talkNum;
    request.readTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Event Read Success");
    // One number is kept per event, and the latest accepted talk overwrites it.
    user->eventRead[eventId] = talkNum;
    result->SetSuccess();
}

Routine<> AnnouncementRoutine(INetworkManager* network, int32_t eventId, int64_t now,
                              std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::EventAnnouncementDisableApiReq request;
    request.userId = user->userId;
    request.eventId = eventId;
    request.shouldSkipClosingAnnouncement = true;
    request.disableTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    user->shouldSkipClosingEventAnnouncement[eventId] = true;
    Detail::LogLine("Event Announcement Disable Success");
    result->SetSuccess();
}

}  // namespace

// The lambda captures by reference, so it has to run before this function returns; from then on
// the coroutine holds its own copies. The same holds for the wrappers below.
ApiCall<> EventShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, result); });
}

ApiCall<> EventStart(INetworkManager& networkManager, Api::EventData eventData, int64_t now) {
    return ApiCall<>::Make([&](auto result) { return StartRoutine(&networkManager, eventData, now, result); });
}

ApiCall<> EventBuy(INetworkManager& networkManager, int32_t eventId, int32_t eventShopId, int32_t purchaseCount,
                   ShopData shopData, int64_t now) {
    // `shopData` is moved into the coroutine, so this lambda can be called only once.
    return ApiCall<>::Make([&](auto result) {
        return BuyRoutine(&networkManager, eventId, eventShopId, purchaseCount, std::move(shopData), now, result);
    });
}

ApiCall<> EventEnd(INetworkManager& networkManager, int32_t eventId, int32_t point, int64_t now) {
    return ApiCall<>::Make([&](auto result) { return EndRoutine(&networkManager, eventId, point, now, result); });
}

ApiCall<> EventRead(INetworkManager& networkManager, int32_t eventId, int32_t talkNum, int64_t now) {
    return ApiCall<>::Make([&](auto result) { return ReadRoutine(&networkManager, eventId, talkNum, now, result); });
}

ApiCall<> EventAnnouncementDisable(INetworkManager& networkManager, int32_t eventId, int64_t now) {
    return ApiCall<>::Make([&](auto result) { return AnnouncementRoutine(&networkManager, eventId, now, result); });
}

}  // namespace Vesk::NetworkService::EventApiService
