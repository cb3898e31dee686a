// Items that are used: the coin bank's boost item, and a medal coupon exchanged for one of its towers' medals or for
// gacha tickets.

#include "data/api/ShopApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/master/ItemType.h"
#include "data/master/SettingUtil.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

/// How long one boost item doubles the coin bank. No table says; an hour is what the item's use promises a player.
constexpr int64_t BOOST_DURATION = 60LL * 60 * 1000;

/// One boost item at a time, while no boost runs; it is taken, and the boost runs from the request's time.
Api::BoostItemUseApiRes BoostItemUse(RequestContext& context, const Api::BoostItemUseApiReq& request) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    Require(request.itemId == SettingUtil::Find("coin_bank_boost_item_id").int_value, "not a boost item");
    Require(UserDataLogic::GetUniqueItemCount(user, request.itemId) >= 1, "the boost item is not held");
    Require(!UserDataLogic::IsInCoinBankBoostEffect(user, now), "a boost is running already");
    UserDataLogic::AddUniqueItem(user, request.itemId, -1);
    Api::BoostItemUseApiRes answer;
    answer.boostItemLog = {.endTime = now + BOOST_DURATION, .itemId = request.itemId, .startTime = now};
    user.boostItemLogList.push_back(answer.boostItemLog);
    return answer;
}

/// The coupon is held; the asked-for item is one of its towers' medals (200000 + tower id), or gacha tickets (7)
/// that fit the holding limit. Applied as the client applies it before sending: one coupon off, the item on.
Api::MedalCouponUseApiRes MedalCouponUse(RequestContext& context, const Api::MedalCouponUseApiReq& request) {
    UserData& user = *context.user;
    const auto coupon = MedalCouponDataHolder::Instance().Find(request.itemId, nullptr);
    Require(coupon != nullptr, "no such coupon");
    Require(UserDataLogic::GetItemCount(user, ItemType::MedalCoupon, request.itemId) >= 1, "the coupon is not held");
    ItemCountData wanted;
    if (request.requestedItemId == static_cast<int32_t>(ItemType::Gacha_Ticket)) {
        wanted = ItemCountData(ItemType::Gacha_Ticket, request.requestedItemId, coupon->gacha_ticket);
        Require(!UserDataLogic::WillOverUpperLimitIfAddItem(user, wanted, context.now),
                "the tickets would pass their holding limit");
    } else {
        const auto row = MedalCouponItemDataHolder::Instance().Find(request.itemId, request.requestedItemId);
        Require(row != nullptr, "the coupon does not give that item");
        wanted = ItemCountData(ItemType::TowerMedal, row->TowerId(), row->amount);
    }
    UserDataLogic::AddItem(user, ItemCountData(ItemType::MedalCoupon, request.itemId, -1), context.now);
    UserDataLogic::AddItem(user, wanted, context.now);
    return {};
}

const bool REGISTERED = [] {
    Register<Api::BoostItemUseApiReq>(&BoostItemUse);
    Register<Api::MedalCouponUseApiReq>(&MedalCouponUse);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
