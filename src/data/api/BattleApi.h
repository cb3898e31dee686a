#pragma once

// Endpoints of battles: normal, hard, event and challenge stages, skips, ranking battles, coin rush, and the
// campaign schedules that boost them. Every member named ...Time is a client time in Unix milliseconds.

#include <cstdint>
#include <vector>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

// One tower of the formation at a battle's start.
struct TowerForBattleStart {
    int32_t level = 0;
    int32_t rarity = 0;
    int32_t towerId = 0;
    VESK_FIELDS(level, rarity, towerId)
};

// One tower of the formation at a battle's end.
struct TowerForBattleEnd {
    int32_t level = 0;
    int32_t powerUp = 0;  // the tower's power-up count when the battle ended; 0 when not placed
    int32_t rarity = 0;
    int32_t skil = 0;  // times the tower's skill was used
    int32_t towerId = 0;
    VESK_FIELDS(level, powerUp, rarity, skil, towerId)
};

struct BattleRewardMedal {
    int32_t amount = 0;
    int32_t towerId = 0;  // the tower whose medals were won
    VESK_FIELDS(amount, towerId)
};

// The server's reward of one win (the player-facing value of the same name is another record).
struct BattleReward {
    int32_t xp = 0;
    int32_t coin = 0;
    int32_t perfectJewel = 0;
    int32_t exJewel = 0;
    BattleRewardMedal medal;
    VESK_FIELDS(xp, coin, perfectJewel, exJewel, medal)
};

// One skipped play.
struct SkipResult {
    BattleReward battleReward;
    int32_t eventPoint = 0;
    VESK_FIELDS(battleReward, eventPoint)
};

struct BattleStartApiRes : NetworkResponse {};

struct BattleStartApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/battle/start"};
    using Response = BattleStartApiRes;

    int32_t userId = 0;
    int64_t startTime = 0;
    int32_t stageId = 0;
    int32_t ex = 0;  // the ex level played; 0 a normal play
    std::vector<TowerForBattleStart> formation;
    VESK_FIELDS_BASE(NetworkRequest, userId, startTime, stageId, ex, formation)
};

struct BattleWinApiRes : NetworkResponse {
    BattleReward battleReward;
    int32_t clearEvaluation = 0;  // the clear rank
    int32_t eventPoint = 0;
    VESK_FIELDS_BASE(NetworkResponse, battleReward, clearEvaluation, eventPoint)
};

struct BattleWinApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/battle/win"};
    using Response = BattleWinApiRes;

    int32_t userId = 0;
    int64_t startTime = 0;  // the time sent at start
    int32_t stageId = 0;
    int32_t ex = 0;
    int32_t shieldPoint = 0;  // the base's hit points
    int32_t killScore = 0;
    std::vector<int32_t> senninIds;  // the types of the boons chosen during the battle
    std::vector<TowerForBattleEnd> formation;
    int64_t endTime = 0;
    std::vector<int32_t> campaignScheduleIds;  // the campaign schedules applied
    int32_t challengeModeClearNumber = 0;      // the challenge mode played
    VESK_FIELDS_BASE(NetworkRequest, userId, startTime, stageId, ex, shieldPoint, killScore, senninIds, formation,
                     endTime, campaignScheduleIds, challengeModeClearNumber)
};

struct BattleLoseApiRes : NetworkResponse {};

struct BattleLoseApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/battle/lose"};
    using Response = BattleLoseApiRes;

    int32_t userId = 0;
    int64_t startTime = 0;
    int32_t stageId = 0;
    int32_t shieldPoint = 0;
    int32_t killScore = 0;
    std::vector<int32_t> senninIds;
    std::vector<TowerForBattleEnd> formation;
    int64_t endTime = 0;
    std::vector<int32_t> campaignScheduleIds;
    VESK_FIELDS_BASE(NetworkRequest, userId, startTime, stageId, shieldPoint, killScore, senninIds, formation, endTime,
                     campaignScheduleIds)
};

struct BattleSkipApiRes : NetworkResponse {
    std::vector<SkipResult> skipResult;  // one per skipped play
    VESK_FIELDS_BASE(NetworkResponse, skipResult)
};

struct BattleSkipApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/battle/skip"};
    using Response = BattleSkipApiRes;

    int32_t userId = 0;
    int64_t startTime = 0;
    int32_t stageId = 0;
    int32_t skipCount = 0;  // plays skipped at once
    std::vector<TowerForBattleEnd> formation;
    std::vector<int32_t> campaignScheduleIds;
    VESK_FIELDS_BASE(NetworkRequest, userId, startTime, stageId, skipCount, formation, campaignScheduleIds)
};

struct RankingBattleInitializeApiRes : NetworkResponse {};

struct RankingBattleInitializeApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/ranking-battle/initialize"};
    using Response = RankingBattleInitializeApiRes;

    int64_t initializeTime = 0;
    int32_t rankingScheduleId = 0;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, initializeTime, rankingScheduleId, userId)
};

struct RankingBattleStartApiRes : NetworkResponse {};

struct RankingBattleStartApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/ranking-battle/start"};
    using Response = RankingBattleStartApiRes;

    std::vector<TowerForBattleStart> formation;
    int64_t startTime = 0;
    int32_t rankingScheduleId = 0;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, formation, startTime, rankingScheduleId, userId)
};

struct RankingBattleLoseApiRes : NetworkResponse {
    int32_t rank = 0;  // the user's rank
    VESK_FIELDS_BASE(NetworkResponse, rank)
};

// A ranking battle always ends here.
struct RankingBattleLoseApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/ranking-battle/lose"};
    using Response = RankingBattleLoseApiRes;

    int32_t durability = 0;
    int64_t endTime = 0;
    int32_t rankingScheduleId = 0;
    int32_t highScore = 0;  // the score of this battle
    int32_t killScore = 0;
    int32_t userId = 0;
    std::vector<TowerForBattleEnd> formation;
    std::vector<int32_t> senninIds;
    VESK_FIELDS_BASE(NetworkRequest, durability, endTime, rankingScheduleId, highScore, killScore, userId, formation,
                     senninIds)
};

struct RankingBattleShowApiRes : NetworkResponse {
    RankingBattleData rankingBattleData;
    VESK_FIELDS_BASE(NetworkResponse, rankingBattleData)
};

struct RankingBattleShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/ranking-battle/show"};
    using Response = RankingBattleShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

struct CoinRushStartApiRes : NetworkResponse {
    CoinRushTodayStatus coinRushTodayStatus;
    VESK_FIELDS_BASE(NetworkResponse, coinRushTodayStatus)
};

struct CoinRushStartApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/coinrush/start"};
    using Response = CoinRushStartApiRes;

    int32_t userId = 0;
    int32_t coinRushId = 0;  // a coin-rush table row
    int64_t startTime = 0;
    std::vector<TowerForBattleStart> formation;
    VESK_FIELDS_BASE(NetworkRequest, userId, coinRushId, startTime, formation)
};

struct CoinRushWinApiRes : NetworkResponse {
    CoinRushTodayStatus coinRushTodayStatus;
    VESK_FIELDS_BASE(NetworkResponse, coinRushTodayStatus)
};

struct CoinRushWinApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/coinrush/win"};
    using Response = CoinRushWinApiRes;

    int32_t userId = 0;
    int32_t coinRushId = 0;
    int32_t coin = 0;  // coins collected, before the bonuses the client applies after success
    int32_t killScore = 0;
    int64_t endTime = 0;
    std::vector<TowerForBattleEnd> formation;
    int32_t campaignScheduleId = 0;  // the coin campaign applied, 0 none
    VESK_FIELDS_BASE(NetworkRequest, userId, coinRushId, coin, killScore, endTime, formation, campaignScheduleId)
};

struct CoinRushRecoveryApiRes : NetworkResponse {
    CoinRushTodayStatus coinRushTodayStatus;
    VESK_FIELDS_BASE(NetworkResponse, coinRushTodayStatus)
};

struct CoinRushRecoveryApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/coinrush/recovery"};
    using Response = CoinRushRecoveryApiRes;

    int32_t userId = 0;
    bool jewelUsed = false;  // bought with jewels, else by video
    int64_t recoveryTime = 0;
    bool videoWatched = false;
    bool videoSkipped = false;
    VESK_FIELDS_BASE(NetworkRequest, userId, jewelUsed, recoveryTime, videoWatched, videoSkipped)
};

struct CampaignShowApiRes : NetworkResponse {
    std::vector<CampaignSchedule> campaignData;
    VESK_FIELDS_BASE(NetworkResponse, campaignData)
};

struct CampaignShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/campaign/show"};
    using Response = CampaignShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

}  // namespace Vesk::Api
