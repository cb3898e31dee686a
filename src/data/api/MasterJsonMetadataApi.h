#pragma once

// The list of master files that are current, asked for at every login. The login chain fetches each listed file
// from its address and loads it over the table of the same name.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Record.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

struct MasterJsonMetadataApiRes : NetworkResponse {
    // One listed file.
    struct MasterJson {
        std::string name;  // the file name without ".json", e.g. "stage"
        int32_t revision = 0;
        std::string url;  // the absolute address to fetch it from
        VESK_FIELDS(name, revision, url)

        std::string ToString() const;
        // Writes ToString() to the debug log.
        void Print() const;
    };

    std::vector<MasterJson> masterJsonList;  // in the order the files are to be loaded
    VESK_FIELDS_BASE(NetworkResponse, masterJsonList)

    // Writes every listed file to the debug log.
    void PrintAssetDatas() const;
};

struct MasterJsonMetadataApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/masterjson/metadata/show"};
    using Response = MasterJsonMetadataApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

}  // namespace Vesk::Api
