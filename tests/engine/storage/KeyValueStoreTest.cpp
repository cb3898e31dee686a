/*
 * Tests a key-value store kept in one file inside a folder, mostly by writing through one store
 * object and reading back through a new one, so that values have to pass through the disk. Damage
 * is written straight into the file, and failed or interrupted writes happen in forked children,
 * whose limits and deaths leave the test process alone. The parent reaps a child before it
 * inspects the folder, since both work on the same file.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/TemporaryFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace Vesk {
namespace {

using Testing::TemporaryFolder;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream replaces any earlier content and closes at the end of the statement, so the
// bytes are in the file before a store opens it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The mask drops the file type bits, so a folder and a file both compare against plain
// permissions.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status{};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

TEST(KeyValueStore, ValuesSurviveReopeningAndEachReadTakesItsOwnDefault) {
    const TemporaryFolder folder;
    {
        KeyValueStore store(folder.Path());
        EXPECT_TRUE(store.SetString("name", "ミナ \"quoted\"\n"));
        // A stored zero read with a default of 1 tells a kept value from an absent one.
        EXPECT_TRUE(store.SetInt("sound", 0));
        EXPECT_TRUE(store.SetLong("wide", std::numeric_limits<int64_t>::min()));
        EXPECT_TRUE(store.SetLong("big", int64_t{1} << 40));
        EXPECT_TRUE(store.SetString("gone", "x"));
        EXPECT_TRUE(store.Remove("gone"));
    }
    const KeyValueStore store(folder.Path());
    EXPECT_EQ(store.GetString("name", "-"), "ミナ \"quoted\"\n");
    EXPECT_EQ(store.GetInt("sound", 1), 0);
    EXPECT_EQ(store.GetLong("wide", 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store.GetString("gone", "-"), "-");
    EXPECT_TRUE(store.SetAsideFile().empty());

    // Absent keys, and values of another type or out of range, read as the caller's default.
    EXPECT_EQ(store.GetString("absent", "localhost"), "localhost");
    EXPECT_EQ(store.GetInt("absent", 8020), 8020);
    EXPECT_EQ(store.GetInt("name", 7), 7);
    // 2^40 is beyond a 32-bit int. Cutting it to its low 32 bits would give 0, so 7 shows that the
    // range was checked.
    EXPECT_EQ(store.GetInt("big", 7), 7);
    EXPECT_EQ(store.GetLong("big", 7), int64_t{1} << 40);
    EXPECT_EQ(store.GetString("sound", "text"), "text");
    EXPECT_EQ(store.GetLong("name", 9), 9);
}

TEST(KeyValueStore, FolderAndFileAreTheUsersAlone) {
    const TemporaryFolder root;
    // With no umask to strip bits, the modes found below cannot owe their strictness to the
    // process's settings.
    const mode_t previous = ::umask(0);
    const auto folder = root.Path() / "data" / "app";
    {
        KeyValueStore store(folder);
        EXPECT_TRUE(store.SetInt("a", 1));
    }
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder / KeyValueStore::DEFAULT_FILE_NAME), 0600u);

    // A folder and file that others could read are closed when the store opens them.
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder / KeyValueStore::DEFAULT_FILE_NAME).c_str(), 0644);
    {
        KeyValueStore store(folder);
        EXPECT_EQ(store.GetInt("a", 0), 1);
        EXPECT_TRUE(store.SetInt("a", 2));
    }
    ::umask(previous);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder / KeyValueStore::DEFAULT_FILE_NAME), 0600u);
}

TEST(KeyValueStore, DamagedFileIsSetAsideAndNeverOverwritten) {
    const TemporaryFolder folder;
    const auto file = folder.Path() / KeyValueStore::DEFAULT_FILE_NAME;
    // In turn: an object cut off inside a string, valid JSON that is not an object, an object
    // holding an array as a value, and no bytes at all.
    const std::string damaged[] = {R"({"USER_ID": "AAAA)", "[1, 2]", "{\"a\": [1]}", ""};
    std::vector<std::filesystem::path> asides;
    for (const std::string& bytes : damaged) {
        WriteFile(file, bytes);
        // The capture has to start before the constructor, which is where the damage is reported.
        testing::internal::CaptureStderr();
        KeyValueStore store(folder.Path());
        const std::string said = testing::internal::GetCapturedStderr();

        ASSERT_FALSE(store.SetAsideFile().empty()) << bytes;
        EXPECT_EQ(ReadFile(store.SetAsideFile()), bytes);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(store.SetAsideFile().string()), std::string::npos) << said;
        EXPECT_EQ(store.GetString("USER_ID", "-"), "-");
        EXPECT_TRUE(store.SetString("USER_ID", "new"));
        EXPECT_EQ(ReadFile(store.SetAsideFile()), bytes);
        asides.push_back(store.SetAsideFile());
    }
    // Each damaged file got a name of its own.
    std::ranges::sort(asides);
    // unique compares neighbours only, hence the sort. It returns the leftover tail, which is
    // empty when no name repeats.
    EXPECT_TRUE(std::ranges::unique(asides).empty());
    EXPECT_EQ(KeyValueStore(folder.Path()).GetString("USER_ID", ""), "new");
}

// A value long enough that writing it takes many blocks.
std::string Payload(char fill) {
    std::string payload(300000, fill);
    return payload;
}

TEST(KeyValueStore, AWriteCutShortLeavesTheOldFileWhole) {
    const TemporaryFolder folder;
    const auto file = folder.Path() / KeyValueStore::DEFAULT_FILE_NAME;
    {
        KeyValueStore store(folder.Path());
        ASSERT_TRUE(store.SetString("payload", Payload('a')));
    }
    const std::string before = ReadFile(file);

    // A child whose files may not grow past a limit, as on a full disk, fails in the middle of writing the new file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the destructors of objects copied from
    // the parent nor the rest of the test program.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The old file holds a little over 300000 bytes and the new value has 600000, so the write
        // passes the limit partway. With SIGXFSZ ignored, it fails with an error instead of
        // killing the child.
        const rlimit limit{before.size() + 1000, before.size() + 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        KeyValueStore store(folder.Path());
        const bool stored = store.SetString("payload", Payload('b') + Payload('b'));
        // The value stays readable in memory all the same.
        const bool kept = store.GetString("payload", "") == Payload('b') + Payload('b');
        ::_exit(!stored && kept ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-short write was reported as stored";
    EXPECT_EQ(ReadFile(file), before);

    // Whatever the failed write left behind must not make the next opening report damage.
    testing::internal::CaptureStderr();
    KeyValueStore store(folder.Path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.SetAsideFile().empty());
    EXPECT_EQ(store.GetString("payload", ""), Payload('a'));
    EXPECT_TRUE(store.SetString("payload", Payload('c')));
    EXPECT_EQ(KeyValueStore(folder.Path()).GetString("payload", ""), Payload('c'));
}

TEST(KeyValueStore, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    const TemporaryFolder folder;
    // The folder is shared by the attempts, so each later child starts from what a killed one
    // left.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store(folder.Path());
            // The loop has no exit: the child writes until the parent kills it.
            for (char fill = 'a';; fill = fill == 'z' ? 'a' : char(fill + 1)) {
                store.SetString("payload", Payload(fill));
            }
        }
        // Waits of 20, 43, 66 and 89 ms spread the kills over different moments of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 23 * attempt));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const KeyValueStore store(folder.Path());
        ASSERT_TRUE(store.SetAsideFile().empty());
        const std::string payload = store.GetString("payload", "");
        // Empty means the kill came before any value was stored. Otherwise the first letter tells
        // which payload to expect, and a mixed or shortened one differs from it.
        if (!payload.empty()) {
            EXPECT_EQ(payload, Payload(payload[0]));
        }
    }
}

TEST(KeyValueStore, UserDataFolderFollowsTheDataHome) {
    const char* previousData = std::getenv("XDG_DATA_HOME");
    // Copied because a later setenv may invalidate the pointer getenv returned.
    const std::string savedData = previousData != nullptr ? previousData : "";
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(KeyValueStore::UserDataFolder("app"), std::filesystem::path("/data/home/app"));
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    // A relative data home counts as unset, so the folder falls back to the one under HOME.
    EXPECT_EQ(KeyValueStore::UserDataFolder("app"), std::filesystem::path("/home/someone/.local/share/app"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::UserDataFolder("app"), std::filesystem::path("/home/someone/.local/share/app"));
    if (previousData != nullptr) {
        ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    }
}

}  // namespace
}  // namespace Vesk
