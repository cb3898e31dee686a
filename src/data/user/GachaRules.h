#pragma once

// The jewel price of a gacha pull, the one-time and constant gachas, and applying the towers drawn.

#include <cstdint>
#include <vector>

namespace Vesk {
class UserData;
class GachaResult;
namespace Api {
struct Gacha;
}
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// The jewels of a pull of `num` towers; more than 10 at once costs one fewer. Series 0 is the tutorial's.
int32_t GetGachaJewelCost(int32_t gachaSeriesId, int32_t num, bool isOtoku);
bool IsOneTimeGacha(const Api::Gacha& gacha);
bool IsConstantGacha(const Api::Gacha& gacha);
bool HasOneTimeGacha(const UserData& userData);
/// After gacha/pull: new towers are added; a duplicate marks the mailbox as holding something.
void AddGachaResultTowers(UserData& user, const std::vector<GachaResult>& gachaResults);
/// A local draw for developer tools, from the shared random source.
int32_t DrawRarity(int32_t gachaId);
int32_t DrawTower(int32_t gachaId);

}  // namespace Vesk::UserDataLogic
