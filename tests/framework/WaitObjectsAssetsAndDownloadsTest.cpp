#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "engine/LoopbackServer.h"
#include "engine/Node.h"
#include "framework/AssetSystemManager.h"
#include "framework/BaseYield.h"
#include "framework/DownloadFile.h"
#include "framework/FrameworkFixture.h"
#include "framework/StaticRoutineRunner.h"

namespace Vesk {
namespace {

/// A wait object that records its steps and settles when told to.
class StepYield final : public BaseYield<int> {
public:
    explicit StepYield(std::vector<std::string>& trace) : _trace(&trace) {}
    bool succeed = false;
    bool fail = false;

protected:
    Routine<> RunRoutine() override {
        _trace->emplace_back("first step");
        co_await WaitUntil{[this] { return succeed || fail; }};
        _trace->emplace_back("settled");
        if (succeed) {
            SetSuccess(42);
        } else {
            SetFailure(nullptr);
        }
    }

private:
    std::vector<std::string>* _trace;
};

class Host final : public Component {
public:
    Routine<> Wait(std::shared_ptr<StepYield> yield, std::vector<std::string>* trace) {
        co_await *yield;
        trace->push_back("waiter resumed with " + std::to_string(yield->GetResult()));
    }
    Routine<> Count(int* frames) {
        while (true) {
            ++*frames;
            co_await NextFrame{};
        }
    }
};

class WaitObjectsAssetsAndDownloadsTest : public Testing::FrameworkTest {};

TEST_F(WaitObjectsAssetsAndDownloadsTest, AWaitObjectRunsOnItsHostAndSettlesOnce) {
    std::vector<std::string> trace;
    Host& host = Node::Create("Host").AddComponent<Host>();
    auto yield = MakeYield<StepYield>(host, trace);
    // The first step ran inside MakeYield.
    EXPECT_EQ(trace, std::vector<std::string>{"first step"});
    EXPECT_EQ(yield->currentState(), YieldState::Running);
    EXPECT_TRUE(yield->keepWaiting());
    host.StartRoutine(host.Wait(yield, &trace));
    Frames(2);
    EXPECT_EQ(trace.size(), 1U);

    yield->succeed = true;
    Frames(1);
    EXPECT_EQ(yield->currentState(), YieldState::Success);
    EXPECT_FALSE(yield->keepWaiting());
    EXPECT_EQ(yield->GetResult(), 42);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first step", "settled", "waiter resumed with 42"}));
    Frames(3);
    EXPECT_EQ(trace.size(), 3U);  // settled once, never run again

    // A failure keeps the default result.
    auto failing = MakeYield<StepYield>(host, trace);
    failing->fail = true;
    Frames(1);
    EXPECT_EQ(failing->currentState(), YieldState::Failure);
    EXPECT_FALSE(failing->keepWaiting());
    EXPECT_EQ(failing->GetResult(), 0);
}

TEST_F(WaitObjectsAssetsAndDownloadsTest, AWaitObjectWhoseHostGoesStaysRunning) {
    std::vector<std::string> trace;
    Node& node = Node::Create("Host");
    auto yield = MakeYield<StepYield>(node.AddComponent<Host>(), trace);
    Destroy(node);
    Frames(1);
    yield->succeed = true;
    Frames(3);
    EXPECT_EQ(yield->currentState(), YieldState::Running);
    EXPECT_TRUE(yield->keepWaiting());
    EXPECT_EQ(trace, std::vector<std::string>{"first step"});
}

TEST_F(WaitObjectsAssetsAndDownloadsTest, StaticRoutinesSurviveSceneChangesAndTheRunnerIsMadeAgainWhenGone) {
    int frames = 0;
    Host host;  // only for its routine; the runner hosts it
    RoutineHandle handle = StaticRoutineRunner::StartStaticRoutine(host.Count(&frames));
    EXPECT_EQ(frames, 1);
    Engine::Instance().LoadScene("TitleScene");
    Frames(2);
    Engine::Instance().LoadScene("MainScene");
    Frames(2);
    EXPECT_EQ(scenesBuilt, (std::vector<std::string>{"TitleScene", "MainScene"}));
    EXPECT_EQ(frames, 5);

    // Switched off (as at the end), the runner takes its helper with it; the next use makes a new one.
    StaticRoutineRunner& first = StaticRoutineRunner::instance();
    first.GetNode().SetActive(false);
    Frames(1);
    EXPECT_EQ(frames, 5);  // its routines ended with it
    StaticRoutineRunner& second = StaticRoutineRunner::instance();
    EXPECT_NE(&second, &first);
    EXPECT_TRUE(second.GetNode().ActiveInHierarchy());
    int more = 0;
    StaticRoutineRunner::StartStaticRoutine(host.Count(&more));
    Frames(2);
    EXPECT_EQ(more, 3);
}

TEST_F(WaitObjectsAssetsAndDownloadsTest, TheAssetManagerKeepsWhatItLoadedUntilReleased) {
    WriteContent("Local/a.txt", "alpha");
    WriteContent("Local/b.txt", "beta");
    GameManager::InstantiateRootTemplate();
    IAssetSystemManager& manager = *GameManager::Instance()->assetSystemManager();

    AssetHandle<std::string> a = manager.GetAsset<std::string>("Local/a.txt");
    AssetHandle<std::string> b = manager.GetAssetNow<std::string>("Local/b.txt");
    EXPECT_TRUE(b.IsReady());
    ASSERT_TRUE(RunUntil([&] { return a.IsDone(); }));
    EXPECT_EQ(*a, "alpha");
    EXPECT_EQ(manager.LoadedCount(), 2U);

    // Dropping the caller's handle leaves the object loaded: the manager holds its own.
    a = {};
    EXPECT_GT(assets->HandleCount("Local/a.txt"), 0U);
    // Releasing through the manager forgets its share too.
    manager.ReleaseAll(b);
    EXPECT_EQ(assets->HandleCount("Local/b.txt"), 0U);
    EXPECT_EQ(manager.LoadedCount(), 1U);
    manager.ReleaseAll();
    EXPECT_EQ(assets->HandleCount("Local/a.txt"), 0U);
    EXPECT_EQ(manager.LoadedCount(), 0U);

    EXPECT_EQ(manager.GetDownloadSize("Local/a.txt"), 0);
    EXPECT_EQ(manager.GetDownloadSize("Local/none.txt"), -1);
}

TEST_F(WaitObjectsAssetsAndDownloadsTest, TheRemoteCatalogAddsItsAddresses) {
    GameManager::InstantiateRootTemplate();
    auto& manager = dynamic_cast<AssetSystemManager&>(*GameManager::Instance()->assetSystemManager());
    const std::filesystem::path remote = assets->ResolveLoadPath("") + "/../remote";
    std::filesystem::create_directories(remote);

    // No catalog there: a failure, and the load's fault.
    auto missing = manager.SetRemoteCatalogUrl(remote.string() + "/");
    ASSERT_TRUE(RunUntil([&] { return !missing->keepWaiting(); }));
    EXPECT_EQ(missing->currentState(), YieldState::Failure);
    EXPECT_EQ(AssetSystemManager::REMOTE_PATH(), remote.string());  // one trailing "/" dropped
    EXPECT_FALSE(TakeFaults().empty());

    std::ofstream(remote / "catalog.json") << R"({"Remote/extra.txt": "@REMOTE_PATH@/extra.txt"})";
    std::ofstream(remote / "extra.txt") << "from afar";
    auto updated = manager.SetRemoteCatalogUrl(remote.string());
    ASSERT_TRUE(RunUntil([&] { return !updated->keepWaiting(); }));
    EXPECT_EQ(updated->currentState(), YieldState::Success);
    EXPECT_TRUE(updated->GetResult());
    EXPECT_EQ(*manager.GetAssetNow<std::string>("Remote/extra.txt"), "from afar");

    std::ofstream(remote / "catalog.json", std::ios::trunc) << "{}";
    auto none = manager.SetRemoteCatalogUrl(remote.string());
    ASSERT_TRUE(RunUntil([&] { return !none->keepWaiting(); }));
    EXPECT_EQ(none->currentState(), YieldState::Success);
    EXPECT_FALSE(none->GetResult());
}

/// Runs one download to its end on a component of the scene.
class Downloader final : public Component {
public:
    Routine<> Run(std::shared_ptr<DownloadFile> file, bool* done) {
        co_await file->Run();
        *done = true;
    }
};

class DownloadTest : public Testing::FrameworkTest {
public:
    void SetUp() override {
        FrameworkTest::SetUp();
        server.Routes().set_keep_alive_max_count(1);
        server.Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                sink.write("abc", 3);
                // Nothing more: the body never ends.
                for (int i = 0; i < 300 && !server.Stopping(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return false;
            });
        });
        server.Routes().Get("/garbage", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("this is no framed file", "application/octet-stream");
        });
        server.Routes().Get("/good", [](const httplib::Request&, httplib::Response& response) {
            const Bytes deflated = CompressExtension::Compress(AsBytes(std::string(R"({"rows": []})")));
            const Bytes body = CryptUtil::Encrypt(deflated, AsBytes(Constants::JsonDownloadParam::KEY()),
                                                  AsBytes(Constants::JsonDownloadParam::IV()));
            response.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
        });
        server.Start();
        GameManager::InstantiateRootTemplate();  // it polls the transfers each frame
    }
    void TearDown() override {
        server.Stop();
        DownloadFile::stallSeconds = DownloadFile::STALL_SECONDS;
        FrameworkTest::TearDown();
    }

    /// Runs the fetch; how long it took, in real seconds.
    double Fetch(DownloadFile& file) {
        auto shared = std::shared_ptr<DownloadFile>(&file, [](DownloadFile*) {});
        bool done = false;
        auto& downloader = Node::Create("Downloader").AddComponent<Downloader>();
        const auto start = std::chrono::steady_clock::now();
        downloader.StartRoutine(downloader.Run(shared, &done));
        EXPECT_TRUE(RunUntil([&] { return done; }, 10));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    Testing::LoopbackServer server;
};

TEST_F(DownloadTest, AStalledFetchFailsOnceNoDataCameForTheLimit) {
    DownloadFile::stallSeconds = 0.5;
    DownloadFile file(server.Url("/stall"), true, true, 20, 10);
    const double seconds = Fetch(file);
    EXPECT_TRUE(file.IsError());
    EXPECT_GE(seconds, 0.4);
    EXPECT_LT(seconds, 2.5);  // well before the server gives up on its own
    EXPECT_EQ(DownloadFile::STALL_SECONDS, 15.0);
}

TEST_F(DownloadTest, ABodyThatCannotBeDecodedFailsAtOnceAndAGoodOneReads) {
    DownloadFile bad(server.Url("/garbage"), true, true, 20, 10);
    Fetch(bad);
    EXPECT_TRUE(bad.IsError());
    EXPECT_EQ(bad.httpStatus(), 200);
    EXPECT_TRUE(bad.resultText().empty());

    DownloadFile good(server.Url("/good"), true, true, 20, 10);
    Fetch(good);
    EXPECT_FALSE(good.IsError());
    EXPECT_EQ(good.resultText(), R"({"rows": []})");

    DownloadFile missing(server.Url("/none"), true, true, 20, 10);
    Fetch(missing);
    EXPECT_TRUE(missing.IsError());
    EXPECT_EQ(missing.httpStatus(), 404);
}

}  // namespace
}  // namespace Vesk
