#pragma once

// The real game for a test: the shipped content, the real server program on a temporary folder (its clock and seed
// held by the test), the game's own services and wiring, and a driver that steps it. It starts at the splash, as the
// game does, or makes an account through the game's own login chain and opens "MainScene" directly, so a screen's
// test begins where a player would stand.
//
// Lifetimes: one session at a time. It owns the server, the services and the driver, and takes them down in the
// reverse order; the engine is reset when it ends. Faults that the game reports while it lives (a missing text,
// sprite, template or binding; an escaped exception) are collected in `faults`; `DriverGameTest` fails a test for
// each one the test did not take.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Fault.h"
#include "engine/Routine.h"
#include "engine/driver/Driver.h"
#include "server/ServerHarness.h"

namespace Vesk {
class Assets;
class Audio;
class HttpClient;
class KeyValueStore;
}  // namespace Vesk

namespace Vesk::Testing {

struct GameSessionOptions {
    /// Unix time the game and the server start at (the server tests' own start).
    std::int64_t startUnixMilliseconds = ServerTest::START_TIME;
    /// The random seed of the server and of the game's own draws.
    std::uint32_t seed = 7;
    /// Whether every frame is drawn (slower; pictures are drawn whenever one is saved anyway).
    bool drawEveryFrame = false;
    /// The device's language, as the game reads it on a first start ("ja", "en", "zh_Hant").
    std::string deviceLanguage = "en";
    /// The address the game is given for a server listening at `port`; empty for the server itself. A test puts
    /// something between the two this way (a network that misbehaves).
    std::function<std::string(int port)> serverAddress;
};

class GameSession {
public:
    explicit GameSession(GameSessionOptions options = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Driver& driver() { return *_driver; }
    ServerProcess& server() { return *_server; }
    const std::filesystem::path& DataFolder() const { return _data.Path(); }

    /// Loads the splash, as the game starts, and steps until the title scene is active.
    bool StartFromSplash(double limitSeconds = 20);

    /// Makes the root (when the splash has not), then runs the game's own login chain: create the account, log in,
    /// fetch the master tables and the user state. False, with the reason in `faults`, when a step failed.
    bool SignUp();
    /// Finishes the tutorial on the server and in the client (tutorial/complete at the last phase), as a player who
    /// played it through would stand.
    bool FinishTutorial();
    /// Grows the account on the server (the edit is given the stored user state as JSON text and returns it
    /// changed), then logs in again and fetches the user state, so client and server agree.
    bool EditAccount(const std::function<std::string(const std::string& state)>& edit);
    /// The same for an edit of the users/show record alone, which `edit` is given parsed and changes in place.
    bool EditShow(const std::function<void(nlohmann::json& show)>& edit);
    /// Logs in again and fetches the user state, on the root, as the title does. A second client's login (the state
    /// comparison's) ends the game's session; a journey that goes on after one logs the game in again first.
    bool LogIn();
    /// A grown account: these coins, free jewels and happy medals.
    bool Grow(std::int32_t coin, std::int32_t jewel, std::int32_t happyMedal);

    /// Ends the game without a goodbye, as a player who kills it does, and starts it again from the splash on the
    /// same data folder and server, at the clock where it stopped; steps until the title scene is active.
    bool RestartGame(double limitSeconds = 20);
    /// Ends the game as `RestartGame` does and starts it again from the splash as another device would: on device
    /// folder `device` (0 is the first one's) of the same server, with its own stored account and settings.
    bool SwitchDevice(int device, double limitSeconds = 20);
    /// The device folder the game runs on now.
    int Device() const { return _device; }
    /// The same, with the server program ended too while the game is down and started again on its data (a new
    /// port), as a machine that was switched off would find both.
    bool RestartGameAndServer(double limitSeconds = 20);

    /// The account's game state as the server keeps it in its database (the users/show form, as JSON text); empty,
    /// with the reason in `faults`, when there is no such account. Reading it opens no session, so the game's own
    /// session stays valid.
    std::string StoredShow(std::int32_t userId);
    /// The same for the account the game is signed in to, parsed; null, with the reason in `faults`, when there is
    /// none.
    nlohmann::json StoredPlayerShow();

    /// Ends the server program, as a crash or a lost connection would: every request fails until `RestartServer`.
    void StopServer();
    /// Starts the server program again on the same data, at a new port, which the game is told. False, with the
    /// reason in `faults`, when it does not start.
    bool RestartServer();

    /// Loads a scene with nothing in it (the root object stays), for a test that opens a screen of its own by hand.
    void OpenBareScene();
    static constexpr const char* BARE_SCENE = "BareScene";

    /// Loads "MainScene" as if coming from `fromScene`, and steps until its page host is live and its start-up
    /// sequence has begun.
    bool OpenMainScene(const std::string& fromScene = "TitleScene", double limitSeconds = 20);
    /// Steps until the game has no request under way; false when one still is after `limitSeconds`. What a test
    /// changes on the network's side afterwards then meets only requests the game sends from there on.
    bool StepUntilNetworkIdle(double limitSeconds = 5);

    /// Steps until the named node is on screen (active in the tree); false after `limitSeconds`.
    bool StepUntilFound(std::string_view nameOrText, double limitSeconds = 10);

    std::vector<std::string> faults;

private:
    void StartClient(std::int64_t unixMilliseconds);
    void StopClient();
    /// Tells the game where the server is now.
    void PointAtServer();
    bool RunOnRoot(Routine<> routine, const std::function<bool()>& succeeded, const std::string& step);

    GameSessionOptions _options;
    TempFolder _data;
    std::filesystem::path _content;
    std::unique_ptr<ServerProcess> _server;
    bool _serverStopped = false;
    int _device = 0;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<Audio> _audio;
    std::unique_ptr<Driver> _driver;
    FaultCapture _capture{[this](const std::string& fault) { faults.push_back(fault); }};
};

/// A test with a game session; every fault the session collected and the test did not take fails it.
class DriverGameTest : public ::testing::Test {
protected:
    void SetUp() override { _session = std::make_unique<GameSession>(); }
    void TearDown() override {
        std::vector<std::string> left = _session ? std::move(_session->faults) : std::vector<std::string>{};
        _session.reset();
        for (const std::string& fault : left) {
            ADD_FAILURE() << "fault: " << fault;
        }
    }
    GameSession& session() { return *_session; }
    Driver& driver() { return _session->driver(); }
    /// Takes the faults collected so far (a test that expects one).
    std::vector<std::string> TakeFaults() { return std::exchange(_session->faults, {}); }

private:
    std::unique_ptr<GameSession> _session;
};

}  // namespace Vesk::Testing
