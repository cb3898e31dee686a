#pragma once

// The login-bonus schedules change only at users/show, which calls this before it answers.

namespace Vesk::Server {

struct RequestContext;

/// Gives every login-bonus group a schedule, and a used-up one a fresh schedule once its next day has come.
void RollLoginBonuses(RequestContext& context);

}  // namespace Vesk::Server
