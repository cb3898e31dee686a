/*
 * Builds the version text for the running platform. On Android it walks the phone's runtime
 * through the installed bridge, from the activity to the application context, the package manager,
 * the package info and at last the version code. Each result is checked for its type, and a wrong
 * or empty one ends the walk with an empty value, which GetVersionCode turns into "Error". The
 * bridge is one pointer for the process, so SetPlatformBridge has to run before an Android read
 * can succeed.
 */
#include "framework/PackageVersion.h"

#include <utility>

namespace Vesk::PackageUtil {

namespace {

std::shared_ptr<IPlatformBridge>& Bridge() {
    static std::shared_ptr<IPlatformBridge> bridge;
    return bridge;
}

// A value of another type becomes an object with a null handle, so callers test a failed step and
// a wrong type in the same way.
BridgeObject AsObject(const BridgeValue& value) {
    const auto* object = std::get_if<BridgeObject>(&value);
    return object != nullptr ? *object : BridgeObject{};
}

// Both widths are accepted because the older version field is a 32-bit integer and the newer
// method returns a 64-bit one.
std::optional<int64_t> AsInteger(const BridgeValue& value) {
    if (const auto* small = std::get_if<int32_t>(&value)) {
        return *small;
    }
    if (const auto* large = std::get_if<int64_t>(&value)) {
        return *large;
    }
    return std::nullopt;
}

/// From this API level the package manager takes its flags as an object, and from 28 the version code is long.
constexpr int32_t FLAGS_OBJECT_API_LEVEL = 33;
constexpr int32_t LONG_VERSION_CODE_API_LEVEL = 28;

}  // namespace

void SetPlatformBridge(std::shared_ptr<IPlatformBridge> bridge) {
    Bridge() = std::move(bridge);
}

std::string GetVersionCode() {
    return GetVersionCode(CurrentPlatformKind());
}

std::string GetVersionCode(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::IPhonePlayer:
            return "iOS/" + GetAppVersion();
        case PlatformKind::Android: {
            const std::optional<int64_t> code = GetAndroidVersionCode();
            return code ? std::to_string(*code) : std::string("Error");
        }
        default:
            return "Editor/PC/" + GetAppVersion();
    }
}

std::optional<int32_t> GetAndroidApiLevel() {
    IPlatformBridge* bridge = Bridge().get();
    if (bridge == nullptr) {
        return std::nullopt;
    }
    const BridgeValue level = bridge->GetStatic("android.os.Build$VERSION", "SDK_INT");
    const auto* value = std::get_if<int32_t>(&level);
    return value != nullptr ? std::optional<int32_t>(*value) : std::nullopt;
}

BridgeObject GetPackageInfo() {
    IPlatformBridge* bridge = Bridge().get();
    const std::optional<int32_t> level = GetAndroidApiLevel();
    if (bridge == nullptr || !level) {
        return {};
    }
    const BridgeObject activity = AsObject(bridge->GetStatic(ANDROID_PLAYER_CLASS, "currentActivity"));
    if (!activity) {
        return {};
    }
    const BridgeObject context = AsObject(bridge->Call(activity, "getApplicationContext", {}));
    if (!context) {
        return {};
    }
    const BridgeObject manager = AsObject(bridge->Call(context, "getPackageManager", {}));
    const BridgeValue packageName = bridge->Call(context, "getPackageName", {});
    if (!manager || !std::holds_alternative<std::string>(packageName)) {
        return {};
    }
    // The argument types matter as much as the value: below level 33 getPackageInfo takes a plain
    // 32-bit 0, while from 33 on it takes an object that `of` makes from a 64-bit 0.
    BridgeValue flags = int32_t{0};
    if (*level >= FLAGS_OBJECT_API_LEVEL) {
        flags = bridge->CallStatic("android.content.pm.PackageManager$PackageInfoFlags", "of", {int64_t{0}});
        if (!AsObject(flags)) {
            return {};
        }
    }
    return AsObject(bridge->Call(manager, "getPackageInfo", {packageName, flags}));
}

std::optional<int64_t> GetAndroidVersionCode() {
    const BridgeObject info = GetPackageInfo();
    if (!info) {
        return std::nullopt;
    }
    // A non-empty info proves that a bridge is installed, so it is used here without another null
    // check. Level 27 reads the field, level 28 calls the method.
    if (GetAndroidApiLevel().value_or(0) < LONG_VERSION_CODE_API_LEVEL) {
        return AsInteger(Bridge()->GetField(info, "versionCode"));
    }
    return AsInteger(Bridge()->Call(info, "getLongVersionCode", {}));
}

}  // namespace Vesk::PackageUtil
