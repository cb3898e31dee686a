/*
 * Loads small files, and one web resource, through Assets and checks when objects are made, shared
 * and freed. Load() returns a handle at once and the object appears in a later Poll(), while
 * LoadNow() finishes before it returns. The fixture writes the files, registers loaders for two
 * types and collects reported faults in a list. One of those types counts its objects in statics,
 * which shows whether a load made a new object or shared one. The last test builds its own Assets
 * with an HTTP client and a local server.
 */
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "engine/LoopbackServer.h"
#include "engine/TemporaryFolder.h"
#include "engine/assets/Assets.h"
#include "engine/net/HttpClient.h"

namespace Vesk {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackServer;
using Testing::TemporaryFolder;

/// An asset type that counts how many of it are alive and how many were made.
struct Counted {
    // The counters belong to the whole process, so SetUp() sets them back to 0 before each test.
    static inline int alive = 0;
    static inline int made = 0;
    std::string text;
    // Only this constructor counts. Objects have to be built in place, as the loader does with
    // make_shared: a copy would lower `alive` at its end without having raised it.
    explicit Counted(std::string from) : text(std::move(from)) {
        ++alive;
        ++made;
    }
    ~Counted() { --alive; }
};

/// An asset that needs another one, as an atlas needs its pages.
struct Bundle {
    AssetHandle<std::string> part;
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the function returns. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

// Takes the place of a game loop: the client, if given, and the assets are polled in turn until
// the handle stops waiting. After 10 s it gives up, so a stuck load fails the caller's next check
// instead of hanging the run. The short sleep leaves time to the worker.
template <class T>
void PollUntilDone(Assets& assets, const AssetHandle<T>& handle, HttpClient* http = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (handle.KeepWaiting() && std::chrono::steady_clock::now() < deadline) {
        if (http != nullptr) {
            http->Poll();
        }
        assets.Poll();
        std::this_thread::sleep_for(2ms);
    }
}

class AssetsTest : public testing::Test {
protected:
    void SetUp() override {
        Counted::alive = 0;
        Counted::made = 0;
        WriteFile(_content.Path() / "Local/StaticData/tower.json", "{\"rows\": []}");
        WriteFile(_content.Path() / "Local/Parts/part.txt", "part");
        _assets.RegisterLoader<Counted>(
            [](std::string bytes, const std::string&) { return std::make_shared<Counted>(std::move(bytes)); });
        // The file's text is itself an address, and this loader calls back into the same Assets
        // with LoadNow() while its own load is still under way.
        _assets.RegisterLoader<Bundle>([this](std::string bytes, const std::string&) {
            auto bundle = std::make_shared<Bundle>();
            bundle->part = _assets.LoadNow<std::string>(bytes);
            return bundle;
        });
    }

    TemporaryFolder _content;
    std::vector<std::string> _faults;
    // Order matters among these members. The capture writes into _faults and _assets reads below
    // _content, so both are declared after what they use and are destroyed before it.
    FaultCapture _capture{[this](const std::string& fault) { _faults.push_back(fault); }};
    Assets _assets{_content.Path()};
};

TEST_F(AssetsTest, OneAddressSharesOneObjectThatGoesWithTheLastHandle) {
    auto first = _assets.Load<Counted>("Local/StaticData/tower.json");
    auto second = _assets.Load<Counted>("Local/StaticData/tower.json");
    EXPECT_EQ(_assets.HandleCount("Local/StaticData/tower.json"), 2u);

    // The worker has long read the file, but the object is made only in a poll.
    std::this_thread::sleep_for(50ms);
    // Still waiting after 50 ms, as nothing has polled: objects are made on the thread that polls,
    // not on the worker.
    EXPECT_TRUE(first.KeepWaiting());
    EXPECT_EQ(first.Get(), nullptr);
    PollUntilDone(_assets, first);
    ASSERT_TRUE(first.IsReady());
    EXPECT_TRUE(second.IsReady());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->text, "{\"rows\": []}");
    EXPECT_EQ(Counted::made, 1);

    // A copied handle is one more owner; the same file as another type is an object of its own.
    auto copy = first;
    const auto text = _assets.LoadNow<std::string>("Local/StaticData/tower.json");
    EXPECT_EQ(*text, "{\"rows\": []}");
    // The count goes by address across types: `first`, `second`, `copy` and the string handle
    // `text` make 4.
    EXPECT_EQ(_assets.HandleCount("Local/StaticData/tower.json"), 4u);

    first.Release();
    second.Release();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(copy->text, "{\"rows\": []}");
    {
        // Moving hands over the last Counted handle, and the end of the block drops it. That frees
        // the object, though `text` still holds the same address as a string.
        const auto drop = std::move(copy);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(_assets.HandleCount("Local/StaticData/tower.json"), 1u);

    const auto again = _assets.LoadNow<Counted>("Local/StaticData/tower.json");
    EXPECT_TRUE(again.IsReady());
    // The first object is gone, so the same address is loaded afresh and the count of made objects
    // rises to 2.
    EXPECT_EQ(Counted::made, 2);
    EXPECT_TRUE(_faults.empty());
}

TEST_F(AssetsTest, WaitingAndReleasingEarly) {
    // Waiting for a load that is already running finishes that same load.
    auto running = _assets.Load<Counted>("Local/StaticData/tower.json");
    const auto now = _assets.LoadNow<Counted>("Local/StaticData/tower.json");
    EXPECT_TRUE(running.IsReady());
    EXPECT_EQ(running.Get(), now.Get());
    // Gives the first Load() a chance to deliver its bytes late; the count must stay at 1.
    _assets.Poll();
    EXPECT_EQ(Counted::made, 1);

    // A load whose every handle went before its bytes came makes nothing.
    auto dropped = _assets.Load<Counted>("Local/Parts/part.txt");
    dropped.Release();
    std::this_thread::sleep_for(50ms);
    _assets.Poll();
    EXPECT_EQ(_assets.Pending(), 0u);
    EXPECT_EQ(Counted::made, 1);

    // A loader may load what its asset needs.
    WriteFile(_content.Path() / "Local/bundle.txt", "Local/Parts/part.txt");
    const auto bundle = _assets.LoadNow<Bundle>("Local/bundle.txt");
    ASSERT_TRUE(bundle.IsReady());
    EXPECT_EQ(*bundle->part, "part");
    EXPECT_TRUE(_faults.empty());
}

// Four ways to fail: a missing file, a path that leaves the content folder, a loader that throws
// and a type without a loader. Each must report exactly one fault with the address in quotes.
TEST_F(AssetsTest, FailedLoadsReportTheirAddress) {
    _assets.RegisterLoader<int>(
        [](std::string, const std::string&) -> std::shared_ptr<int> { throw std::runtime_error("not a number"); });
    struct Case {
        std::string address;
        std::function<bool()> load;
    };
    const auto failsLater = [this](const std::string& address) {
        const auto handle = _assets.Load<Counted>(address);
        PollUntilDone(_assets, handle);
        return handle.Failed() && handle.Get() == nullptr;
    };
    const Case cases[] = {
        {"Local/StaticData/missing.json", [&] { return failsLater("Local/StaticData/missing.json"); }},
        {"../outside.txt", [&] { return _assets.LoadNow<std::string>("../outside.txt").Failed(); }},
        {"Local/Parts/part.txt", [&] { return _assets.LoadNow<int>("Local/Parts/part.txt").Failed(); }},
        {"Local/StaticData/tower.json", [&] { return _assets.Load<double>("Local/StaticData/tower.json").Failed(); }},
    };
    for (const Case& each : cases) {
        _faults.clear();
        EXPECT_TRUE(each.load()) << each.address;
        ASSERT_EQ(_faults.size(), 1u) << each.address;
        EXPECT_NE(_faults[0].find("\"" + each.address + "\""), std::string::npos) << _faults[0];
    }
    EXPECT_NE(_faults[0].find("double"), std::string::npos) << "the fault names the type without a loader";
}

// The raw JSON text holds `\\`, which parses to a single back-slash, so the first location reads
// `@REMOTE_PATH@\README.txt`.
TEST_F(AssetsTest, RemoteLocationsReadFromTheRemoteRoot) {
    EXPECT_TRUE(_assets.AddLocations(R"({"Remote/README.txt": "@REMOTE_PATH@\\README.txt",
                                         "Local/Other.txt": "Local\\Parts/part.txt"})"));
    // A location must be a string, and the text must be JSON; otherwise AddLocations() returns
    // false.
    EXPECT_FALSE(_assets.AddLocations(R"({"a": 1})"));
    EXPECT_FALSE(_assets.AddLocations("not json"));

    struct Root {
        std::string set;
        std::string kept;
    };
    for (const Root& each : {Root{"/srv/remote/", "/srv/remote"}, Root{"/srv/remote", "/srv/remote"},
                             Root{"http://host/a//", "http://host/a/"}}) {
        _assets.SetRemoteRoot(each.set);
        EXPECT_EQ(_assets.RemoteRoot(), each.kept);
        EXPECT_EQ(_assets.ResolveLoadPath("Remote/README.txt"), each.kept + "/README.txt");
    }
    // Only a remote location has its back-slashes turned.
    EXPECT_EQ(_assets.ResolveLoadPath("Local/Other.txt"), (_content.Path() / "Local\\Parts/part.txt").string());

    const TemporaryFolder remote;
    WriteFile(remote.Path() / "README.txt", "from a folder");
    // The root may be a folder as well as a URL; this fixture's Assets has no HTTP client and
    // still reads the file.
    _assets.SetRemoteRoot(remote.Path().string() + "/");
    EXPECT_EQ(*_assets.LoadNow<std::string>("Remote/README.txt"), "from a folder");
    EXPECT_TRUE(_faults.empty());
}

TEST(Assets, RemoteLocationsAreFetchedOverHttp) {
    LoopbackServer server;
    server.Routes().Get("/files/README.txt", [](const httplib::Request&, httplib::Response& response) {
        // The length of 14 is given because the body holds a zero byte: 12 characters, the zero
        // and "!". Without it the string would end at the zero.
        response.set_content(std::string("from the web\0!", 14), "text/plain");
    });
    server.Start();
    const TemporaryFolder content;
    std::vector<std::string> faults;
    const FaultCapture capture([&faults](const std::string& fault) { faults.push_back(fault); });
    HttpClient http;
    // Assets keeps using the client through this pointer, so the client is declared first and is
    // destroyed after it.
    Assets assets(content.Path(), &http);
    assets.AddLocation("Remote/README.txt", "@REMOTE_PATH@/README.txt");
    assets.AddLocation("Remote/Gone.txt", "@REMOTE_PATH@/Gone.txt");
    assets.SetRemoteRoot(server.Url("/files/"));

    const auto readme = assets.Load<std::string>("Remote/README.txt");
    EXPECT_TRUE(readme.KeepWaiting());
    PollUntilDone(assets, readme, &http);
    ASSERT_TRUE(readme.IsReady());
    EXPECT_EQ(*readme, std::string("from the web\0!", 14));

    // Nothing here polls the client, so LoadNow() has to see the request through by itself. The
    // server has no route for this path and answers 404, which must show up in the fault.
    const auto gone = assets.LoadNow<std::string>("Remote/Gone.txt");
    EXPECT_TRUE(gone.Failed());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Remote/Gone.txt"), std::string::npos);
    EXPECT_NE(faults[0].find("404"), std::string::npos);
}

}  // namespace
}  // namespace Vesk
