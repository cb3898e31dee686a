// The battle, coin rush, gacha, shop and coin-bank services against the real server: each call is applied through
// the game's own rules, and afterwards the server's users/show agrees with the client's state.

#include <memory>

#include "ApiFixture.h"
#include "api/BattleApiService.h"
#include "api/CoinBankApiService.h"
#include "api/GachaApiService.h"
#include "api/ShopApiService.h"
#include "api/TowerApiService.h"
#include "data/master/StageTables.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "harness/OneLaw.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

// Follows one account through four scenarios, each a chain of service calls whose later steps
// build on what the earlier ones left in _user. Succeed runs a call to its end, so results,
// callbacks and _user are read only after it. The clock starts at T and moves forward within a
// test, and CheckLaw takes the time at which client and server are compared. Balances are mostly
// checked as differences from a value read just before the call, so a step put in between would
// shift the expected number.
constexpr int64_t T = ServerTest::START_TIME;

using BattleAndShopServicesTest = ApiTest;

TEST_F(BattleAndShopServicesTest, WinsLossesAndSkipsPayWhatTheServerPays) {
    const int32_t stamina = _user->stamina.value();
    // The first win ends with the whole battle HP left, and the clear rank read afterwards is 3.
    // The skip at the end of this test needs that rank.
    const int32_t fullShield = BattleLogic::GetBattleMaxHp(*_user, 0, false);
    WinThroughServices(1102, fullShield, T);
    EXPECT_EQ(UserDataLogic::GetStageClearRank(*_user, 1102), 3);
    EXPECT_EQ(_user->stamina.value(), stamina - 10) << "the stage's stamina is paid on the win";
    EXPECT_EQ(attribution.events, (std::vector<std::string>{"level_N1-2_victory"})) << "a first clear";
    CheckLaw(T + MINUTE, "battle/win");
    // This win of the same stage leaves only 1 shield, yet the skip below still finds the stage
    // skippable, so a poorer win must not take away the earlier rank.
    WinThroughServices(1102, 1, T + 2 * MINUTE);
    EXPECT_EQ(attribution.events.size(), 1u) << "a second win is no first clear";
    WinThroughServices(1201, 1, T + 4 * MINUTE);
    EXPECT_EQ(attribution.events.back(), "level_H1-1_victory");
    // The event list is cumulative: one entry from 1102 and one from 1201 make 2, and the count
    // must stay there after 3001.
    WinThroughServices(3001, 1, T + 6 * MINUTE);
    EXPECT_EQ(attribution.events.size(), 2u) << "an event stage sends none";
    CheckLaw(T + 7 * MINUTE, "battle/win of three stages");

    // A loss pays nothing and costs no stamina.
    SetTime(T + 8 * MINUTE);
    auto run = NewRun(1102, T + 8 * MINUTE);
    run->senninIds = {3, 4};
    auto start = BattleApiService::BattleStart(Network(), run, 0);
    Succeed(start, "battle/start");
    // Read after the start, so the comparison covers the loss call alone. The same value is the
    // base for the skips: two at 10 stamina each give before - 20.
    const int32_t before = _user->stamina.value();
    auto lose = BattleApiService::BattleLose(Network(), run);
    Succeed(lose, "battle/lose");
    EXPECT_TRUE(lose.result->success.value());
    EXPECT_EQ(_user->stamina.value(), before);
    CheckLaw(T + 8 * MINUTE, "battle/lose");

    // Two skips of the three-star stage: one reward each, and the stamina of both.
    std::vector<BattleReward> rewards;
    // The callback fills the local vector by reference while the call runs, so the vector has to
    // outlive the Succeed below. It gets one entry for each skip, not a sum.
    auto skip = BattleApiService::BattleSkip(Network(), 1102, 2, {},
                                             [&](const std::vector<BattleReward>& given) { rewards = given; });
    Succeed(skip, "battle/skip");
    EXPECT_EQ(rewards.size(), 2u);
    EXPECT_EQ(_user->stamina.value(), before - 20);
    CheckLaw(T + 8 * MINUTE, "battle/skip");
}

TEST_F(BattleAndShopServicesTest, CoinRushPaysTheRawCoinsAndItsPlaysAreRecovered) {
    WinThroughServices(1102, 1, T);
    SetTime(T + 2 * MINUTE);
    auto run = NewRun(5001, T + 2 * MINUTE);
    auto start = CoinRushApiService::CoinRushStart(Network(), run);
    Succeed(start, "coinrush/start");
    SetTime(T + 3 * MINUTE);
    // The collected coins are put on the run between start and win, because the win reports what
    // the run holds. With no bonus in force, 500 reaches both the shown reward and the balance
    // unchanged.
    run->coin = 500;
    const int32_t coins = _user->coin.value();
    Api::BattleWinApiRes shown;
    auto win =
        CoinRushApiService::CoinRushWin(Network(), run, [&](const Api::BattleWinApiRes& local) { shown = local; });
    Succeed(win, "coinrush/win");
    EXPECT_EQ(shown.battleReward.coin, 500) << "no campaign and no monthly pass";
    EXPECT_EQ(shown.battleReward.xp, 5) << "the stage row's experience";
    EXPECT_EQ(_user->coin.value(), coins + 500);
    EXPECT_TRUE(UserDataLogic::HasClearedCoinRushStage(*_user, 5001));
    CheckLaw(T + 3 * MINUTE, "coinrush/win");

    // The jewel heal spends the setting's jewels; the video heal none.
    GrantAndReload(0, 40, 0, 0, T + 4 * MINUTE);
    // The flags choose how the heal is paid: the first for jewels, the second for a video. From
    // the 40 jewels granted, 10 remain after this heal, so it took 30; the video heal must leave
    // the same 10.
    auto byJewel = CoinRushApiService::CoinRushRecovery(Network(), true, false, false);
    Succeed(byJewel, "coinrush/recovery by jewels");
    EXPECT_EQ(_user->jewel.value(), 10);
    auto byVideo = CoinRushApiService::CoinRushRecovery(Network(), false, true, false);
    Succeed(byVideo, "coinrush/recovery by video");
    EXPECT_EQ(_user->jewel.value(), 10);
    CheckLaw(T + 4 * MINUTE, "coinrush/recovery");
}

TEST_F(BattleAndShopServicesTest, GachaPullsQueueTheirTowersInTheServersOrder) {
    GrantAndReload(0, 3000, 0, 0, T);
    auto show = GachaApiService::GachaShow(Network());
    Succeed(show, "gacha/show");
    // An assertion that stops the test, since gachaList[0] is used for the pull below.
    ASSERT_EQ(_user->gachaList.size(), 3u);
    EXPECT_EQ(SessionData::Instance().lastGachaShowTime.ToUnixMilliseconds(), T);

    // The history is loaded before the pull only so that its removal can be seen; without this,
    // the check for an empty pointer after the pull would prove nothing.
    auto history = GachaApiService::GachaHistoryShow(Network());
    Succeed(history, "gacha/history/show");
    ASSERT_TRUE(_user->gachaHistory);
    auto pull = GachaApiService::GachaPull(Network(), _user->gachaList[0], T, 10, ItemType::None, false, false);
    Succeed(pull, "gacha/pull");
    // The towers of one call arrive as a single batch: the queue has one element, and that element
    // holds all ten.
    ASSERT_EQ(pull.result->queue.size(), 1u);
    EXPECT_EQ(pull.result->queue.front().size(), 10u);
    EXPECT_EQ(_user->jewel.value(), 0) << "ten pulls cost 3000 jewels";
    EXPECT_FALSE(_user->gachaHistory) << "a pull drops the history so that it is fetched again";
    CheckLaw(T, "gacha/pull");

    auto again = GachaApiService::GachaHistoryShow(Network());
    Succeed(again, "gacha/history/show");
    // Ten pulls made in one call form one history entry that carries the whole price of 3000, not
    // ten entries of 300.
    ASSERT_EQ(_user->gachaHistory->histories.size(), 1u);
    EXPECT_EQ(_user->gachaHistory->histories[0].jewel, 3000);
}

TEST_F(BattleAndShopServicesTest, TowerSalesShopAndCoinBank) {
    auto sales = TowerApiService::TowerSalesShow(Network());
    Succeed(sales, "tower/sales/show");
    ASSERT_EQ(_user->towerSalesData.size(), 1u);
    EXPECT_EQ(_user->towerSalesData[0].towerid, 5);
    EXPECT_EQ(SessionData::Instance().lastTowerSalesShowTime.ToUnixMilliseconds(), T);

    // Grant and SetList both edit the account on the server; the single Reload after them brings
    // both changes to the client before it spends them.
    Grant(0, 0, 25, 0, T);
    SetList("medalList", R"([{"towerId": 5, "amount": 10}])", T);
    Reload(T);
    // The price is paid from two purses: 10 medals of tower 5 itself, which uses up the list set
    // above, and 20 happy medals, which leaves 25 - 20 = 5.
    auto buy = ShopApiService::ShopTowerBuy(Network(), 5, 10, 20);
    Succeed(buy, "shop/tower/buy");
    EXPECT_TRUE(UserDataLogic::HasTower(*_user, 5));
    EXPECT_EQ(_user->happyMedal.value(), 5);
    CheckLaw(T, "shop/tower/buy");

    // Ten minutes fill the bank with 50 coins; a video doubles them.
    SetTime(T + 10 * MINUTE);
    const int32_t coins = _user->coin.value();
    // The first flag is the video, so 50 coins become 100. The time passed matches the clock set
    // above, ten minutes after T.
    auto open =
        CoinBankApiService::CoinBankOpen(Network(), Timestamp::FromUnixMilliseconds(T + 10 * MINUTE), true, false);
    Succeed(open, "coin-bank/open");
    EXPECT_EQ(_user->coin.value(), coins + 100);
    // The test itself moves the client's idle time to the moment of opening, before the two states
    // are compared.
    _user->idleTreasureTime = Timestamp::FromUnixMilliseconds(T + 10 * MINUTE);
    CheckLaw(T + 10 * MINUTE, "coin-bank/open");

    GrantAndReload(0, 150, 0, 0, T + 10 * MINUTE);
    // The last argument is the level to reach. Of the 150 jewels granted 50 remain, so level 2
    // costs 100.
    auto level = CoinBankApiService::CoinBankLevelUp(Network(), Timestamp::FromUnixMilliseconds(T), 2);
    Succeed(level, "coin-bank/levelup");
    EXPECT_EQ(_user->coinBankLevel.value(), 2);
    EXPECT_EQ(_user->jewel.value(), 50);
    CheckLaw(T + 10 * MINUTE, "coin-bank/levelup");
}

}  // namespace

}  // namespace Vesk::Testing
