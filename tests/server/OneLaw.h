#pragma once

// The one law between client and server: after any call, the state that users/show gives, filled in as the client
// fills it at login, is the state the client reached by applying its own rules to the answer. Any test or journey
// can hold a client state beside the server and check it with ExpectSameUserState after each call.

#include <memory>

#include "core/Time.h"
#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

/// A user state filled from a users/show answer at `now`, as the client's login fills it.
std::shared_ptr<UserData> UserStateFromShow(const Api::UsersShowApiRes& shown, Timestamp now);

/// Checks every member of the state that the client's rules change and that users/show carries. `context` names
/// the call in failures.
void ExpectSameUserState(UserData& client, const Api::UsersShowApiRes& shown, Timestamp now,
                         const std::string& context);

/// The same law for the four mission lists that mission/show sends.
void ExpectSameMissions(UserData& client, const Api::MissionShowApiRes& shown, const std::string& context);

}  // namespace Vesk::Testing
