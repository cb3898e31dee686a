#pragma once

// Frames stepped by hand on the engine, without a driver: a fixed number of them, or as many as it takes while real
// time passes, for tests whose background work (transfers, loads) runs on the machine's own clock.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"

namespace Vesk::Testing {

/// Runs `count` frames of `seconds` each.
inline void StepFrames(int count, double seconds = Time::FIXED_STEP) {
    for (int i = 0; i < count; ++i) {
        Engine::Instance().Step(seconds);
    }
}

/// Runs fixed-step frames, sleeping `pause` of real time after each, until `done` holds or `limitSeconds` of real
/// time have passed; whether `done` came.
inline bool StepUntilInRealTime(const std::function<bool()>& done, double limitSeconds,
                                std::chrono::milliseconds pause) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Engine::Instance().Step(Time::FIXED_STEP);
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace Vesk::Testing
