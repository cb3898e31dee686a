/*
 * Reads per-level values from the level table and applies level-ups one at a time. Experience
 * counts from the current level, because each level-up deducts its cost and keeps the rest.
 */
#include "data/user/PlayerLevel.h"

#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/Stamina.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

int32_t GetMaxHp(int32_t lv) {
    return LevelDataHolder::Instance().Find(lv)->shield;
}
int32_t GetAutoHealMaxStamina(int32_t lv) {
    return LevelDataHolder::Instance().Find(lv)->stamina;
}
int32_t GetStartEnergy(int32_t lv) {
    return LevelDataHolder::Instance().Find(lv)->energy;
}

// The cost of a step stands on the row of the level being reached, so level 4 reads row 5.
int32_t GetNextXp(int32_t lv) {
    const auto next = LevelDataHolder::Instance().Find(lv + 1, nullptr);
    return next ? next->xp : -1;
}

bool IsLvUp(const UserData& userData) {
    const int32_t needed = GetNextXp(userData.playerLv.value());
    return needed >= 0 && userData.xp.value() >= needed;
}

// Raises one level per call: 250 experience at a cost of 100 leaves 150, which may already be
// enough for another call.
bool LvUp(UserData& userData, int64_t now) {
    if (!IsLvUp(userData)) {
        Log::Error("LVUPしない状態なのにLVUPが呼ばれている");
        return false;
    }
    const int32_t level = userData.playerLv.value();
    userData.xp.SetValue(userData.xp.value() - GetNextXp(level));
    // The new level's stamina is given while the old level still applies, so the old cap decides the base time.
    AddStamina(userData, GetAutoHealMaxStamina(level + 1), now);
    userData.playerLv.SetValue(level + 1);
    return true;
}

}  // namespace Vesk::UserDataLogic
