/*
 * Picks the platform at compile time, turns a platform into the server's number, and keeps one
 * process-wide version text that the getter reads and the setter replaces.
 */
#include "data/api/PackageUtil.h"

#include <utility>

namespace Vesk::PackageUtil {

namespace {

// The string is built on the first call, so it is ready even for code that runs during static
// initialisation.
std::string& AppVersion() {
    static std::string version = "1.0.0";
    return version;
}

}  // namespace

PlatformKind CurrentPlatformKind() {
#if defined(__ANDROID__)
    // Tested before __linux__, because Android compilers define that macro too and would otherwise
    // land in the Linux branch.
    return PlatformKind::Android;
#elif defined(__APPLE__)
    return PlatformKind::OSXPlayer;
#elif defined(_WIN32)
    return PlatformKind::WindowsPlayer;
#elif defined(__linux__)
    return PlatformKind::LinuxPlayer;
#else
    return PlatformKind::Other;
#endif
}

int32_t GetZuboQxPlatformNumber(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return 1;
        case PlatformKind::IPhonePlayer:
            return 2;
        case PlatformKind::WindowsPlayer:
        case PlatformKind::WindowsEditor:
            return 3;
        case PlatformKind::OSXPlayer:
        case PlatformKind::OSXEditor:
            return 4;
        case PlatformKind::LinuxPlayer:
        case PlatformKind::LinuxEditor:
            return 5;
        // Leaves the switch for the shared fallback below, so Other gives 1, the same number as
        // Android.
        case PlatformKind::Other:
            break;
    }
    return 1;
}

int32_t GetZuboQxPlatformNumber() {
    return GetZuboQxPlatformNumber(CurrentPlatformKind());
}

// The reference is to the stored string itself: a caller that keeps it reads the new text after
// SetAppVersion.
const std::string& GetAppVersion() {
    return AppVersion();
}

void SetAppVersion(std::string version) {
    AppVersion() = std::move(version);
}

}  // namespace Vesk::PackageUtil
