#pragma once

// The store's in-app review. A completed launch counts as reviewed, whatever the player did in the sheet, and the
// server is then told; a failure is only logged, and the next trigger tries again.

#include <functional>

#include "engine/Routine.h"

namespace Vesk::Util::StoreReviewUtil {

/// Tells the server that the player has reviewed. The server services install it (they live above this layer).
void SetReviewCheck(std::function<Routine<>()> reviewCheck);

/// Unless the player has reviewed, runs the review flow on the static routine runner.
void ReviewStart();
/// Tells the server, on the static routine runner.
void ReviewCheck();
/// The review flow itself.
Routine<> Review();

}  // namespace Vesk::Util::StoreReviewUtil
