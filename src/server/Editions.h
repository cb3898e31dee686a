#pragma once

// What changes with the calendar changes only at users/show, which calls these before it answers: no table holds
// dates, so the server starts each edition itself.

namespace Vesk::Server {

struct RequestContext;

/// Gives every login-bonus group a schedule, and a used-up one a fresh schedule once its next day has come.
void RollLoginBonuses(RequestContext& context);

/// Starts the next ranking battle when there is none or the current one has ended: the ranking rows take turns,
/// each for RANKING_DAYS days under a fresh id. The band reward of the ended one is mailed and its status cleared.
void RollRanking(RequestContext& context);

inline constexpr int RANKING_DAYS = 7;

}  // namespace Vesk::Server
