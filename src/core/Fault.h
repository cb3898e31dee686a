#pragma once

#include <functional>
#include <string>

namespace Vesk {

/// Reports something that a correct build never meets: a missing text, sprite, template or binding, or an exception
/// that escaped. The game carries on as best it can; a test that meets one fails. This channel is apart from the debug
/// log and cannot be switched off. By default each distinct message goes to standard error once.
void ReportFault(const std::string& message);

/// Takes every fault reported while it lives. The innermost one wins.
class FaultCapture {
public:
    explicit FaultCapture(std::function<void(const std::string&)> onFault);
    FaultCapture(const FaultCapture&) = delete;
    FaultCapture& operator=(const FaultCapture&) = delete;
    ~FaultCapture();

private:
    std::function<void(const std::string&)> _previous;
};

}  // namespace Vesk
