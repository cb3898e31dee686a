// Every test here, with a fixture or without, fails on a fault that it did not take for itself: a missing asset or
// binding, or an exception that escaped a callback or a routine. A test that expects one takes it with a
// `FaultCapture` of its own (the innermost capture wins), as the engine fixture does.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/Fault.h"

namespace Vesk {
namespace {

class FaultsFailTheTest : public ::testing::Environment {
public:
    void SetUp() override {
        _capture.emplace([](const std::string& message) { ADD_FAILURE() << "unexpected fault: " << message; });
    }
    void TearDown() override { _capture.reset(); }

private:
    std::optional<FaultCapture> _capture;
};

[[maybe_unused]] ::testing::Environment* const ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new FaultsFailTheTest);

}  // namespace
}  // namespace Vesk
