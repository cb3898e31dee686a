#pragma once

// What the server keeps of one account, and how it meets the rules of the game.
//
// The account's game state is kept in the very form users/show sends it, so that what is stored is what the client
// is told. A handler changes it only through a user state (UserData) filled from it as the client fills its own at
// login, changed by the same rules the client runs, and written back here. Members that the user state does not
// carry (schedules, editions, counters only the server keeps) pass through untouched.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Record.h"
#include "core/Time.h"
#include "data/api/GachaApi.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"

namespace Vesk {
class UserData;
}

namespace Vesk::Server {

struct AccountState {
    // The histories keep the newest entries only: they are shown, never counted, and an account that has played for
    // years must not make every request slower.
    static constexpr size_t GACHA_HISTORY_KEPT = 100;
    static constexpr size_t MAIL_HISTORY_KEPT = 500;

    Api::UsersShowApiRes show;
    int32_t lang = 2;                // the language of the last login: 1 Japanese, 2 English, 3 Traditional Chinese
    bool tutorialCompleted = false;  // tutorial/complete has been applied
    // The four mission lists, as mission/show sends them, and the last daily check (Unix ms; 0 never).
    std::vector<Api::Mission> normalMissions;
    std::vector<Api::Mission> dailyMissions;
    std::vector<Api::Mission> eventNormalMissions;
    std::vector<Api::Mission> eventDailyMissions;
    int64_t lastDailyMissionCheck = 0;
    // Missions of a chain that were received and left their list for the next ones; they are never listed again.
    std::vector<int32_t> finishedMissions;
    // The mailbox: mails not yet received (also those not yet fetched), the history, and the next mail id, which is
    // unique across mail types.
    std::vector<Api::Mailbox> mails;
    std::vector<Api::MailboxHistory> mailHistory;
    int32_t nextMailId = 1;
    // The gacha: past pulls, newest last; one-time series already pulled; the last bargain pull (Unix ms; 0 never).
    std::vector<Api::GachaHistory> gachaHistory;
    std::vector<int32_t> pulledOneTimeSeries;
    int64_t lastBargainPull = 0;
    // The last daily-shop purchase (Unix ms; 0 never): its game day is the day of the stored counts.
    int64_t lastDailyShopPurchase = 0;
    // The month (year x 12 + month - 1) that the monthly purchase counts belong to.
    int32_t iapMonth = 0;
    // The next id of a schedule the server makes (login bonuses), unique within the account.
    int32_t nextScheduleId = 1;
    // Theme-event editions started so far: every other one has a second half.
    int32_t eventEditions = 0;
    // The start of the last game day counted for the login missions (Unix ms).
    int64_t lastLoginDay = 0;
    // The notice was forced once, at the first fetch after the tutorial.
    bool noticeDisplayed = false;
    VESK_FIELDS(show, lang, tutorialCompleted, normalMissions, dailyMissions, eventNormalMissions, eventDailyMissions,
                lastDailyMissionCheck, finishedMissions, mails, mailHistory, nextMailId, gachaHistory,
                pulledOneTimeSeries, lastBargainPull, lastDailyShopPurchase, iapMonth, nextScheduleId, eventEditions,
                lastLoginDay, noticeDisplayed)

    /// A new account's state at `now`: level 1, bank level 1, full stamina, the four leads in formation 0.
    static AccountState NewAccount(Timestamp now);
};

/// Fills `user` from the account's state, as the client does with a users/show answer.
void FillUserState(UserData& user, int32_t userId, const std::string& uuid, const AccountState& state, Timestamp now);

/// Writes what the user state carries back into the account's state, leaving the rest as it was.
void WriteBack(const UserData& user, AccountState& state);
/// The users/show part of it.
void WriteBack(const UserData& user, Api::UsersShowApiRes& show);

}  // namespace Vesk::Server
