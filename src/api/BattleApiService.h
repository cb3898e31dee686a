#pragma once

// Battles on the server: the start and end of normal, hard, event and challenge stages, skips, the ranking battle and
// the campaign schedules. The run record (BattleStageInfo) is the session's; the end calls write its end time into
// it before sending. Starts change nothing on the client; a win or a skip applies its rewards, stamina paid
// included, only after the server accepted it, and a loss applies nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "api/ApiCall.h"
#include "data/api/BattleApi.h"
#include "data/api/BattleStageInfo.h"
#include "data/master/BattleReward.h"

namespace Vesk {
class INetworkManager;
class UserData;
struct StageData;
}  // namespace Vesk

namespace Vesk::NetworkService::BattleApiService {

/// The formation of a battle's start: the selected formation's towers, slot order, with their level and rarity.
std::vector<Api::TowerForBattleStart> CreateStartFormation(const UserData& user);

ApiCall<> BattleStart(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo,
                      int32_t exLevel);
/// `onSuccess`, when given, gets the accepted answer after it has been applied.
ApiCall<> BattleWin(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo, int32_t exLevel,
                    std::function<void(const Api::BattleWinApiRes&)> onSuccess = {});
/// The outcome's `success` is the caller's flag: true before sending, false once the call failed.
ApiCall<> BattleLose(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo);
/// `formation` is built by the caller; `onSuccess` gets the rewards of the skipped runs.
ApiCall<> BattleSkip(INetworkManager& networkManager, int32_t stageId, int32_t skipCount,
                     std::vector<Api::TowerForBattleEnd> formation,
                     std::function<void(const std::vector<BattleReward>&)> onSuccess = {});
/// Enters the ranking schedule; a new schedule starts from a score and rank of 0.
ApiCall<> RankingBattleInitialize(INetworkManager& networkManager, int32_t rankingScheduleId, int64_t now);
ApiCall<> RankingBattleStart(INetworkManager& networkManager, int32_t rankingScheduleId,
                             std::shared_ptr<BattleStageInfo> battleStageInfo);
ApiCall<> RankingBattleLose(INetworkManager& networkManager, int32_t rankingScheduleId,
                            std::shared_ptr<BattleStageInfo> battleStageInfo, int32_t score, Timestamp endTime);
ApiCall<> RankingBattleShow(INetworkManager& networkManager);
ApiCall<> CampaignShow(INetworkManager& networkManager);

/// The first-clear events of a stage; none for event stages.
void SendStageClearEvent(const StageData& stage);

}  // namespace Vesk::NetworkService::BattleApiService

namespace Vesk::NetworkService::CoinRushApiService {

ApiCall<> CoinRushStart(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo);
/// The server is told the raw coins; the user receives them with the coin campaigns and the monthly pass applied,
/// and the run record's coin holds that boosted amount afterwards. `onSuccess` gets the win as built on the client.
ApiCall<> CoinRushWin(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo,
                      std::function<void(const Api::BattleWinApiRes&)> onSuccess = {});
/// Jewel heal (true, false, false) or video heal (false, watched, skipped).
ApiCall<> CoinRushRecovery(INetworkManager& networkManager, bool jewelUsed, bool videoWatched, bool videoSkipped);

}  // namespace Vesk::NetworkService::CoinRushApiService
