#include <thread>

#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/user/LoginSync.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/OfferwallManager.h"
#include "platform/PlatformFixture.h"

namespace Vesk::Testing {
namespace {

using Env = PackageSetting::ServerEnvType;
using Params = EventParameters;
using Named = std::vector<AnalyticsParameter>;

class TrackingTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // AttributionManager is used through static calls and keeps its state between tests, such
        // as being started or holding an invite link. It is reset before and after each test.
        AttributionManager::ResetForTesting();
    }
    void TearDown() override {
        AttributionManager::ResetForTesting();
        PlatformTest::TearDown();
    }
    AnalyticsManager& MakeAnalytics() { return Node::Create("Analytics").AddComponent<AnalyticsManager>(); }
};

TEST_F(TrackingTest, EachServiceGetsItsOwnNamesAndParameters) {
    Install(DeviceKind::Android);
    AnalyticsManager& analyticsManager = MakeAnalytics();
    analytics.events.clear();
    // Both services are expected to send the number 120.5 as text, not the display text "¥120".
    const StoreProduct product{
        .definitionId = "jewel_a",
        .transactionId = "T1",
        .metadata = {.localizedPriceString = "¥120", .localizedPrice = 120.5, .isoCurrencyCode = "JPY"}};
    IapData row;
    row.platform = 1;
    // One row of the table: what to send, and what each service should have recorded. The
    // analytics parameters are a vector, so their order is compared too.
    struct Case {
        // The lambdas capture by reference and run in the loop below, while the managers, the
        // product and the row they use are still alive.
        std::function<void()> send;
        std::vector<std::pair<std::string, Params>> attribution;
        std::vector<std::pair<std::string, Named>> analytics;
    };
    const std::vector<Case> cases = {
        {[&] {
             // Only some levels are reported: 2 is, 3 is not. Level 100 is sent to attribution
             // alone, so the analytics list ends after level 2.
             AttributionManager::SendLevelUpEvent(2);
             analyticsManager.SendLevelUpEvent(2);
             AttributionManager::SendLevelUpEvent(3);
             analyticsManager.SendLevelUpEvent(3);
             AttributionManager::SendLevelUpEvent(100);
         },
         {{"player_levelup_2", {}}, {"player_levelup_100", {}}},
         {{"player_levelup_2", {}}}},
        {[&] {
             // The event has the same name in both services, but the page is sent as "show_page"
             // to attribution and as "page_name" to analytics.
             AttributionManager::SendShowPageEvent("GachaPage");
             analyticsManager.SendShowPageEvent("GachaPage");
         },
         {{"show_page", {{"show_page", "GachaPage"}}}},
         {{"show_page", {{"page_name", "GachaPage"}}}}},
        {[&] {
             AttributionManager::SendBattleStartEvent(1102);
             analyticsManager.SendBattleStartEvent(1102);
             // Only analytics is called for the ranking battle, so attribution must record a
             // single event.
             analyticsManager.SendRankingBattleStartEvent(7);
         },
         {{"battle_start", {{"battle_start", "1102"}}}},
         {{"battle_start", {{"stage_id", "1102"}}}, {"ranking_battle_start", {{"stage_id", "7"}}}}},
        {[&] {
             // The numbers become part of the event name. Stage 2-5 keeps its hyphen for
             // attribution, "level_N2-5_victory", and gets an underscore for analytics,
             // "level_N2_5_victory".
             AttributionManager::SendNormalStageClearEvent(2, 5);
             analyticsManager.SendNormalStageClearEvent(2, 5);
             AttributionManager::SendHardStageClearEvent(3, 10);
         },
         {{"level_N2-5_victory", {}}, {"level_H3-10_victory", {}}},
         {{"level_N2_5_victory", {}}}},
        {[&] {
             // Attribution carries the awake count twice, as "awake_count" and as
             // "new_awake_count", both "2" here. Analytics sends it once.
             AttributionManager::SendTowerAwakeEvent(50001, 2);
             analyticsManager.SendTowerAwakeEvent(50001, 2);
         },
         {{"tower_awake", {{"awake_count", "2"}, {"tower_id", "50001"}, {"new_awake_count", "2"}}}},
         {{"tower_awake", {{"tower_id", "50001"}, {"new_awake_count", "2"}}}}},
        {[&] {
             // A ticket pull is a currency pull even when it is a bargain one.
             AttributionManager::SendGachaEvent(0, 1, ItemType::Gacha_Ticket, true);
             // The item decides before the bargain flag does: each kind of ticket has a name of
             // its own without parameters. Only the jewel pull below, with the flag set, becomes
             // "buy_otoku_gacha" with 300 jewels and a count of 10.
             AttributionManager::SendGachaEvent(0, 1, ItemType::Constant_Gacha_Ticket, false);
             AttributionManager::SendGachaEvent(300, 10, ItemType::FreeJewel, true);
             analyticsManager.SendGachaEvent(300, 10, ItemType::FreeJewel, false);
         },
         {{"currency_gacha", {}},
          {"constant_currency_gacha", {}},
          {"buy_otoku_gacha", {{"use_jewel", "300"}, {"count", "10"}}}},
         {{"buy_gacha", {{"count", "10"}, {"use_jewel", "300"}}}}},
        {[&] {
             // The id and the price come from the store's product. The row adds only its platform,
             // "1", to the analytics event, and its own product id is left empty to show that it
             // is not used.
             AttributionManager::SendPurchaseEvent(product);
             analyticsManager.SendPurchaseEvent(row, product);
         },
         {{"purchase", {{"content_id", "jewel_a"}, {"order_id", "T1"}, {"revenue", "120.5"}, {"currency", "JPY"}}}},
         {{"jewel_purchase", {{"product_id", "jewel_a"}, {"price", "120.5"}, {"platform", "1"}}}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The recorders are shared by the cases, so they are emptied first and each comparison
        // sees only its own events.
        attribution.events.clear();
        analytics.events.clear();
        cases[i].send();
        EXPECT_EQ(attribution.events, cases[i].attribution) << "case " << i;
        EXPECT_EQ(analytics.events, cases[i].analytics) << "case " << i;
    }
    // The result tells whether a tutorial phase has an event. Phase 20 has one and phase 21 has
    // none, so the last recorded event is still that of phase 20.
    EXPECT_TRUE(AttributionManager::SendTutorialProgressEvent(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1));
    EXPECT_FALSE(AttributionManager::SendTutorialProgressEvent(TutorialPhase::_21_BATTLE_RULE_EXPLAIN_2));
    EXPECT_EQ(attribution.events.back().first, "tutorial_01_battle_start");
}

TEST_F(TrackingTest, OffAPhoneAnalyticsSendsNothing) {
    // No phone is installed in this test, so the manager must stay silent although the same calls
    // are made.
    AnalyticsManager& manager = MakeAnalytics();
    manager.SendLoginEvent();
    manager.LevelChanged(5);
    manager.SetUserId();
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(analytics.userId.empty());
    EXPECT_TRUE(analytics.calls.empty());  // not started either
    AttributionManager::SendLoginEvent();
    EXPECT_EQ(attribution.events.size(), 1U);  // attribution hands every call on
}

TEST_F(TrackingTest, TheUserIdCarriesTheServerAndNeverReachesTheLog) {
    Install(DeviceKind::Android);
    // Capturing starts before any id is handed on. The reference sees the lines added later, so
    // the check at the end covers the whole test.
    auto& lines = CaptureLog();
    MakeRoot();
    AnalyticsManager& manager = MakeAnalytics();
    // Production sends the bare id and staging puts "stg_" before it. All the other environments
    // listed, review included, share "dev_", so only production ids come without a prefix.
    for (const auto& [env, expected] : std::vector<std::pair<Env, std::string>>{{Env::PRODUCTION, "123456789"},
                                                                                {Env::STAGING, "stg_123456789"},
                                                                                {Env::DEV, "dev_123456789"},
                                                                                {Env::REVIEW, "dev_123456789"},
                                                                                {Env::OTHER, "dev_123456789"}}) {
        SetServer(env);
        AttributionManager::SetUserId();
        manager.SetUserId();
        EXPECT_EQ(attribution.customerUserId, expected);
        EXPECT_EQ(analytics.userId, expected);
    }
    // The invite link carries the id as its referrer; sharing formats it.
    Node::Create(AttributionCallbackScript::OBJECT_NAME).AddComponent<AttributionCallbackScript>();
    Frames(1);
    AttributionManager::Init();
    AttributionManager::Init();
    // The second Init must not start the service again.
    EXPECT_EQ(std::count(attribution.calls.begin(), attribution.calls.end(), "start"), 1);
    AttributionManager::GenerateInviteLink();
    // {0} becomes the user id in groups of three digits, and {1} becomes the link.
    AttributionManager::Invite("{0} {1}");
    // A short id is filled up to nine digits, so 12345 turns into 000-012-345. Changing it between
    // two invites also shows that the id is read at each call.
    user->userId = 12345;
    AttributionManager::Invite("id {0} at {1}");
    EXPECT_EQ(share.shared, (std::vector<std::string>{"123-456-789 https://invite.example/abc",
                                                      "id 000-012-345 at https://invite.example/abc"}));
    AttributionManager::Init();  // a new start forgets the link
    AttributionManager::Invite("{0}");
    // Without a link there is nothing to share, so this third invite leaves the count at 2.
    EXPECT_EQ(share.shared.size(), 2U);

    // An empty log would pass the loop below without checking anything, so there must be at least
    // one line.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("123456789"), std::string::npos) << line;
        EXPECT_EQ(line.find("12345 "), std::string::npos) << line;
    }
}

TEST_F(TrackingTest, AnalyticsAnswersFromAWorkerAreTakenOnTheMainThread) {
    Install(DeviceKind::Ios);
    auto& lines = CaptureLog();
    auto& wall = Node::Create("Offerwall").AddComponent<OfferwallManager>();
    AnalyticsManager& manager = MakeAnalytics();
    EXPECT_EQ(AnalyticsManager::Instance(), &manager);
    // Creating the manager only switches the automatic start off and asks for the dependency
    // check. The token is requested after that check has been answered.
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"auto off", "check"}));

    // Joining first means the callback has fully run. If the call count has not changed by then,
    // the work was left for the main thread and is not merely late.
    std::thread([this] { analytics.dependencies(DependencyStatus::Available); }).join();
    EXPECT_EQ(analytics.calls.size(), 2U);  // nothing runs on the worker
    Frames(1);
    EXPECT_EQ(analytics.calls.back(), "token");
    const std::string token = "push-token-secret-42";
    std::thread([&] { analytics.token(token); }).join();
    // The worker has delivered the token, but the manager may show it only after a frame has taken
    // it over on the main thread.
    EXPECT_FALSE(manager.GetDeviceToken().has_value());
    Frames(1);
    EXPECT_EQ(manager.GetDeviceToken(), token);

    // The offerwall gets the token no sooner than two seconds after it has connected.
    Frames(150);
    // These 150 frames pass without a connection, so they must not count towards the two seconds.
    EXPECT_TRUE(offerwall.calls.empty());
    offerwall.connected = true;
    // At 1.9 seconds after the connection nothing may be sent yet. The further 0.2 seconds bring
    // the total to about 2.1, past the limit, and the token goes out once.
    Frames(static_cast<int>(1.9 / Time::FIXED_STEP));
    EXPECT_TRUE(offerwall.calls.empty());
    Frames(static_cast<int>(0.2 / Time::FIXED_STEP));
    EXPECT_EQ(offerwall.calls, (std::vector<std::string>{"token " + token}));
    (void)wall;
    // The token is a secret of the device, so it must not turn up in a log line.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

TEST_F(TrackingTest, AFailedDependencyCheckFetchesNoToken) {
    Install(DeviceKind::Android);
    MakeAnalytics();
    analytics.dependencies(DependencyStatus::UnavailableMissing);
    // Gives the answer time to be handled, so the missing "token" call comes from the failed check
    // and not from a waiting answer.
    Frames(2);
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"auto off", "check"}));
}

class OfferwallTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        LoadTexts({"offerwall_again_later_title", "offerwall_again_later"});
        // A phone is the usual case here. The last test goes back to the desktop by resetting the
        // services.
        Install(DeviceKind::Android);
    }
    OfferwallManager& MakeManager() { return Node::Create("Offerwall").AddComponent<OfferwallManager>(); }
    /// Presses the offerwall button (a real one, through the hit test) and reports whether the try-again message came.
    bool PressButtonGivesTryAgain() {
        // Popups that are already open do not count. Only a rise above this number shows that the
        // button brought one up.
        const int before = popups->GetPopupCount();
        Node& canvas = MakeCanvas("ButtonCanvas", -200);
        Node& node = MakeRect(canvas, "OfferwallButton", {400, 200}, {120, 80});
        node.AddComponent<Image>();
        node.AddComponent<Button>();
        node.AddComponent<ShowOfferwallButtonScript>();
        Frames(1);
        Tap({400, 200});
        // Gives the popup time to open before the count is read. The canvas is then removed at
        // once, so the button does not stay behind for the rest of the test.
        Frames(25);
        DestroyNow(canvas);
        if (popups->GetPopupCount() == before) {
            return false;
        }
        // GetComponent gives null if the new popup is of another kind, and the check below then
        // reports false.
        auto* message = popups->Top()->popup->GetComponent<MessagePopupScript>();
        // The texts loaded in SetUp stand for themselves, so the shown words can be compared with
        // their keys.
        return message != nullptr && message->_titleText->Text() == "offerwall_again_later_title" &&
               message->_note->Text() == "offerwall_again_later";
    }
};

TEST_F(OfferwallTest, TheButtonBeforeTheUserIdIsConfirmedSaysTryAgainAndLeavesNoBlocker) {
    MakeRoot(Env::STAGING);
    OfferwallManager& manager = MakeManager();
    // Called before the service is connected. The id has to be kept and sent once the connection
    // is there.
    manager.SetUserId();
    offerwall.connected = true;
    Frames(3);
    EXPECT_EQ(offerwall.calls, (std::vector<std::string>{"user 123456789"}));  // plain id, no prefix
    EXPECT_TRUE(PressButtonGivesTryAgain());
    // A blocker left behind would keep the whole screen from taking input, so the count must be
    // back at zero.
    EXPECT_EQ(blockers->GetKeyCount(), 0);
}

TEST_F(OfferwallTest, AShowBlocksUntilDismissedAndAFailedRequestUnblocksAndSaysTryAgain) {
    MakeRoot(Env::STAGING);
    OfferwallManager& manager = MakeManager();
    // This event is what adds "level 1" to the calls. The test before this one does not raise it
    // and sees only the user id.
    UserDataLogic::OnCreated.Invoke();  // the login of a stored account
    manager.SetUserId();
    offerwall.connected = true;
    Frames(2);
    EXPECT_EQ(offerwall.calls, (std::vector<std::string>{"user 123456789", "level 1"}));
    // Plays the service's confirmation of the user id. The placement is created only after it, as
    // the next checks show.
    offerwall.onUserIdSucceeded.Invoke("123456789");
    Frames(2);
    ASSERT_TRUE(manager.HasPlacement(OfferwallManager::PlacementType::OFFERWALL));
    EXPECT_EQ(offerwall.calls.back(), "placement Stg_Offerwall");

    // With the interstitial switch off the placement's callback runs at once; with it on, once dismissed.
    int dismissed = 0;
    ASSERT_TRUE(
        SettingUtil::Load(R"({"rows": [{"key": "offerwall_interstitial_enabled", "enabled": true, "int_value": 0}]})"));
    // The value 0 means off although the row is enabled: the callback runs inside this call, with
    // no dismissal needed.
    manager.ShowPlacement(OfferwallManager::PlacementType::OFFERWALL, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 1);
    ASSERT_TRUE(
        SettingUtil::Load(R"({"rows": [{"key": "offerwall_interstitial_enabled", "enabled": true, "int_value": 1}]})"));
    // The value 1 means on, so the count stays at 1 and one blocker is held until the content is
    // dismissed.
    manager.ShowPlacement(OfferwallManager::PlacementType::OFFERWALL, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(blockers->GetKeyCount(), 1);
    offerwall.onContentDismissed.Invoke(offerwall.lastPlacement);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(blockers->GetKeyCount(), 0);
    // The settings are shared by the process, so the switch must not carry over into other tests.
    SettingUtil::Clear();

    bool failed = false;
    // The normal course: the request takes a blocker, the ready event shows the content, and the
    // dismissal gives the blocker back without calling the failure callback.
    manager.ShowOfferwall([&] { failed = true; });
    EXPECT_EQ(blockers->GetKeyCount(), 1);
    EXPECT_EQ(offerwall.calls.back(), "request Stg_Offerwall");
    offerwall.onContentReady.Invoke(offerwall.lastPlacement);
    EXPECT_EQ(offerwall.calls.back(), "show Stg_Offerwall");
    offerwall.onContentDismissed.Invoke(offerwall.lastPlacement);
    EXPECT_EQ(blockers->GetKeyCount(), 0);
    EXPECT_FALSE(failed);

    manager.ShowOfferwall([&] { failed = true; });
    // A refused request never gets as far as a dismissal, so the failure itself has to release the
    // blocker and run the callback.
    offerwall.onRequestFailed.Invoke(offerwall.lastPlacement, "no fill");
    EXPECT_TRUE(failed);
    EXPECT_EQ(blockers->GetKeyCount(), 0);

    failed = false;
    manager.ShowOfferwall([&] { failed = true; });
    // A request can succeed and still bring no content. With available set to false it must count
    // as a failure, or the blocker would wait for a dismissal that does not come.
    offerwall.lastPlacement->available = false;
    offerwall.onRequestSucceeded.Invoke(offerwall.lastPlacement);
    EXPECT_TRUE(failed);
    EXPECT_EQ(blockers->GetKeyCount(), 0);
}

TEST_F(OfferwallTest, ThePlacementIsNamedByTheServer) {
    MakeRoot();
    for (const auto& [env, name] : std::vector<std::pair<Env, std::string>>{{Env::PRODUCTION, "Offerwall"},
                                                                            {Env::STAGING, "Stg_Offerwall"},
                                                                            {Env::DEV, "Dev_Offerwall"},
                                                                            {Env::OTHER, "Dev_Offerwall"}}) {
        // The name is worked out from the current server at each call, so a change takes effect
        // without a new manager. OTHER falls back to the "Dev_" name.
        SetServer(env);
        EXPECT_EQ(OfferwallManager::PlacementName(), name);
    }
}

TEST_F(OfferwallTest, OffAPhoneTheButtonSaysTryAgain) {
    // SetUp installed a phone, and this takes it away again before the manager is made.
    PlatformServices::Reset();  // the desktop stand-ins
    MakeRoot();
    OfferwallManager& manager = MakeManager();
    manager.SetUserId();
    manager.SetServer();
    Frames(5);
    EXPECT_TRUE(PressButtonGivesTryAgain());
    EXPECT_EQ(blockers->GetKeyCount(), 0);
}

}  // namespace
}  // namespace Vesk::Testing
