/*
 * Answers how much of each item a player may hold, reading the master data afresh on each call and
 * keeping no state. Fixed currencies go through ItemRowLimit, ids that may have no row go through
 * ItemRowLimitOr, and two limits come from settings instead of the item table.
 */
#include "data/user/UpperLimit.h"

#include "data/master/ItemTables.h"
#include "data/master/ItemType.h"
#include "data/user/RuleSupport.h"

namespace Vesk::UpperLimit {

namespace {

// The row is dereferenced without a test, so this suits only kinds whose row must exist.
int32_t ItemRowLimit(ItemType kind) {
    return ItemDataHolder::Instance().Find(static_cast<int32_t>(kind))->limit;
}

// Passing nullptr as the default makes a missing row an ordinary result, which the fallback then
// replaces.
int32_t ItemRowLimitOr(int32_t itemId, int32_t fallback) {
    const auto row = ItemDataHolder::Instance().Find(itemId, nullptr);
    return row ? row->limit : fallback;
}

}  // namespace

int32_t GetCoinLimit() {
    return ItemRowLimit(ItemType::Coin);
}
int32_t GetFreeJewelLimit() {
    return ItemRowLimit(ItemType::FreeJewel);
}
int32_t GetHappyMedalLimit() {
    return ItemRowLimit(ItemType::HappyMedal);
}
int32_t GetStaminaDrinkLimit() {
    return ItemRowLimit(ItemType::Stamina);
}
int32_t GetStaminaHealExecuteLimit() {
    return GetStaminaDrinkLimit();
}
int32_t GetXpLimit() {
    return ItemRowLimit(ItemType::Xp);
}
int32_t GetEventPointLimit() {
    return ItemRowLimit(ItemType::EventPoint);
}
int32_t GetGachaTicketLimit() {
    return ItemRowLimit(ItemType::Gacha_Ticket);
}
int32_t GetConstantGachaTicketLimit() {
    return ItemRowLimit(ItemType::Constant_Gacha_Ticket);
}
int32_t GetVelmorMissionPointLimit() {
    return ItemRowLimit(ItemType::VelmorMissionPoint);
}
int32_t GetPaidJewelLimit() {
    return UserDataLogic::Detail::SettingInt("jewel_paid_limit");
}
int32_t GetAlbumPeaceCountLimit() {
    return UserDataLogic::Detail::SettingInt("album_peace_count_max");
}
int32_t GetUniqueItemLimit(int32_t itemId) {
    return ItemRowLimitOr(itemId, 999);
}
int32_t GetItemLimit(int32_t itemId) {
    return ItemRowLimitOr(itemId, 999);
}
// Medal rows sit at a fixed offset from the tower id: tower 7 reads the row
// TOWER_MEDAL_ITEM_ID_BASE + 7.
int32_t GetTowerMedalLimit(int32_t towerId) {
    return ItemRowLimitOr(TOWER_MEDAL_ITEM_ID_BASE + towerId, 9999);
}

}  // namespace Vesk::UpperLimit
