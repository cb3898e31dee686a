// The server killed at random moments under a stream of calls loses no answered call and applies none twice: every
// call's effect and its stored answer are one transaction.

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "ServerHarness.h"
#include "data/api/AccountApi.h"

namespace Vesk::Testing {

namespace {

constexpr int KILLS = 200;

using KillTest = ServerTest;

TEST_F(KillTest, AKilledServerKeepsEveryAnsweredCallAndResendsTheRest) {
    _client->CreateAndLogin();
    _client->failWithoutAnswer = false;
    std::mt19937 random(12345);
    // What the account holds before any reset: a kill that lands before the first answer must leave this.
    Api::TransferCodeShowApiReq first;
    first.userId = _client->userId;
    const auto before = _client->Call(first);
    ASSERT_EQ(before.status, 200);
    int64_t lastAnswered = before.record->transferCode;
    for (int kill = 0; kill < KILLS; ++kill) {
        std::atomic<bool> stop{false};
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random));
        std::thread killer([&] {
            std::this_thread::sleep_for(delay);
            _server->Kill();
            stop = true;
        });
        // Resets until the server dies; the first that gets no answer may or may not have been applied, and no
        // other is sent after it.
        Api::TransferCodeResetApiReq reset;
        reset.userId = _client->userId;
        int32_t inFlight = 0;
        while (!stop) {
            reset.no = _client->nextNo++;
            inFlight = reset.no;
            const auto raw = _client->Post(Api::TransferCodeResetApiReq::REQUEST_PARAM, Json::Write(reset));
            if (raw.status != 200) {
                break;
            }
            lastAnswered = Json::Read<Api::TransferCodeResetApiRes>(raw.json).transferCode;
            inFlight = 0;
        }
        killer.join();

        const int32_t nextNo = _client->nextNo;
        const GameClient old = *_client;
        Start();
        _client->userId = old.userId;
        _client->uuid = old.uuid;
        _client->sessionId = old.sessionId;
        _client->key = old.key;
        _client->nextNo = nextNo;
        _client->failWithoutAnswer = false;
        Api::TransferCodeShowApiReq show;
        show.userId = _client->userId;
        const auto shown = _client->Call(show);
        ASSERT_EQ(shown.status, 200) << "after kill " << kill;
        if (inFlight == 0) {
            ASSERT_EQ(shown.record->transferCode, lastAnswered) << "an answered call was lost, kill " << kill;
            continue;
        }
        // The call in flight: either it was applied with its answer, and its resend gets that answer, or it was not,
        // and its resend applies it now. Either way the state is the resend's answer, and nothing in between.
        reset.no = inFlight;
        const auto resent = _client->Call(reset, true);
        ASSERT_EQ(resent.status, 200);
        if (resent.record->transferCode != shown.record->transferCode) {
            ASSERT_EQ(shown.record->transferCode, lastAnswered) << "a call was half-applied, kill " << kill;
        }
        lastAnswered = resent.record->transferCode;
        ASSERT_EQ(_client->Call(show).record->transferCode, lastAnswered) << "kill " << kill;
    }
}

}  // namespace

}  // namespace Vesk::Testing
