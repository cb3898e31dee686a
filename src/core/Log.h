#pragma once

// The debug log. It is off unless switched on, and while off a line costs only the check. Lines go to standard error
// unless a sink is installed. Never write a secret to it: no session id, key, user id or uuid. Faults that a test
// must see do not go here but through ReportFault (core/Fault.h).

#include <cstdint>
#include <functional>
#include <string_view>

namespace Vesk::Log {

void SetEnabled(bool enabled);
bool IsEnabled();

/// Writes the line as it stands.
void Debug(std::string_view line);
/// Writes "error: " and the line.
void Error(std::string_view line);

/// Where enabled lines go; an empty function restores standard error.
void SetSink(std::function<void(std::string_view)> sink);

/// The number of the frame being run, for the prefix of debug lines. The engine installs the provider; without one
/// it is 0.
void SetFrameCountProvider(std::function<int64_t()> provider);
int64_t FrameCount();

}  // namespace Vesk::Log
