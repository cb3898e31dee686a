// What the game wires at start: each lower layer's request, once wired, reaches the real service behind it.

#include <memory>
#include <string>
#include <vector>

#include "app/GameStart.h"
#include "core/Fault.h"
#include "data/Constants.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/user/CoinRush.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "framework/INetworkManager.h"
#include "framework/NetworkYield.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "platform/PlatformFixture.h"
#include "platform/StoreReviewUtil.h"
#include "scenes/title/TitleSceneScript.h"

namespace Vesk::Testing {
namespace {

/// The root's transport, recording the address of each request queued; none is ever answered.
class RecordingNetwork final : public Component, public INetworkManager {
public:
    // Kept in the order of queuing, repeats included, so comparing the whole list also catches a
    // request too many.
    std::vector<std::string> paths;
    // The address is read from the base class of the game's requests. A null pointer or a request
    // of another kind is recorded as "?", so it still counts in the list. Since no answer follows,
    // the tests see what is sent and not what an answer would set off.
    void Enqueue(std::shared_ptr<INetworkYield> request) override {
        const auto* sent = dynamic_cast<const NetworkYieldBase*>(request.get());
        paths.emplace_back(sent != nullptr ? sent->Param().path : "?");
    }
    // Leaves the recorded addresses alone, so a clear during a test does not lose them.
    void ForceClear() override {}
};

/// The offerwall service, recording the debug modes it was given.
class DebugModeOfferwall final : public IOfferwallService {
public:
    // A list and not a single flag, so the number of calls can be checked as well as the value.
    std::vector<bool> debugModes;
    bool IsConnected() const override { return false; }
    void SetDebugMode(bool debug) override { debugModes.push_back(debug); }
    void SetUserId(const std::string&) override {}
    void SetUserLevel(int32_t) override {}
    void SetPushToken(const std::string&) override {}
    std::shared_ptr<IOfferwallPlacement> CreatePlacement(const std::string& name) override {
        return std::make_shared<FakePlacement>(name);
    }
    void RequestContent(const std::shared_ptr<IOfferwallPlacement>&) override {}
    void ShowContent(const std::shared_ptr<IOfferwallPlacement>&) override {}
    void TrackEvent(const OfferwallTrackedEvent&) override {}
    void TrackAndroidPurchase(const std::string&, const std::string&) override {}
    void TrackIosPurchase(const std::string&, const std::string&, double, const std::string&) override {}
};

// Adds to the platform fixture a root with a recording transport, and takes back the wiring after
// each test.
class LayerWiringTest : public PlatformTest {
protected:
    // The hooks are set through static functions and outlive a test, so they are cleared here or
    // the next test would start already wired. This comes before the base class's teardown, so no
    // hook is left while the fixture's own objects are taken apart. A hook newly added to
    // WireLayers needs its reset here too.
    void TearDown() override {
        TutorialManager::SetProgressReport(nullptr);
        SetStoryPresenter(nullptr);
        // UrlOpener returns a reference to the stored function, so it is cleared by assignment and
        // not by a setter.
        NetworkErrorCanvasScript::UrlOpener() = nullptr;
        GameManager::SetOfferwallDebugModeHook(nullptr);
        UserDataLogic::SetRewardVideoAvailability(nullptr);
        Util::StoreReviewUtil::SetReviewCheck(nullptr);
        ExitPopupScript::SetQuitApplication(nullptr);
        PlatformTest::TearDown();
    }

    /// The root with its device storage and a recording transport.
    void MakeRootWithNetwork() {
        // The root has to come first: the network node is created as a child of its node.
        MakeRoot();
        network = &Node::Create("Network", &GameManager::Instance()->GetNode()).AddComponent<RecordingNetwork>();
    }

    // Does not own the component, which lives on its node. It stays null in tests that do not call
    // MakeRootWithNetwork.
    RecordingNetwork* network = nullptr;
};

TEST_F(LayerWiringTest, LeavingATutorialPhaseMarksTheDeviceAndTellsTheAttributionService) {
    MakeRootWithNetwork();
    GameStart::WireLayers();
    user->tutorialPhase.SetValue(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    TutorialManager::ProceedTutorialPhase(*user);
    // The mark is the number of the phase that was left, here 20, not that of the phase entered.
    EXPECT_EQ(storage->ints[static_cast<int32_t>(IStorageManager::WriteKey::TUTORIAL_PROGRESS_INT)], 20);
    ASSERT_EQ(attribution.events.size(), 1U);
    EXPECT_EQ(attribution.events[0].first, Constants::CustomEventString::TutorialBattleStartEvent);

    // The device's mark is what is read back: a phase at or below it is not reported again.
    user->tutorialPhase.SetValue(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    TutorialManager::ProceedTutorialPhase(*user);
    EXPECT_EQ(attribution.events.size(), 1U);
}

TEST_F(LayerWiringTest, ACompletedStoryAndAFinishedReviewAreToldToTheServer) {
    MakeRootWithNetwork();
    GameStart::WireLayers();
    // Loads a table with the one story used here; an assertion, because the rest of the test has
    // no meaning without that row.
    ASSERT_TRUE(
        StoryDataHolder::Instance().Load(R"({"rows": [{"enabled": true, "id": 30002, "type": 4, "type_use_id": 0}]})"));
    UserDataLogic::RunStory(*user, 30002, true);
    // Gives the wired request two frames to reach the transport.
    Frames(2);
    // The story counts as complete on the client although the transport has not answered, so the
    // mark does not wait for the server.
    EXPECT_TRUE(UserDataLogic::HasCompleteOnceOnlyStory(*user, 30002));
    Util::StoreReviewUtil::ReviewCheck();
    Frames(2);
    // Compares the full list: one request from each of the two layers, in the order they were set
    // off.
    EXPECT_EQ(network->paths, (std::vector<std::string>{"/api/v1/story/complete", "/api/v1/review/check"}));
}

TEST_F(LayerWiringTest, TheErrorScreenOpensOnlyWebPagesInTheBrowser) {
    GameStart::WireLayers();
    // An assertion, because the next lines call the function and an empty one cannot be called.
    ASSERT_TRUE(NetworkErrorCanvasScript::UrlOpener());
    NetworkErrorCanvasScript::UrlOpener()("https://example.com/maintenance");
    NetworkErrorCanvasScript::UrlOpener()("file:///etc/passwd");
    NetworkErrorCanvasScript::UrlOpener()("javascript:alert(1)");
    // Three addresses go in and one comes out, so the file and script addresses were dropped
    // without reaching the browser.
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://example.com/maintenance"}));
}

TEST_F(LayerWiringTest, TheRootsStartUpSetsTheOfferwallsDebugMode) {
    DebugModeOfferwall recording;
    // The services are installed as plain pointers, so `recording` must live as long as they are
    // in use. The browser is named again because this call passes a new set of services.
    PlatformServices::Install({.offerwall = &recording, .browser = &browser});
    // Wired before the root is made, unlike in the tests above, because the root's start-up is
    // what calls the hook.
    GameStart::WireLayers();
    MakeRoot(PackageSetting::ServerEnvType::DEV, true);
    // Start-up takes several frames. The limit of 30 makes a start that never finishes fail at the
    // assertion below instead of looping forever.
    for (int frame = 0; frame < 30 && !GameManager::IsInitDone(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(GameManager::IsInitDone());
    // A list of exactly one true: the mode is set once during start-up, not again on later frames.
    EXPECT_EQ(recording.debugModes, std::vector<bool>{true});
}

TEST_F(LayerWiringTest, TheCoinRushAsksTheAdRulesForAVideo) {
    // Supplies the two settings the rule works with: at most 3 heals by video, and a day that
    // changes at hour 4.
    ASSERT_TRUE(SettingUtil::Load(
        R"({"rows": [{"enabled": true, "key": "coin_rush_count_heal_limit_by_video", "int_value": 3},
                    {"enabled": true, "key": "change_date_hour", "int_value": 4}]})"));
    GameStart::WireLayers();
    // Taken once and used for both questions, so the time cannot be what changes the answer.
    const Timestamp now = Clock::Now();
    Install(DeviceKind::Android);
    // The user, the time and the settings are the same in both questions. The answer turns from
    // false to true with the ad's availability alone, which shows that the rule reaches the ad
    // service through the hook.
    ads.available = false;
    EXPECT_FALSE(UserDataLogic::CanShowCoinRushCountHealByVideo(*user, now));
    ads.available = true;
    EXPECT_TRUE(UserDataLogic::CanShowCoinRushCountHealByVideo(*user, now));
}

TEST_F(LayerWiringTest, TheQuitPopupsOkEndsTheFrameLoop) {
    GameStart::WireLayers();
    // Checked before the click too, so the true below can only come from the popup.
    EXPECT_FALSE(GameStart::QuitRequested());
    // Calls the button's handler directly, with no popup shown; what is tested is the path from
    // the handler to the quit flag.
    Node::Create("Quit").AddComponent<ExitPopupScript>().OnClick();
    EXPECT_TRUE(GameStart::QuitRequested());
}

}  // namespace
}  // namespace Vesk::Testing
