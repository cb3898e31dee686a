/*
 * Creates the session state on first use and resets it by assignment.
 */
#include "data/user/SessionData.h"

#include "data/api/BattleStageInfo.h"

namespace Vesk {

SessionData& SessionData::Instance() {
    static SessionData instance;
    return instance;
}

void SessionData::Clear() {
    Instance() = SessionData{};
}

}  // namespace Vesk
