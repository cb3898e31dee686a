/*
 * Formats the listed master files as text and writes them to the debug log, one entry per file, in
 * the order of the list.
 */
#include "data/api/MasterJsonMetadataApi.h"

#include <fmt/format.h>

#include "core/Log.h"

namespace Vesk::Api {

std::string MasterJsonMetadataApiRes::MasterJson::ToString() const {
    return fmt::format("masterJson:name={},revision={},url={}", name, revision, url);
}

void MasterJsonMetadataApiRes::MasterJson::Print() const {
    Log::Debug(ToString());
}

void MasterJsonMetadataApiRes::PrintAssetDatas() const {
    for (const auto& masterJson : masterJsonList) {
        masterJson.Print();
    }
}

}  // namespace Vesk::Api
