#pragma once

// The services' test bed: the real server on fixture tables (the server tests' harness), and beside it the game's
// own framework: the root object with its real request queue and a stand-in error screen, and a host component on
// the root, which outlives every scene, to run the service routines. The account of the harness is logged in once
// more through the login service itself, so every later call uses the session and key that service set.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "api/ApiCall.h"
#include "api/BattleApiService.h"
#include "api/LoginApiService.h"
#include "api/TutorialApiService.h"
#include "core/Fault.h"
#include "data/Constants.h"
#include "data/api/BattleApi.h"
#include "data/master/GachaResult.h"
#include "data/user/BattleRewards.h"
#include "data/user/GachaRules.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/PlayerLevel.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/support/RealTimeFrames.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/INetworkErrorScreen.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"
#include "harness/FreshFramework.h"
#include "harness/ServerHarness.h"
#include "platform/AttributionService.h"
#include "platform/PlatformServices.h"

namespace Vesk::Testing {

/// The error screen of the root: it stays up once shown, and says what it saw when it opened.
class RecordingErrorScreen final : public Component, public INetworkErrorScreen {
public:
    void Init() override {
        ++inits;
        shown = true;
        if (onInit) {
            onInit();
        }
    }
    bool IsShow() const override { return shown; }

    int inits = 0;
    bool shown = false;
    std::function<void()> onInit;
};

/// The attribution service, recording the names of the events it was sent.
class RecordingAttribution final : public IAttributionService {
public:
    void SetIsDebug(bool /*debug*/) override {}
    void InitSdk(const std::string&, const std::string&, IAttributionListener*) override {}
    void SetCustomerUserId(const std::string&) override {}
    void StartSdk() override {}
    void SendEvent(const std::string& name, const EventParameters& /*parameters*/) override { events.push_back(name); }
    void GenerateUserInviteLink(const EventParameters&, IAttributionListener*) override {}

    std::vector<std::string> events;
};

/// Runs the service routines; it lives on the root.
class ServiceHost final : public Component {};

class ApiTest : public GameTest {
public:
    void SetUp() override {
        InstallPlatform(nullptr);
        storeFolder = std::make_unique<TempFolder>();
        kvStore = std::make_unique<KeyValueStore>(storeFolder->Path() / "store");
        assets = std::make_unique<Assets>(storeFolder->Path() / "content", &http);
        StartFrameworkAfresh({.http = &http, .assets = assets.get(), .store = kvStore.get(), .audio = &SharedAudio()},
                             scenesBuilt);
        GameManager::InstantiateRootTemplate([this]() -> Node& {
            Node& root = GameManager::StandardRoot();
            screen = &Node::Create("NetworkErrorCanvas", &root).AddComponent<RecordingErrorScreen>();
            host = &Node::Create("ServiceHost", &root).AddComponent<ServiceHost>();
            return root;
        });
        PointAtServer();
        Frames(1);

        _user->uuid = _client->uuid;
        auto login = NetworkService::LoginApiService::Login(Network(), *host);
        ASSERT_TRUE(Run(login)) << "login did not settle";
        ASSERT_TRUE(login.result->IsSuccess());
        ShareSession();
    }

    /// An account has one live session, the game's since its login: the harness's checks use it too, numbered far
    /// from the game's own requests so that the server never takes one for a resend of the other.
    void ShareSession() {
        _client->sessionId = SessionData::Instance().sessionId;
        _client->key = Bytes(NetworkManager::CRYPT_KEY.begin(), NetworkManager::CRYPT_KEY.end());
        _client->nextNo = 1000000;
    }

    void TearDown() override {
        PlatformServices::Reset();
        EndFramework();
        for (const std::string& fault : _faults) {
            ADD_FAILURE() << "unexpected fault: " << fault;
        }
    }

    /// The outside services: the recording attribution, and `store` (null: the desktop stand-in).
    void InstallPlatform(IStoreService* store) {
        PlatformServices::Reset();
        PlatformServices::Install({.store = store, .attribution = &attribution});
    }

    /// The game's requests go to the harness's server (again after a restart, which changes its port).
    void PointAtServer() { Constants::SERVER_NAME = "http://127.0.0.1:" + std::to_string(_server->Port()); }

    /// Moves the clock of both the game and the server.
    void SetTime(int64_t time) {
        _time.reset();
        _time.emplace(Clock::SetFixed(time));
        _server->Control("time " + std::to_string(time));
    }

    /// Changes the stored account as the harness does, then points the game at the restarted server and fills the
    /// client's state again, the uuid kept.
    void GrantAndReload(int32_t coin, int32_t jewel, int32_t happyMedal, int32_t xp, int64_t time) {
        Grant(coin, jewel, happyMedal, xp, time);
        Reload(time);
    }
    void Reload(int64_t time) {
        PointAtServer();
        Relogin(time);
        _user->uuid = _client->uuid;
        SetTime(time);
    }

    /// The tutorial as its screens play it on the client, then its report through the service.
    void CompleteTutorialThroughService() {
        Api::BattleWinApiRes win;
        win.battleReward.xp = 250;
        win.battleReward.coin = 500;
        win.clearEvaluation = 3;
        UserDataLogic::AddBattleReward(*_user, 1101, win, 0, START_TIME, START_TIME);
        UserDataLogic::LvUp(*_user, START_TIME);
        UserDataLogic::AddGachaResultTowers(*_user, {GachaResult(50001, false)});
        TowerDataLogic::TowerLvUp(*_user, 50001, 1);
        TowerDataLogic::SetGrouping(*_user, 0, {1, 2, 3, 4, 50001, -1, -1, -1});
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        auto call = NetworkService::TutorialApiService::TutorialComplete(Network());
        Succeed(call, "tutorial/complete");
    }

    /// The run record the stage popup makes at the start.
    static std::shared_ptr<BattleStageInfo> NewRun(int32_t stageId, int64_t startTime) {
        auto run = std::make_shared<BattleStageInfo>();
        run->stageId = stageId;
        run->startTime = startTime;
        SessionData::Instance().battleStageInfo = run;
        return run;
    }

    /// A battle won a minute after `startTime`, through the services, with the missions the battle's clear sequence
    /// counts.
    void WinThroughServices(int32_t stageId, int32_t shield, int64_t startTime) {
        SetTime(startTime);
        auto run = NewRun(stageId, startTime);
        auto start = NetworkService::BattleApiService::BattleStart(Network(), run, 0);
        Succeed(start, "battle/start");
        SetTime(startTime + MINUTE);
        run->shieldPoint = shield;
        auto win = NetworkService::BattleApiService::BattleWin(
            Network(), run, 0, [this, stageId](const Api::BattleWinApiRes& answer) {
                MissionDataLogic::AddStageClearMissionProgress(*_user, stageId, 1);
                MissionDataLogic::AddEventPointGetCountMissionProgress(*_user, answer.eventPoint);
                MissionDataLogic::AddWorldClearMissionProgress(*_user, stageId);
                MissionDataLogic::AddBeginnerMissionProgress(*_user, stageId);
            });
        Succeed(win, "battle/win");
        EXPECT_EQ(run->endTime, startTime + MINUTE) << "the win stamps the run's end with its send time";
    }

    INetworkManager& Network() { return *GameManager::Instance()->networkManager(); }

    static void Frames(int count) { StepFrames(count); }

    /// Starts the call on the host and steps frames until its outcome settles; false when it never does.
    template <class T>
    bool Run(NetworkService::ApiCall<T>& call, double limitSeconds = 20) {
        host->StartRoutine(std::move(call.routine));
        if (!StepUntilInRealTime([&] { return !call.result->IsRunning(); }, limitSeconds,
                                 std::chrono::milliseconds(1))) {
            return false;
        }
        // Let anything the call left behind in this frame run out.
        Frames(2);
        return true;
    }

    /// Steps frames, letting real time pass for the transfers, until `done` or the limit.
    static bool RunUntil(const std::function<bool()>& done, double limitSeconds = 20) {
        return StepUntilInRealTime(done, limitSeconds, std::chrono::milliseconds(1));
    }

    template <class T>
    bool RunUntilSettled(NetworkService::ApiCall<T>& call) {
        return Run(call);
    }

    /// Runs the call and expects it to succeed.
    template <class T>
    void Succeed(NetworkService::ApiCall<T>& call, const std::string& what) {
        const int opened = screen->inits;
        ASSERT_TRUE(Run(call)) << what << " did not settle";
        ASSERT_TRUE(call.result->IsSuccess()) << what << " failed";
        ASSERT_EQ(screen->inits, opened) << what << " opened the error screen";
    }

    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }

    RecordingAttribution attribution;
    HttpClient http;
    std::unique_ptr<TempFolder> storeFolder;
    std::unique_ptr<KeyValueStore> kvStore;
    std::unique_ptr<Assets> assets;
    std::vector<std::string> scenesBuilt;
    RecordingErrorScreen* screen = nullptr;
    ServiceHost* host = nullptr;

private:
    std::optional<Clock::Override> _time;
    std::vector<std::string> _faults;
    FaultCapture _capture{[this](const std::string& message) { _faults.push_back(message); }};
};

}  // namespace Vesk::Testing
