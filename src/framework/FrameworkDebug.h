#pragma once

// The app's debug log. Every line carries the number of the frame being run. Lines go through the core log, which the
// game keeps switched off for the whole run, so in a shipped game they reach no output; tests may switch it on. Never
// pass a secret: no session id, key, user id or uuid.

#include <string_view>

#include <fmt/format.h>

namespace Vesk::FrameworkDebug {

/// The line as written: the frame number in bold orange, then the text.
std::string Line(std::string_view text);

void Log(std::string_view text);
void LogError(std::string_view text);

template <class... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
    Log(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

}  // namespace Vesk::FrameworkDebug
