#pragma once

// The app's version code as the server and the logs see it.

#include <string>

namespace Vesk::PackageUtil {

/// On a desktop build "Editor/PC/" and the app's version text. Phone builds read theirs through the platform
/// bridge; "Error" when that fails.
std::string GetVersionCode();

}  // namespace Vesk::PackageUtil
