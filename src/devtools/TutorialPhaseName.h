#pragma once

#include <string>

#include "data/user/TutorialPhase.h"

namespace Vesk {

/// The phase's member name ("_100_COMPLETE"), or its number when it has none.
std::string TutorialPhaseName(TutorialPhase phase);

}  // namespace Vesk
