#pragma once

// The gacha's draw, as every pull makes it: by the series' published rarity rates, then evenly among the series'
// towers of the drawn rarity. It reads the master tables and the shared random source.

#include <cstdint>
#include <vector>

namespace Vesk::Server {

/// The towers a series offers that the tower table knows, in table order.
std::vector<int32_t> GachaLineUp(int32_t seriesId);

/// One tower of `lineUp` (the series' line-up, not empty). A line-up that lacks a tower of the drawn rarity is a
/// fault of the content; the draw still gives a tower of the line-up then, so that a pull gives exactly the towers
/// it was paid for.
int32_t DrawGachaTower(int32_t seriesId, const std::vector<int32_t>& lineUp);

}  // namespace Vesk::Server
