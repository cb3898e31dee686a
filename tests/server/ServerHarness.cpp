/*
 * Runs the real server program as a child process on temporary folders and talks to it over HTTP
 * as a game client would. FixtureContent writes the keys and master tables that both the server
 * and this process read; ServerProcess starts the program and steers it through its pipes;
 * GameClient frames and sends the calls. ServerTest joins these, and GameTest adds a logged-in
 * client state that its helpers change by the client's rules. Tables must be in place before the
 * server starts, and a restart makes a new GameClient, so a session that is to go on has to be
 * carried over.
 */
#include "ServerHarness.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OneLaw.h"
#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/Keys.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "data/api/AccountApi.h"
#include "data/api/BattleApi.h"
#include "data/api/PackageUtil.h"
#include "data/api/ProgressApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/GachaResult.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/StageTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/GachaRules.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/PlayerLevel.h"
#include "data/user/StageProgress.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// Used twice: written to keys.json for the server and installed in this process. Both sides need
// the same values, or neither could read the other's messages.
constexpr const char* FIXTURE_KEYS =
    R"({"iv": "Tq4Wm8Zr2Ks6Xb1N", "salt": "fern", "local_key": "Hy7Pc3Lv9Dj5Ga2E", "download_key": "Ux6Rn1Fw8Mt4Qe3S"})";

// Makes the missing folders and replaces an earlier file as a whole, which lets a test rewrite one
// of the fixture's tables.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// Reads what is there within `timeout`, up to a line's end.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    // One deadline for the whole line, so a program that sends a character now and then cannot
    // stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd wait{fd, POLLIN, 0};
        // Nothing to read, or a wait broken by a signal, goes back to the deadline check above.
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char c = 0;
        // Reads one byte at a time so that nothing behind the line's end is taken from the pipe;
        // the next call finds it there. At the end of the output the result is empty, and a line
        // begun but not ended is dropped.
        if (read(fd, &c, 1) != 1) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

}  // namespace

TempFolder::TempFolder() {
    std::random_device entropy;
    // Process id and random number together keep test programs that run side by side out of each
    // other's folders.
    _path = std::filesystem::temp_directory_path() /
            ("vesk-server-test-" + std::to_string(getpid()) + "-" + std::to_string(entropy()));
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The form with an error code does not throw for a file it cannot remove, which a destructor
    // must not do.
    std::filesystem::remove_all(_path, ignored);
}

void FixtureContent::InstallKeys() {
    Keys::Install(*Keys::Parse(FIXTURE_KEYS));
}

// A small world in which the tests can work out their numbers by hand. Tests rely on single
// values, such as the limit of 50 for item 7 or the price rows of the rarities, so a changed row
// can break a check in another file.
FixtureContent::FixtureContent() {
    InstallKeys();
    WriteFile(Path() / "Settings" / "keys.json", FIXTURE_KEYS);
    WriteTable("item.json", TableRows({
                                R"("id": 1, "limit": 999999)",
                                R"("id": 2, "limit": 99999)",
                                R"("id": 3, "limit": 9999)",
                                R"("id": 4, "limit": 200)",
                                R"("id": 5, "limit": 99999999)",
                                R"("id": 6, "limit": 99999)",
                                R"("id": 7, "limit": 50)",
                                R"("id": 8, "limit": 20)",
                                R"("id": 9, "limit": 99)",
                                R"("id": 200001, "limit": 999, "type": 2)",
                                R"("id": 301, "limit": 99, "type": 4)",
                                R"("id": 501, "limit": 99, "type": 3)",
                            }));
    // Built by a loop so that the numbers follow the level: level 1 has 100 experience and 50
    // stamina, level 2 has 200 and 60. The comma goes before each row but the first, as JSON
    // allows none after the last.
    std::string levels = R"({"rows": [)";
    for (int32_t level = 1; level <= 10; ++level) {
        levels += (level > 1 ? "," : "") + std::string(R"({"enabled": true, "id": )") + std::to_string(level) +
                  R"(, "xp": )" + std::to_string(100 * level) + R"(, "stamina": )" + std::to_string(40 + 10 * level) +
                  R"(, "shield": )" + std::to_string(1000 + level) + R"(, "energy": )" + std::to_string(level) + "}";
    }
    WriteTable("level.json", levels + "]}");
    WriteTable("tower.json",
               TableRows({
                   R"("id": 1, "rarity": 1, "rarity_max": 5)",
                   R"("id": 2, "rarity": 1, "rarity_max": 5)",
                   R"("id": 3, "rarity": 1, "rarity_max": 5)",
                   R"("id": 4, "rarity": 1, "rarity_max": 2)",
                   R"("id": 5, "rarity": 3, "rarity_max": 5, "sale": true)",
                   R"("id": 6, "rarity": 1, "rarity_max": 5, "sale": true, "unlock_condition_stage": 1102)",
                   R"("id": 50001, "rarity": 2, "rarity_max": 5)",
               }));
    // Series 1 draws by 60/30/10 with a bargain; series 2 is pulled once; series 3 takes the constant ticket.
    WriteTable("gacha_series.json",
               TableRows({
                   R"("id": 1, "jewel": 300, "rarity1": 60, "rarity2": 30, "rarity3": 10, "otoku_enabled": true,
                      "otoku_jewel": 100)",
                   R"("id": 2, "jewel": 0, "rarity1": 100, "one_time_pull": true)",
                   R"("id": 3, "jewel": 300, "rarity1": 100, "constant": true)",
               }));
    WriteTable("gacha_tower.json", TableRows({
                                       R"("id": 1, "gacha_series_id": 1, "tower_id": 1)",
                                       R"("id": 2, "gacha_series_id": 1, "tower_id": 2)",
                                       R"("id": 3, "gacha_series_id": 1, "tower_id": 50001)",
                                       R"("id": 4, "gacha_series_id": 1, "tower_id": 5)",
                                       R"("id": 5, "gacha_series_id": 2, "tower_id": 3)",
                                       R"("id": 6, "gacha_series_id": 3, "tower_id": 4)",
                                   }));
    // The tests' prices come from here. Levelling a tower of rarity 1 to level 2 costs 10 x 2 = 20
    // coins, and one of rarity 2 costs 20 x 2 = 40.
    WriteTable(
        "rarity.json",
        TableRows({
            R"("id": 1, "happy_medal": 5, "lvup_coin": 10, "price_medal": 10, "awake_medal": 10, "awake_coin": 100)",
            R"("id": 2, "happy_medal": 10, "lvup_coin": 20, "price_medal": 20, "awake_medal": 20, "awake_coin": 200)",
            R"("id": 3, "happy_medal": 20, "lvup_coin": 30, "price_medal": 30, "awake_medal": 30, "awake_coin": 300)",
            R"("id": 4, "happy_medal": 30, "lvup_coin": 40, "price_medal": 40, "awake_medal": 40, "awake_coin": 400)",
            R"("id": 5, "happy_medal": 40, "lvup_coin": 50, "price_medal": 50, "awake_medal": 50, "awake_coin": 500)",
        }));
    WriteTable("tower_love.json", TableRows({R"("id": 1, "love": 10, "lv_max": 1)"}));
    WriteTable("bank_level.json", TableRows({
                                      R"("id": 1, "jewel": 0, "coin_max": 1000)",
                                      R"("id": 2, "jewel": 100, "coin_max": 5000)",
                                  }));
    // Store products of this platform: plain jewels, a pack whose free jewels and coins come by mail, a video
    // product, and the monthly pass.
    const std::string platform = std::to_string(PackageUtil::GetZuboQxPlatformNumber());
    // The platform number is added to the end of each row's text, so the products belong to the
    // platform these tests are built for.
    WriteTable(
        "iap.json",
        TableRows({
            R"("id": 1, "type": 1, "product_id": "jewel_100", "jewel_paid": 100, "jewel_free": 10, "platform": )" +
                platform,
            R"("id": 2, "type": 41, "product_id": "pack_41", "jewel_paid": 50, "jewel_free": 20, "coin": 1000,
                      "platform": )" +
                platform,
            R"("id": 3, "type": 91, "video_reward": true, "product_id": "video_91", "jewel_free": 5,
                      "platform": )" +
                platform,
            R"("id": 4, "type": 2, "monthly_pass": true, "period": 30, "product_id": "pass", "platform": )" + platform,
        }));
    // Stamina for jewels, twice a day; coins for a video; gacha tickets for paid jewels.
    WriteTable("daily_shop.json", TableRows({
                                      R"("id": 1, "item_id": 4, "item_count": 10, "jewel": 20, "limit": 2)",
                                      R"("id": 2, "item_id": 1, "item_count": 100, "movie": true, "limit": 1)",
                                      R"("id": 3, "item_id": 7, "item_count": 1, "jewel_paid": 30)",
                                  }));
    // A login bonus of three days; two coin campaigns of normal battles that take turns.
    WriteTable("login_bonus.json", TableRows({
                                       R"("id": 1, "group": 1, "day": 1, "coin": 100)",
                                       R"("id": 2, "group": 1, "day": 2, "jewel": 10)",
                                       R"("id": 3, "group": 1, "day": 3, "happy_medal": 5)",
                                   }));
    WriteTable("campaign.json",
               TableRows({
                   R"("id": 1, "campaign_type": 10, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 50)",
                   R"("id": 2, "campaign_type": 10, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 100)",
               }));
    // Two ranking battles that take turns; the top ten earn jewels, the rest coins.
    WriteTable("ranking.json", TableRows({
                                   R"("id": 1, "stage_id": 1102, "reward_group_id": 1)",
                                   R"("id": 2, "stage_id": 1102, "reward_group_id": 1)",
                               }));
    // Each row covers the ranks up to its score_rank: 1 to 10 earn the jewels, 11 to 100 the
    // coins.
    WriteTable("ranking_reward.json", TableRows({
                                          R"("id": 1, "reward_group": 1, "score_rank": 10, "jewel": 100)",
                                          R"("id": 2, "reward_group": 1, "score_rank": 100, "coin": 50)",
                                      }));
    // A collaboration: gacha, daily-shop and kill missions, a reward track, a shop and an omikuji of coins and tickets.
    WriteTable("velmor.json", TableRows({R"("id": 1, "minigame_id": 1, "price": 10)"}));
    WriteTable(
        "velmor_mission.json",
        TableRows({
            R"("id": 1, "velmor_id": 1, "type": 15, "type_order": 1, "clear_count": 1, "reward_mission_point": 2)",
            R"("id": 2, "velmor_id": 1, "type": 15, "type_order": 2, "clear_count": 5, "reward_mission_point": 3)",
            R"("id": 3, "velmor_id": 1, "type": 13, "type_order": 1, "clear_count": 1, "reward_mission_point": 1)",
            R"("id": 4, "velmor_id": 1, "type": 6, "type_order": 1, "clear_count": 100, "reward_mission_point": 1)",
        }));
    WriteTable("velmor_reward.json",
               TableRows({R"("id": 1, "velmor_id": 1, "milestone": 2, "item_id": 1, "item_count": 100)"}));
    WriteTable("velmor_shop.json",
               TableRows({R"("id": 1, "velmor_id": 1, "item_id": 1, "item_count": 50, "point": 5, "buy_limit": 1)"}));
    WriteTable("omikuji_reward.json", TableRows({
                                          R"("id": 1, "omikuji_id": 1, "item_id": 1, "item_count": 10, "weighting": 1)",
                                          R"("id": 2, "omikuji_id": 1, "item_id": 7, "item_count": 30, "weighting": 1)",
                                      }));
    WriteTable("medal_coupon.json", TableRows({R"("id": 301, "gacha_ticket": 5)"}));
    WriteTable("medal_coupon_item.json",
               TableRows({R"("id": 1, "coupon_id": 301, "medal_item_id": 200001, "amount": 10)"}));
    WriteTable("view_mode_bg.json", TableRows({R"("id": 1)"}));
    WriteTable("world.json", TableRows({R"("id": 1, "type": 0)", R"("id": 3, "type": 3)", R"("id": 5, "type": 5)"}));
    // Two theme events in turn on world 3, whose shop sells 100 coins for 5 points, twice.
    WriteTable("event_type.json", TableRows({R"("id": 1, "world_id": 3)", R"("id": 2, "world_id": 3)"}));
    WriteTable("event_shop.json",
               TableRows({R"("id": 1, "event_type_id": 1, "no": 1, "type": 3, "item_id": 1, "number": 100, "point": 5,
                            "limited": 2)"}));
    WriteTable("coin_rush.json",
               TableRows({R"("id": 1, "stage_id": 5001, "max_coin": 1000, "unlock_stage_id": 1102)"}));
    // 1101 is the tutorial's stage; 1102 pays medals and jewels; 1201 is a hard stage of two plays a day.
    WriteTable(
        "stage.json",
        TableRows({
            R"("id": 1101, "world_id": 1, "difficulty": 0, "stage_no": 1, "stamina": 0, "xp": 250, "coin": 500)",
            R"("id": 1102, "world_id": 1, "difficulty": 0, "stage_no": 2, "stamina": 10, "xp": 30, "coin": 100,
                      "tower_medal": 1, "tower_medal_ratio": 150, "perfect_jewel": 20, "ex_jewel": 5)",
            R"("id": 1201, "world_id": 1, "difficulty": 1, "stage_no": 1, "stamina": 5, "xp": 10, "coin": 10,
                      "daily_limit": 2)",
            R"("id": 5001, "world_id": 5, "difficulty": 0, "stage_no": 1, "stamina": 0, "xp": 5)",
            R"("id": 3001, "world_id": 3, "difficulty": 0, "stage_no": 1, "stamina": 0, "xp": 5, "event_point": 10)",
        }));
    // Tests count with these values: two formations at 100 jewels each, 50 jewels for 30 stamina,
    // and 600 seconds between two video heals.
    WriteTable("setting.json", SettingRows({
                                   {"change_date_hour", 4},
                                   {"stamina_heal_speed", 5},
                                   {"tutorial_complete_stage_id", 1101},
                                   {"formation_count_max", 3},
                                   {"formation_jewel_cost", 100},
                                   {"tutorial_complete_clear_evaluation", 3},
                                   {"stamina_heal_jewel_cost", 50},
                                   {"stamina_heal_amount_by_jewel", 30},
                                   {"stamina_heal_amount_by_video", 10},
                                   {"stamina_heal_by_video_interval_sec", 600},
                                   {"coin_bank_amount_per_minute", 5},
                                   {"jewel_paid_limit", 99999},
                                   {"coin_bank_boost_item_id", 501},
                                   {"coin_rush_challenge_count_limit", 2},
                                   {"coin_rush_count_heal_jewel_cost", 30},
                                   {"coin_rush_count_heal_limit_by_jewel", 1},
                                   {"coin_rush_count_heal_limit_by_video", 1},
                                   {"coin_per_event_point", 10},
                                   {"coin_per_velmor_event_point", 10},
                                   {"coin_per_velmor_mission_point", 20},
                               }));
    // A normal chain 1 -> 2 and a daily mission; mission 2's tickets pass the holding limit of 50.
    WriteTable("mission.json",
               TableRows({
                   R"("id": 1, "category": 8, "type": 1, "target_number": 1, "reward_coin": 100, "reward_jewel": 10)",
                   R"("id": 2, "category": 8, "type": 5, "target_number": 1, "required_mission_id": 1,
                      "reward_ticket": 60)",
                   R"("id": 101, "category": 1, "type": 1, "target_number": 1, "reward_coin": 50)",
                   R"("id": 201, "category": 9, "type": 90, "target_number": 30, "reward_coin": 10)",
               }));
    WriteTable("localize.json", R"({"rows": []})");
}

// Changes the file only. A running server, or tables already loaded here, can still hold the old
// rows, so a test that calls this later clears the tables and starts the server again.
void FixtureContent::WriteTable(const std::string& file, const std::string& text) {
    WriteFile(Path() / "Local" / "StaticData" / file, text);
}

ServerProcess::ServerProcess(const std::filesystem::path& data, const std::filesystem::path& content) {
    int input[2];
    int output[2];
    int errors[2];
    // Close-on-exec keeps the original pipe ends out of the server, while the copies that dup2
    // makes below stay open. Otherwise the server would hold the writing end of its own input and
    // never see it end when Stop closes ours.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make pipes";
        return;
    }
    _pid = fork();
    if (_pid == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        dup2(errors[1], 2);
        const std::string dataText = data.string();
        const std::string contentText = content.string();
        // Port 0 lets the system pick a free port, so that tests can run side by side; the server
        // reports the one it got in its first line.
        execl(VESK_SERVER_PROGRAM, VESK_SERVER_PROGRAM, "--data", dataText.c_str(), "--port", "0", "--content",
              contentText.c_str(), "--test-control", static_cast<char*>(nullptr));
        // Reached only when the program could not be started. _exit leaves the child without
        // running the exit handlers or flushing the buffers it copied from the test process.
        _exit(127);
    }
    // The parent lets go of the child's ends. With the writing ends still open here, reading the
    // server's output would never come to an end after the server has exited.
    close(input[0]);
    close(output[1]);
    close(errors[1]);
    _input = input[1];
    _output = output[0];
    _errors = errors[0];
    const auto line = ReadLine(_output, std::chrono::seconds(30));
    constexpr std::string_view PREFIX = "listening on http://127.0.0.1:";
    if (line && line->starts_with(PREFIX)) {
        _port = std::atoi(line->c_str() + PREFIX.size());
    }
}

ServerProcess::~ServerProcess() {
    // A server already stopped or killed has its exit code recorded and is not waited for again.
    if (_pid > 0 && !_exitCode) {
        Stop();
    }
    for (const int fd : {_input, _output, _errors}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// Waits for the server's "ok", so the new time or seed is in force before the next request is
// sent. The answer is read from the same pipe as the first line, one line for each command.
void ServerProcess::Control(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(_input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const auto acknowledged = ReadLine(_output, std::chrono::seconds(10));
    ASSERT_EQ(acknowledged.value_or("(nothing)"), "ok") << "test control: " << line;
}

// Ends the server without a chance to tidy up. The exit code is collected at once, so no dead
// child is left behind and the destructor has nothing more to wait for.
void ServerProcess::Kill() {
    if (_pid > 0 && !_exitCode) {
        kill(_pid, SIGKILL);
        ExitCode();
    }
}

// Closing its input is the signal for the server to finish. The descriptor is set to -1 so that a
// second Stop or the destructor does not close a number that may by then belong to another file.
int ServerProcess::Stop() {
    if (_input >= 0) {
        close(_input);
        _input = -1;
    }
    return ExitCode();
}

// Blocks until the process has ended, so call it only after Stop or Kill has asked for that. The
// result is kept, because a child can be waited for just once. A server ended by SIGKILL, signal
// 9, gives 128 + 9 = 137; without a process the result is -1.
int ServerProcess::ExitCode() {
    if (!_exitCode && _pid > 0) {
        int status = 0;
        waitpid(_pid, &status, 0);
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return _exitCode.value_or(-1);
}

std::string ServerProcess::Errors() {
    std::string text;
    char buffer[512];
    pollfd wait{_errors, POLLIN, 0};
    // Takes what has been written so far and gives up after 100 ms of silence, since a running
    // server keeps the pipe open. Text read once is gone from the pipe, so a second call gives
    // only what came later.
    while (poll(&wait, 1, 100) > 0) {
        const ssize_t got = read(_errors, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

GameClient::GameClient(int port) : _port(port) {}

// Undoes the framing of Post in reverse order: decrypt, then decompress. An empty body skips both
// steps. If the data cannot be inflated, the JSON stays "{}", so the caller keeps the status and
// has something that parses.
GameClient::RawReply GameClient::Unframe(int status, const std::string& body, const RequestParam& param,
                                         std::map<std::string, std::string> headers) const {
    RawReply reply{status, "{}", std::move(headers)};
    Bytes data(AsBytes(body).begin(), AsBytes(body).end());
    if (param.crypt && !data.empty()) {
        data = CryptUtil::Decrypt(data, key, CryptUtil::AES_DEFAULT_IV());
    }
    if (param.compress && !data.empty()) {
        auto inflated = CompressExtension::Decompress(data);
        if (!inflated) {
            return reply;
        }
        data = std::move(*inflated);
    }
    reply.json = StringExtension::FromUtf8(data);
    return reply;
}

// Compresses before encrypting, because encrypted data no longer shrinks; Unframe depends on that
// order.
GameClient::RawReply GameClient::Post(const RequestParam& param, const std::string& json, bool resend) {
    Bytes data = StringExtension::ToUtf8(json);
    if (param.compress) {
        data = CompressExtension::Compress(data);
    }
    if (param.crypt) {
        data = CryptUtil::Encrypt(data, key, CryptUtil::AES_DEFAULT_IV());
    }
    // A new connection for each call, so nothing is left over from a server that has been stopped
    // in the meantime.
    httplib::Client http("127.0.0.1", _port);
    http.set_read_timeout(30);
    httplib::Headers headers;
    // Marks the call as a repeat of an earlier one, so a test can see how the server treats a
    // resend.
    if (resend) {
        headers.emplace(std::string(Constants::HeaderName::RETRY), "true");
    }
    if (param.useSession) {
        headers.emplace(std::string(Constants::HeaderName::SESSION_ID), sessionId);
    }
    headers.emplace(std::string(Constants::HeaderName::APP_VERSION), "1.0.0");
    headers.emplace(std::string(Constants::HeaderName::PLATFORM), "5");
    headers.emplace(std::string(Constants::HeaderName::CLIENT), "true");
    const auto result =
        http.Post(std::string(param.path), headers, std::string(AsText(data)), "application/octet-stream");
    if (!result) {
        // A test that kills the server expects calls without an answer and can switch this failure
        // off.
        if (failWithoutAnswer) {
            ADD_FAILURE() << "no answer from the server for " << param.path;
        }
        return {};
    }
    return Unframe(result->status, result->body, param,
                   std::map<std::string, std::string>(result->headers.begin(), result->headers.end()));
}

// Sends the body exactly as given, without compressing or encrypting, so a test can send what Post
// would never produce.
GameClient::RawReply GameClient::PostBytes(const std::string& path, const std::string& body, bool useSession) {
    httplib::Client http("127.0.0.1", _port);
    http.set_read_timeout(30);
    httplib::Headers headers;
    if (useSession) {
        headers.emplace(std::string(Constants::HeaderName::SESSION_ID), sessionId);
    }
    const auto result = http.Post(path, headers, body, "application/octet-stream");
    if (!result) {
        ADD_FAILURE() << "no answer from the server for " << path;
        return {};
    }
    // Refusals are framed as the endpoint's requests; try both ways so that the message can be read.
    for (const bool crypt : {true, false}) {
        const RequestParam param{.path = path, .crypt = crypt, .useSession = useSession};
        auto reply = Unframe(result->status, result->body, param,
                             std::map<std::string, std::string>(result->headers.begin(), result->headers.end()));
        // A wrong guess gives either unreadable text or the "{}" that Unframe falls back to.
        // Neither begins with a brace and a quote, so the loop goes on to the other way.
        if (reply.json.starts_with("{\"")) {
            return reply;
        }
    }
    return {result->status, "{}", {}};
}

// For plain pages: the body is passed on as it came, with no framing to undo.
GameClient::RawReply GameClient::Get(const std::string& path) {
    httplib::Client http("127.0.0.1", _port);
    const auto result = http.Get(path);
    if (!result) {
        ADD_FAILURE() << "no answer from the server for " << path;
        return {};
    }
    return {result->status, result->body, {}};
}

// The user id and uuid from the first answer have to be stored before Login, which builds its hash
// from both.
void GameClient::CreateAndLogin() {
    const auto created = Call(Api::UsersCreateApiReq{});
    ASSERT_EQ(created.status, 200) << created.message;
    userId = created.record->userId;
    uuid = created.record->uuid;
    Login();
}

void GameClient::Login() {
    Api::LoginApiReq login;
    login.userId = userId;
    login.lang = 2;
    login.hash = Api::LoginApiReq::CreateHash(userId, uuid);
    login.deviceDetail = "test";
    const auto reply = Call(login);
    ASSERT_EQ(reply.status, 200) << reply.message;
    // The first 32 characters serve twice: as the session id sent in the header and, read as
    // hexadecimal, as the 16 bytes of the key for the calls that follow. The login call itself
    // still went out with the key held before.
    sessionId = reply.record->sessionId.substr(0, 32);
    key = *StringExtension::FromHexString(sessionId);
}

}  // namespace Vesk::Testing

namespace Vesk::Testing {

// The work is in Start because googletest's fatal assertions return from their function and cannot
// be used in a constructor.
ServerTest::ServerTest() {
    Start();
}

// Can be called again during a test. The old server is ended first, as two of them must not work
// on the same data folder; assigning the new one directly would start it before the old one
// stopped. The fixed time and seed make draws repeat from run to run, and they are set anew at
// each start.
void ServerTest::Start() {
    _client.reset();
    _server.reset();
    _server = std::make_unique<ServerProcess>(_data.Path(), _content.Path());
    ASSERT_TRUE(_server->Listening()) << _server->Errors();
    _server->Control("time " + std::to_string(START_TIME));
    _server->Control("seed 7");
    _client = std::make_unique<GameClient>(_server->Port());
}

}  // namespace Vesk::Testing

namespace Vesk::Testing {

// The server is already running, as the base class is built first. The tables of an earlier test
// are dropped and the root set to this fixture's folder before anything here looks up a row.
GameTest::GameTest() {
    MasterTables::ClearAll();
    MasterContent::SetRoot(_content.Path());
    _client->CreateAndLogin();
    Relogin(START_TIME);
}

// The user instance and the tables belong to the whole process and would otherwise carry this
// test's state into the next one.
GameTest::~GameTest() {
    UserData::ResetInstance();
    MasterTables::ClearAll();
}

Api::UsersShowApiRes GameTest::Show(int64_t time) {
    Api::UsersShowApiReq request;
    request.userId = _client->userId;
    request.showTime = time;
    const auto reply = _client->Call(request);
    EXPECT_EQ(reply.status, 200) << reply.message;
    return reply.record.value_or(Api::UsersShowApiRes{});
}

// Replaces _user by what users/show gives, so anything that answer does not carry, such as fetched
// mission lists, has to be fetched again.
void GameTest::Relogin(int64_t time) {
    // SetFixed runs before emplace drops what the optional holds. Without the reset, the old
    // override would end after the new one had begun.
    _clock.reset();
    _clock.emplace(Clock::SetFixed(time));
    _user = UserStateFromShow(Show(time), Timestamp::FromUnixMilliseconds(time));
    _user->userId = _client->userId;
    // The loaded instance and _user are the same object, so rules that go through the instance see
    // the changes the tests make.
    UserData::Load(_user);
}

// Rewrites the stored state of the account while no server is running, so that a live server can
// neither hold an older copy nor write over the edit. The session, key and ids are saved first
// because Start replaces the client; they are put back instead of logging in again. The server's
// clock and seed return to their starting values.
void GameTest::EditAccount(const std::function<std::string(const std::string&)>& edit, int64_t time) {
    const std::string sessionId = _client->sessionId;
    const Bytes key = _client->key;
    const int32_t userId = _client->userId;
    const std::string uuid = _client->uuid;
    const int32_t nextNo = _client->nextNo;
    _server->Stop();
    {
        SQLite::Database db((_data.Path() / "vesk.db").string(), SQLite::OPEN_READWRITE);
        SQLite::Statement query(db, "SELECT state FROM accounts WHERE user_id = ?");
        query.bind(1, userId);
        // Without a row for the account there is nothing to edit; the test has failed and the
        // server stays stopped.
        ASSERT_TRUE(query.executeStep());
        const std::string edited = edit(query.getColumn(0).getString());
        SQLite::Statement update(db, "UPDATE accounts SET state = ? WHERE user_id = ?");
        update.bind(1, edited);
        update.bind(2, userId);
        update.exec();
    }
    // The block above has ended, so the database is closed before the new server opens it.
    Start();
    _client->sessionId = sessionId;
    _client->key = key;
    _client->userId = userId;
    _client->uuid = uuid;
    _client->nextNo = nextNo;
    Relogin(time);
}

// Adds to what the account holds, without any limit check: 1000 coins on top of 460 make 1460.
// Jewels go to the free ones. The restart and new _user of EditAccount apply here as well.
void GameTest::Grant(int32_t coin, int32_t jewel, int32_t happyMedal, int32_t xp, int64_t time) {
    EditAccount(
        [&](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            auto& core = state["show"]["coreData"];
            core["coin"] = core["coin"].get<int32_t>() + coin;
            core["jewelFree"] = core["jewelFree"].get<int32_t>() + jewel;
            core["happyMedal"] = core["happyMedal"].get<int32_t>() + happyMedal;
            core["xp"] = core["xp"].get<int32_t>() + xp;
            return state.dump();
        },
        time);
}

// Replaces the whole member of that name in the stored users/show state; `rows` must be valid JSON
// in the shape the server expects there.
void GameTest::SetList(std::string_view list, std::string_view rows, int64_t time) {
    EditAccount(
        [&](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            state["show"][std::string(list)] = nlohmann::json::parse(rows);
            return state.dump();
        },
        time);
}

}  // namespace Vesk::Testing

namespace Vesk::Testing {

// Asks the server at the same instant at which the client is compared, since stamina depends on
// the time.
void GameTest::CheckLaw(int64_t time, const std::string& call) {
    ExpectSameUserState(*_user, Show(time), At(time), call);
}

// Plays the tutorial on the client alone and then tells the server once. The win is filled in by
// hand with the 250 experience and 500 coins of stage 1101. The order matters: the experience pays
// for the level-up, the coins for the tower's, and the tower has to be owned before it is levelled
// and placed.
void GameTest::CompleteTutorial(int64_t time) {
    Api::BattleWinApiRes win;
    win.battleReward.xp = 250;
    win.battleReward.coin = 500;
    win.clearEvaluation = 3;
    UserDataLogic::AddBattleReward(*_user, 1101, win, 0, time, time);
    UserDataLogic::LvUp(*_user, time);
    UserDataLogic::AddGachaResultTowers(*_user, {GachaResult(50001, false)});
    TowerDataLogic::TowerLvUp(*_user, 50001, 1);
    TowerDataLogic::SetGrouping(*_user, 0, {1, 2, 3, 4, 50001, -1, -1, -1});
    _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    Api::TutorialCompleteApiReq request;
    request.progress = 100;
    request.completeTime = time;
    ASSERT_EQ(Send(request).status, 200);
}

// Plays a whole battle: start and win on the server, then the answer's rewards and the mission
// counts on the client. The battle ends one minute after `time`, so a later call or check should
// not lie before that. `stageId` must be in the stage table, whose stamina the client pays.
Api::BattleWinApiRes GameTest::Win(int32_t stageId, int32_t shield, int32_t ex, int64_t time) {
    Api::BattleStartApiReq start;
    start.stageId = stageId;
    start.startTime = time;
    start.ex = ex;
    const auto started = Send(start);
    EXPECT_EQ(started.status, 200) << started.message;
    Api::BattleWinApiReq win;
    win.stageId = stageId;
    win.startTime = time;
    win.endTime = time + MINUTE;
    win.shieldPoint = shield;
    win.ex = ex;
    const auto reply = Send(win);
    EXPECT_EQ(reply.status, 200) << reply.message;
    // After a refusal the failure is already recorded, and an empty answer keeps the rest from
    // reading a missing record.
    const auto answer = reply.record.value_or(Api::BattleWinApiRes{});
    const auto stage = StageDataHolder::Instance().Find(stageId);
    UserDataLogic::AddBattleReward(*_user, stageId, answer, stage->stamina, time, time + MINUTE);
    UserDataLogic::UpdateExStageClearState(*_user, stageId, ex);
    MissionDataLogic::AddStageClearMissionProgress(*_user, stageId, 1);
    MissionDataLogic::AddEventPointGetCountMissionProgress(*_user, answer.eventPoint);
    MissionDataLogic::AddWorldClearMissionProgress(*_user, stageId);
    MissionDataLogic::AddBeginnerMissionProgress(*_user, stageId);
    return answer;
}

}  // namespace Vesk::Testing
