// The build's keys come from the keys setting, never from the code; the platform number and the level-up events.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "core/Keys.h"
#include "data/Constants.h"
#include "data/api/PackageUtil.h"

namespace Vesk {
namespace {

TEST(Constants, TheDownloadAndStorageKeysAreThoseOfTheKeysSetting) {
    // Declared outside the block so that the collected faults can still be checked once the
    // capture has ended.
    std::vector<std::string> faults;
    {
        const FaultCapture capture([&](const std::string& fault) { faults.push_back(fault); });
        // Keys are shared by the whole process, so any that are already installed must go before
        // the missing case can be tested.
        Keys::Clear();
        EXPECT_THROW(Constants::JsonDownloadParam::KEY(), std::logic_error);
    }
    EXPECT_FALSE(faults.empty());

    // Each field has its own value, so a getter that returned the wrong one would show.
    auto keys = Keys::Parse(
        R"({"iv": "0123456789abcdef", "salt": "abcd", "local_key": "LLLLLLLLLLLLLLLL", "download_key": "DDDDDDDDDDDDDDDD"})");
    ASSERT_TRUE(keys.has_value());
    Keys::Install(*keys);
    EXPECT_EQ(Constants::JsonDownloadParam::KEY(), "DDDDDDDDDDDDDDDD");
    EXPECT_EQ(Constants::JsonDownloadParam::IV(), "0123456789abcdef");
    EXPECT_EQ(Constants::LOCAL_ENC_KEY(), "LLLLLLLLLLLLLLLL");
    // Leaves no keys behind for tests that run later in the same process.
    Keys::Clear();
}

TEST(Constants, PlatformNumbersFollowThePlatformKind) {
    using Kind = PackageUtil::PlatformKind;
    // Player and editor of one system share a number, and a kind without its own number gets 1,
    // the same as Android.
    const std::pair<Kind, int32_t> cases[] = {
        {Kind::Android, 1},       {Kind::IPhonePlayer, 2}, {Kind::WindowsPlayer, 3},
        {Kind::WindowsEditor, 3}, {Kind::OSXPlayer, 4},    {Kind::OSXEditor, 4},
        {Kind::LinuxPlayer, 5},   {Kind::LinuxEditor, 5},  {Kind::Other, 1},
    };
    for (const auto& [kind, number] : cases) {
        EXPECT_EQ(PackageUtil::GetZuboQxPlatformNumber(kind), number) << static_cast<int>(kind);
    }
    EXPECT_EQ(PackageUtil::GetZuboQxPlatformNumber(), 5);  // this build runs on Linux
}

TEST(Constants, OnlyTheListedLevelsHaveALevelUpEvent) {
    const auto& levels = Constants::CustomEventString::LevelupKeyDict();
    // The size pins the whole list, since the lookups below only sample it: 2 and 100 are in, 1
    // and 3 are not.
    EXPECT_EQ(levels.size(), 13u);
    EXPECT_EQ(levels.at(2), "player_levelup_2");
    EXPECT_EQ(levels.at(100), "player_levelup_100");
    EXPECT_FALSE(levels.contains(3));
    EXPECT_FALSE(levels.contains(1));
}

}  // namespace
}  // namespace Vesk
