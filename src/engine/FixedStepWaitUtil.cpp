#include "engine/FixedStepWaitUtil.h"

#include "engine/Engine.h"

namespace Vesk::FixedStepWaitUtil {

namespace {
// The steps' lengths are summed in floating point; 0.02 three times must reach 0.06.
constexpr double SUM_EPSILON = 1e-9;
}  // namespace

NextFixedStep WaitForFixedStep() {
    return {};
}

Routine<> WaitForFixedStepSeconds(double seconds) {
    double sum = 0.0;
    while (sum + SUM_EPSILON < seconds) {
        sum += Time::FIXED_STEP;
        co_await NextFixedStep();
    }
}

}  // namespace Vesk::FixedStepWaitUtil
