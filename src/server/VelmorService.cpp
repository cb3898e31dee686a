// The collaboration: the current edition, taking part (three mission points to begin with), its missions, its reward
// track, the omikuji draw, mission points for jewels, its shop, its end notice, and settling it once it has ended.

#include <algorithm>
#include <map>

#include "core/Random.h"
#include "data/api/VelmorApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/master/ItemType.h"
#include "data/master/SettingUtil.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/OmikujiRewards.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/Editions.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"

namespace Vesk::Server {

namespace {

/// Coins paid for the points a collaboration left, each kind at its rate in the settings table, which the end
/// message also reads.
int64_t CoinsFor(int64_t eventPoints, int64_t missionPoints) {
    // The parameters are 64-bit, so the products are too. With rates of 10 and 5, 30 event points
    // and 4 mission points give 300 + 20 = 320 coins. VelmorEnd and CloseEdition both pay through
    // here, so a settled and a mailed edition get the same rates.
    return eventPoints * SettingUtil::Find("coin_per_velmor_event_point").int_value +
           missionPoints * SettingUtil::Find("coin_per_velmor_mission_point").int_value;
}
// Upper bound of the count in one request, for draws, bought points and shop units alike. It also
// bounds the loops that run once per draw or unit.
constexpr int32_t MAX_COUNT = 1000;

// Without an edition this gives a shared empty record, so callers test the id against 0 instead of
// checking a pointer. The reference points into user.velmorData and ends its life when
// RollCollaboration replaces that record.
const Api::VelmorApiData& Current(const UserData& user) {
    static const Api::VelmorApiData none;
    return user.velmorData ? *user.velmorData : none;
}

// The flag picks the period: the mission, omikuji and point handlers ask for the collaboration
// itself, while the reward track and the shop ask for the shop's period, whose end
// RollCollaboration sets SHOP_EXTRA_HOURS later. The returned table row carries the price and the
// omikuji id.
std::shared_ptr<const VelmorData> RequireHeld(RequestContext& context, bool shop) {
    const auto& current = Current(*context.user);
    Require(current.id != 0 && (shop ? current.IsHeldEventShop(context.now) : current.IsHeld(context.now)),
            "no collaboration is being held");
    const auto row = VelmorDataHolder::Instance().Find(current.velmorId, nullptr);
    Require(row != nullptr, "the collaboration is not in its table");
    return row;
}

void RequireStarted(const UserData& user) {
    // The schedule id is compared as well, because a status can belong to another edition. The
    // velmorId would not tell them apart, since the same table row comes round again under a new
    // schedule id.
    Require(UserDataLogic::IsVelmorStart(user) && user.velmorStatus->velmorScheduleId == Current(user).id,
            "the collaboration was not started");
}

/// Adds a reward, or mails it when it would pass its holding limit.
void Give(RequestContext& context, const ItemCountData& reward) {
    // The reward goes one way as a whole: if the full count does not fit, all of it is mailed and
    // nothing is added directly.
    if (UserDataLogic::WillOverUpperLimitIfAddItem(*context.user, reward, context.now)) {
        Mail::Deliver(context, Mail::Kind::CollaborationReward, reward, context.now.ToUnixMilliseconds());
    } else {
        UserDataLogic::AddItem(*context.user, reward, context.now);
    }
}

Api::VelmorShowApiRes VelmorShow(RequestContext& context, const Api::VelmorShowApiReq&) {
    Api::VelmorShowApiRes answer;
    answer.velmorData = Current(*context.user);
    return answer;
}

Api::VelmorStartApiRes VelmorStart(RequestContext& context, const Api::VelmorStartApiReq& request) {
    RequireHeld(context, false);
    // Refuses a client that still shows an earlier edition; its schedule id differs even if the
    // collaboration is the same one.
    Require(request.velmorScheduleId == Current(*context.user).id, "not the current collaboration");
    UserDataLogic::VelmorStart(*context.user, Current(*context.user));
    Api::VelmorStartApiRes answer;
    answer.velmorData = Current(*context.user);
    return answer;
}

Api::VelmorMissionReceiveApiRes VelmorMissionReceive(RequestContext& context,
                                                     const Api::VelmorMissionReceiveApiReq& request) {
    UserData& user = *context.user;
    RequireHeld(context, false);
    RequireStarted(user);
    const auto row = VelmorMissionDataHolder::Instance().Find(request.velmorMissionId, nullptr);
    // The row must belong to the running collaboration, since the table holds the missions of all
    // of them.
    Require(row != nullptr && row->velmor_id == Current(user).velmorId, "no such collaboration mission");
    Require(VelmorMissionDataLogic::IsNotReceiveClearedMission(user, row->id), "the mission cannot be received");
    UserDataLogic::AddVelmorMissionPoint(user, row->reward_mission_point);
    VelmorMissionDataLogic::RefreshMissionList(user, {row->id}, context.now);
    return {};
}

Vesk::VelmorRewardReceiveApiRes VelmorRewardReceive(RequestContext& context,
                                                    const Vesk::VelmorRewardReceiveApiReq& request) {
    UserData& user = *context.user;
    RequireHeld(context, true);
    RequireStarted(user);
    const auto row = VelmorRewardDataHolder::Instance().Find(request.velmorRewardId, nullptr);
    Require(row != nullptr && row->velmor_id == Current(user).velmorId, "no such reward of the track");
    // The track is measured in mission points spent, not held. After buying 50 points and drawing
    // 30 times the total has grown by 30, so a milestone of 40 is still closed if the total began
    // at 0.
    Require(row->milestone <= UserDataLogic::GetVelmorTotallyUsedMissionPoint(user), "the reward is not reached");
    Require(!UserDataLogic::IsVelmorTotalRewardReceived(user, row->id), "the reward has been received");
    Require(ItemDataHolder::Instance().Find(row->item_id, nullptr) != nullptr, "the reward's item is unknown");
    Give(context, ItemCountData::CreateWithItemIdAndCount(row->item_id, row->item_count));
    // Marks the row as received, which the check above refuses next time. CloseEdition empties the
    // list of received rewards, so the track opens again in the next edition.
    UserDataLogic::VelmorTotalRewardReceive(user, row->id);
    return {};
}

/// Draws by the prizes' weights. The client adds what fits its holding limits, merged by item; the rest is mailed.
Api::VelmorOmikujiPullApiRes VelmorOmikujiPull(RequestContext& context, const Api::VelmorOmikujiPullApiReq& request) {
    UserData& user = *context.user;
    const auto velmor = RequireHeld(context, false);
    RequireStarted(user);
    Require(request.omikujiId == velmor->minigame_id, "not this collaboration's omikuji");
    Require(request.count >= 1 && request.count <= MAX_COUNT, "the count is out of range");
    Require(UserDataLogic::GetVelmorMissionPoint(user) >= request.count, "not enough mission points");
    std::vector<std::shared_ptr<const OmikujiRewardData>> prizes;
    int64_t total = 0;
    for (const auto& prize : OmikujiRewardDataHolder::Instance().FindByType(request.omikujiId)) {
        // Prizes with no weight or with an item missing from the table are left out of both the
        // list and the total. The two must be built together, or the walk below could run past the
        // last prize without a hit.
        if (prize->weighting > 0 && ItemDataHolder::Instance().Find(prize->item_id, nullptr)) {
            prizes.push_back(prize);
            total += prize->weighting;
        }
    }
    Require(!prizes.empty(), "the omikuji has no prizes");
    Api::VelmorOmikujiPullApiRes answer;
    for (int32_t draw = 0; draw < request.count; ++draw) {
        // The roll walks down the weights. With weights 70 and 30 the total is 100: a roll of 69
        // takes the first prize, while 70 fails the first test, becomes 0 and takes the second.
        // Each draw starts again from the full list, so prizes can repeat.
        auto roll = static_cast<int64_t>(Random::Shared().NextDouble() * static_cast<double>(total));
        for (const auto& prize : prizes) {
            if (roll < prize->weighting) {
                answer.result.push_back({.itemId = prize->item_id, .amount = prize->item_count});
                break;
            }
            roll -= prize->weighting;
        }
    }

    std::vector<ItemCountData> direct;
    NetworkService::VelmorApiService::AddDirectReceivableRewards(user, answer, direct, context.now);
    // Begins with everything drawn, summed by item id, and is lowered by what is added directly;
    // the remainder goes to mail. If draws of 3 and 2 of one item make 5 and a direct record of 4
    // is added, 1 is mailed.
    std::map<int32_t, int32_t> left;
    for (const auto& draw : answer.result) {
        left[draw.itemId] += draw.amount;
    }
    for (const auto& record : direct) {
        // Asked again for each record just before adding it, as earlier records have already
        // changed the holdings. A record that no longer fits stays in the remainder and is mailed.
        if (!UserDataLogic::WillOverUpperLimitIfAddItem(user, record, context.now)) {
            UserDataLogic::AddItem(user, record, context.now);
            // The remainder is keyed by the item table's id, so the record has to be turned back
            // into that id before its count is subtracted.
            left[Mail::MasterItemId(record)] -= record.count;
        }
    }
    for (const auto& [itemId, amount] : left) {
        if (amount > 0) {
            Mail::Deliver(context, Mail::Kind::CollaborationReward,
                          ItemCountData::CreateWithItemIdAndCount(itemId, amount), context.now.ToUnixMilliseconds());
        }
    }
    // Points are taken only after the draws are handed out, and the spent total grows by the same
    // count. That total is what opens the milestones in VelmorRewardReceive.
    UserDataLogic::AddVelmorMissionPoint(user, -request.count);
    user.velmorStatus->totallyUsedMissionPoint += request.count;
    return answer;
}

Api::VelmorPointBuyApiRes VelmorPointBuy(RequestContext& context, const Api::VelmorPointBuyApiReq& request) {
    UserData& user = *context.user;
    const auto velmor = RequireHeld(context, false);
    RequireStarted(user);
    Require(request.count >= 1 && request.count <= MAX_COUNT, "the count is out of range");
    // Widened before multiplying: a price of 3,000,000 times 1000 is 3,000,000,000, which a 32-bit
    // int cannot hold. The narrowing cast further down comes after the cost was checked against
    // the jewels held.
    const int64_t cost = int64_t{velmor->price} * request.count;
    Require(user.jewel.value() >= cost, "not enough jewels");
    // Checked before either balance changes, so a purchase that would pass the point limit costs
    // no jewels.
    Require(!UserDataLogic::WillOverIfAddVelmorMissionPoint(user, request.count), "too many mission points");
    UserDataLogic::AddVelmorMissionPoint(user, request.count);
    UserDataLogic::UseJewel(user, static_cast<int32_t>(cost), false);
    return {};
}

/// A tower is bought with its own medals; anything else with the collaboration's event points, within the row's
/// limit.
Api::VelmorShopBuyApiRes VelmorShopBuy(RequestContext& context, const Api::VelmorShopBuyApiReq& request) {
    UserData& user = *context.user;
    RequireHeld(context, true);
    RequireStarted(user);
    const auto row = VelmorShopDataHolder::Instance().Find(request.velmorShopId, nullptr);
    Require(row != nullptr && row->velmor_id == Current(user).velmorId, "no such collaboration-shop product");
    Require(ItemDataHolder::Instance().Find(row->item_id, nullptr) != nullptr, "the product's item is unknown");
    Require(request.count >= 1 && request.count <= MAX_COUNT, "the count is out of range");
    const auto item = ItemCountData::CreateWithItemIdAndCount(row->item_id, row->item_count);
    if (item.itemType == ItemType::Tower) {
        Require(!UserDataLogic::HasTower(user, item.id), "the tower is owned already");
        // Medals are counted per tower, so the tower's own id selects both the balance to charge
        // and the tower to add.
        Require(UserDataLogic::GetTowerMedalCount(user, item.id) >= row->medal, "not enough tower medals");
        UserDataLogic::AddTowerMedal(user, item.id, -row->medal);
        UserDataLogic::AddTower(user, item.id);
        return {};
    }
    const int64_t price = int64_t{row->point} * request.count;
    Require(UserDataLogic::GetVelmorEventPoint(user) >= price, "not enough event points");
    // A limit of 0 or less means no limit. With a limit of 5 and 3 already bought, 2 more pass
    // because 3 + 2 is 5, while 3 more are refused.
    Require(row->buy_limit <= 0 ||
                UserDataLogic::GetPurchasedVelmorEventProduct(user, Current(user), row->id) + request.count <=
                    row->buy_limit,
            "the product is sold out");
    // One unit is the row's item_count, so a count of 3 on a row of 10 adds 10 three times. The
    // price above is likewise per unit, not per item.
    for (int32_t unit = 0; unit < request.count; ++unit) {
        UserDataLogic::AddItem(user, item, context.now);
    }
    UserDataLogic::AddVelmorEventPoint(user, static_cast<int32_t>(-price));
    // Feeds the purchase count that the limit check reads. CloseEdition replaces these counts, so
    // limits start over with each edition.
    UserDataLogic::AddEventProductPurchasedCount(user, UserDataLogic::EventShop::Velmor, row->id, request.count);
    return {};
}

Api::VelmorAnnouncementDisableApiRes VelmorAnnouncementDisable(RequestContext& context,
                                                               const Api::VelmorAnnouncementDisableApiReq& request) {
    UserData& user = *context.user;
    Require(Current(user).id != 0 && request.velmorScheduleId == Current(user).id, "not the current collaboration");
    // Kept by schedule id as well as in the status, so the choice also holds for a player who
    // never started this collaboration. The status is touched only if it belongs to the same
    // edition.
    user.shouldSkipClosingVelmorAnnouncement[request.velmorScheduleId] = true;
    if (user.velmorStatus && user.velmorStatus->velmorScheduleId == request.velmorScheduleId) {
        user.velmorStatus->shouldSkipClosingAnnouncement = true;
    }
    return {};
}

/// An ended collaboration is settled once: the waiting status, or the current one's once its shop has closed.
Api::VelmorEndApiRes VelmorEnd(RequestContext& context, const Api::VelmorEndApiReq& request) {
    UserData& user = *context.user;
    const Api::VelmorStatus* settled = nullptr;
    // The waiting status is looked at first. The id 0 is excluded because an empty status carries
    // it, and a request for 0 would otherwise match.
    if (user.unprocessedVelmorStatus && user.unprocessedVelmorStatus->velmorScheduleId == request.velmorScheduleId &&
        request.velmorScheduleId != 0) {
        settled = user.unprocessedVelmorStatus.get();
    } else if (user.velmorStatus && user.velmorStatus->velmorScheduleId == request.velmorScheduleId &&
               request.velmorScheduleId != 0 && !Current(user).IsHeldEventShop(context.now)) {
        settled = user.velmorStatus.get();
    }
    Require(settled != nullptr && !settled->coinConverted, "no ended collaboration to settle");
    // The request may claim less than was left but not more. A negative balance counts as 0, so
    // only a claim of 0 passes for it.
    Require(request.eventPoint >= 0 && request.eventPoint <= std::max(settled->eventPoint, 0) &&
                request.missionPoint >= 0 && request.missionPoint <= std::max(settled->missionPoint, 0),
            "more points than the collaboration left");
    Api::VelmorEndApiRes answer;
    answer.coin = static_cast<int32_t>(CoinsFor(request.eventPoint, request.missionPoint));
    UserDataLogic::AddCoin(user, answer.coin);
    user.velmorStatus = std::make_shared<Api::VelmorStatus>();
    user.unprocessedVelmorStatus = std::make_shared<Api::VelmorStatus>();
    return answer;
}

/// The first mission of each type of the collaboration, for every type the user's list lacks.
void ListOneMissionOfEachType(UserData& user, int32_t velmorId) {
    std::map<int32_t, std::shared_ptr<const VelmorMissionData>> first;
    for (const auto& row : VelmorMissionDataHolder::Instance().FindAll()) {
        if (row->velmor_id == velmorId &&
            (!first.contains(row->type) || row->type_order < first[row->type]->type_order)) {
            first[row->type] = row;
        }
    }
    for (const auto& [type, row] : first) {
        // Looks for the type, not the mission id, so a later mission of that type keeps its place.
        // This also makes repeated calls during one edition add nothing.
        const bool listed = std::ranges::any_of(user.velmorMissionInfo,
                                                [&](const Api::VelmorMission& each) { return each.type == type; });
        if (!listed) {
            user.velmorMissionInfo.push_back({.velmorMissionId = row->id, .type = type});
        }
    }
}

// Called while the ended record is still the user's current one. It moves the player's status to
// the waiting slot and then clears everything kept per edition. If the status is not of the ended
// edition, the waiting slot stays as it was.
void CloseEdition(RequestContext& context, const Api::VelmorApiData& ended) {
    UserData& user = *context.user;
    if (user.velmorStatus && user.velmorStatus->velmorScheduleId == ended.id) {
        // There is one waiting slot. If edition 6 is still unsettled in it when edition 7 ends,
        // the coins for 6 are mailed first, because the copy of 7 overwrites it.
        if (user.unprocessedVelmorStatus && user.unprocessedVelmorStatus->velmorScheduleId != 0) {
            const int64_t waiting = CoinsFor(std::max(user.unprocessedVelmorStatus->eventPoint, 0),
                                             std::max(user.unprocessedVelmorStatus->missionPoint, 0));
            if (waiting > 0) {
                Mail::Deliver(
                    context, Mail::Kind::EventSettlement,
                    ItemCountData(ItemType::Coin, static_cast<int32_t>(ItemType::Coin), static_cast<int32_t>(waiting)),
                    context.now.ToUnixMilliseconds());
            }
        }
        // A copy of its own, made before the line below replaces the current status with an empty
        // one.
        user.unprocessedVelmorStatus = std::make_shared<Api::VelmorStatus>(*user.velmorStatus);
    }
    user.velmorStatus = std::make_shared<Api::VelmorStatus>();
    user.velmorMissionInfo.clear();
    // Reward ids come from the master table and return when the rotation reaches the same
    // collaboration again. Left in the list, they would count as received in that later edition.
    user.receivedVelmorRewardIdList.clear();
    user.shouldSkipClosingVelmorAnnouncement.clear();
    user.purchasedVelmorEventProduct = std::make_shared<Api::UsersShowApiRes::VelmorShopPurchaseCounts>();
}

const bool REGISTERED = [] {
    Register<Api::VelmorShowApiReq>(&VelmorShow);
    Register<Api::VelmorStartApiReq>(&VelmorStart);
    Register<Api::VelmorMissionReceiveApiReq>(&VelmorMissionReceive);
    Register<Vesk::VelmorRewardReceiveApiReq>(&VelmorRewardReceive);
    Register<Api::VelmorOmikujiPullApiReq>(&VelmorOmikujiPull);
    Register<Api::VelmorPointBuyApiReq>(&VelmorPointBuy);
    Register<Api::VelmorShopBuyApiReq>(&VelmorShopBuy);
    Register<Api::VelmorAnnouncementDisableApiReq>(&VelmorAnnouncementDisable);
    Register<Api::VelmorEndApiReq>(&VelmorEnd);
    return true;
}();

}  // namespace

void RollCollaboration(RequestContext& context) {
    UserData& user = *context.user;
    const auto rows = VelmorDataHolder::Instance().FindAll();
    const auto& current = Current(user);
    const int64_t now = context.now.ToUnixMilliseconds();
    if (rows.empty()) {
        return;
    }
    // A new edition starts when there is none or when the shop of the current one has closed, not
    // when the collaboration itself ends. During the extra shop hours the old record therefore
    // stays current.
    if (current.id == 0 || now >= current.shopEndTime) {
        if (current.id != 0) {
            CloseEdition(context, current);
        }
        size_t next = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->id == current.velmorId) {
                // Takes the row after the current one and wraps round: with 3 rows, index 2 leads
                // to (2 + 1) % 3 = 0. If the current id is in no row, the first row is used.
                next = (i + 1) % rows.size();
            }
        }
        // Set a minute back, so that the start already lies in the past when the check at the end
        // of this function uses the same time.
        const int64_t start = now - Timestamp::MS_PER_MINUTE;
        const int64_t end = start + COLLABORATION_DAYS * Timestamp::MS_PER_DAY;
        // Each edition takes a fresh schedule id from the counter, even when its velmorId has been
        // held before; the checks against old statuses and requests depend on that. The old record
        // may be freed here, so `current` must not be read after this statement.
        user.velmorData = std::make_shared<Api::VelmorApiData>(
            Api::VelmorApiData{.id = context.state.nextScheduleId++,
                               .velmorId = rows[next]->id,
                               .startTime = start,
                               .endTime = end,
                               .shopEndTime = end + SHOP_EXTRA_HOURS * Timestamp::MS_PER_HOUR});
    }
    // Read anew through Current, as the record may just have been replaced. It runs on every roll,
    // so missing types are also filled in for an edition that was already running.
    if (Current(user).IsHeld(context.now)) {
        ListOneMissionOfEachType(user, Current(user).velmorId);
    }
}

}  // namespace Vesk::Server
