#pragma once

#include <vector>

#include "data/master/IAbstractDataHolder.h"

namespace Vesk::MasterTables {

/// Every master table's instance, each once, in a fixed order. The login download picks from it by file name.
std::vector<IAbstractDataHolder*> All();

/// Empties every table and the settings, so that the next lookups read the packaged copies: a fresh start for a test
/// that puts other content in place.
void ClearAll();

}  // namespace Vesk::MasterTables
