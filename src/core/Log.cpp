#include "core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace Vesk::Log {
namespace {

struct LogState {
    std::atomic<bool> enabled = false;
    std::mutex mutex;
    std::function<void(std::string_view)> sink;
    std::function<int64_t()> frameCount;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string_view line) {
    auto& state = State();
    std::function<void(std::string_view)> sink;
    {
        // A copy, so that a sink may log or replace itself.
        const std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

}  // namespace

void SetEnabled(bool enabled) {
    State().enabled = enabled;
}

bool IsEnabled() {
    return State().enabled;
}

void Debug(std::string_view line) {
    if (IsEnabled()) {
        Write(line);
    }
}

void Error(std::string_view line) {
    if (IsEnabled()) {
        Write(std::string("error: ").append(line));
    }
}

void SetSink(std::function<void(std::string_view)> sink) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

void SetFrameCountProvider(std::function<int64_t()> provider) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.frameCount = std::move(provider);
}

int64_t FrameCount() {
    auto& state = State();
    std::function<int64_t()> provider;
    {
        const std::lock_guard lock(state.mutex);
        provider = state.frameCount;
    }
    return provider ? provider() : 0;
}

}  // namespace Vesk::Log
