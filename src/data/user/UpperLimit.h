#pragma once

// Holding limits of every item kind: the `limit` of the item table's row, or a setting. The fixed rows and the
// settings are expected to exist; a missing one is the table's KeyNotFound.

#include <cstdint>

namespace Vesk::UpperLimit {

int32_t GetCoinLimit();
int32_t GetFreeJewelLimit();
int32_t GetHappyMedalLimit();
int32_t GetStaminaDrinkLimit();
/// The stamina above which a stamina heal is refused; the same value as the stamina-drink limit.
int32_t GetStaminaHealExecuteLimit();
int32_t GetXpLimit();
int32_t GetEventPointLimit();
int32_t GetGachaTicketLimit();
int32_t GetConstantGachaTicketLimit();
int32_t GetVelmorMissionPointLimit();
int32_t GetPaidJewelLimit();
int32_t GetAlbumPeaceCountLimit();
/// The item row's limit, 999 when the table has no such row.
int32_t GetUniqueItemLimit(int32_t itemId);
int32_t GetItemLimit(int32_t itemId);
/// The limit of the row of that tower's medals, 9999 when the table has no such row.
int32_t GetTowerMedalLimit(int32_t towerId);

}  // namespace Vesk::UpperLimit
