// The random player against the real server through a network that misbehaves: a short fixed sample of seeds, from
// a new player at the splash and from a grown account; and the misbehaving network itself, as the game's own HTTP
// client meets it. Long runs: tools/monkey (the test Monkey.DISABLED_Seeds, told its seeds by the environment).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/LoopbackServer.h"
#include "engine/net/HttpClient.h"
#include "harness/GameSession.h"
#include "monkey/FlakyNetwork.h"
#include "monkey/Monkey.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformServices.h"

namespace Vesk {
namespace {

using Testing::FlakyNetwork;
using Testing::GameSession;
using Testing::Monkey;
using Testing::MonkeyOptions;
using Testing::NetFault;

/// Pages the game would open in the machine's browser are only noted.
class NotingBrowser final : public IBrowserService {
public:
    std::vector<std::string> opened;
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class NotingShare final : public IShareService {
public:
    void ShareText(const std::string& /*text*/) override {}
};

/// One run of the random player; what went wrong, empty when nothing did.
std::vector<std::string> PlayRun(const MonkeyOptions& options) {
    NotingBrowser browser;
    NotingShare share;
    PlatformServices::Install({.browser = &browser, .share = &share});
    FlakyNetwork network(options.seed, 0);
    Testing::GameSessionOptions sessionOptions;
    sessionOptions.seed = options.seed;
    sessionOptions.serverAddress = [&network](int port) {
        network.SetTarget(port);
        return network.Url();
    };
    std::vector<std::string> failures;
    {
        GameSession session(sessionOptions);
        bool ready = false;
        if (options.richAccount) {
            // The account is grown on a sound network; the player meets the misbehaving one.
            ready = session.SignUp() && session.FinishTutorial() && session.Grow(500000, 3000, 2000) &&
                    session.OpenMainScene();
        } else {
            ready = session.StartFromSplash();
        }
        // The requests under way end before the faults begin, or whether one met a fault would hang on how fast
        // this machine answered it.
        ready = ready && session.StepUntilNetworkIdle();
        if (!ready) {
            failures.push_back(fmt::format("seed {}: the run could not start", options.seed));
        } else {
            network.SetFaultChance(options.faultChance, std::min(1.0, options.faultChance * 3));
            Monkey monkey(session, network, options);
            failures = monkey.Run();
            std::cout << fmt::format("seed {} ({} account): {} frames\n", options.seed,
                                     options.richAccount ? "rich" : "new", monkey.Frames());
        }
        for (const std::string& fault : session.faults) {
            failures.push_back(fmt::format("seed {}: fault: {}", options.seed, fault));
        }
    }
    PlatformServices::Reset();
    return failures;
}

void ExpectCleanRun(const MonkeyOptions& options) {
    for (const std::string& failure : PlayRun(options)) {
        ADD_FAILURE() << failure;
    }
}

// The fixed sample that every check runs: a few seeds, each short.
TEST(Monkey, NewPlayerFromTheSplash) {
    ExpectCleanRun({.seed = 1, .frames = 2400, .richAccount = false, .homeEvery = 1200});
}

TEST(Monkey, GrownPlayerAtHome) {
    ExpectCleanRun({.seed = 2, .frames = 2400, .richAccount = true, .homeEvery = 1200});
}

TEST(Monkey, GrownPlayerOnABadNetwork) {
    ExpectCleanRun({.seed = 3, .frames = 2400, .richAccount = true, .faultChance = 0.25, .homeEvery = 1200});
}

/// Long runs, by hand or by tools/monkey: VESK_MONKEY_SEEDS ("A-B" or "A"), VESK_MONKEY_FRAMES,
/// VESK_MONKEY_ACCOUNT ("new", "rich" or "both"), VESK_MONKEY_FAULTS (a share), VESK_MONKEY_LOG (a file).
TEST(Monkey, DISABLED_Seeds) {
    const auto text = [](const char* name, const char* otherwise) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr && *value != '\0' ? value : otherwise);
    };
    const std::string seeds = text("VESK_MONKEY_SEEDS", "1");
    const size_t dash = seeds.find('-');
    const auto first = static_cast<std::uint32_t>(std::stoul(seeds.substr(0, dash)));
    const auto last =
        dash == std::string::npos ? first : static_cast<std::uint32_t>(std::stoul(seeds.substr(dash + 1)));
    const std::string account = text("VESK_MONKEY_ACCOUNT", "both");
    for (std::uint32_t seed = first; seed <= last; ++seed) {
        MonkeyOptions options;
        options.seed = seed;
        options.frames = std::stoll(text("VESK_MONKEY_FRAMES", "20000"));
        options.faultChance = std::stod(text("VESK_MONKEY_FAULTS", "0.08"));
        options.logFile = text("VESK_MONKEY_LOG", "");
        options.richAccount = account == "rich" || (account == "both" && seed % 2 == 0);
        ExpectCleanRun(options);
    }
}

// --- The misbehaving network, as the game's HTTP client meets it ---

struct Exchange {
    HttpOutcome outcome = HttpOutcome::Running;
    int status = 0;
    std::string body;
};

Exchange Post(HttpClient& client, const std::string& url) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::string(3000, 'x');  // long enough that the client asks before it sends the body
    request.timeoutSeconds = 10;
    const auto transfer = client.Send(request);
    while (transfer->KeepWaiting()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client.Poll();
    }
    return {transfer->Outcome(), transfer->Status(), transfer->Body()};
}

TEST(FlakyNetwork, EachFaultReachesTheClientAsItWouldFromARealNetwork) {
    Testing::LoopbackServer server;
    int served = 0;
    const std::string answer = R"({"message":"the server's own answer"})";
    server.Routes().Post("/api/v1/thing", [&](const httplib::Request& request, httplib::Response& response) {
        ++served;
        response.set_content(request.body.size() == 3000 ? answer : "short body", "application/json");
    });
    server.Start();
    FlakyNetwork network(1, 0);
    network.SetTarget(server.Port());
    HttpClient client;
    const std::string url = network.Url() + "/api/v1/thing";

    struct Case {
        NetFault fault;
        HttpOutcome outcome;
        int status;
        bool reachesServer;
    };
    const Case cases[] = {
        {NetFault::None, HttpOutcome::Response, 200, true},
        {NetFault::Dropped, HttpOutcome::Failed, 0, false},
        {NetFault::AnswerLost, HttpOutcome::Failed, 0, true},
        {NetFault::Status500, HttpOutcome::Response, 500, false},
        {NetFault::Status503, HttpOutcome::Response, 503, false},
        {NetFault::Garbage, HttpOutcome::Response, 200, true},
        {NetFault::Truncated, HttpOutcome::Response, 200, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(Testing::NetFaultName(each.fault));
        const int before = served;
        network.Queue({each.fault});
        const Exchange got = Post(client, url);
        EXPECT_EQ(got.outcome, each.outcome);
        EXPECT_EQ(got.status, each.status);
        EXPECT_EQ(served - before, each.reachesServer ? 1 : 0);
        if (each.fault == NetFault::None) {
            EXPECT_EQ(got.body, answer);
        } else if (each.fault == NetFault::Truncated) {
            EXPECT_EQ(got.body, answer.substr(0, answer.size() / 2));
        } else if (each.fault == NetFault::Status503) {
            EXPECT_NE(got.body.find("maintenanceUrl"), std::string::npos);
        } else if (each.fault == NetFault::Garbage) {
            EXPECT_NE(got.body, answer);
        }
        const auto events = network.TakeEvents();
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(events[0].path, "/api/v1/thing");
        EXPECT_EQ(events[0].fault, each.fault);
    }
    EXPECT_TRUE(network.TakeProblems().empty());
}

TEST(FlakyNetwork, TheSameSeedSpoilsTheSameRequestsInAnyOrder) {
    Testing::LoopbackServer server;
    for (const char* path : {"/a", "/b"}) {
        server.Routes().Post(path, [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{}", "application/json");
        });
    }
    server.Start();
    // Sends one request for each letter of `order`, and gives back each path's faults in the order they came.
    const auto run = [&](std::string_view order) {
        FlakyNetwork network(42, 0.5);
        network.SetTarget(server.Port());
        HttpClient client;
        for (const char path : order) {
            (void)Post(client, network.Url() + "/" + path);
        }
        std::map<std::string, std::vector<NetFault>> faults;
        for (const auto& event : network.TakeEvents()) {
            faults[event.path].push_back(event.fault);
        }
        return faults;
    };
    const auto first = run("aaaaaabbbbbb");
    // Requests sent side by side can reach the network in another order; each path still meets the same faults.
    EXPECT_EQ(first, run("abababababab"));
    EXPECT_EQ(first, run("bbbbbbaaaaaa"));
    ASSERT_EQ(first.size(), 2U);
    const std::vector<NetFault>& a = first.begin()->second;
    EXPECT_EQ(a.size(), 6U);
    EXPECT_NE(a, first.rbegin()->second) << "each path draws from a stream of its own";
    std::vector<NetFault> all = a;
    all.insert(all.end(), first.rbegin()->second.begin(), first.rbegin()->second.end());
    EXPECT_TRUE(std::ranges::any_of(all, [](NetFault fault) { return fault != NetFault::None; }));
    EXPECT_TRUE(std::ranges::any_of(all, [](NetFault fault) { return fault == NetFault::None; }));
}

TEST(FlakyNetwork, ACalmNetworkSpoilsNothingItDrawsAndThenSpoilsAsBefore) {
    Testing::LoopbackServer server;
    server.Routes().Post("/a", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    server.Start();
    FlakyNetwork network(7, 1.0);
    network.SetFaultChance(1.0, 1.0);
    network.SetTarget(server.Port());
    HttpClient client;
    const auto faults = [&](int requests) {
        std::vector<NetFault> met;
        for (int i = 0; i < requests; ++i) {
            (void)Post(client, network.Url() + "/a");
        }
        for (const auto& event : network.TakeEvents()) {
            met.push_back(event.fault);
        }
        return met;
    };
    network.SetCalm(true);
    network.Queue({NetFault::Status500});
    EXPECT_EQ(faults(4), (std::vector<NetFault>{NetFault::Status500, NetFault::None, NetFault::None, NetFault::None}));
    network.SetCalm(false);
    const std::vector<NetFault> after = faults(4);
    EXPECT_TRUE(std::ranges::none_of(after, [](NetFault fault) { return fault == NetFault::None; }));
}

}  // namespace
}  // namespace Vesk
