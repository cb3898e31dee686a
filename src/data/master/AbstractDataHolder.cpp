/*
 * Writes a table load's prefix and text as one debug line, copying the text only while logging is
 * enabled.
 */
#include <string>

#include "core/Log.h"
#include "data/master/AbstractDataHolderImpl.h"

namespace Vesk::MasterDetail {

void LogLoad(std::string_view prefix, std::string_view json) {
    if (Log::IsEnabled()) {
        std::string line(prefix);
        line += json;
        Log::Debug(line);
    }
}

}  // namespace Vesk::MasterDetail
