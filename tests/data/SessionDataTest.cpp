/*
 * Checks the defaults of the session singleton and that Clear brings them back. ExpectFresh holds
 * the one list of defaults and serves both tests, so a new session field needs a line there and a
 * changed value in the second test.
 */
#include <gtest/gtest.h>

#include "data/api/BattleStageInfo.h"
#include "data/user/SessionData.h"

namespace Vesk {
namespace {

// Leaves out sessionId, which the callers check themselves because it can be carried over a Clear.
void ExpectFresh(const SessionData& session) {
    EXPECT_EQ(session.networkStatus.Status, NetworkStatus::VersionStatus::VALID);
    EXPECT_EQ(session.lastConnectionResult, "");
    EXPECT_EQ(session.selectedStageId, 1);
    EXPECT_EQ(session.selectedExLevel, 0);
    EXPECT_EQ(session.selectedChallengeMode, Constants::ChallengeMode::OFF);
    EXPECT_EQ(session.lastSelectedNormalStageId, 1);
    EXPECT_FALSE(session.wasLastSelectedNormalStageClearedBeforeBattle);
    EXPECT_EQ(session.lastOpenedRankingScheduleId, 0);
    EXPECT_FALSE(session.prevScene.has_value());
    EXPECT_EQ(session.battleStageInfo, nullptr);
    // Pointers let one check read the session's own members; a new show time is covered only once
    // it is added to this list.
    for (const Timestamp* shown : {&session.lastGachaShowTime, &session.lastEventShowTime, &session.lastVelmorShowTime,
                                   &session.lastRankingBattleShowTime, &session.lastCampaignShowTime,
                                   &session.lastTowerSalesShowTime, &session.lastIapShowTime}) {
        EXPECT_EQ(*shown, Timestamp::MinValue());
    }
    EXPECT_EQ(session.towerListFilterType, Constants::ChallengeMode::ALL);
    EXPECT_EQ(session.formationFilterType, Constants::ChallengeMode::ALL);
    EXPECT_FALSE(session.isEventEndNoticeShow);
}

TEST(SessionData, StartsWithTheValuesOfAFreshSession) {
    EXPECT_EQ(SessionData::Instance().sessionId, "XXXXXXXX");
    ExpectFresh(SessionData::Instance());
}

TEST(SessionData, ClearResetsEveryFieldWhileAHeldRunRecordLivesOn) {
    auto& session = SessionData::Instance();
    // The values written from here on differ from the defaults, so a field that Clear passed over
    // would show up in ExpectFresh.
    session.sessionId = "S-123";
    session.networkStatus.Status = NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION;
    session.lastConnectionResult = "ok";
    session.selectedStageId = 1102;
    session.selectedExLevel = 3;
    session.selectedChallengeMode = Constants::ChallengeMode::POMB;
    session.lastSelectedNormalStageId = 1102;
    session.wasLastSelectedNormalStageClearedBeforeBattle = true;
    session.lastOpenedRankingScheduleId = 4;
    session.prevScene = "BattleScene";
    session.battleStageInfo = std::make_shared<BattleStageInfo>();
    session.battleStageInfo->stageId = 1102;
    session.lastEventShowTime = Timestamp::FromUnixMilliseconds(1000);
    session.lastIapShowTime = Timestamp::FromUnixMilliseconds(2000);
    session.towerListFilterType = Constants::ChallengeMode::WIMB;
    session.formationFilterType = Constants::ChallengeMode::BRNT;
    session.isEventEndNoticeShow = true;
    // A second owner of the run record: Clear drops the session's pointer, and this one keeps the
    // record and its stageId alive.
    const auto heldByBattle = session.battleStageInfo;

    // The title scene keeps only the id across the reset.
    const std::string id = SessionData::Instance().sessionId;
    // The id must be copied before this call; a reference into the session would follow whatever
    // Clear stores there.
    SessionData::Clear();
    SessionData::Instance().sessionId = id;

    // Clear refills the same object, so a reference taken before it still reads the current
    // session.
    EXPECT_EQ(&SessionData::Instance(), &session);
    EXPECT_EQ(session.sessionId, "S-123");
    ExpectFresh(session);
    EXPECT_EQ(heldByBattle->stageId, 1102);
}

}  // namespace
}  // namespace Vesk
