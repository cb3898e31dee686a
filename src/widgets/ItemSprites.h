#pragma once

// Where the item icons take their pictures from: the root object's icon tables for the kinds of item and the
// collaboration's minigames, and the UI resource lookups for towers, tower medals and unique items. Each lookup
// asks the root at the time of the call, so it may be installed before the root exists; without a root the kinds
// and minigames have no picture.

namespace Vesk {

/// Installs the lookups as the item icons' picture source (calling it again changes nothing).
void InstallItemSprites();

}  // namespace Vesk
