#pragma once

// The app's version code as the server and the logs see it, and the phone facts behind it. A phone build reads its
// package through the platform bridge, a small reflective window onto the phone's own runtime that the platform
// layer installs; a desktop build has none, and tests install a fake one. Every read through the bridge may fail:
// then the version code is "Error", never an exception. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/api/PackageUtil.h"

namespace Vesk::PackageUtil {

/// An object on the far side of the bridge; what it holds is the bridge's own.
struct BridgeObject {
    std::shared_ptr<void> handle;
    explicit operator bool() const { return handle != nullptr; }
};

/// A value crossing the bridge: nothing (the step failed), a 32- or 64-bit integer, a text or an object.
using BridgeValue = std::variant<std::monostate, int32_t, int64_t, std::string, BridgeObject>;

class IPlatformBridge {
public:
    virtual ~IPlatformBridge() = default;
    /// A static field of the named class.
    virtual BridgeValue GetStatic(std::string_view className, std::string_view field) = 0;
    /// A field of an object.
    virtual BridgeValue GetField(const BridgeObject& object, std::string_view field) = 0;
    /// A static method of the named class.
    virtual BridgeValue CallStatic(std::string_view className, std::string_view method,
                                   std::vector<BridgeValue> args) = 0;
    /// A method of an object.
    virtual BridgeValue Call(const BridgeObject& object, std::string_view method, std::vector<BridgeValue> args) = 0;
};

/// Installs the bridge (null: none, as on a desktop).
void SetPlatformBridge(std::shared_ptr<IPlatformBridge> bridge);

/// The class of the engine's Android player, whose static field `currentActivity` is the running activity.
inline constexpr std::string_view ANDROID_PLAYER_CLASS = "org.vesk.engine.VeskPlayer";

/// On iOS "iOS/" and the app's version text; on Android the package's version code in decimal; elsewhere
/// "Editor/PC/" and the app's version text. "Error" when a step through the bridge fails.
std::string GetVersionCode();
std::string GetVersionCode(PlatformKind kind);

/// The phone's API level (`SDK_INT`); none when the bridge cannot tell.
std::optional<int32_t> GetAndroidApiLevel();
/// The running app's package info; an empty object when a step fails.
BridgeObject GetPackageInfo();
/// The package's version code: its integer field below API level 28, its long version code from 28 on.
std::optional<int64_t> GetAndroidVersionCode();

}  // namespace Vesk::PackageUtil
