/*
 * Runs the player's own server calls, each as a coroutine wrapped in an ApiCall that shares an
 * outcome with it. A routine takes the user, works out its values, sends them and, when the answer
 * is good, applies those same values locally. Values needed after the exchange are kept in locals,
 * because the request itself is moved into the transport. A null user or a null answer means the
 * failure path has already run, so the routine returns without marking success.
 */
#include "api/UserApiService.h"

#include <memory>

#include "api/ServiceEvents.h"
#include "api/ServiceSupport.h"
#include "data/api/AccountApi.h"
#include "data/api/ProgressApi.h"
#include "data/master/SettingUtil.h"
#include "data/user/ItemLedger.h"
#include "data/user/PlayerLevel.h"
#include "data/user/Stamina.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::UserApiService {

namespace {

Routine<> LevelUpRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const int64_t now = Detail::NowMs();
    // Read before the exchange and used again for the event, so analytics gets the very level the
    // server was told: a player at level 9 sends and reports 10.
    const int32_t newLevel = user->playerLv.value() + 1;
    Api::UsersLevelupApiReq request;
    request.userId = user->userId;
    request.newLevel = newLevel;
    request.levelUpTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Gets the same time that was sent as levelUpTime, not a new clock reading after the wait.
    UserDataLogic::LvUp(*user, now);
    ServiceEvents::LevelChanged(newLevel);
    result->SetSuccess();
}

Routine<> HealByJewelRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const int64_t now = Detail::NowMs();
    Api::StaminaHealJewelApiReq request;
    request.userId = user->userId;
    request.healAmount = SettingUtil::Find("stamina_heal_amount_by_jewel").int_value;
    request.healTime = now;
    request.jewelCost = SettingUtil::Find("stamina_heal_jewel_cost").int_value;
    // Copied out because the request is moved away below. The stamina added and the jewels taken
    // are thus the amounts the server accepted.
    const int32_t healAmount = request.healAmount;
    const int32_t jewelCost = request.jewelCost;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    UserDataLogic::UseJewel(*user, jewelCost, false);
    UserDataLogic::AddStamina(*user, healAmount, now);
    result->SetSuccess();
}

Routine<> HealByVideoRoutine(INetworkManager* network, bool videoSkipped, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const int64_t now = Detail::NowMs();
    Api::StaminaHealVideoApiReq request;
    request.userId = user->userId;
    // Fixed before the exchange, so the stamina added later matches the reported amount even if
    // the user state changes during the wait.
    request.healAmount = UserDataLogic::GetVideoStaminaHealAmount(*user);
    request.watchTime = now;
    request.videoSkipped = videoSkipped;
    // The two flags are always opposites: a skipped video sends skipped true and watched false.
    request.videoWatched = !videoSkipped;
    const int32_t healAmount = request.healAmount;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Stamped only after acceptance, so a failed call does not use up the video heal. The time is
    // the one sent as watchTime.
    UserDataLogic::SetLastStaminaVideoHealTime(*user, now);
    UserDataLogic::AddStamina(*user, healAmount, now);
    result->SetSuccess();
}

Routine<> StoryCompleteRoutine(INetworkManager* network, int32_t storyId, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // The story is not shown again in this run even when the report fails; the server learns of it next time.
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, storyId);
    Api::StoryCompleteApiReq request;
    request.userId = user->userId;
    request.readId = storyId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Nothing is left to change locally, since the story was marked before the send.
    result->SetSuccess();
}

Routine<> UserDeleteRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::UsersDeleteApiReq request;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The local user state is left untouched; success is the caller's signal that the server has
    // accepted the deletion.
    result->SetSuccess();
}

}  // namespace

ApiCall<> UserLevelUp(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return LevelUpRoutine(&networkManager, result); });
}

ApiCall<> StaminaHealByJewel(INetworkManager& networkManager) {
    // The lambda has to run while the references it captures are alive. The routine gets the
    // manager's address and a shared outcome, so the manager must live until the routine ends.
    return ApiCall<>::Make([&](auto result) { return HealByJewelRoutine(&networkManager, result); });
}

ApiCall<> StaminaHealByVideo(INetworkManager& networkManager, bool videoSkipped) {
    return ApiCall<>::Make([&](auto result) { return HealByVideoRoutine(&networkManager, videoSkipped, result); });
}

ApiCall<> StoryComplete(INetworkManager& networkManager, int32_t storyId) {
    return ApiCall<>::Make([&](auto result) { return StoryCompleteRoutine(&networkManager, storyId, result); });
}

ApiCall<> UserDelete(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return UserDeleteRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::UserApiService
