/*
 * Builds a login bonus's multi-line text; each newline leads its piece, so the text ends without
 * one, even when there are no items.
 */
#include "data/api/MissionApi.h"

#include <fmt/format.h>

namespace Vesk::Api {

std::string LoginBonusData::ToString() const {
    std::string text =
        fmt::format("id:{}, startTime:{}, endTime:{}, lastReceiveTime:{},", id, startTime, endTime, lastReceiveTime);
    text += fmt::format("\n receivedCount:{}, title:{}", receivedCount, title);
    for (const auto& item : loginBonusItems) {
        text += fmt::format("\n {}, {}, {}", item.idx, item.itemId, item.amount);
    }
    return text;
}

}  // namespace Vesk::Api
