// The data folder's lock: a server that is still closing (its game was killed a moment ago) holds it for a little
// while, and the next server waits for it instead of refusing the player; one that keeps holding it is still refused.

#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "ServerHarness.h"
#include "server/Store.h"

namespace Vesk::Testing {

namespace {

/// The lock taken as another process would take it: a description of the file of its own.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& folder)
        : _fd(::open((folder / Server::Store::LOCK_FILE).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_GE(_fd, 0);
        EXPECT_EQ(::flock(_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void Release() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }

private:
    int _fd;
};

TEST(StoreLock, ANewServerWaitsForAClosingOneAndIsRefusedOnlyWhenTheLockStaysHeld) {
    TempFolder data;
    {
        HeldLock closing(data.Path());
        std::thread releaser([&closing] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            closing.Release();
        });
        const auto started = std::chrono::steady_clock::now();
        std::string refusal;
        try {
            Server::Store store(data.Path());
            EXPECT_FALSE(store.TransferCodeTaken(1));
        } catch (const Server::StoreError& error) {
            refusal = error.what();
        }
        releaser.join();
        EXPECT_EQ(refusal, "");
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    }
    {
        HeldLock running(data.Path());
        const auto started = std::chrono::steady_clock::now();
        try {
            Server::Store store(data.Path(), std::chrono::milliseconds(200));
            ADD_FAILURE() << "a folder whose lock stays held was opened";
        } catch (const Server::StoreError& error) {
            EXPECT_NE(std::string(error.what()).find("another server"), std::string::npos) << error.what();
        }
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    }
}

}  // namespace

}  // namespace Vesk::Testing
