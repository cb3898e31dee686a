// The gacha: the series on show, a pull, and the history of pulls. A gacha's id is its series id. Draws follow the
// series' published rates; a tower already owned, or drawn twice in one pull, becomes happy medals, which come by
// mail. The bargain pull is offered once a game day, and a one-time series is gone once pulled.

#include <algorithm>
#include <set>

#include "data/api/GachaApi.h"
#include "data/master/GachaResult.h"
#include "data/master/ItemType.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/GachaRules.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/LoginSync.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/GachaDraw.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"

namespace Vesk::Server {

namespace {

/// How long a gacha on show says it runs; each show moves the window on, as no table holds dates.
constexpr int64_t SHOW_WINDOW = 30LL * 24 * 60 * 60 * 1000;
/// More towers than any pull offers; it bounds the work of one request.
constexpr int32_t MAX_PULL = 100;

// A stored time of 0 means that no bargain pull was ever made. Otherwise only a comparison result
// of 1 frees the pull again; every other result counts as the same game day.
bool BargainUsedToday(const RequestContext& context) {
    return context.state.lastBargainPull != 0 &&
           UserDataLogic::CompareDateWithAppDateSwitchTime(
               context.now, Timestamp::FromUnixMilliseconds(context.state.lastBargainPull)) != 1;
}

bool Pulled(const RequestContext& context, int32_t seriesId) {
    const auto& pulled = context.state.pulledOneTimeSeries;
    return std::ranges::find(pulled, seriesId) != pulled.end();
}

Api::Gacha OnShow(const RequestContext& context, const GachaSeries& series) {
    Api::Gacha gacha;
    gacha.id = series.id;
    gacha.gachaSeriesId = series.id;
    gacha.startTime = context.now.ToUnixMilliseconds() - Timestamp::MS_PER_MINUTE;
    gacha.endTime = context.now.ToUnixMilliseconds() + SHOW_WINDOW;
    gacha.jewel = series.jewel;
    gacha.rarity1Ratio = series.rarity1;
    gacha.rarity2Ratio = series.rarity2;
    gacha.rarity3Ratio = series.rarity3;
    // The time of the last bargain pull is kept once for the account, not for each series, so a
    // bargain in one series marks all of them as used for the day.
    gacha.otokuPurchased = BargainUsedToday(context);
    // Leaves out towers that the tower table lacks, just as GachaLineUp does, so the towers on
    // show are the ones a pull can give.
    for (const auto& row : GachaTowerHolder::Instance().FindByGachaSeriesId(series.id)) {
        const auto tower = TowerDataHolder::Instance().Find(row->tower_id, nullptr);
        if (tower) {
            gacha.items.push_back({.rarity = tower->rarity, .towerId = tower->id});
        }
    }
    return gacha;
}

Api::GachaShowApiRes GachaShow(RequestContext& context, const Api::GachaShowApiReq&) {
    Api::GachaShowApiRes answer;
    for (const auto& series : GachaSeriesHolder::Instance().FindAll()) {
        if (!(series->one_time_pull && Pulled(context, series->id))) {
            answer.gachaList.push_back(OnShow(context, *series));
        }
    }
    // Brings the server's copy of the user to the state the client reaches when it applies the
    // same answer.
    UserDataLogic::ApplyGachaShowRes(*context.user, answer);
    return answer;
}

/// The happy medals a duplicate gives: its rarity's, and never 0, so that the client sees it as a duplicate.
int32_t DuplicateMedals(int32_t towerId) {
    const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
    const auto rarity = tower ? RarityDataHolder::Instance().Find(tower->rarity, nullptr) : nullptr;
    // A tower or rarity that the tables lack counts as 0 here and so gives 1 medal too.
    return std::max(rarity ? rarity->happy_medal : 0, 1);
}

// Only checks that the request can be paid, by the kind of ticket it names, where 0 means jewels.
// GachaPull takes the payment later, so a refusal here leaves the user as before.
void RequirePayment(const RequestContext& context, const Api::GachaPullApiReq& request, const GachaSeries& series) {
    const UserData& user = *context.user;
    switch (request.ticketId) {
        case 0: {
            const int32_t cost = UserDataLogic::GetGachaJewelCost(series.id, request.count, request.isOtoku);
            Require(request.jewel >= cost, "the jewel cost is below the price");
            // GachaPull charges the amount named in the request, not the computed cost, so that
            // amount must be both high enough and held. At a cost of 300, a request of 300 with
            // 250 held is refused. A bargain pull is measured against paid jewels alone.
            const int32_t held = request.isOtoku ? user.paidJewel.value() : user.jewel.value();
            Require(held >= request.jewel, "not enough jewels");
            break;
        }
        case static_cast<int32_t>(ItemType::Gacha_Ticket):
            // One ticket pays for one tower, and tickets cannot pay for a bargain pull.
            Require(!request.isOtoku && user.gachaTicket.value() >= request.count, "not enough gacha tickets");
            break;
        case static_cast<int32_t>(ItemType::Constant_Gacha_Ticket):
            // These tickets are good only for series marked as constant.
            Require(series.constant && !request.isOtoku && UserDataLogic::GetConstantTicketCount(user) >= request.count,
                    "not enough constant gacha tickets");
            break;
        default:
            throw Refused(400, "no such ticket kind");
    }
}

// Runs in three stages: every check first, then the draws into local lists, then the changes to
// the user, the mail and the account state. Keep new checks above the draws, so that a refused
// pull has changed nothing.
Api::GachaPullApiRes GachaPull(RequestContext& context, const Api::GachaPullApiReq& request) {
    UserData& user = *context.user;
    const auto series = GachaSeriesHolder::Instance().Find(request.gachaId, nullptr);
    Require(series != nullptr, "no such gacha");
    Require(request.count >= 1 && request.count <= MAX_PULL, "the count is out of range");
    Require(!series->one_time_pull || !Pulled(context, series->id), "the one-time gacha has been pulled");
    // 0 means that the request names no one-time series; any other value must repeat the gacha's
    // own id.
    Require(request.unScheduledSeriesId == 0 || request.unScheduledSeriesId == series->id,
            "the one-time series is not this gacha's");
    Require(!request.isOtoku || (series->otoku_enabled && !BargainUsedToday(context)),
            "the bargain pull is not offered now");
    const std::vector<int32_t> lineUp = GachaLineUp(series->id);
    // DrawGachaTower may index into this list, so an empty one has to be refused first.
    Require(!lineUp.empty(), "the gacha has no towers");
    RequirePayment(context, request, *series);

    Api::GachaPullApiRes answer;
    // The jewel amount is set to 0 when tickets pay, so the UseJewel call below, which takes its
    // amount from here, charges nothing then.
    Api::GachaHistory history{.gachaSeriesId = series->id,
                              .count = request.count,
                              .jewel = request.ticketId == 0 ? request.jewel : 0,
                              .pullTime = context.now.ToUnixMilliseconds(),
                              .ticket = request.ticketId == 0 ? 0 : request.count};
    std::set<int32_t> drawn;
    std::vector<GachaResult> results;
    for (int32_t i = 0; i < request.count; ++i) {
        const int32_t towerId = DrawGachaTower(series->id, lineUp);
        // New towers are added to the user only after the loop, so HasTower cannot see the ones
        // drawn in this pull; the set catches those. If 9 is owned and the draws are 7, 7, 9, the
        // first 7 is new, and the second 7 and the 9 are duplicates.
        const bool duplicate = UserDataLogic::HasTower(user, towerId) || !drawn.insert(towerId).second;
        const int32_t happyMedal = duplicate ? DuplicateMedals(towerId) : 0;
        answer.result.push_back({.happyMedal = happyMedal, .towerId = towerId});
        history.result.push_back({.happyMedal = happyMedal, .towerId = towerId});
        results.emplace_back(towerId, duplicate);
    }

    // Applied as the client applies the answer; the duplicates' medals are the mail's.
    UserDataLogic::AddGachaResultTowers(user, results);
    UserDataLogic::UseJewel(user, history.jewel, request.isOtoku);
    if (request.ticketId == static_cast<int32_t>(ItemType::Constant_Gacha_Ticket)) {
        UserDataLogic::AddUniqueItem(user, request.ticketId, -request.count);
    } else if (request.ticketId == static_cast<int32_t>(ItemType::Gacha_Ticket)) {
        UserDataLogic::AddTicket(user, -request.count);
    }
    // Drops the user's loaded history, which does not contain this pull.
    user.gachaHistory.reset();
    VelmorMissionDataLogic::AddGachaPullMissionProgress(user, request.count);
    for (const auto& result : answer.result) {
        // A count of 0 marks a new tower. Each duplicate gets a mail of its own, so three
        // duplicates make three mails.
        if (result.happyMedal > 0) {
            Mail::Deliver(context, Mail::Kind::GachaDuplicate,
                          ItemCountData(ItemType::HappyMedal, 0, result.happyMedal), history.pullTime);
        }
    }
    if (series->one_time_pull) {
        context.state.pulledOneTimeSeries.push_back(series->id);
    }
    if (request.isOtoku) {
        // The last uses of history stand here, because it is moved into the kept list just below.
        context.state.lastBargainPull = history.pullTime;
    }
    auto& kept = context.state.gachaHistory;
    kept.push_back(std::move(history));
    if (kept.size() > AccountState::GACHA_HISTORY_KEPT) {
        // The list runs from oldest to newest, so the surplus is cut from the front. One entry
        // over the limit removes exactly the oldest pull.
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(AccountState::GACHA_HISTORY_KEPT));
    }
    return answer;
}

/// Newest first.
Api::GachaHistoryApiRes GachaHistoryShow(RequestContext& context, const Api::GachaHistoryApiReq&) {
    Api::GachaHistoryApiRes answer;
    // Pulls are appended at the end, so walking backwards puts the latest first.
    answer.histories.assign(context.state.gachaHistory.rbegin(), context.state.gachaHistory.rend());
    return answer;
}

// The constant exists for its initialiser, which ties each request type to its handler while the
// program's statics are set up, with no call from elsewhere.
const bool REGISTERED = [] {
    Register<Api::GachaShowApiReq>(&GachaShow);
    Register<Api::GachaPullApiReq>(&GachaPull);
    Register<Api::GachaHistoryApiReq>(&GachaHistoryShow);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
