#pragma once

// Rebuilding a user state from the server at login. `ApplyUserShowApiRes` is the one operation that fills every part
// of a state; applying the same answer twice gives the state of applying it once, and towers and formations that
// stay keep their objects (so icons bound to them stay bound). Listeners of the observable members run during the
// fill and may see a partly filled state.

#include <cstdint>
#include <string>

#include "core/Signal.h"
#include "core/Time.h"

namespace Vesk {
class UserData;
namespace Api {
struct UsersShowApiRes;
struct GachaShowApiRes;
}  // namespace Api
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// Raised by SetUserId: a stored account has been given to a new user state.
extern Signal<> OnCreated;

void SetUserId(UserData& user, int32_t userId, std::string uuid);
/// Fills `userData` from users/show; `showTime` is the show time the request sent.
void ApplyUserShowApiRes(UserData& userData, const Api::UsersShowApiRes& res, Timestamp showTime);
/// Replaces the gacha line-up, in answer order.
void ApplyGachaShowRes(UserData& userData, const Api::GachaShowApiRes& res);

}  // namespace Vesk::UserDataLogic
