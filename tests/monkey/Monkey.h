#pragma once

// A random player of the whole game: from a seed it picks, move after move, among what a player can do on the screen
// in front of it (tap a live control or anywhere, drag, long-press, type, press Escape, minimise and come back, wait,
// jump the clock across a change of day or an event's end, kill the game and start it again), while the network
// between the game and its server (`FlakyNetwork`) now and then spoils a request or goes away for a moment.
//
// It checks as it goes: no fault that the game reports (a missing text, sprite, template or binding, an escaped
// exception); no dead end (now and then, and at the end, the home page must be reached within a bound by the moves a
// player has: the back key, close and OK buttons, the error screen's OK, the title's tap, the tab bar's home); and
// after every login, the client's user state is the account the server stores. What went wrong is returned with the
// seed and the last moves, so a run can be replayed; a sanitizer's report ends the process, so every move is also
// appended to a log file when one is named.

#include <cstdint>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "harness/GameSession.h"
#include "monkey/FlakyNetwork.h"

namespace Vesk::Testing {

struct MonkeyOptions {
    std::uint32_t seed = 1;
    /// How many frames the run plays, the ways home included.
    std::int64_t frames = 3000;
    /// A grown account with the tutorial done, coins, jewels and medals, instead of a new player at the splash.
    bool richAccount = false;
    /// The share of requests that only read which the network spoils; three times as many of those that change
    /// something.
    double faultChance = 0.08;
    /// Frames between two checks that the home page can be reached.
    std::int64_t homeEvery = 2400;
    /// Each move is appended here when it is not empty.
    std::string logFile;
};

class Monkey {
public:
    Monkey(GameSession& session, FlakyNetwork& network, MonkeyOptions options);

    /// Plays the run; what went wrong, each with the seed and the last moves (empty when nothing did).
    std::vector<std::string> Run();

    /// Plays until the home page is in front with nothing over it, by a player's ways back only; false after
    /// `moveLimit` moves. Public so that a test can ask for it after moves of its own.
    bool GoHome(int moveLimit);

    /// The way home as `Run` takes it: on the network as it is, and, when that network spoiled requests on the way and
    /// the home page was not reached, once more with the network sound. A game that only met a bad network is not
    /// at a dead end; one that cannot get home once the network is sound again is.
    bool ReachHome(int moveLimit);

    /// Frames played so far, over every start of the game.
    std::int64_t Frames() const;
    std::string Trail() const;

private:
    void Move();
    void TapControl();
    void TapAnywhere();
    void DragSomething();
    void LongPressControl();
    void TypeText();
    void MinimiseAndRestore();
    void JumpClock();
    void NetworkOutage();
    void KillAndRestart();
    void Wait();
    bool HomeMove();

    /// A logged-in main scene that was not there before: the client must match the stored account.
    void CheckAfterLogin();
    /// The session's faults and the proxy's problems, moved into the failures.
    void CollectFaults();
    void Fail(const std::string& what);
    void Note(std::string move);
    void Settle(int frames);
    int Pick(int below);
    double Chance();

    GameSession& _session;
    FlakyNetwork& _network;
    MonkeyOptions _options;
    std::mt19937 _random;
    std::deque<std::string> _trail;
    std::ofstream _log;
    std::vector<std::string> _failures;
    std::int64_t _framesBefore = 0;
    /// Requests the network has spoiled so far.
    std::int64_t _spoiled = 0;
    bool _wasInMain = false;
    /// The canvas that covered the last tap a control did not take.
    Ref<Node> _cover;
    /// The scene the main scene was last opened from; a grown account starts logged in, as if from the title.
    std::string _sceneBeforeMain = "TitleScene";
};

}  // namespace Vesk::Testing
