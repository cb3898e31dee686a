/*
 * Keeps the settings in one process-wide map that fills itself from the packaged copy when a
 * lookup finds it empty. Both lookups pass through EnsureLoaded and return copies, so their
 * results outlive a later Load or Clear.
 */
#include "data/master/SettingUtil.h"

#include <map>
#include <optional>

#include "core/Fault.h"
#include "core/Json.h"
#include "core/Log.h"
#include "data/master/AbstractData.h"
#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/MasterContent.h"

namespace Vesk {

std::string SettingData::ToString() const {
    return Json::Write(*this);
}

namespace SettingUtil {
namespace {

std::map<std::string, SettingData, std::less<>>& Map() {
    static std::map<std::string, SettingData, std::less<>> map;
    return map;
}

// An empty map is the only sign of not being loaded, so a table without a single enabled row is
// read again at each lookup.
void EnsureLoaded() {
    if (Map().empty()) {
        LoadDefault();
    }
}

}  // namespace

SettingData Find(std::string_view key) {
    EnsureLoaded();
    const auto found = Map().find(key);
    if (found == Map().end()) {
        throw KeyNotFound("setting.json has no key " + std::string(key));
    }
    return found->second;
}

std::vector<SettingData> FindAll() {
    EnsureLoaded();
    std::vector<SettingData> rows;
    rows.reserve(Map().size());
    for (const auto& [key, row] : Map()) {
        rows.push_back(row);
    }
    return rows;
}

bool Load(std::string_view json) {
    MasterDetail::LogLoad("SettingUtil#Load:", json);
    std::string error;
    std::optional<SettingDataRoot> root = MasterDetail::ParseRoot<SettingDataRoot>(json, error);
    if (!root) {
        Log::Error("setting.json was not loaded: " + error);
        return false;
    }
    // The new rows are gathered aside and moved in at the end, so the old table stays whole until
    // then.
    std::map<std::string, SettingData, std::less<>> rows;
    for (SettingData& row : root->rows) {
        // A disabled row does not cancel an earlier enabled one: a=1, a=2 and then a disabled a=3
        // leave 2.
        if (row.enabled) {
            // The key is copied because the row, moved in the same call, must keep its own key
            // text.
            std::string key = row.key;
            rows.insert_or_assign(std::move(key), std::move(row));
        }
    }
    Map() = std::move(rows);
    return true;
}

void LoadDefault() {
    const std::optional<std::string> text = MasterContent::ReadText(MasterContent::StaticDataAddress(JSON_FILE_NAME));
    if (!text) {
        ReportFault("the settings have no packaged copy");
        return;
    }
    if (!Load(*text)) {
        ReportFault("the packaged copy of the settings is not a table");
    }
}

void Clear() {
    Map().clear();
}

}  // namespace SettingUtil
}  // namespace Vesk
