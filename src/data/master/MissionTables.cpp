/*
 * Defines the mission table and binds it to its file.
 */
#include "data/master/MissionTables.h"

#include "data/master/AbstractDataHolderImpl.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(MissionDataHolder, MissionData, "mission.json")

}  // namespace Vesk
