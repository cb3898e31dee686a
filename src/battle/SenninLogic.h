#pragma once

// The rules of the mid-battle boons: which choices a draw offers, what a boon would raise a value to, and applying
// one. Draws use the game's shared random stream, so a seeded battle draws the same boons again.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Vesk {

class BattleModel;
struct SenninData;

namespace SenninLogic {

inline constexpr int32_t UNCAPPED = 9990;
/// The boons the tutorial offers, in this order.
inline constexpr int32_t TUTORIAL_BOONS[] = {100, 209, 309};

/// `num` boons: the tutorial's three, or a fresh shuffle in which, after a reroll, one new boon is sure while one
/// exists; a free player's hidden fourth place never holds the only new one.
std::vector<std::shared_ptr<const SenninData>> GetSelectItem(bool isTutorial, int32_t num,
                                                             const std::vector<int32_t>& excludeIds, bool paidUser);
/// (current, next) of the model field the boon raises.
std::pair<int32_t, int32_t> GetCurrentNextValue(const BattleModel& model, const SenninData& boon);
/// Raises the boon's field to its next value and records the boon's type in the run record.
void SelectSenninEffect(BattleModel& model, const SenninData& boon);

}  // namespace SenninLogic

}  // namespace Vesk
