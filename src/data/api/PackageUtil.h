#pragma once

// Facts about the package that travel to the server: the platform number and the app's version text.

#include <cstdint>
#include <string>

namespace Vesk::PackageUtil {

// The kinds of platform a build can run on.
enum class PlatformKind {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    LinuxPlayer,
    LinuxEditor,
    Other,
};

// The platform this build was made for.
PlatformKind CurrentPlatformKind();

// The number the server knows a platform by: Android 1, iOS 2, Windows 3, macOS 4, Linux 5, any other 1.
int32_t GetZuboQxPlatformNumber(PlatformKind kind);
// The number of this build's platform.
int32_t GetZuboQxPlatformNumber();

// The app's version text, as sent to the server and compared with the version it requires. The app sets it at
// start-up; it is "1.0.0" until then.
const std::string& GetAppVersion();
void SetAppVersion(std::string version);

}  // namespace Vesk::PackageUtil
