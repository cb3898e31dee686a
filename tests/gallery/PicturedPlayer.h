#pragma once

// The player whom the home side's pictures show: past the tutorial at level 12, with 12,480 coins and 1,350 free
// jewels, as the reference picture of the home page shows one.

#include <functional>

#include <nlohmann/json.hpp>

#include "harness/GameSession.h"

namespace Vesk {

/// Signs that player up, then lets `edit` change more of the stored "show" record; false when a step failed.
inline bool SignUpPicturedPlayer(Testing::GameSession& session, const std::function<void(nlohmann::json& show)>& edit) {
    if (!session.SignUp() || !session.FinishTutorial()) {
        return false;
    }
    return session.EditShow([&edit](nlohmann::json& show) {
        nlohmann::json& core = show["coreData"];
        core["level"] = 12;
        core["coin"] = 12480;
        core["jewelFree"] = 1350;
        edit(show);
    });
}

}  // namespace Vesk
