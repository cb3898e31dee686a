/*
 * Runs the Velmor event on the server: showing and starting it, receiving missions and rewards,
 * draws, point and shop purchases, the announcement switch and the end. Each routine takes the
 * user, sends a request and changes the user state only once the answer is good. A null user or a
 * null answer means the failure path has already marked the outcome, so the routine returns at
 * once. Start, receipts, draws, the announcement switch and the end take their time from the
 * caller, while the other routines read the clock themselves.
 */
#include "api/VelmorApiService.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "api/ServiceSupport.h"
#include "data/master/ItemCountData.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"

namespace Vesk::NetworkService::VelmorApiService {

namespace {

Routine<> ShowRoutine(INetworkManager* network, bool showTimeUpdate, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    // The session stamp is optional and made before sending, so it stays even when the call fails.
    // It shares one clock reading with the request.
    if (showTimeUpdate) {
        SessionData::Instance().lastVelmorShowTime = now;
    }
    Api::VelmorShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Velmor Show Success");
    // A new object replaces the old one, so code that still holds the earlier pointer keeps the
    // earlier data.
    user->velmorData = std::make_shared<Api::VelmorApiData>(api->GetResult().velmorData);
    result->SetSuccess();
}

Routine<> StartRoutine(INetworkManager* network, Api::VelmorApiData velmorData, int64_t now,
                       std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::VelmorStartApiReq request;
    request.userId = user->userId;
    // The server needs only the schedule id; the whole data set is kept in the routine for the
    // local start after the answer.
    request.velmorScheduleId = velmorData.id;
    request.startTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Velmor Start Success");
    UserDataLogic::VelmorStart(*user, velmorData);
    result->SetSuccess();
}

Routine<> MissionReceiveRoutine(INetworkManager* network, VelmorMissionData mission, int64_t now,
                                std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::VelmorMissionReceiveApiReq request;
    request.userId = user->userId;
    request.velmorMissionId = mission.id;
    request.type = mission.type;
    request.receiveTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Velmor Mission Receive Success");
    // The points come from the mission row the caller passed in, not from the server's answer.
    UserDataLogic::AddVelmorMissionPoint(*user, mission.reward_mission_point);
    result->SetSuccess();
}

Routine<> RewardReceiveRoutine(INetworkManager* network, VelmorRewardData rewardData, int64_t now,
                               std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    VelmorRewardReceiveApiReq request;
    request.userId = user->userId;
    request.velmorRewardId = rewardData.id;
    request.receiveTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Velmor Reward Receive Success");
    // Turns the row's item id and amount into the record form that both the limit check and
    // AddItem take.
    const ItemCountData reward = ItemCountData::CreateWithItemIdAndCount(rewardData.item_id, rewardData.item_count);
    // A reward that would pass the holding limit is not added here, and the call still ends in
    // success.
    if (!UserDataLogic::WillOverUpperLimitIfAddItem(*user, reward, now)) {
        UserDataLogic::AddItem(*user, reward, now);
    }
    result->SetSuccess();
}

Routine<> OmikujiRoutine(INetworkManager* network, int32_t omikujiId, int32_t count, Timestamp now,
                         std::function<void(const Api::VelmorOmikujiPullApiRes&)> successAction,
                         std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::VelmorOmikujiPullApiReq request;
    request.userId = user->userId;
    request.omikujiId = omikujiId;
    request.count = count;
    // The caller's time is a Timestamp here: the request needs it in milliseconds, while the limit
    // checks and adds below use it as it is.
    request.pullTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // A local copy of the answer, used for sorting the rewards and again for the callback further
    // down.
    const Api::VelmorOmikujiPullApiRes answer = api->GetResult();
    // Filled by the call below with the rewards that can be added at once; its return value tells
    // whether some went to the mailbox.
    std::vector<ItemCountData> direct;
    // Draws that would pass a holding limit reach the player through the mailbox instead.
    if (AddDirectReceivableRewards(*user, answer, direct, now)) {
        user->existsSomethingInMailbox.SetValue(true);
    }
    for (const ItemCountData& record : direct) {
        // Checked again for each record, because the ones added before it have already raised the
        // holdings.
        if (!UserDataLogic::WillOverUpperLimitIfAddItem(*user, record, now)) {
            UserDataLogic::AddItem(*user, record, now);
        }
    }
    // A draw costs one mission point, so a pull of 10 takes 10 points.
    UserDataLogic::AddVelmorMissionPoint(*user, -count);
    // The status may be absent, and the running total below needs an object to write to.
    if (!user->velmorStatus) {
        user->velmorStatus = std::make_shared<Api::VelmorStatus>();
    }
    // A running total that only grows here: 30 used points and a pull of 10 give 40, apart from
    // the current balance lowered above.
    user->velmorStatus->totallyUsedMissionPoint += count;
    // Calling an empty std::function throws, hence the test. The callback runs when the rewards
    // and points are already booked but before success is marked, and its reference lasts only as
    // long as this routine, so it must copy what it wants to keep.
    if (successAction) {
        successAction(answer);
    }
    Detail::LogLine("Velmor Omikuji Pull Success");
    result->SetSuccess();
}

Routine<> PointBuyRoutine(INetworkManager* network, VelmorData velmorData, int32_t count,
                          std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::VelmorPointBuyApiReq request;
    request.userId = user->userId;
    request.count = count;
    request.buyTime = Detail::NowMs();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Velmor Point Buy Success");
    UserDataLogic::AddVelmorMissionPoint(*user, count);
    // The row's price is for one point: at a price of 20, buying 5 points takes 100 jewels.
    UserDataLogic::UseJewel(*user, velmorData.price * count, false);
    result->SetSuccess();
}

Routine<> ShopBuyRoutine(INetworkManager* network, VelmorShopData row, int32_t count,
                         std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // One reading serves both the request and the item adds after the wait.
    const int64_t now = Detail::NowMs();
    Api::VelmorShopBuyApiReq request;
    request.userId = user->userId;
    request.velmorShopId = row.id;
    request.count = count;
    request.buyTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Velmor Shop Buy Success");
    const ItemCountData record = ItemCountData::CreateWithItemIdAndCount(row.item_id, row.item_count);
    // Towers are paid for with their own medals and other items with event points, so the kind of
    // item decides which balance goes down. For a tower, the record's id is also the tower id.
    if (record.itemType == ItemType::Tower) {
        UserDataLogic::AddTowerMedal(*user, record.id, -row.medal);
        UserDataLogic::AddTower(*user, record.id);
        if (GameManager* game = GameManager::Instance(); game != nullptr && game->popupManager() != nullptr) {
            game->popupManager()->ShowMissionAnnouncement();
        }
    } else {
        // Each unit adds the record's full amount: a row of 5 items bought 4 times adds 5 four
        // times, 20 in all.
        for (int32_t unit = 0; unit < count; ++unit) {
            UserDataLogic::AddItem(*user, record, now);
        }
        // Negated to take the points off: 30 points a unit and a count of 4 add -120.
        UserDataLogic::AddVelmorEventPoint(*user, -(row.point * count));
        // A collaboration purchase never counts in the theme-event shop, even when that shop has a row of that id.
        UserDataLogic::AddEventProductPurchasedCount(*user, UserDataLogic::EventShop::Velmor, row.id, count);
    }
    result->SetSuccess();
}

Routine<> AnnouncementRoutine(INetworkManager* network, int32_t velmorScheduleId, int64_t now,
                              std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::VelmorAnnouncementDisableApiReq request;
    request.userId = user->userId;
    request.velmorScheduleId = velmorScheduleId;
    request.shouldSkipClosingAnnouncement = true;
    request.disableTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Kept per schedule id, so switching off one schedule's announcement leaves the others alone.
    // It is set only after the server accepted.
    user->shouldSkipClosingVelmorAnnouncement[velmorScheduleId] = true;
    Detail::LogLine("Velmor Announcement Disable Success");
    result->SetSuccess();
}

// The status is a copy held by the routine, so the points sent are those the caller passed,
// whatever happens to the user's own status object.
Routine<> EndRoutine(INetworkManager* network, Api::VelmorStatus status, int64_t now,
                     std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::VelmorEndApiReq request;
    request.userId = user->userId;
    request.velmorScheduleId = status.velmorScheduleId;
    request.eventPoint = status.eventPoint;
    request.missionPoint = status.missionPoint;
    request.endTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The coins come from the server's answer; the client sends the remaining points and does not
    // work out the amount itself.
    const int32_t coin = api->GetResult().coin;
    Detail::LogLine(fmt::format("Velmor End Success coin:{}", coin));
    UserDataLogic::AddCoin(*user, coin);
    // Both are reset to new default objects rather than to null, so later readers find an empty
    // status to work with. They are two separate objects, and a change to one does not show in the
    // other.
    user->velmorStatus = std::make_shared<Api::VelmorStatus>();
    user->unprocessedVelmorStatus = std::make_shared<Api::VelmorStatus>();
    result->SetSuccess();
}

}  // namespace

ApiCall<> VelmorShow(INetworkManager& networkManager, bool showTimeUpdate) {
    // The routine gets a pointer to the manager, which must outlive it, and its own share of the
    // outcome.
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, showTimeUpdate, result); });
}

ApiCall<> VelmorStart(INetworkManager& networkManager, Api::VelmorApiData velmorData, int64_t now) {
    // The data is copied into the routine's parameter, so the routine does not depend on this
    // function's argument after the call returns.
    return ApiCall<>::Make([&](auto result) { return StartRoutine(&networkManager, velmorData, now, result); });
}

ApiCall<> VelmorMissionReceive(INetworkManager& networkManager, VelmorMissionData mission, int64_t now) {
    // The row is moved into the routine, which keeps it across the waits; the lambda can therefore
    // be called only once.
    return ApiCall<>::Make(
        [&](auto result) { return MissionReceiveRoutine(&networkManager, std::move(mission), now, result); });
}

ApiCall<> VelmorTotalRewardReceive(INetworkManager& networkManager, VelmorRewardData rewardData, int64_t now) {
    return ApiCall<>::Make(
        [&](auto result) { return RewardReceiveRoutine(&networkManager, std::move(rewardData), now, result); });
}

ApiCall<> VelmorOmikujiPull(INetworkManager& networkManager, int32_t omikujiId, int32_t count, Timestamp now,
                            std::function<void(const Api::VelmorOmikujiPullApiRes&)> successAction) {
    return ApiCall<>::Make([&](auto result) {
        // Moving the callback hands whatever it captured to the routine. Anything it captured by
        // reference must still be alive when the answer comes in.
        return OmikujiRoutine(&networkManager, omikujiId, count, now, std::move(successAction), result);
    });
}

ApiCall<> VelmorPointBuy(INetworkManager& networkManager, VelmorData velmorData, int32_t count) {
    return ApiCall<>::Make(
        [&](auto result) { return PointBuyRoutine(&networkManager, std::move(velmorData), count, result); });
}

ApiCall<> VelmorShopBuy(INetworkManager& networkManager, VelmorShopData velmorShopData, int32_t count) {
    return ApiCall<>::Make(
        [&](auto result) { return ShopBuyRoutine(&networkManager, std::move(velmorShopData), count, result); });
}

ApiCall<> VelmorAnnouncementDisable(INetworkManager& networkManager, int32_t velmorScheduleId, int64_t now) {
    return ApiCall<>::Make(
        [&](auto result) { return AnnouncementRoutine(&networkManager, velmorScheduleId, now, result); });
}

ApiCall<> VelmorEnd(INetworkManager& networkManager, Api::VelmorStatus velmorStatus, int64_t now) {
    return ApiCall<>::Make([&](auto result) { return EndRoutine(&networkManager, velmorStatus, now, result); });
}

}  // namespace Vesk::NetworkService::VelmorApiService
