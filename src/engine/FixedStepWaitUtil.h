#pragma once

#include "engine/Routine.h"

/// Waits counted in fixed steps, for simulation code: they stand still while the time scale is 0 and speed up with it.
namespace Vesk::FixedStepWaitUtil {

/// Ends at the next fixed step (after its `OnFixedStep` callbacks). One value serves every caller.
NextFixedStep WaitForFixedStep();

/// Ends after the fewest fixed steps whose lengths add up to `seconds` or more; at once for 0 or less.
Routine<> WaitForFixedStepSeconds(double seconds);

}  // namespace Vesk::FixedStepWaitUtil
