/*
 * Turns ids into UI sprites in two ways. Icons go through Keyed, which looks in the sprite cache
 * first and then finds the sprite by name in an atlas that GetAtlas loads and keeps. Album
 * pictures and view mode backgrounds are loaded singly by LoadCounted and counted per id, so each
 * successful load needs one matching unload. Both ways share the process-wide State and fetch
 * through the root's asset manager; atlas files are read by the loader that RegisterAtlasLoader
 * installs, which needs a renderer.
 */
#include "framework/UiResourceUtil.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "core/Fault.h"
#include "data/master/StageTables.h"
#include "engine/assets/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IAssetSystemManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/SpriteSettings.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk::UiResourceUtil {

namespace {

/// A counted picture: its users, and the handle that keeps it loaded.
struct SpriteLoadInfo {
    // At least 1 while the entry is in its map: the first load creates it with 1, and the unload
    // that reaches 0 erases it.
    int loadCount = 0;
    AssetHandle<Atlas> asyncOperationHandle;
    // Every load of the same id returns this same pointer, and UnloadCountedSprite recognises the
    // picture by it.
    SpritePtr sprite;
};

/// What a kind of counted picture logs.
struct PictureKind {
    // These texts are formatted through fmt::runtime, so the compiler does not check their
    // placeholders; one that asks for an argument the call does not pass throws when the line is
    // logged.
    const char* load;       // {0}: the address
    const char* increment;  // {0}: id, {1}: count
    const char* decrement;
    const char* unload;     // {0}: the address
    const char* notLoaded;  // {0}: id
};

constexpr PictureKind ALBUM{"Album Spriteロード:{0}", "アルバムロードカウントインクリメント。albumId={0}, count={1}",
                            "アルバムロードカウントデクリメント。albumId={0}, count={1}", "Album Spriteアンロード:{0}",
                            "未ロードなアルバムのアンロードはできませんでした。albumId={0}"};
constexpr PictureKind VIEW_MODE_BG{
    "ViewModeBG Spriteロード:{0}", "鑑賞モード背景ロードカウントインクリメント。bgId={0}, count={1}",
    "鑑賞モード背景ロードカウントデクリメント。bgId={0}, count={1}", "ViewModeBG Spriteアンロード:{0}",
    "未ロードな鑑賞モード背景のアンロードはできませんでした。bgId={0}"};

// The first two maps hold icons and their atlases, by cache key and by address, and keep misses
// too. The other two hold the counted pictures by id and contain loaded ones only.
struct Caches {
    std::map<std::string, SpritePtr, std::less<>> _spriteCache;
    std::map<std::string, AssetHandle<Atlas>, std::less<>> _spriteAtlasCache;
    std::map<int, SpriteLoadInfo> _albumSpriteLoadInfos;
    std::map<int, SpriteLoadInfo> _viewModeBgSpriteLoadInfos;
};

Caches& State() {
    // Built on first use. Nothing here locks, so all callers have to be on one thread.
    static Caches caches;
    return caches;
}

IAssetSystemManager* AssetManager() {
    // The root is asked for at each call and not kept, since it may be replaced. Callers must
    // handle null; the fault is already reported here.
    GameManager* root = GameManager::Instance();
    IAssetSystemManager* manager = root != nullptr ? root->assetSystemManager() : nullptr;
    if (manager == nullptr) {
        ReportFault("UI resources need the root's asset manager");
    }
    return manager;
}

/// Two digits at least: 2 -> "02", 120 -> "120".
std::string TwoDigits(int number) {
    return fmt::format("{:02}", number);
}

/// The atlas at the name's address, loaded once for the process.
const Atlas* GetAtlas(std::string_view atlasName) {
    const std::string address = AtlasAddress(atlasName);
    Caches& caches = State();
    if (const auto cached = caches._spriteAtlasCache.find(address); cached != caches._spriteAtlasCache.end()) {
        FrameworkDebug::Log("SpriteAtlasキャッシュから取り出し:" + address);
        return cached->second.Get();
    }
    FrameworkDebug::Log("SpriteAtlasアセット検索:" + address);
    AssetHandle<Atlas> handle;
    if (IAssetSystemManager* manager = AssetManager()) {
        // Without a manager the handle stays empty and is cached below like a failed load, so a
        // lookup made before the root exists keeps missing until ClearSpriteCache.
        handle = manager->GetAssetNow<Atlas>(address);
    }
    // A failed load is kept too: the fault has been reported once, and asking again would only repeat it.
    return caches._spriteAtlasCache.emplace(address, std::move(handle)).first->second.Get();
}

SpritePtr FindIn(std::string_view atlasName, const std::string& spriteName) {
    const Atlas* atlas = GetAtlas(atlasName);
    if (atlas == nullptr) {
        return nullptr;
    }
    const Sprite* sprite = atlas->Find(spriteName);
    // A null atlas returned above without this fault; here the atlas is present and only the name
    // is wrong.
    if (sprite == nullptr) {
        ReportFault(fmt::format("missing sprite: {}/{}", atlasName, spriteName));
        return nullptr;
    }
    // The Sprite is copied into an object of its own, so the returned pointer does not point into
    // the atlas's table. Each call gives a different pointer.
    return std::make_shared<const Sprite>(*sprite);
}

/// Looks the sprite up once for its key; later calls, a miss included, are served from the cache.
SpritePtr Keyed(const std::string& cacheKey, std::string_view atlasName, const std::string& spriteName) {
    // All keyed getters share one map, so a key must differ between getters and must contain
    // everything that the sprite name depends on, such as the language tag. Otherwise the first
    // sprite stored would be served for the others.
    Caches& caches = State();
    if (const auto cached = caches._spriteCache.find(cacheKey); cached != caches._spriteCache.end()) {
        FrameworkDebug::Log("Spriteはキャッシュを返します。キャッシュキー=" + cacheKey);
        return cached->second;
    }
    SpritePtr sprite = FindIn(atlasName, spriteName);
    // The pointer is stored even when null, which is how a miss is remembered and its fault not
    // repeated.
    caches._spriteCache.emplace(cacheKey, sprite);
    FrameworkDebug::Log("Spriteをキャッシュします。キャッシュキー=" + cacheKey);
    return sprite;
}

template <class... Args>
std::string Key(std::string_view format, const Args&... args) {
    // The format arrives as a parameter and not as a compile-time constant, so fmt needs runtime()
    // here; a placeholder without an argument throws fmt::format_error.
    return fmt::format(fmt::runtime(format), args...);
}

// Gives the picture for the id and adds one user. Loading id 5 twice fetches it once and leaves
// the count at 2; two unloads then bring it to 1 and to 0, where it is released. A null result
// adds no user, so it must not be paired with an unload, and the next call tries the load again.
SpritePtr LoadCounted(std::map<int, SpriteLoadInfo>& loaded, const PictureKind& kind, int id,
                      const std::string& address) {
    if (const auto found = loaded.find(id); found != loaded.end()) {
        ++found->second.loadCount;
        FrameworkDebug::Log(fmt::format(fmt::runtime(kind.increment), id, found->second.loadCount));
        return found->second.sprite;
    }
    FrameworkDebug::Log(fmt::format(fmt::runtime(kind.load), address));
    IAssetSystemManager* manager = AssetManager();
    if (manager == nullptr) {
        return nullptr;
    }
    AssetHandle<Atlas> handle = manager->GetAssetNow<Atlas>(address);
    const Sprite* picture = handle ? handle->Find("") : nullptr;
    if (picture == nullptr) {
        // Only a loaded record without a picture is reported here; an empty handle is a load that
        // failed earlier.
        if (handle) {
            ReportFault("the picture's record has no sprite: " + address);
        }
        manager->ReleaseAll(handle);
        return nullptr;
    }
    // The 1 stands for this caller. The handle is kept beside the sprite so that the atlas stays
    // loaded as long as the entry exists.
    SpriteLoadInfo info{1, handle, std::make_shared<const Sprite>(*picture)};
    return loaded.emplace(id, std::move(info)).first->second.sprite;
}

// Takes one user away and releases the picture with the last one. An id that is not loaded is only
// logged, so an extra unload does not drive a count below zero.
void UnloadCounted(std::map<int, SpriteLoadInfo>& loaded, const PictureKind& kind, int id) {
    const auto found = loaded.find(id);
    if (found == loaded.end()) {
        FrameworkDebug::Log(fmt::format(fmt::runtime(kind.notLoaded), id));
        return;
    }
    SpriteLoadInfo& info = found->second;
    --info.loadCount;
    if (info.loadCount > 0) {
        FrameworkDebug::Log(fmt::format(fmt::runtime(kind.decrement), id, info.loadCount));
        return;
    }
    // The handle is moved out before the erase, because erasing destroys info. The address is read
    // now, while the handle still holds the asset, for the log line at the end.
    AssetHandle<Atlas> handle = std::move(info.asyncOperationHandle);
    const std::string address = handle.Address();
    loaded.erase(found);
    // The root is reached directly and not through AssetManager(), so an unload while the root is
    // gone reports no fault; the local handle is still released below.
    if (GameManager* root = GameManager::Instance()) {
        if (IAssetSystemManager* manager = root->assetSystemManager()) {
            manager->ReleaseAll(handle);
        }
    }
    handle.Release();
    FrameworkDebug::Log(fmt::format(fmt::runtime(kind.unload), address));
}

void UnloadCountedSprite(std::map<int, SpriteLoadInfo>& loaded, const PictureKind& kind, const SpritePtr& sprite) {
    if (sprite == nullptr) {
        return;
    }
    for (const auto& [id, info] : loaded) {
        // Compares pointers and not contents, so the caller must pass the pointer that the load
        // returned; a copy of the Sprite matches nothing and is ignored without a log line.
        if (info.sprite == sprite) {
            UnloadCounted(loaded, kind, id);
            // Must return at once: UnloadCounted may have erased the entry that the loop stands
            // on.
            return;
        }
    }
}

std::shared_ptr<Atlas> LoadAtlasFile(Assets& assets, const std::string& address) {
    // The renderer is needed while loading, so it has to exist before the first atlas is asked
    // for. Every failure in this function leaves as an exception, never as a null atlas.
    IRenderer* renderer = UiContext::Renderer();
    if (renderer == nullptr) {
        throw std::runtime_error("no renderer to put the atlas on");
    }
    const std::string path = assets.ResolveLoadPath(address);
    std::string error;
    std::shared_ptr<Atlas> atlas =
        address.ends_with(".png") ? Atlas::LoadPicture(*renderer, path, error) : Atlas::Load(*renderer, path, error);
    if (!atlas) {
        throw std::runtime_error(error);
    }
    return atlas;
}

}  // namespace

std::string AtlasAddress(std::string_view atlasName) {
    return "Local/SpriteAtlas/" + std::string(atlasName) + ".atlas";
}

SpritePtr GetTowerIconSprite(int towerId) {
    return Keyed(Key(CACHE_KEY_SPRITE_TOWER_ICON, towerId), "TowerIconAtlas", fmt::format("tower{}", towerId));
}

SpritePtr GetEnemyIconSprite(int enemyId) {
    return Keyed(Key(CACHE_KEY_SPRITE_ENEMY_ICON, enemyId), "EnemyIconAtlas", fmt::format("EnemyIcon_{}", enemyId));
}

SpritePtr GetTowerIconFrameSprite(int rarity) {
    return Keyed(Key(CACHE_KEY_SPRITE_TOWER_ICON_FRAME, rarity), "TowerIconFrameAtlas",
                 fmt::format("thumb_frame_{}", rarity));
}

// Shares its atlas with the frame above; the separate cache key and the thumb_bg_ name keep the
// two apart for the same rarity.
SpritePtr GetTowerIconBackgroundSprite(int rarity) {
    return Keyed(Key(CACHE_KEY_SPRITE_TOWER_ICON_BACKGROUND, rarity), "TowerIconFrameAtlas",
                 fmt::format("thumb_bg_{}", rarity));
}

SpritePtr GetTowerMedalIconSprite(int towerId) {
    return Keyed(Key(CACHE_KEY_SPRITE_TOWER_MEDAL_ICON, towerId), "TowerMedalIconAtlas",
                 fmt::format("tower_medal_icon_{}", towerId));
}

SpritePtr GetTowerMedalIconThumbSprite(int towerId) {
    return Keyed(Key(CACHE_KEY_SPRITE_TOWER_MEDAL_THUMB, towerId), "TowerMedalThumbAtlas",
                 fmt::format("tower_medal_thumb_{}", towerId));
}

SpritePtr GetShelfTowerIconSprite(int towerId) {
    return Keyed(Key(CACHE_KEY_SPRITE_SHELF_TOWER_ICON, towerId), "ShelfTowerIconAtlas",
                 fmt::format("toy_list_{}", towerId));
}

SpritePtr GetThemeEventBackgroundSprite(int eventType) {
    return Keyed(Key(CACHE_KEY_SPRITE_THEME_EVENT_BACKGROUND, eventType), "ThemeEventBackgroundAtlas",
                 "event_bg_" + TwoDigits(eventType));
}

// A positive event_thumb_id in the stage's row overrides both the number and the letter. Otherwise
// the event type is the number and the stage number picks the letter: 1 to 3 give A, 4 and 5 give
// B, later ones C. Event type 7 with stage 4 and no override gives event_stage_image_07_B.
SpritePtr GetThemeEventStageThumbSprite(const StageData& stage, int eventType) {
    int number = eventType;
    std::string suffix;
    if (stage.event_thumb_id > 0) {
        number = stage.event_thumb_id;
        suffix = stage.event_thumb_type;
    } else if (stage.stage_no <= 3) {
        suffix = "A";
    } else if (stage.stage_no <= 5) {
        suffix = "B";
    } else {
        suffix = "C";
    }
    return Keyed(Key(CACHE_KEY_SPRITE_THEME_EVENT_STAGE_THUMB, number, stage.stage_no, suffix),
                 "ThemeEventStageThumbAtlas", "event_stage_image_" + TwoDigits(number) + "_" + suffix);
}

SpritePtr GetThemeEventLogoSprite(int eventType) {
    LocalizeUtil::Lang lang = LocalizeUtil::lang();
    // Traditional Chinese uses the English logo. The swap comes before the tag is made, so both
    // languages share one cache entry.
    if (lang == LocalizeUtil::Lang::Zh_hant) {
        lang = LocalizeUtil::Lang::En;
    }
    const std::string tag = LocalizeUtil::LowerLangName(lang);
    return Keyed(Key(CACHE_KEY_SPRITE_THEME_EVENT_LOGO, eventType, tag), "ThemeEventLogoAtlas",
                 "event_logo_" + TwoDigits(eventType) + "_" + tag);
}

SpritePtr GetThemeEventButtonSprite(int eventType) {
    // Unlike the logo, the button has no fallback language: the atlas needs one for every language
    // in use, or the lookup reports a missing sprite. The tag in the key lets a language change
    // take effect without clearing the cache.
    const std::string tag = LocalizeUtil::LowerLangName(LocalizeUtil::lang());
    return Keyed(Key(CACHE_KEY_SPRITE_THEME_EVENT_BUTTON, eventType, tag), "ThemeEventButtonAtlas",
                 "button_event_" + TwoDigits(eventType) + "_" + tag);
}

SpritePtr GetGachaTitleSprite(int gachaSeriesId) {
    LocalizeUtil::Lang lang = LocalizeUtil::lang();
    // In Traditional Chinese, series 15 and 17 and ids outside 1 to 99 keep their own title, and
    // the rest use the English one. So 16 falls back to English, while 100 keeps its language and
    // asks for gacha_title_100_ and the tag.
    const bool ownChineseTitle = gachaSeriesId == 15 || gachaSeriesId == 17 || gachaSeriesId < 1 || gachaSeriesId > 99;
    if (lang == LocalizeUtil::Lang::Zh_hant && !ownChineseTitle) {
        lang = LocalizeUtil::Lang::En;
    }
    const std::string tag = LocalizeUtil::LowerLangName(lang);
    return Keyed(Key(CACHE_KEY_SPRITE_GACHA_TITLE, gachaSeriesId, tag), "GachaTitle",
                 "gacha_title_" + TwoDigits(gachaSeriesId) + "_" + tag);
}

SpritePtr GetAlbumThumbSprite(int albumId) {
    return Keyed(Key(CACHE_KEY_SPRITE_ALBUM_THUMB, albumId), "AlbumThumbAtlas", fmt::format("album_thumb_{}", albumId));
}

SpritePtr GetViewModeBgThumbSprite(int bgId) {
    return Keyed(Key(CACHE_KEY_SPRITE_VIEW_MODE_BG_THUMB, bgId), "ViewModeBackgroundThumbAtlas",
                 fmt::format("view_mode_bg_thumb_{}", bgId));
}

SpritePtr GetUniqueItemSprite(int itemId) {
    return Keyed(Key(CACHE_KEY_SPRITE_UNIQUE_ITEM, itemId), "UniqueItemAtlas", fmt::format("unique_item_{}", itemId));
}

SpritePtr GetTalkSprite(int talkImageId) {
    // Goes past the sprite cache: the atlas is kept, but each call makes a new Sprite object, and
    // a missing image reports its fault every time.
    return FindIn("TalkImageAtlas", fmt::format("talk_{}", talkImageId));
}

SpritePtr GetUserHelpSprite(int userHelpId) {
    return FindIn("UserHelpImageAtlas", fmt::format("user_help_{}", userHelpId));
}

// Fills the shared ItemSpriteSource with lookups into this code and the root's tables, so it has
// to run before item icons are asked for. Running it again just sets the same functions.
void InstallItemSprites() {
    ItemSpriteSource& source = ItemSpriteSource::Installed();
    // The tables are the root's, asked for at each lookup: the root may be made again after a return to the title.
    source.common = [](ItemType kind, bool thumb) -> SpritePtr {
        GameManager* root = GameManager::Instance();
        const CommonSpriteSettingsScript* table = root != nullptr ? root->commonSpriteSettings() : nullptr;
        // A missing root or table gives no icon and no fault.
        return table != nullptr ? table->GetSprite(kind, thumb) : nullptr;
    };
    source.velmorMinigame = [](int32_t minigameType) -> SpritePtr {
        GameManager* root = GameManager::Instance();
        const VelmorMissionSpriteSettingsScript* table = root != nullptr ? root->velmorSpriteSettings() : nullptr;
        return table != nullptr ? table->GetSprite(minigameType) : nullptr;
    };
    source.towerIcon = &GetTowerIconSprite;
    source.towerMedalIcon = &GetTowerMedalIconSprite;
    source.towerMedalIconThumb = &GetTowerMedalIconThumbSprite;
    source.uniqueItem = &GetUniqueItemSprite;
}

// Only builds the address; nothing is loaded or cached here.
std::string GetTowerAnimeRootTemplate(int towerId) {
    return fmt::format("Local/TowerAnimeRoot/TowerAnimeRoot_{}", towerId);
}

// The .png ending matters: LoadAtlasFile uses it to read a single picture, and PrefetchAtlases to
// find the record beside it.
std::string AlbumAddress(int albumId) {
    return fmt::format("Local/Album/album_{}.png", albumId);
}

std::string ViewModeBgAddress(int bgId) {
    return fmt::format("Local/TowerViewBackGround/view_mode_bg_{}.png", bgId);
}

SpritePtr LoadAlbumSprite(int albumId) {
    return LoadCounted(State()._albumSpriteLoadInfos, ALBUM, albumId, AlbumAddress(albumId));
}

void UnloadAlbumSprite(int albumId) {
    UnloadCounted(State()._albumSpriteLoadInfos, ALBUM, albumId);
}

void UnloadAlbumSprite(const SpritePtr& albumSprite) {
    UnloadCountedSprite(State()._albumSpriteLoadInfos, ALBUM, albumSprite);
}

SpritePtr LoadViewModeBgSprite(int bgId) {
    return LoadCounted(State()._viewModeBgSpriteLoadInfos, VIEW_MODE_BG, bgId, ViewModeBgAddress(bgId));
}

void UnloadViewModeBgSprite(int bgId) {
    UnloadCounted(State()._viewModeBgSpriteLoadInfos, VIEW_MODE_BG, bgId);
}

void UnloadViewModeBgSprite(const SpritePtr& bgSprite) {
    UnloadCountedSprite(State()._viewModeBgSpriteLoadInfos, VIEW_MODE_BG, bgSprite);
}

int AlbumLoadCount(int albumId) {
    // Uses find and not the map's index operator, which would insert an empty entry that
    // LoadCounted would then take for a loaded picture.
    const auto found = State()._albumSpriteLoadInfos.find(albumId);
    return found != State()._albumSpriteLoadInfos.end() ? found->second.loadCount : 0;
}

int ViewModeBgLoadCount(int bgId) {
    const auto found = State()._viewModeBgSpriteLoadInfos.find(bgId);
    return found != State()._viewModeBgSpriteLoadInfos.end() ? found->second.loadCount : 0;
}

// Empties all four maps, the counted pictures included. Users of those lose their counts, so their
// later unloads only log that nothing is loaded. Remembered misses go too, and the next lookup
// tries again. Sprite objects already handed out live on through their shared pointers.
void ClearSpriteCache() {
    State() = Caches{};
}

void PrefetchAtlases(Assets& assets, std::span<const std::string_view> addresses) {
    for (const std::string_view address : addresses) {
        std::filesystem::path record = assets.ResolveLoadPath(std::string(address));
        // An address that resolves to a URL has no local file to read ahead, so it is skipped.
        if (record.string().starts_with("http://") || record.string().starts_with("https://")) {
            continue;
        }
        if (address.ends_with(".png")) {
            // Appends to the file name without a separator: album_3.png becomes album_3.png.atlas,
            // the record beside the picture.
            record += ".atlas";
        }
        Atlas::Prefetch(record);
    }
}

void DropPrefetchedAtlases() {
    Atlas::DropPrefetched();
}

void RegisterAtlasLoader(Assets& assets) {
    // The loader keeps a reference to assets, which must outlive it. The bytes passed in are
    // ignored, because LoadAtlasFile reads from the path that the address resolves to.
    assets.RegisterLoader<Atlas>(
        [&assets](std::string /*bytes*/, const std::string& address) { return LoadAtlasFile(assets, address); });
}

}  // namespace Vesk::UiResourceUtil
