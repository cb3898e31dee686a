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
#include "data/api/UsersShowApi.h"

namespace Vesk {
class UserData;
}

namespace Vesk::Server {

struct AccountState {
    Api::UsersShowApiRes show;
    int32_t lang = 2;                // the language of the last login: 1 Japanese, 2 English, 3 Traditional Chinese
    bool tutorialCompleted = false;  // tutorial/complete has been applied
    VESK_FIELDS(show, lang, tutorialCompleted)

    /// A new account's state at `now`: level 1, bank level 1, full stamina, the four leads in formation 0.
    static AccountState NewAccount(Timestamp now);
};

/// Fills `user` from the account's state, as the client does with a users/show answer.
void FillUserState(UserData& user, int32_t userId, const std::string& uuid, const AccountState& state, Timestamp now);

/// Writes what the user state carries back into `show`, leaving the rest as it was.
void WriteBack(const UserData& user, Api::UsersShowApiRes& show);

}  // namespace Vesk::Server
