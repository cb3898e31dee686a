// The local server: how soon after it is started it answers, and how long calls take, for a new account and for one
// with everything in it (every stage of the normal worlds cleared, hundreds of towers drawn, a full history). The
// server is the release program, on a temporary folder, talking real HTTP on loopback as the game does.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "bench/BenchCase.h"
#include "data/api/BattleApi.h"
#include "data/api/GachaApi.h"
#include "data/api/MissionApi.h"
#include "data/api/ProgressApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/MasterContent.h"
#include "data/master/StageTables.h"
#include "data/user/GachaRules.h"
#include "server/ServerHarness.h"

namespace Vesk::Bench {
namespace {

using Testing::GameClient;
using Testing::ServerProcess;
using Testing::TempFolder;

/// The series every account can pull from, ten at a time.
constexpr int32_t PLAIN_SERIES = 1;

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

/// Times each call and counts the ones that were not answered 200.
struct CallTimes {
    FrameTimes times;
    int refused = 0;

    template <class Call>
    void Time(const Call& call) {
        const auto start = std::chrono::steady_clock::now();
        const int status = call();
        times.Add(Milliseconds(start));
        refused += status == 200 ? 0 : 1;
    }

    void Print(const char* what) const {
        std::printf("  %-34s %5zu calls  median %6.2f ms  p99 %6.2f ms  max %6.2f ms  refused %d\n", what,
                    times.Count(), times.Median(), times.Percentile(0.99), times.Percentile(1.0), refused);
    }
};

/// Sends a request of the client's logged-in user; the status.
template <class Request>
int Send(GameClient& client, Request request) {
    request.userId = client.userId;
    return client.Call(request).status;
}

/// The calls a game makes when it opens its home side and looks around.
void LookAround(GameClient& client, int64_t now, CallTimes& into) {
    Api::UsersShowApiReq show;
    show.showTime = now;
    into.Time([&] { return Send(client, show); });
    Api::MissionShowApiReq missions;
    missions.showTime = now;
    into.Time([&] { return Send(client, missions); });
    Api::MailboxShowApiReq mails;
    mails.showTime = now;
    into.Time([&] { return Send(client, mails); });
    Api::GachaHistoryApiReq history;
    into.Time([&] { return Send(client, history); });
}

/// Changes the account's stored state while no server runs.
bool EditState(const std::filesystem::path& data, int32_t userId, const std::function<void(nlohmann::json&)>& edit) {
    SQLite::Database db((data / "vesk.db").string(), SQLite::OPEN_READWRITE);
    SQLite::Statement query(db, "SELECT state FROM accounts WHERE user_id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) {
        return false;
    }
    nlohmann::json state = nlohmann::json::parse(query.getColumn(0).getString());
    edit(state);
    SQLite::Statement update(db, "UPDATE accounts SET state = ? WHERE user_id = ?");
    update.bind(1, state.dump());
    update.bind(2, userId);
    return update.exec() == 1;
}

VESK_BENCH_CASE(ServerCase, "server",
                "the local server: time to its first answer, and call times for a new and a rich account") {
    if (!InstallContentKeys(context)) {
        return false;
    }
    MasterContent::SetRoot(context.content);
    TempFolder data;
    const int rounds = std::max(50, context.frames / 2);

    const auto started = std::chrono::steady_clock::now();
    auto server = std::make_unique<ServerProcess>(data.Path(), context.content);
    if (!server->Listening()) {
        std::printf("  the server did not start: %s\n", server->Errors().c_str());
        return false;
    }
    const double listening = Milliseconds(started);
    GameClient client(server->Port());
    client.CreateAndLogin();
    const double firstAnswer = Milliseconds(started);
    std::printf("  listening after %.1f ms; account made and logged in after %.1f ms\n", listening, firstAnswer);

    server->Control("time 0");
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    Api::TutorialCompleteApiReq tutorial;
    tutorial.progress = 100;
    tutorial.completeTime = now;
    if (Send(client, tutorial) != 200) {
        std::printf("  tutorial/complete was refused\n");
        return false;
    }
    CallTimes fresh;
    for (int i = 0; i < rounds; ++i) {
        LookAround(client, now, fresh);
    }
    fresh.Print("new account: show, missions, mails");

    // The rich account: plenty to spend, then every normal stage won and a long run of pulls.
    server.reset();
    const bool edited = EditState(data.Path(), client.userId, [](nlohmann::json& state) {
        auto& core = state["show"]["coreData"];
        core["jewelFree"] = 50'000'000;
        core["coin"] = 500'000'000;
        core["stamina"] = 100'000;
    });
    if (!edited) {
        std::printf("  the account could not be grown\n");
        return false;
    }
    server = std::make_unique<ServerProcess>(data.Path(), context.content);
    server->Control("time 0");
    GameClient grown(server->Port());
    grown.userId = client.userId;
    grown.uuid = client.uuid;
    grown.Login();

    CallTimes wins;
    int64_t clock = now;
    for (const auto& stage : StageDataHolder::Instance().FindAll()) {
        const int32_t id = stage->id;
        const auto world = WorldDataHolder::Instance().Find(stage->world_id);
        if (world == nullptr || !world->IsNormalTypeWorld()) {
            continue;
        }
        Api::BattleStartApiReq start;
        start.stageId = id;
        start.startTime = clock;
        Api::BattleWinApiReq win;
        win.stageId = id;
        win.startTime = clock;
        win.endTime = clock + Timestamp::MS_PER_MINUTE;
        win.shieldPoint = 100;
        wins.Time([&] { return Send(grown, start); });
        wins.Time([&] { return Send(grown, win); });
        clock += 2 * Timestamp::MS_PER_MINUTE;
    }
    wins.Print("battle/start and battle/win");

    CallTimes pulls;
    for (int i = 0; i < rounds; ++i) {
        Api::GachaPullApiReq pull;
        pull.gachaId = PLAIN_SERIES;
        pull.count = 10;
        pull.jewel = UserDataLogic::GetGachaJewelCost(PLAIN_SERIES, 10, false);
        pull.pullTime = clock;
        pulls.Time([&] { return Send(grown, pull); });
    }
    pulls.Print("gacha/pull of ten");

    // A player takes what came by mail (the duplicates' happy medals) now and then.
    CallTimes received;
    Api::MailboxShowApiReq mails;
    mails.showTime = clock;
    Api::MailboxReceiveApiReq take;
    take.receiveTime = clock;
    for (const auto& mail : grown
                                .Call([&] {
                                    mails.userId = grown.userId;
                                    return mails;
                                }())
                                .record.value_or(Api::MailboxShowApiRes{})
                                .mailboxs) {
        take.mailboxIds.push_back(mail.mailboxId);
    }
    std::printf("  %zu mails waiting\n", take.mailboxIds.size());
    received.Time([&] { return Send(grown, take); });
    received.Print("mailbox/receive of them all");

    CallTimes rich;
    for (int i = 0; i < rounds; ++i) {
        LookAround(grown, clock, rich);
    }
    rich.Print("rich account: show, missions, mails");
    return true;
}

}  // namespace
}  // namespace Vesk::Bench
