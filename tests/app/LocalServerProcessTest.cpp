/*
 * Runs LocalServerProcess against small shell scripts that print what a server would, and checks
 * the address it reads, the arguments it passes and when the child process ends. The fixture gives
 * each test an empty scratch folder: Script() writes an executable there, and Data() names a
 * folder that the tests leave for Start() to create. Liveness is probed with signal 0, which
 * delivers nothing and only tells whether the pid exists.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/LocalServerProcess.h"

namespace Vesk {
namespace {

/// A stand-in server: a script that says what a real one says, then waits to be stopped.
class LocalServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid keeps test processes that run at the same time apart; tests within one process
        // share the name, so leftovers go first.
        _folder = std::filesystem::temp_directory_path() / ("vesk-server-process-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path Script(const std::string& name, const std::string& body) {
        const auto path = _folder / name;
        // The stream is a temporary, closed at the end of this statement: Linux refuses to execute
        // a file still open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    std::filesystem::path Data() const { return _folder / "data"; }

    /// Whether the process has ended; reaps it when it is our child.
    static bool Ended(pid_t pid, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
            // waitpid gives 0 while a child runs and -1 for a process that is not our child,
            // perhaps not yet; only then does signal 0 decide. A zombie still answers signal 0, so
            // a child has to be reaped to count as ended.
            if (reaped == pid || (reaped < 0 && ::kill(pid, 0) != 0)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::filesystem::path _folder;
};

TEST_F(LocalServerProcessTest, ReadsTheListeningLineAndStopsTheServerWithTheGame) {
    // The first line is not the address, so the reader has to go past it. `exec` makes sleep take
    // over the shell's pid, so the pid tested is the one that lingers.
    const auto server = Script("server",
                               "echo 'opening the database'\n"
                               "echo \"args $*\" > \"$(dirname \"$0\")/args\"\n"
                               "echo 'listening on http://127.0.0.1:4321'\n"
                               "exec sleep 30\n");
    std::string error;
    pid_t pid = -1;
    {
        auto process = LocalServerProcess::Start(server, Data(), error);
        ASSERT_TRUE(process) << error;
        EXPECT_EQ(process->Url(), "http://127.0.0.1:4321");
        pid = process->Pid();
        EXPECT_EQ(::kill(pid, 0), 0);
        EXPECT_TRUE(std::filesystem::is_directory(Data()));
        // The script writes this file before its listening line, so it is complete once Start()
        // has returned.
        std::ifstream args(server.parent_path() / "args");
        std::string line;
        std::getline(args, line);
        EXPECT_EQ(line, "args --data " + Data().string() + " --port 0");
    }
    EXPECT_EQ(::kill(pid, 0), -1);  // stopped and reaped on the way out
}

TEST_F(LocalServerProcessTest, TheServerEndsWhenTheGameDiesWithoutCleaningUp) {
    const auto server = Script("server", "echo 'listening on http://127.0.0.1:4321'\nexec sleep 30\n");
    // Orphans come to this process, so it can see how the server ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        std::string error;
        auto process = LocalServerProcess::Start(server, Data(), error);
        // -1 reports a failed start, and the parent stops on it: waitpid would take -1 as any
        // child.
        const pid_t serverPid = process ? process->Pid() : -1;
        (void)!::write(report[1], &serverPid, sizeof serverPid);
        ::_exit(0);  // a crash: no destructor runs
    }
    pid_t serverPid = -1;
    ASSERT_EQ(::read(report[0], &serverPid, sizeof serverPid), static_cast<ssize_t>(sizeof serverPid));
    ASSERT_GT(serverPid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    // Five seconds at most, well short of the script's 30, so sleep running out cannot pass for a
    // stop.
    EXPECT_TRUE(Ended(serverPid));
}

TEST_F(LocalServerProcessTest, AServerThatCannotStartOrNeverListensIsOneLine) {
    std::string error;
    EXPECT_FALSE(LocalServerProcess::Start(Data() / "nowhere", Data(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    EXPECT_FALSE(LocalServerProcess::Start(Script("quits", "echo 'no database'\nexit 3\n"), Data(), error));
    EXPECT_NE(error.find("ended before it listened"), std::string::npos) << error;

    struct Case {
        const char* line;
        const char* url;
    };
    // A null url means the line must be refused: no port, another host, text after the port, or
    // words before the phrase. A trailing carriage return is dropped.
    const Case cases[] = {
        {"listening on http://127.0.0.1:8020", "http://127.0.0.1:8020"},
        {"listening on http://127.0.0.1:8020\r", "http://127.0.0.1:8020"},
        {"listening on http://127.0.0.1:", nullptr},
        {"listening on http://0.0.0.0:8020", nullptr},
        {"listening on http://127.0.0.1:80; rm -rf", nullptr},
        {"not yet listening on http://127.0.0.1:1", nullptr},
    };
    for (const Case& each : cases) {
        const auto url = LocalServerProcess::ListeningUrl(each.line);
        if (each.url == nullptr) {
            EXPECT_FALSE(url) << each.line;
        } else {
            EXPECT_EQ(url.value_or(""), each.url) << each.line;
        }
    }
}

}  // namespace
}  // namespace Vesk
