#pragma once

// Screens never name image files: they ask here for the icon of a tower or the logo of an event in the current
// language, and the request becomes an atlas address and a sprite name by fixed naming schemes. Atlases are loaded
// through the root's asset manager, waited for at once, and kept for the process; every keyed lookup is cached by
// its key, a miss included, so each atlas loads once and each key is looked up once. Large single pictures (album
// pictures, tower-view backgrounds) are counted: loaded on first use, shared by later users and released when the
// last user lets go. Returned sprites are copies that keep their page alive. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace Vesk {

class Assets;
class Atlas;
struct StageData;

namespace UiResourceUtil {

using SpritePtr = std::shared_ptr<const Sprite>;

/// Where every atlas is read from: "Local/SpriteAtlas/<name>.atlas".
std::string AtlasAddress(std::string_view atlasName);
/// Starts decoding, apart from the frames, the pages of atlases (by address, as loaded: an atlas record or a
/// picture) that a screen is about to ask for, so that its first loads only put them on the renderer. Whether it
/// does changes nothing that is shown; it is skipped once too much is waiting.
void PrefetchAtlases(Assets& assets, std::span<const std::string_view> addresses);
/// Frees what was decoded ahead and not yet asked for: for a screen that leads elsewhere no more.
void DropPrefetchedAtlases();

// The cache key formats, one for each keyed getter.
inline constexpr std::string_view CACHE_KEY_SPRITE_TOWER_ICON = "TowerIcon/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_ENEMY_ICON = "EnemyIcon/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_TOWER_ICON_FRAME = "TowerIconFrame/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_TOWER_ICON_BACKGROUND = "TowerIconBackground/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_TOWER_MEDAL_ICON = "TowerMedalIcon/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_TOWER_MEDAL_THUMB = "TowerMedalThumb/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_SHELF_TOWER_ICON = "ShelfTowerIcon/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_THEME_EVENT_BACKGROUND = "ThemeEventBackground/{0}";
/// Number, stage number and suffix: two stages of one number can differ by suffix alone.
inline constexpr std::string_view CACHE_KEY_SPRITE_THEME_EVENT_STAGE_THUMB = "ThemeEventStageThumb/{0}/{1}/{2}";
inline constexpr std::string_view CACHE_KEY_SPRITE_THEME_EVENT_LOGO = "ThemeEventLogo/{0}/{1}";
inline constexpr std::string_view CACHE_KEY_SPRITE_THEME_EVENT_BUTTON = "ThemeEventButton/{0}/{1}";
inline constexpr std::string_view CACHE_KEY_SPRITE_GACHA_TITLE = "GachaTitleImage/{0}/{1}";
inline constexpr std::string_view CACHE_KEY_SPRITE_ALBUM_THUMB = "AlbumThumb/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_VIEW_MODE_BG_THUMB = "TowerViewBackGroundThumb/{0}";
inline constexpr std::string_view CACHE_KEY_SPRITE_UNIQUE_ITEM = "UniqueItem/{0}";

SpritePtr GetTowerIconSprite(int towerId);
SpritePtr GetEnemyIconSprite(int enemyId);
SpritePtr GetTowerIconFrameSprite(int rarity);
SpritePtr GetTowerIconBackgroundSprite(int rarity);
SpritePtr GetTowerMedalIconSprite(int towerId);
SpritePtr GetTowerMedalIconThumbSprite(int towerId);
SpritePtr GetShelfTowerIconSprite(int towerId);
SpritePtr GetThemeEventBackgroundSprite(int eventType);
/// The stage's own thumbnail when it names one (`event_thumb_id` above 0, suffix `event_thumb_type`); otherwise
/// the event's, with the suffix A for stages up to 3, B for 4 and 5, C from 6 on.
SpritePtr GetThemeEventStageThumbSprite(const StageData& stage, int eventType);
/// Traditional Chinese shows the English logo.
SpritePtr GetThemeEventLogoSprite(int eventType);
SpritePtr GetThemeEventButtonSprite(int eventType);
/// Traditional Chinese shows the English title for series 1 to 99, except 15 and 17.
SpritePtr GetGachaTitleSprite(int gachaSeriesId);
SpritePtr GetAlbumThumbSprite(int albumId);
SpritePtr GetViewModeBgThumbSprite(int bgId);
SpritePtr GetUniqueItemSprite(int itemId);
/// These two cache their atlas only.
SpritePtr GetTalkSprite(int talkImageId);
SpritePtr GetUserHelpSprite(int userHelpId);

/// The address of the tower's animation template, for the caller to instantiate.
std::string GetTowerAnimeRootTemplate(int towerId);

/// The counted pictures. Unloading an id that is not loaded only logs; unloading by a sprite that no loaded
/// picture shows changes nothing.
std::string AlbumAddress(int albumId);
std::string ViewModeBgAddress(int bgId);
SpritePtr LoadAlbumSprite(int albumId);
void UnloadAlbumSprite(int albumId);
void UnloadAlbumSprite(const SpritePtr& albumSprite);
SpritePtr LoadViewModeBgSprite(int bgId);
void UnloadViewModeBgSprite(int bgId);
void UnloadViewModeBgSprite(const SpritePtr& bgSprite);
/// How many users a picture has; 0 when it is not loaded.
int AlbumLoadCount(int albumId);
int ViewModeBgLoadCount(int bgId);

/// Fills the item icons' picture lookups (`ItemSpriteSource`): the item kinds and the collaboration's points from the
/// root's two icon tables, towers, medals and unique items from the lookups above. The root installs it when made.
void InstallItemSprites();

/// Empties the sprite cache and drops every cached atlas and counted picture (nothing in play calls it; tests do).
void ClearSpriteCache();

/// Lets the engine's assets load atlases (".atlas") and pictures (".png", through the record beside them) on the
/// UI's current renderer. The framework's services install it.
void RegisterAtlasLoader(Assets& assets);

}  // namespace UiResourceUtil

}  // namespace Vesk
