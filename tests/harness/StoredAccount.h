#pragma once

// The account the device keeps for the next start, as the game's storage reads it back.

#include <string>
#include <utility>

#include "framework/GameManager.h"
#include "framework/IStorageManager.h"

namespace Vesk::Testing {

/// The stored user id and uuid, without the padding the storage keeps them in; both empty when none is stored.
inline std::pair<std::string, std::string> StoredAccount() {
    auto [id, uuid] = GameManager::Instance()->storageManager()->LoadUserData();
    const auto trim = [](std::string& text) {
        while (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
    };
    trim(id);
    trim(uuid);
    return {id, uuid};
}

}  // namespace Vesk::Testing
