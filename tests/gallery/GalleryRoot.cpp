/*
 * Builds the surroundings of a gallery screen that has no game session: engine services, a fresh
 * game root, table texts and a backdrop. StandGalleryRoot fetches or makes the service set for a
 * name, installs it, and only then resets the game manager and raises a new root over it. The
 * service sets outlive each root, so what one picture stored can still be read by the next picture
 * of the same set. Table texts are read straight from the content folder and need no root.
 */
#include "GalleryRoot.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "data/master/MasterText.h"
#include "data/master/SettingUtil.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "gallery/GalleryScreen.h"

namespace Vesk::Testing {
namespace {

// Assets is given the address of `http`, so a set must stay where it was made; it is held by
// pointer and not copied.
struct Services {
    HttpClient http;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Audio> audio;
};

// Returns the set made earlier under this name, or makes it on the first call.
Services& ServicesOf(std::string_view storeName) {
    // Kept to the end of the run on purpose: the screens' drivers come and go, the services stay.
    static auto* sets = new std::map<std::string, Services*, std::less<>>();
    if (const auto found = sets->find(storeName); found != sets->end()) {
        return *found->second;
    }
    auto* made = new Services();
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The 0 above leaves an audio driver already named in the environment alone. It is set before
    // Audio is made, so the dummy driver is in place by then.
    made->assets = std::make_unique<Assets>(ContentRoot(), &made->http);
    // The process id keeps runs side by side apart: set "home" in process 4242 stores under
    // vesk-gallery-home-4242.
    made->store =
        std::make_unique<KeyValueStore>(std::filesystem::temp_directory_path() /
                                        ("vesk-gallery-" + std::string(storeName) + "-" + std::to_string(::getpid())));
    made->audio = std::make_unique<Audio>();
    sets->emplace(std::string(storeName), made);
    return *made;
}

// Any name other than "ja" and "zh_hant" gives English, "en" included.
LocalizeUtil::Lang LangOf(std::string_view language) {
    return language == "ja"        ? LocalizeUtil::Lang::Ja
           : language == "zh_hant" ? LocalizeUtil::Lang::Zh_hant
                                   : LocalizeUtil::Lang::En;
}

}  // namespace

void StandGalleryRoot(std::string_view storeName) {
    Services& services = ServicesOf(storeName);
    FrameworkServices::Install({.http = &services.http,
                                .assets = services.assets.get(),
                                .store = services.store.get(),
                                .audio = services.audio.get()});
    UiResourceUtil::ClearSpriteCache();  // each picture has a renderer of its own
    GameManager::ResetForTesting();
    MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
    GameManager::InstantiateRootTemplate(StandardRootWithUi);
    LocalizeUtil::SetLang(LangOf(GalleryLanguage()));
    // The device files outlive a picture; the language a player chose is kept there, and the title applies it.
    if (IStorageManager* storage = GameManager::Instance()->storageManager()) {
        storage->SaveInt(IStorageManager::WriteKey::LANG_SETTING, static_cast<int32_t>(LangOf(GalleryLanguage())));
    }
}

// "setting" reads Local/StaticData/setting.json under the content root. A file that cannot be
// opened gives an empty string, not an error.
std::string ShippedTableText(const std::string& table) {
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Local/StaticData" / (table + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void LoadShippedSettings() {
    SettingUtil::Load(ShippedTableText("setting"));
}

// The backdrop's anchors span its parent and its size delta is zero, so it takes the canvas's size
// whatever that is. The canvas is returned, not the backdrop, so a screen can hang its own nodes
// beside it.
Node& Backdrop() {
    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Node& back = Node::Create("Backdrop", &canvas);
    back.Rect().anchorMin = {0, 0};
    back.Rect().anchorMax = {1, 1};
    back.Rect().sizeDelta = {0, 0};
    auto& image = back.AddComponent<Image>();
    image.colour = {0xE8, 0xCF, 0xA0, 0xFF};
    image.raycastTarget = false;
    return canvas;
}

}  // namespace Vesk::Testing
