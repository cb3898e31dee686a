/*
 * Drives the game root through its start-up frame by frame, then reads an app version code through
 * a faked Android runtime. The frame tests build the root, step time by hand and look at what has
 * changed after a given number of frames. The version test installs a fake bridge that answers by
 * name and logs each call, so both the result and the route taken can be checked. The debug hook,
 * the bridge and the app version outlive a test body, so a local struct's destructor puts them
 * back.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "framework/PackageVersion.h"

namespace Vesk {
namespace {

class RootStartUpTest : public Testing::FrameworkTest {};

TEST_F(RootStartUpTest, TheFrameRateIsSetAsTheStartUpEndsAndCountedEachRealSecond) {
    std::vector<bool> offerwallDebug;
    GameManager::SetOfferwallDebugModeHook([&offerwallDebug](bool debug) { offerwallDebug.push_back(debug); });
    // The hook holds a reference to the local vector. Being declared after it, this guard is
    // destroyed first and clears the hook while the vector still exists, even when a test ends
    // early.
    struct Uninstall {
        ~Uninstall() { GameManager::SetOfferwallDebugModeHook({}); }
    } uninstall;
    GameManager::InstantiateRootTemplate();
    GameManager& root = *GameManager::Instance();
    PackageSetting debugPackage;
    debugPackage.debug = true;
    root.SetPackageSetting(debugPackage);
    EXPECT_EQ(GameManager::TargetFrameRate(), 0);
    EXPECT_FALSE(GameManager::IsInitDone());
    Frames(5, 0.1);
    EXPECT_FALSE(GameManager::IsInitDone());  // five frames after the fitting
    EXPECT_TRUE(offerwallDebug.empty());
    // The sixth frame completes the start-up: the frame rate, the done flag and the single hook
    // call all appear here, and none of them a frame earlier.
    Frames(1, 0.1);
    EXPECT_TRUE(GameManager::IsInitDone());
    EXPECT_EQ(GameManager::TargetFrameRate(), GameManager::TARGET_FRAME_RATE);
    EXPECT_EQ(offerwallDebug, std::vector<bool>{true});
    EXPECT_TRUE(root.showFps());

    // Empty until a whole second of real time has passed, whatever the time scale.
    Time::SetTimeScale(0);
    EXPECT_EQ(root.fpsText(), "");
    // Start-up frames count towards the first second: 6 + 3 frames of 0.1 s make 0.9 s, so the
    // text is still empty, and the next frame completes the second with ten frames.
    Frames(3, 0.1);
    EXPECT_EQ(root.fpsText(), "");
    Frames(1, 0.1);
    EXPECT_EQ(root.fpsText(), "10 fps");
    // Four frames of 0.25 s fill the next second. The result is 4 and not 14 because the count
    // starts again after each report.
    Frames(4, 0.25);
    EXPECT_EQ(root.fpsText(), "4 fps");
}

TEST_F(RootStartUpTest, ASecondRootIsNeverMade) {
    GameManager::InstantiateRootTemplate();
    GameManager* first = GameManager::Instance();
    bool built = false;
    // The flag is set only if the builder runs, so it shows that the existing root is noticed
    // before another node tree is built.
    GameManager::InstantiateRootTemplate([&built]() -> Node& {
        built = true;
        return GameManager::StandardRoot();
    });
    EXPECT_FALSE(built);
    EXPECT_EQ(GameManager::Instance(), first);
}

using PackageUtil::BridgeObject;
using PackageUtil::BridgeValue;

/// A phone's runtime as far as the version code needs it: objects are their names, and every call is recorded.
class FakePhone : public PackageUtil::IPlatformBridge {
public:
    int32_t apiLevel = 30;
    bool activity = true;
    std::vector<std::string> calls;

    static BridgeObject Object(std::string name) { return {std::make_shared<std::string>(std::move(name))}; }
    // Valid only for objects made by Object(): the handle is cast back to the string stored there,
    // and an empty handle would be dereferenced as null.
    static std::string NameOf(const BridgeObject& object) { return *static_cast<std::string*>(object.handle.get()); }

    BridgeValue GetStatic(std::string_view className, std::string_view field) override {
        calls.push_back(std::string(className) + "." + std::string(field));
        if (field == "SDK_INT") {
            return apiLevel;
        }
        if (className == PackageUtil::ANDROID_PLAYER_CLASS && field == "currentActivity" && activity) {
            return Object("activity");
        }
        return {};
    }
    BridgeValue GetField(const BridgeObject& object, std::string_view field) override {
        calls.push_back(NameOf(object) + "." + std::string(field));
        // 41 differs from the long version code below, so the final text reveals which of the two
        // was read.
        return field == "versionCode" ? BridgeValue(int32_t{41}) : BridgeValue();
    }
    BridgeValue CallStatic(std::string_view className, std::string_view method,
                           std::vector<BridgeValue> args) override {
        // The order of the tests matters: the size guards args[0], and the type check guards
        // std::get, which throws on another alternative. A 32-bit zero is therefore logged as
        // "(?)", not "(0L)".
        const bool longZero =
            args.size() == 1 && std::get_if<int64_t>(&args[0]) != nullptr && std::get<int64_t>(args[0]) == 0;
        calls.push_back(std::string(className) + "." + std::string(method) + (longZero ? "(0L)" : "(?)"));
        return Object("flags");
    }
    BridgeValue Call(const BridgeObject& object, std::string_view method, std::vector<BridgeValue> args) override {
        const std::string self = NameOf(object);
        std::string call = self + "." + std::string(method);
        // The second argument may be a flags object or a 32-bit integer. Anything else, or a
        // missing argument, throws from std::get or at().
        if (method == "getPackageInfo") {
            const auto* flags = std::get_if<BridgeObject>(&args.at(1));
            call += "(" + std::get<std::string>(args.at(0)) + ", " +
                    (flags != nullptr ? NameOf(*flags) : std::to_string(std::get<int32_t>(args.at(1)))) + ")";
        }
        calls.push_back(call);
        if (self == "activity" && method == "getApplicationContext") {
            return Object("context");
        }
        if (self == "context" && method == "getPackageManager") {
            return Object("manager");
        }
        if (self == "context" && method == "getPackageName") {
            return std::string("org.vesk.game");
        }
        if (self == "manager" && method == "getPackageInfo") {
            return Object("info");
        }
        if (self == "info" && method == "getLongVersionCode") {
            // Too large for 32 bits: cut down to an int32_t it would read 705032746, so the
            // expected text also proves that the full width is kept.
            return int64_t{5000000042};
        }
        return {};
    }
};

TEST_F(RootStartUpTest, ThePhoneVersionCodeComesThroughTheBridgeByApiLevel) {
    using PackageUtil::PlatformKind;
    PackageUtil::SetAppVersion("1.4.2");
    EXPECT_EQ(PackageUtil::GetVersionCode(PlatformKind::IPhonePlayer), "iOS/1.4.2");
    EXPECT_EQ(PackageUtil::GetVersionCode(PlatformKind::LinuxPlayer), "Editor/PC/1.4.2");
    EXPECT_EQ(PackageUtil::GetVersionCode(PlatformKind::Android), "Error");  // no bridge on a desktop

    auto phone = std::make_shared<FakePhone>();
    PackageUtil::SetPlatformBridge(phone);
    struct Uninstall {
        ~Uninstall() {
            PackageUtil::SetPlatformBridge(nullptr);
            PackageUtil::SetAppVersion("1.0.0");
        }
    } uninstall;

    struct Case {
        int32_t apiLevel;
        std::string code;
        std::string packageInfoCall;
        std::string versionRead;
    };
    // Android gained getLongVersionCode at level 28 and PackageInfoFlags at 33, so the cases sit
    // on both sides of the first change and at the start of the second.
    const std::vector<Case> cases = {
        {27, "41", "manager.getPackageInfo(org.vesk.game, 0)", "info.versionCode"},
        {28, "5000000042", "manager.getPackageInfo(org.vesk.game, 0)", "info.getLongVersionCode"},
        {33, "5000000042", "manager.getPackageInfo(org.vesk.game, flags)", "info.getLongVersionCode"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.apiLevel);
        phone->apiLevel = each.apiLevel;
        // Without this, calls logged for an earlier level could satisfy the searches for this one.
        phone->calls.clear();
        EXPECT_EQ(PackageUtil::GetVersionCode(PlatformKind::Android), each.code);
        const auto& calls = phone->calls;
        EXPECT_NE(std::ranges::find(calls, each.packageInfoCall), calls.end());
        EXPECT_NE(std::ranges::find(calls, each.versionRead), calls.end());
        const bool flagsMade =
            std::ranges::find(calls, "android.content.pm.PackageManager$PackageInfoFlags.of(0L)") != calls.end();
        // Checked in both directions, since the flags class does not exist on phones below 33 and
        // must not be touched there.
        EXPECT_EQ(flagsMade, each.apiLevel >= 33);
    }

    phone->activity = false;  // a step that fails
    EXPECT_EQ(PackageUtil::GetVersionCode(PlatformKind::Android), "Error");
}

}  // namespace
}  // namespace Vesk
