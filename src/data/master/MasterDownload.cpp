#include "data/master/MasterDownload.h"

#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"

namespace Vesk::MasterDownload {

bool LoadFile(std::string_view fileName, std::string_view text) {
    if (fileName == SettingUtil::JSON_FILE_NAME) {
        return SettingUtil::Load(text);
    }
    IAbstractDataHolder* table = MasterTables::FindByFileName(fileName);
    return table != nullptr && table->Load(text);
}

}  // namespace Vesk::MasterDownload
