#pragma once

#include <string_view>
#include <vector>

#include "data/master/IAbstractDataHolder.h"

namespace Vesk::MasterTables {

/// Every master table's instance, each once, in a fixed order. The login download picks from it by file name.
std::vector<IAbstractDataHolder*> All();

/// The table whose file name is `fileName` ("stage.json"), or nullptr.
IAbstractDataHolder* FindByFileName(std::string_view fileName);

/// Empties every table and the settings, so that the next lookups read the packaged copies. The server calls it
/// before it installs other content, and tests between cases.
void ClearAll();

}  // namespace Vesk::MasterTables
