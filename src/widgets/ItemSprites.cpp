/*
 * Fills the slots of the source that `ItemSpriteSource::Installed` hands out: two lambdas go
 * through tables held by the root object, and the others point straight at `UiResourceUtil`
 * functions.
 */
#include "widgets/ItemSprites.h"

#include "framework/GameManager.h"
#include "framework/SpriteSettings.h"
#include "framework/UiResourceUtil.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk {

void InstallItemSprites() {
    ItemSpriteSource& source = ItemSpriteSource::Installed();
    source.common = [](ItemType kind, bool thumb) -> SpritePtr {
        const GameManager* root = GameManager::Instance();
        // The root and its table are checked in turn, since either can be null; both cases give a
        // null picture instead of a dereference.
        const CommonSpriteSettingsScript* table = root != nullptr ? root->commonSpriteSettings() : nullptr;
        return table != nullptr ? table->GetSprite(kind, thumb) : nullptr;
    };
    source.velmorMinigame = [](int32_t minigameType) -> SpritePtr {
        const GameManager* root = GameManager::Instance();
        // Same two checks as above, with the minigame type as the table's key.
        const VelmorMissionSpriteSettingsScript* table = root != nullptr ? root->velmorSpriteSettings() : nullptr;
        return table != nullptr ? table->GetSprite(minigameType) : nullptr;
    };
    source.towerIcon = &UiResourceUtil::GetTowerIconSprite;
    source.towerMedalIcon = &UiResourceUtil::GetTowerMedalIconSprite;
    source.towerMedalIconThumb = &UiResourceUtil::GetTowerMedalIconThumbSprite;
    source.uniqueItem = &UiResourceUtil::GetUniqueItemSprite;
}

}  // namespace Vesk
