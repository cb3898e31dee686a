#pragma once

// Opening a page in the device's browser.

#include <string>

namespace Vesk::Browser {

/// Only absolute http and https addresses open; anything else is refused and logged. False when nothing opened.
bool OpenURL(const std::string& url);
/// Whether `url` is an absolute http or https address with a host.
bool IsOpenable(const std::string& url);

}  // namespace Vesk::Browser
