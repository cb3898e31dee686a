#pragma once

// The framework services the battle uses, reached through the root object when it carries them. A battle run by
// tests without a root plays no sound and shows no blocker; the simulation is the same either way.

#include "framework/IBlockerManager.h"
#include "framework/ISoundManager.h"

namespace Vesk::BattleServices {

ISoundManager* Sound();
IBlockerManager* Blocker();
void PlaySe(ISoundManager::Se se);
void PlayBgm(ISoundManager::Bgm bgm);

}  // namespace Vesk::BattleServices
