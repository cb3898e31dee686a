/*
 * Looks up each framework service through the root object at every call, caching nothing, and
 * gives null when there is no root; the two play helpers then do nothing instead of failing.
 */
#include "battle/BattleServices.h"

#include "framework/GameManager.h"
#include "framework/IGameManager.h"

namespace Vesk::BattleServices {

ISoundManager* Sound() {
    auto* root = GameManager::Instance();
    return root != nullptr ? static_cast<IGameManager*>(root)->soundManager() : nullptr;
}

IBlockerManager* Blocker() {
    auto* root = GameManager::Instance();
    return root != nullptr ? static_cast<IGameManager*>(root)->blockerManager() : nullptr;
}

void PlaySe(ISoundManager::Se se) {
    if (auto* sound = Sound()) {
        sound->PlaySe(se);
    }
}

void PlayBgm(ISoundManager::Bgm bgm) {
    if (auto* sound = Sound()) {
        sound->PlayBgm(bgm);
    }
}

}  // namespace Vesk::BattleServices
