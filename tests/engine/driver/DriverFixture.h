#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "engine/driver/Driver.h"

namespace Vesk::Testing {

/// A test that runs the engine through a driver. Every fault reported while it runs (a missing text, sprite,
/// template or binding, an exception that escaped) fails it at its end, unless the test took it with `TakeFaults`.
/// A test chooses its driver's options by overriding `Options`.
class DriverTest : public ::testing::Test {
protected:
    virtual DriverOptions Options() { return {}; }

    void SetUp() override { _driver = std::make_unique<Driver>(Options()); }
    void TearDown() override {
        _driver.reset();  // what the scene's end reports counts too
        for (const std::string& fault : _faults) {
            ADD_FAILURE() << "fault: " << fault;
        }
    }

    Driver& driver() { return *_driver; }
    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }

private:
    std::vector<std::string> _faults;
    // Made before the driver and ended after it, so that it hears everything the driver's run reports.
    FaultCapture _capture{[this](const std::string& message) { _faults.push_back(message); }};
    std::unique_ptr<Driver> _driver;
};

/// For EXPECT_TRUE: a gesture that nothing took fails with the driver's reason.
inline ::testing::AssertionResult Received(const GestureResult& result) {
    if (result.received) {
        return ::testing::AssertionSuccess() << "taken by '" << result.receiver << "'";
    }
    return ::testing::AssertionFailure() << result.problem;
}

}  // namespace Vesk::Testing
