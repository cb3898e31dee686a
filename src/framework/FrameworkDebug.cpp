/*
 * Tags each text with the frame number and passes it to the core log, testing first that the log
 * is on so that no line is built in vain.
 */
#include "framework/FrameworkDebug.h"

#include <string>

#include <fmt/format.h>

#include "core/Log.h"

namespace Vesk::FrameworkDebug {

std::string Line(std::string_view text) {
    return fmt::format("<color=#ee8822ff><b>[{0}]</b></color>{1}", Log::FrameCount(), text);
}

void Log(std::string_view text) {
    if (Vesk::Log::IsEnabled()) {
        Vesk::Log::Debug(Line(text));
    }
}

void LogError(std::string_view text) {
    if (Vesk::Log::IsEnabled()) {
        Vesk::Log::Error(Line(text));
    }
}

}  // namespace Vesk::FrameworkDebug
