// The build's keys come from the keys setting, never from the code; the platform number and the level-up events.

#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "data/Constants.h"
#include "data/api/PackageUtil.h"
#include "data/master/MasterContent.h"

namespace Vesk {
namespace {

constexpr std::string_view GOOD_KEYS =
    R"({"iv": "0123456789abcdef", "salt": "abcd", "local_key": "LLLLLLLLLLLLLLLL", "download_key": "DDDDDDDDDDDDDDDD"})";

TEST(Constants, KeysAreReadFromTheContentAtFirstUse) {
    EXPECT_FALSE(Constants::HasKeys());
    EXPECT_THROW(Constants::Keys(), std::logic_error);

    MasterContent::SetReader([](std::string_view address) -> std::optional<std::string> {
        if (address == "Settings/keys.json") {
            return std::string(GOOD_KEYS);
        }
        return std::nullopt;
    });
    EXPECT_EQ(Constants::JsonDownloadParam::KEY(), "DDDDDDDDDDDDDDDD");
    EXPECT_EQ(Constants::JsonDownloadParam::IV(), "0123456789abcdef");
    EXPECT_EQ(Constants::LOCAL_ENC_KEY(), "LLLLLLLLLLLLLLLL");
    EXPECT_EQ(Constants::Keys().salt, "abcd");
    MasterContent::SetReader({});
}

TEST(Constants, ARefusedKeysSettingKeepsTheInstalledKeys) {
    ASSERT_TRUE(Constants::LoadKeys(GOOD_KEYS));
    const std::string_view refused[] = {
        "not json",
        R"({"iv": 16})",
        R"({"iv": "short", "salt": "abcd", "local_key": "LLLLLLLLLLLLLLLL", "download_key": "DDDDDDDDDDDDDDDD"})",
        R"({"iv": "0123456789abcdef", "salt": "abc", "local_key": "LLLLLLLLLLLLLLLL", "download_key": "DDDDDDDDDDDDDDDD"})",
        R"({"iv": "0123456789abcdef", "salt": "abcd", "local_key": "LLLLLLLLLLLLLLLL"})",
    };
    for (const auto text : refused) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Constants::LoadKeys(text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Constants::JsonDownloadParam::KEY(), "DDDDDDDDDDDDDDDD");
    }
}

TEST(Constants, PlatformNumbersFollowThePlatformKind) {
    using Kind = PackageUtil::PlatformKind;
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
    EXPECT_EQ(levels.size(), 13u);
    EXPECT_EQ(levels.at(2), "player_levelup_2");
    EXPECT_EQ(levels.at(100), "player_levelup_100");
    EXPECT_FALSE(levels.contains(3));
    EXPECT_FALSE(levels.contains(1));
}

}  // namespace
}  // namespace Vesk
