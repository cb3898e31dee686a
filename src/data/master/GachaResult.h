#pragma once

#include <cstdint>

namespace Vesk {

/// One drawn tower. `Duplicated` is true when the player already owned it.
class GachaResult {
public:
    GachaResult(int32_t towerId, bool duplicated) : _towerId(towerId), _duplicated(duplicated) {}

    int32_t TowerId() const { return _towerId; }
    bool Duplicated() const { return _duplicated; }

    /// Happy medals paid for the draw: none for a new tower, the rarity's payout for a duplicate.
    int32_t GetHappyMedalCount() const;

    /// The base rarity of the drawn tower.
    int32_t GetTowerRarity() const;

private:
    int32_t _towerId;
    bool _duplicated;
};

}  // namespace Vesk
