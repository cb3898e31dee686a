#pragma once

// The state of one run of the app that neither the device nor the server keeps.
//
// Guarantees: `SessionData::Instance()` exists from first use to the end of the process, so a reference to it never
// dangles; `Clear()` gives it the initial values of a fresh session in place (the title scene does so at each start,
// keeping only the session id, which it writes back). A time that was never set holds `Timestamp::MinValue()`, which
// every comparison finds long past. The battle's run record is shared, so a routine that holds it keeps it across
// the replacement. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Time.h"
#include "data/Constants.h"
#include "data/api/NetworkStatus.h"

namespace Vesk {

namespace NetworkService::BattleApiService {
struct BattleStageInfo;
}

class SessionData {
public:
    using BattleStageInfo = NetworkService::BattleApiService::BattleStageInfo;

    static SessionData& Instance();
    /// Returns the instance to the initial values; nothing of the old session carries over.
    static void Clear();

    /// The server session id; set by the login, read by every request that uses the session.
    std::string sessionId = "XXXXXXXX";
    /// The version and maintenance state of the last server exchange.
    NetworkStatus networkStatus;
    /// The `message` of the last parsed server answer.
    std::string lastConnectionResult;
    int32_t selectedStageId = 1;
    /// Extra level of the next battle; 0 none.
    int32_t selectedExLevel = 0;
    Constants::ChallengeMode selectedChallengeMode = Constants::ChallengeMode::OFF;
    int32_t lastSelectedNormalStageId = 1;
    bool wasLastSelectedNormalStageClearedBeforeBattle = false;
    int32_t lastOpenedRankingScheduleId = 0;
    /// The scene that last recorded itself; none before the first.
    std::optional<std::string> prevScene;
    /// The run record of the current battle; none until a battle is started.
    std::shared_ptr<BattleStageInfo> battleStageInfo;
    Timestamp lastGachaShowTime = Timestamp::MinValue();
    Timestamp lastEventShowTime = Timestamp::MinValue();
    Timestamp lastVelmorShowTime = Timestamp::MinValue();
    Timestamp lastRankingBattleShowTime = Timestamp::MinValue();
    Timestamp lastCampaignShowTime = Timestamp::MinValue();
    Timestamp lastTowerSalesShowTime = Timestamp::MinValue();
    Timestamp lastIapShowTime = Timestamp::MinValue();
    /// The character filter the tower shelf and the tower page open with.
    Constants::ChallengeMode towerListFilterType = Constants::ChallengeMode::ALL;
    /// The character filter the formation editor opens with.
    Constants::ChallengeMode formationFilterType = Constants::ChallengeMode::ALL;
    /// The event or collaboration end notice was shown in this run.
    bool isEventEndNoticeShow = false;
};

}  // namespace Vesk
