#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace Vesk::Testing {

/// A fresh engine for each test. Any fault that the test does not take with `TakeFaults` fails it.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Instance().Reset({}); }
    void TearDown() override {
        Engine::Instance().Reset({});
        for (const std::string& fault : _faults) {
            ADD_FAILURE() << "unexpected fault: " << fault;
        }
    }

    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }

    /// Runs frames of `seconds` each.
    static void Frames(int count, double seconds = Time::FIXED_STEP) {
        for (int i = 0; i < count; ++i) {
            Engine::Instance().Step(seconds);
        }
    }

    std::vector<std::string> _trace;

private:
    std::vector<std::string> _faults;
    FaultCapture _capture{[this](const std::string& message) { _faults.push_back(message); }};
};

/// Runs `guard` when it goes out of scope: the way a routine cleans up.
template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F run) : _run(std::move(run)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { _run(); }

private:
    F _run;
};

}  // namespace Vesk::Testing
