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

/// Starts the next theme event when there is none or the current one's shop has closed: the event types take turns,
/// each for THEME_EVENT_DAYS days with its shop open SHOP_EXTRA_HOURS more, every other one with a second half. The
/// user's points of the ended one wait, unsettled, for event/end; its stages' challenge flags, its missions and its
/// shop counts are cleared.
void RollThemeEvent(RequestContext& context);

inline constexpr int THEME_EVENT_DAYS = 14;

/// Starts the next collaboration when there is none or the current one's shop has closed: the collaborations take
/// turns, each for COLLABORATION_DAYS days with its shop open SHOP_EXTRA_HOURS more. The user's status of the ended one
/// waits, unsettled, for velmor/end; its missions, reward track and shop counts are cleared. While one is held, the
/// user is listed one mission of each type, also before velmor/start.
void RollCollaboration(RequestContext& context);

inline constexpr int COLLABORATION_DAYS = 10;

/// Starts the monthly-limited store products' counts from zero once the month of their last purchase has passed, so
/// that a later month's login shows them on sale again.
void RollStoreMonth(RequestContext& context);
inline constexpr int SHOP_EXTRA_HOURS = 12;

}  // namespace Vesk::Server
