#include "framework/PackageVersion.h"

#include "data/api/PackageUtil.h"

namespace Vesk::PackageUtil {

std::string GetVersionCode() {
    switch (CurrentPlatformKind()) {
        case PlatformKind::IPhonePlayer:
            return "iOS/" + GetAppVersion();
        case PlatformKind::Android:
            // The package's version code is read through the platform bridge, which a desktop build has not.
            return "Error";
        default:
            return "Editor/PC/" + GetAppVersion();
    }
}

}  // namespace Vesk::PackageUtil
