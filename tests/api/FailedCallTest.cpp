// Every kind of service call, made while the server cannot be reached: each one tells its caller it failed before
// the network-error screen opens, and leaves the user state as it was, but for what the call changes before sending
// (a story mark, items spent, a show time stamped).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/BattleApiService.h"
#include "api/CoinBankApiService.h"
#include "api/EventApiService.h"
#include "api/FormationApiService.h"
#include "api/GachaApiService.h"
#include "api/IapApiService.h"
#include "api/ItemApiService.h"
#include "api/MissionApiService.h"
#include "api/ShopApiService.h"
#include "api/ShowcaseApiService.h"
#include "api/TowerApiService.h"
#include "api/UserApiService.h"
#include "api/VelmorApiService.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

// Compares the user state before and after calls that fail, as maps from a name to a text. The
// first test prepares an account while the server still runs, stops the server, and then sends a
// table of calls one after another through the same client. Each turn takes a fresh snapshot, lays
// the case's allowed changes over it, runs the call and expects exactly that state. The second
// test keeps the server running and looks at refusals instead, where the server does answer.
constexpr int64_t T = ServerTest::START_TIME;

using State = std::map<std::string, std::string>;

/// What a failed call may have changed, by name.
State Snapshot(const UserData& user) {
    // The times of the last shows are kept in the session singleton and not in UserData, so the
    // snapshot has to read both.
    const SessionData& session = SessionData::Instance();
    State state;
    state["coin"] = std::to_string(user.coin.value());
    // Free and paid jewels are written apart, so a shift from one to the other shows even when the
    // sum stays the same.
    state["jewel"] = fmt::format("{}+{}", user.freeJewel.value(), user.paidJewel.value());
    state["stamina"] = std::to_string(user.stamina.value());
    state["level"] = fmt::format("{} xp {}", user.playerLv.value(), user.xp.value());
    state["happyMedal"] = std::to_string(user.happyMedal.value());
    state["gachaTicket"] = std::to_string(user.gachaTicket.value());
    std::string towers;
    for (const auto& [id, tower] : user.tower) {
        // One tower is written as id:level/rarity, so a level-up or an awakening applied too early
        // changes this text.
        towers += fmt::format("{}:{}/{} ", id, tower->towerLv.value(), tower->rarity.value());
    }
    state["towers"] = towers;
    // Whole containers are printed by fmt, a map as {1: 10} and a list as [20005]. The expected
    // texts in the case table must match this form to the space.
    state["towerMedal"] = fmt::format("{}", user.towerMedal);
    state["uniqueItems"] = fmt::format("{}", user.uniqueItems);
    // Only the number of formations is recorded, as with the boost logs, missions and mails; an
    // entry added or removed shows up as a different count.
    state["formations"] = std::to_string(user.groupings.size());
    state["storyLog"] = fmt::format("{}", user.storyLog);
    state["boostLogs"] = std::to_string(user.boostItemLogList.size());
    state["clearStages"] = fmt::format("{}", user.clearStages);
    state["missions"] = fmt::format("{} {}", user.missionInfo.size(), user.dailyMissionInfo.size());
    state["mailbox"] = fmt::format("{} {}", user.mailBox.size(), user.existsSomethingInMailbox.value());
    state["review"] = fmt::format("{}", user.review.value());
    state["notice"] = fmt::format("{}", user.noticeLastAccessed);
    state["coinBankLevel"] = std::to_string(user.coinBankLevel.value());
    state["paidUser"] = fmt::format("{}", user.paidUser.value());
    // From here on come the show times in milliseconds. Some show calls stamp theirs before
    // sending, which is why those cases list a change although the call fails.
    state["gachaShow"] = std::to_string(session.lastGachaShowTime.ToUnixMilliseconds());
    state["eventShow"] = std::to_string(session.lastEventShowTime.ToUnixMilliseconds());
    state["velmorShow"] = std::to_string(session.lastVelmorShowTime.ToUnixMilliseconds());
    state["rankingShow"] = std::to_string(session.lastRankingBattleShowTime.ToUnixMilliseconds());
    state["campaignShow"] = std::to_string(session.lastCampaignShowTime.ToUnixMilliseconds());
    state["towerSalesShow"] = std::to_string(session.lastTowerSalesShowTime.ToUnixMilliseconds());
    state["iapShow"] = std::to_string(session.lastIapShowTime.ToUnixMilliseconds());
    return state;
}

// One row of the table: a call to make and what it may change although it fails. An empty change
// list means that the state must stay exactly as it was.
struct FailedCase {
    std::string name;
    // A factory and not a finished call, so that whatever the service changes while building the
    // call also happens after the snapshot.
    std::function<ApiCall<>(INetworkManager&)> make;
    // The keys are those of Snapshot, and each value is the whole text expected afterwards, not a
    // difference.
    State changedBeforeSending;
};

using FailedCallTest = ApiTest;

TEST_F(FailedCallTest, AFailedCallIsReportedFirstAndChangesOnlyWhatItChangesBeforeSending) {
    CompleteTutorialThroughService();
    // The balances are filled first, so that a cost taken too early would have something to be
    // taken from and would show in the snapshot.
    Grant(1000, 500, 100, 1000, T);
    EditAccount(
        [](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            // The item amounts here are the starting point for the two item cases: two of item 501
            // and one of item 301.
            state["show"]["itemList"] =
                nlohmann::json::array({{{"id", 501}, {"amount", 2}}, {{"id", 301}, {"amount", 1}}});
            return state.dump();
        },
        T);
    // Brings the grant and the edited items to the client. It has to happen while the server still
    // answers, before the Kill below.
    Reload(T);
    // The clock stays at T for the whole table, so each call that stamps a show time is expected
    // to write exactly this text.
    const std::string stamp = std::to_string(T);
    // One run shared by the battle, ranking and coin rush cases, which capture it by reference; it
    // must live until the loop has ended.
    auto run = NewRun(1102, T);
    ShopData daily;
    daily.productId = 1;
    daily.price = 20;
    daily.itemData = ItemCountData(ItemType::Stamina, 4, 10);

    // The order of the rows matters, since changes made before sending stay for later rows. Items
    // start as {301: 1, 501: 2}; the boost case leaves {301: 1, 501: 1}, and the coupon case then
    // expects {301: 0, 501: 1}. The velmor/show that must not stamp runs before the one that does,
    // because a stamp already set to T would hide a wrong second one.
    const std::vector<FailedCase> cases = {
        {"users/levelup", [](auto& n) { return UserApiService::UserLevelUp(n); }, {}},
        {"stamina/heal/jewel", [](auto& n) { return UserApiService::StaminaHealByJewel(n); }, {}},
        {"stamina/heal/video", [](auto& n) { return UserApiService::StaminaHealByVideo(n, false); }, {}},
        {"story/complete", [](auto& n) { return UserApiService::StoryComplete(n, 20005); }, {{"storyLog", "[20005]"}}},
        {"users/delete", [](auto& n) { return UserApiService::UserDelete(n); }, {}},
        {"tower/levelup", [](auto& n) { return TowerApiService::TowerLevelup(n, 1, 1); }, {}},
        {"tower/awake", [](auto& n) { return TowerApiService::TowerAwake(n, 1); }, {}},
        {"tower/sales/show", [](auto& n) { return TowerApiService::TowerSalesShow(n); }, {{"towerSalesShow", stamp}}},
        {"formation/buy", [](auto& n) { return FormationApiService::FormationBuy(n); }, {}},
        {"formation/update",
         [](auto& n) { return FormationApiService::FormationUpdate(n, {{.idx = 0, .name = "x"}}, 0); },
         {}},
        {"showcase/show", [](auto& n) { return ShowcaseApiService::ShowcaseShow(n); }, {}},
        {"battle/start", [&](auto& n) { return BattleApiService::BattleStart(n, run, 0); }, {}},
        {"battle/win", [&](auto& n) { return BattleApiService::BattleWin(n, run, 0); }, {}},
        {"battle/lose", [&](auto& n) { return BattleApiService::BattleLose(n, run); }, {}},
        {"battle/skip", [](auto& n) { return BattleApiService::BattleSkip(n, 1102, 1, {}); }, {}},
        {"ranking-battle/start", [&](auto& n) { return BattleApiService::RankingBattleStart(n, 7, run); }, {}},
        {"ranking-battle/show",
         [](auto& n) { return BattleApiService::RankingBattleShow(n); },
         {{"rankingShow", stamp}}},
        {"campaign/show", [](auto& n) { return BattleApiService::CampaignShow(n); }, {{"campaignShow", stamp}}},
        {"coinrush/win", [&](auto& n) { return CoinRushApiService::CoinRushWin(n, run); }, {}},
        {"coinrush/recovery", [](auto& n) { return CoinRushApiService::CoinRushRecovery(n, true, false, false); }, {}},
        {"gacha/show", [](auto& n) { return GachaApiService::GachaShow(n); }, {{"gachaShow", stamp}}},
        {"gacha/pull",
         [](auto& n) {
             Api::Gacha gacha;
             gacha.id = 1;
             gacha.gachaSeriesId = 1;
             auto pull = GachaApiService::GachaPull(n, gacha, T, 1, ItemType::None, false, false);
             // A pull has its own result type with a queue of towers. The routine is moved and the
             // result shared into a plain ApiCall<>, so the row fits the common factory type.
             return ApiCall<>{std::move(pull.routine), pull.result};
         },
         {}},
        {"shop/daily/buy", [&](auto& n) { return ShopApiService::ShopDailyBuy(n, daily, 1, T, false, false); }, {}},
        {"shop/tower/buy", [](auto& n) { return ShopApiService::ShopTowerBuy(n, 5, 0, 30); }, {}},
        {"item/boost-item/use",
         [](auto& n) { return ItemApiService::UseCoinBankBoostItem(n, 501, 1, Timestamp::FromUnixMilliseconds(T)); },
         {{"uniqueItems", "{301: 1, 501: 1}"}}},
        {"item/medal-coupon/use",
         [](auto& n) {
             // The coupon is spent and its 10 medals of tower 1 are added before sending, so both
             // keys change. The used-up item stays in the map with amount 0 and is not erased.
             return ItemApiService::UseMedalCouponItem(n, 301,
                                                       std::make_shared<ItemCountData>(ItemType::TowerMedal, 1, 10),
                                                       Timestamp::FromUnixMilliseconds(T));
         },
         {{"uniqueItems", "{301: 0, 501: 1}"}, {"towerMedal", "{1: 10}"}}},
        {"coin-bank/open",
         [](auto& n) { return CoinBankApiService::CoinBankOpen(n, Timestamp::FromUnixMilliseconds(T), false, false); },
         {}},
        {"coin-bank/levelup",
         [](auto& n) { return CoinBankApiService::CoinBankLevelUp(n, Timestamp::FromUnixMilliseconds(T), 2); },
         {}},
        {"iap/shop/show", [](auto& n) { return IapApiService::IapShopShow(n); }, {{"iapShow", stamp}}},
        {"iap/shop/android video",
         [](auto& n) {
             return IapApiService::IapWatchVideo(n, IapCaller::NORMAL, "video_91", Timestamp::FromUnixMilliseconds(T),
                                                 true, false);
         },
         {}},
        {"event/show", [](auto& n) { return EventApiService::EventShow(n); }, {{"eventShow", stamp}}},
        {"event/end", [](auto& n) { return EventApiService::EventEnd(n, 3, 100, T); }, {}},
        {"velmor/show without stamp", [](auto& n) { return VelmorApiService::VelmorShow(n, false); }, {}},
        {"velmor/show", [](auto& n) { return VelmorApiService::VelmorShow(n, true); }, {{"velmorShow", stamp}}},
        {"velmor/end",
         [](auto& n) { return VelmorApiService::VelmorEnd(n, Api::VelmorStatus{.velmorScheduleId = 1}, T); },
         {}},
        {"mission/show", [](auto& n) { return MissionApiService::MissionShow(n); }, {}},
        {"mission/receive",
         [](auto& n) { return MissionApiService::MissionReceive(n, 1, Timestamp::FromUnixMilliseconds(T)); },
         {}},
        {"mailbox/show", [](auto& n) { return MailBoxApiService::MailboxShow(n); }, {}},
        {"login-bonus/receive",
         [](auto& n) {
             // The callback reports a test failure if it is run at all, so the row also proves
             // that a failed receive never calls it.
             return LoginBonusApiService::LoginBonusReceive(n, 1, Timestamp::FromUnixMilliseconds(T),
                                                            [] { ADD_FAILURE() << "the action runs on success only"; });
         },
         {}},
        {"notice/show", [](auto& n) { return NoticeApiService::NoticeShow(n); }, {}},
        {"review/check", [](auto& n) { return ReviewApiService::ReviewCheck(n); }, {}},
    };

    // Everything that needs an answer is done by now; from here on no call can reach the server.
    _server->Kill();
    for (const FailedCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Taken anew in each turn, because earlier rows may have left their own changes in the
        // state.
        State expected = Snapshot(*_user);
        for (const auto& [key, value] : each.changedBeforeSending) {
            // Replaces the text of an existing key. A misspelt key would add an entry that
            // Snapshot never writes, and the comparison below would fail.
            expected[key] = value;
        }
        ApiCall<> call = each.make(Network());
        // A second owner of the outcome: the routine is moved away below, and the screen's hook
        // and the later checks still need the result.
        std::shared_ptr<ApiOutcome> outcome = call.result;
        bool failedBeforeScreen = false;
        // The hook runs at the moment the screen opens and records whether the outcome already
        // says failure. It must be set before the routine starts. It captures locals of this turn
        // by reference, and the next turn replaces it.
        screen->onInit = [&] { failedBeforeScreen = outcome->IsFailure() && !outcome->success.value(); };
        // The counter runs on over all rows, so the wait below looks for an increase and not for a
        // fixed number.
        const int opened = screen->inits;
        host->StartRoutine(std::move(call.routine));
        // Stops the whole test if no screen opens, as the checks after it rely on the call having
        // failed.
        ASSERT_TRUE(RunUntil([&] { return screen->inits > opened; })) << "no error screen";
        EXPECT_TRUE(failedBeforeScreen) << "the caller is told before the screen opens";
        EXPECT_TRUE(outcome->IsFailure());
        EXPECT_EQ(Snapshot(*_user), expected);
        // The player closes the screen; the title scene is loaded, and the host on the root lives on.
        screen->shown = false;
        // Gives the closing and the scene change a few frames to finish before the next row
        // starts.
        Frames(3);
        // The next turn starts its routine on this same host, so the host must have survived the
        // scene change.
        ASSERT_TRUE(host != nullptr);
    }
    // The loop only waits for at least one more screen in each turn. The total catches a row that
    // opened two.
    EXPECT_EQ(static_cast<size_t>(screen->inits), cases.size());
    EXPECT_FALSE(scenesBuilt.empty()) << "the error screen ends at the title scene";
}

TEST_F(FailedCallTest, ARefusedPullQueuesNoTowersAndATransferRefusalShowsNoScreen) {
    // The server is running here and no jewels were granted, so the failure is an answer from the
    // server and not a lost connection.
    auto pull = GachaApiService::GachaPull(Network(), Api::Gacha{.id = 1, .gachaSeriesId = 1}, T, 10, ItemType::None,
                                           false, false);
    ASSERT_TRUE(RunUntilSettled(pull));
    EXPECT_TRUE(pull.result->IsFailure()) << "no jewels: the server refuses";
    EXPECT_TRUE(pull.result->queue.empty());
    EXPECT_EQ(screen->inits, 1);

    // The first screen is closed before the next call, so that the unchanged count at the end
    // speaks for the transfer alone.
    screen->shown = false;
    Frames(3);
    auto transfer = TransferApiService::TransferDevice(Network(), _client->userId, 12345);
    ASSERT_TRUE(RunUntilSettled(transfer));
    // A refused transfer is not handled like the refused pull: the answer arrives as one queued
    // false. The size is asserted first because front() needs an element.
    ASSERT_EQ(transfer.result->queue.size(), 1u);
    EXPECT_FALSE(transfer.result->queue.front()) << "a wrong code is refused";
    EXPECT_EQ(screen->inits, 1) << "the transfer screen tells the player; no error screen";
}

}  // namespace

}  // namespace Vesk::Testing
