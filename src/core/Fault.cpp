#include "core/Fault.h"

#include <cstdio>
#include <set>
#include <utility>

namespace Vesk {
namespace {

void PrintOnce(const std::string& message) {
    static std::set<std::string> seen;
    if (seen.insert(message).second) {
        std::fprintf(stderr, "vesk: %s\n", message.c_str());
    }
}

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler = PrintOnce;
    return handler;
}

}  // namespace

void ReportFault(const std::string& message) {
    Handler()(message);
}

FaultCapture::FaultCapture(std::function<void(const std::string&)> onFault)
    : _previous(std::exchange(Handler(), std::move(onFault))) {}

FaultCapture::~FaultCapture() {
    Handler() = std::move(_previous);
}

}  // namespace Vesk
