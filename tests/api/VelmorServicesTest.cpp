// The collaboration services against the real server: each call is applied through the game's own rules, and
// afterwards the server's users/show agrees with the client's state.

#include <memory>

#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/ShopApiService.h"
#include "api/VelmorApiService.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "harness/OneLaw.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

constexpr int64_t T = ServerTest::START_TIME;

using VelmorServicesTest = ApiTest;

TEST_F(VelmorServicesTest, ACollaborationIsStartedDrawnFromBoughtFromAndSettled) {
    CompleteTutorialThroughService();
    auto unstamped = VelmorApiService::VelmorShow(Network(), false);
    Succeed(unstamped, "velmor/show");
    EXPECT_EQ(SessionData::Instance().lastVelmorShowTime, Timestamp::MinValue()) << "asked not to stamp";
    auto show = VelmorApiService::VelmorShow(Network(), true);
    Succeed(show, "velmor/show");
    EXPECT_EQ(SessionData::Instance().lastVelmorShowTime.ToUnixMilliseconds(), T);
    ASSERT_TRUE(_user->velmorData);
    const Api::VelmorApiData velmor = *_user->velmorData;
    ASSERT_NE(velmor.id, 0);

    auto start = VelmorApiService::VelmorStart(Network(), velmor, T);
    Succeed(start, "velmor/start");
    EXPECT_EQ(UserDataLogic::GetVelmorMissionPoint(*_user), 3);
    CheckLaw(T, "velmor/start");

    // Two draws of coins or 30 tickets each: a second 30 tickets would pass the limit of 50 and comes by mail.
    int heard = 0;
    auto pull = VelmorApiService::VelmorOmikujiPull(Network(), 1, 2, Timestamp::FromUnixMilliseconds(T),
                                                    [&](const Api::VelmorOmikujiPullApiRes& answer) {
                                                        ++heard;
                                                        EXPECT_EQ(answer.result.size(), 2u);
                                                    });
    Succeed(pull, "velmor/omikuji/pull");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(UserDataLogic::GetVelmorMissionPoint(*_user), 1) << "a point a draw";
    EXPECT_EQ(UserDataLogic::GetVelmorTotallyUsedMissionPoint(*_user), 2);
    EXPECT_LE(_user->gachaTicket.value(), 50);
    CheckLaw(T, "velmor/omikuji/pull");

    const int32_t coins = _user->coin.value();
    auto reward = VelmorApiService::VelmorTotalRewardReceive(Network(), *VelmorRewardDataHolder::Instance().Find(1), T);
    Succeed(reward, "velmor/reward/receive");
    EXPECT_EQ(_user->coin.value(), coins + 100);
    CheckLaw(T, "velmor/reward/receive");

    // Collaboration points for the shop, and jewels for mission points and a daily-shop buy.
    EditAccount(
        [](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            state["show"]["velmorStatus"]["eventPoint"] = 5;
            state["show"]["coreData"]["jewelFree"] = 40;
            return state.dump();
        },
        T);
    Reload(T);
    auto points = VelmorApiService::VelmorPointBuy(Network(), *VelmorDataHolder::Instance().Find(1), 2);
    Succeed(points, "velmor/point/buy");
    EXPECT_EQ(UserDataLogic::GetVelmorMissionPoint(*_user), 3);
    EXPECT_EQ(_user->jewel.value(), 20) << "ten jewels a point";
    CheckLaw(T, "velmor/point/buy");

    const int32_t before = _user->coin.value();
    auto shop = VelmorApiService::VelmorShopBuy(Network(), *VelmorShopDataHolder::Instance().Find(1), 1);
    Succeed(shop, "velmor/shop/buy");
    EXPECT_EQ(_user->coin.value(), before + 50);
    EXPECT_EQ(UserDataLogic::GetVelmorEventPoint(*_user), 0);
    EXPECT_EQ(UserDataLogic::GetPurchasedEventProduct(*_user, UserDataLogic::EventShop::Velmor, 1), 1);
    EXPECT_EQ(UserDataLogic::GetPurchasedEventProduct(*_user, UserDataLogic::EventShop::Theme, 1), 0)
        << "the theme event's open shop has a row 1 too; the purchase counts only in its own shop";
    CheckLaw(T, "velmor/shop/buy");

    // A daily-shop buy clears the daily-shop mission, whose reward is a mission point.
    ShopData stamina;
    stamina.productId = 1;
    stamina.price = 20;
    stamina.itemData = ItemCountData(ItemType::Stamina, 4, 10);
    auto daily = ShopApiService::ShopDailyBuy(Network(), stamina, 1, T, false, false);
    Succeed(daily, "shop/daily/buy");
    auto mission = VelmorApiService::VelmorMissionReceive(Network(), *VelmorMissionDataHolder::Instance().Find(3), T);
    Succeed(mission, "velmor/mission/receive");
    EXPECT_TRUE(mission.result->success.value());
    EXPECT_EQ(UserDataLogic::GetVelmorMissionPoint(*_user), 4);
    CheckLaw(T, "velmor/mission/receive");

    auto quiet = VelmorApiService::VelmorAnnouncementDisable(Network(), velmor.id, T);
    Succeed(quiet, "velmor/announcement/disable");
    EXPECT_TRUE(UserDataLogic::GetShouldSkipClosingVelmorAnnouncement(*_user, velmor.id));
    CheckLaw(T, "velmor/announcement/disable");

    // After its shop has closed, the points left are settled in coins once, and the status starts afresh.
    const int64_t later = velmor.shopEndTime + MINUTE;
    Reload(later);
    ASSERT_TRUE(_user->unprocessedVelmorStatus);
    const Api::VelmorStatus left = *_user->unprocessedVelmorStatus;
    EXPECT_EQ(left.velmorScheduleId, velmor.id);
    const int32_t held = _user->coin.value();
    auto end = VelmorApiService::VelmorEnd(Network(), left, later);
    Succeed(end, "velmor/end");
    // The settings pay 20 coins a mission point and 10 an event point.
    EXPECT_EQ(_user->coin.value(), held + 20 * left.missionPoint + 10 * left.eventPoint);
    EXPECT_EQ(_user->velmorStatus->velmorScheduleId, 0);
    EXPECT_EQ(_user->unprocessedVelmorStatus->missionPoint, 0);
    CheckLaw(later, "velmor/end");
}

}  // namespace

}  // namespace Vesk::Testing
