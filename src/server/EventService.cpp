// The theme event: the current edition, taking part, its point shop, settling its points in coins once it has
// ended, its story talks and its end notice.

#include <algorithm>

#include "data/api/EventApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemType.h"
#include "data/master/MissionTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "server/Editions.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"

namespace Vesk::Server {

namespace {

/// Coins paid for one event point at the settlement, from the settings table, which the end message also reads.
int64_t CoinsFor(int64_t points) {
    // EventEnd and CloseEdition both price points here, so a point is worth the same whether the
    // user claims it or it is paid by mail.
    return points * SettingUtil::Find("coin_per_event_point").int_value;
}

// Gives a shared empty edition, whose id is 0, when the user has none, so callers test the id and
// never a null pointer. Otherwise the reference points into the object behind user.eventData and
// must not be used after that pointer is replaced.
const Api::EventData& Current(const UserData& user) {
    static const Api::EventData none;
    return user.eventData ? *user.eventData : none;
}

// The test against 0 keeps a request for event 0 from matching the empty edition that Current
// gives when there is none.
void RequireCurrent(const UserData& user, int32_t eventId) {
    Require(Current(user).id != 0 && Current(user).id == eventId, "not the current theme event");
}

Api::EventShowApiRes EventShow(RequestContext& context, const Api::EventShowApiReq&) {
    const UserData& user = *context.user;
    Api::EventShowApiRes answer;
    answer.eventData = Current(user);
    answer.point = UserDataLogic::GetEventPointCount(user, answer.eventData.id);
    // CloseEdition empties this map before it adds an entry, so the first entry is the ended
    // edition that still waits for EventEnd.
    if (!user.unprocessedEventPoint.empty()) {
        answer.unprocessedEvent = {.id = user.unprocessedEventPoint.begin()->first,
                                   .point = user.unprocessedEventPoint.begin()->second};
    }
    return answer;
}

Api::EventStartApiRes EventStart(RequestContext& context, const Api::EventStartApiReq& request) {
    UserData& user = *context.user;
    RequireCurrent(user, request.eventId);
    // Taking part needs the event itself to be running, while EventBuy asks only for an open shop.
    // In the extra shop hours, a user who has started can still buy, but nobody can start.
    Require(Current(user).IsHeld(context.now), "the theme event is not being held");
    UserDataLogic::EventStart(user, Current(user));
    return {};
}

/// The row is named by its id or by its number within the event's type; the points pay for every unit.
Api::EventBuyApiRes EventBuy(RequestContext& context, const Api::EventBuyApiReq& request) {
    UserData& user = *context.user;
    RequireCurrent(user, request.eventId);
    const auto& event = Current(user);
    Require(event.IsHeldEventShop(context.now), "the event shop is closed");
    Require(UserDataLogic::IsEventStart(user, event.id), "the theme event was not started");
    Require(request.count >= 1 && request.count <= 1000, "the count is out of range");
    // The id is tried first, but counts only if its row belongs to this event's type; otherwise
    // the same value is read as a number within the type. If 3 is the id of another type's row,
    // the request gets product number 3 of the current type.
    auto row = EventShopHolder::Instance().Find(request.eventShopId, nullptr);
    if (!row || row->event_type_id != event.eventTypeId) {
        row = EventShopHolder::Instance().FindNo(event.eventTypeId, request.eventShopId);
    }
    Require(row != nullptr, "no such event-shop product");
    Require(!row->second_half || event.IsSecondHalfHeld(context.now), "the product comes in the second half");
    // Widened before the multiplication: 1000 units at 3,000,000 points make 3,000,000,000, which
    // 32 bits could not hold, and the comparison with the balance must see the true price.
    const int64_t price = int64_t{row->point} * request.count;
    Require(UserDataLogic::GetEventPointCount(user, event.id) >= price, "not enough event points");
    // A limit of 0 or less means unlimited. Purchases are counted by the row's number within its
    // type, the same key that is written below. With a limit of 5 and 3 already bought, a count of
    // 2 passes and a count of 3 is refused.
    Require(row->limited <= 0 ||
                UserDataLogic::GetPurchasedThemeEventProduct(user, event, row->no) + request.count <= row->limited,
            "the product is sold out");
    const ItemCountData item(row->GetItemType(), row->item_id, row->number);
    // Every check stands above this loop, so a refused purchase hands out nothing. Each unit adds
    // the row's full number of items.
    for (int32_t unit = 0; unit < request.count; ++unit) {
        UserDataLogic::AddItem(user, item, context.now);
    }
    UserDataLogic::AddEventPoint(user, event.id, static_cast<int32_t>(-price));
    UserDataLogic::AddEventProductPurchasedCount(user, UserDataLogic::EventShop::Theme, row->no, request.count);
    return {};
}

/// An ended event is settled once: the waiting points, or the current edition's once its shop has closed.
Api::EventEndApiRes EventEnd(RequestContext& context, const Api::EventEndApiReq& request) {
    UserData& user = *context.user;
    // -1 means that there is nothing to settle. It must differ from 0, because a user who took
    // part without earning points can still settle the event, for 0 coins.
    int32_t held = -1;
    if (const auto waiting = user.unprocessedEventPoint.find(request.eventId);
        waiting != user.unprocessedEventPoint.end()) {
        // Waiting points come first. The other branch serves the time between the closing of the
        // shop and the next users/show, when the ended edition is still the current one and its
        // points have not been moved yet.
        held = waiting->second;
    } else if (Current(user).id == request.eventId && !Current(user).IsHeldEventShop(context.now) &&
               UserDataLogic::IsEventStart(user, request.eventId)) {
        held = UserDataLogic::GetEventPointCount(user, request.eventId);
    }
    Require(held >= 0, "no ended event to settle");
    // The client may claim fewer points than are held, and only the claimed ones are paid; the
    // entries are erased below all the same. With 100 held and 80 claimed, 80 are turned into
    // coins.
    Require(request.point >= 0 && request.point <= held, "more points than the event left");
    Api::EventEndApiRes answer;
    answer.coin = static_cast<int32_t>(CoinsFor(request.point));
    UserDataLogic::AddCoin(user, answer.coin);
    // The points may lie in either map, depending on whether the edition was already replaced, so
    // both are cleared. Otherwise the same points could be settled again.
    user.eventPoint.erase(request.eventId);
    user.unprocessedEventPoint.erase(request.eventId);
    return answer;
}

Api::EventReadApiRes EventRead(RequestContext& context, const Api::EventReadApiReq& request) {
    RequireCurrent(*context.user, request.eventId);
    Require(request.talk == 1 || request.talk == 2, "no such event talk");
    // One number is kept for each event, the talk reported last, not a list of the talks read.
    context.user->eventRead[request.eventId] = request.talk;
    return {};
}

Api::EventAnnouncementDisableApiRes EventAnnouncementDisable(RequestContext& context,
                                                             const Api::EventAnnouncementDisableApiReq& request) {
    RequireCurrent(*context.user, request.eventId);
    // The flag is kept under the event's id and goes when CloseEdition clears the map, so the next
    // edition's notice starts out enabled.
    context.user->shouldSkipClosingEventAnnouncement[request.eventId] = true;
    return {};
}

/// What an ended edition leaves behind is cleared: the challenge flags of its world's stages, the event missions
/// and the shop counts. The points wait for event/end; points still waiting from an earlier edition are paid now.
void CloseEdition(RequestContext& context, const Api::EventData& ended) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    // The waiting place is needed only if the user took part in the ended edition. If not, older
    // waiting points are neither mailed nor cleared and can still be settled through EventEnd.
    if (UserDataLogic::IsEventStart(user, ended.id)) {
        for (const auto& [id, point] : user.unprocessedEventPoint) {
            if (point > 0) {
                Mail::Deliver(context, Mail::Kind::EventSettlement,
                              ItemCountData(ItemType::Coin, static_cast<int32_t>(ItemType::Coin),
                                            static_cast<int32_t>(CoinsFor(point))),
                              now);
            }
        }
        user.unprocessedEventPoint.clear();
        // Must be read before eventPoint is cleared below. A count of 0 is stored as well, so that
        // EventEnd finds an entry to settle.
        user.unprocessedEventPoint[ended.id] = UserDataLogic::GetEventPointCount(user, ended.id);
    }
    user.eventPoint.clear();
    user.eventRead.clear();
    user.shouldSkipClosingEventAnnouncement.clear();
    if (const auto type = EventTypeHolder::Instance().Find(ended.eventTypeId, nullptr)) {
        for (const auto& stage :
             StageDataHolder::Instance().FindByWorldId(type->world_id, StageDataHolder::Difficulty::NORMAL)) {
            user.clearChallengeStages.erase(stage->id);
        }
    }
    user.eventNormalMissionInfo.clear();
    user.eventDailyMissionInfo.clear();
    // The finished ids are kept apart from the mission info cleared above, so the rows of these
    // two categories are taken out here. An id that the mission table does not know stays.
    std::erase_if(context.state.finishedMissions, [](int32_t id) {
        const auto row = MissionDataHolder::Instance().Find(id, nullptr);
        return row && (row->category == 2 || row->category == 9);
    });
    user.purchasedEventProduct = std::make_shared<Api::UsersShowApiRes::EventShopPurchaseCounts>();
}

const bool REGISTERED = [] {
    Register<Api::EventShowApiReq>(&EventShow);
    Register<Api::EventStartApiReq>(&EventStart);
    Register<Api::EventBuyApiReq>(&EventBuy);
    Register<Api::EventEndApiReq>(&EventEnd);
    Register<Api::EventReadApiReq>(&EventRead);
    Register<Api::EventAnnouncementDisableApiReq>(&EventAnnouncementDisable);
    return true;
}();

}  // namespace

void RollThemeEvent(RequestContext& context) {
    UserData& user = *context.user;
    const auto types = EventTypeHolder::Instance().FindAll();
    const auto& current = Current(user);
    const int64_t now = context.now.ToUnixMilliseconds();
    // The test is on the shop's end, not the event's, so the edition stays current through the
    // extra shop hours.
    if (types.empty() || (current.id != 0 && now < current.shopEndTime)) {
        return;
    }
    if (current.id != 0) {
        CloseEdition(context, current);
    }
    // Stays 0 for the very first edition and for an ended one whose type is no longer in the
    // table. Otherwise the type after the ended one follows, wrapping round: with three types,
    // index 2 leads to (2 + 1) % 3 = 0.
    size_t next = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i]->id == current.eventTypeId) {
            next = (i + 1) % types.size();
        }
    }
    // A start one minute back means that the edition is already running when this request is
    // answered.
    const int64_t start = now - Timestamp::MS_PER_MINUTE;
    const int64_t end = start + THEME_EVENT_DAYS * Timestamp::MS_PER_DAY;
    // The counter is tested before it grows: editions 0, 2 and 4 have no second half, 1 and 3 have
    // one. It then begins 7 of the 14 days in; a start of 0 stands for none.
    const bool secondHalf = context.state.eventEditions++ % 2 == 1;
    user.eventData = std::make_shared<Api::EventData>(
        Api::EventData{.id = context.state.nextScheduleId++,
                       .eventTypeId = types[next]->id,
                       .startTime = start,
                       .secondHalfStartTime = secondHalf ? start + THEME_EVENT_DAYS * Timestamp::MS_PER_DAY / 2 : 0,
                       .endTime = end,
                       .shopEndTime = end + SHOP_EXTRA_HOURS * Timestamp::MS_PER_HOUR});
}

}  // namespace Vesk::Server
