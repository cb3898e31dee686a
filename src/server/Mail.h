#pragma once

// The server's mail: what the client never adds to its own state comes by mail (a reward past its holding limit,
// and the other deliveries of the game). Every mail gets an id that is unique across mail types, a text in the
// user's language and the delivery time; receiving applies it by the game's own rule.

#include <cstdint>

#include "data/master/ItemCountData.h"

namespace Vesk::Server {

struct RequestContext;

namespace Mail {

/// The mail types the server sends; the client sends them back with the mail id.
enum class Kind : int32_t {
    MissionReward = 1,
    GachaDuplicate = 2,
    StorePurchase = 3,
    LoginBonus = 4,
    RankingReward = 5,
    EventSettlement = 6,
    CollaborationReward = 7,
};

/// Puts one mail into the account's mailbox (the installed user state's), delivered at `now`.
void Deliver(RequestContext& context, Kind kind, const ItemCountData& reward, int64_t now);

/// The master item id of a reward, as a mail names it.
int32_t MasterItemId(const ItemCountData& reward);

}  // namespace Mail

}  // namespace Vesk::Server
