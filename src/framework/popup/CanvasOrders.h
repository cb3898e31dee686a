#pragma once

// The drawing orders of the root object's canvases, bottom up. Popups take 10 x their place in the stack.

namespace Vesk::CanvasOrders {

inline constexpr int HIGHLIGHT_BEHIND_POPUPS = -100;
inline constexpr int BALLOON = 8000;
inline constexpr int MISSION_TOAST = 8500;
inline constexpr int BLOCKER = 9000;
inline constexpr int HIGHLIGHT_IN_FRONT = 10000;
inline constexpr int LOADING = 20000;
inline constexpr int BLACKOUT = 21000;
inline constexpr int NETWORK_ERROR = 30000;

}  // namespace Vesk::CanvasOrders
