/*
 * Looks the managers up afresh on each call instead of storing them, so callers test the pointer
 * they get. BlockScope builds on the same lookups to tie a blocker key to a C++ scope.
 */
#include "stage/StageServices.h"

#include <filesystem>
#include <string>

#include "engine/Template.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/popup/UiManagers.h"

namespace Vesk {

namespace StageServices {

IPopupManager* Popups() {
    return UiManagers::Current().popups;
}

IBlockerManager* Blocker() {
    return UiManagers::Current().blockers;
}

INetworkManager* Network() {
    auto* root = GameManager::Instance();
    return root != nullptr ? static_cast<IGameManager*>(root)->networkManager() : nullptr;
}

void PlaySe(ISoundManager::Se se) {
    UiManagers::PlaySe(static_cast<int>(se));
}

void PlayBgm(ISoundManager::Bgm bgm) {
    if (ISoundManager* sound = UiManagers::Current().sound) {
        sound->PlayBgm(bgm);
    }
}

bool IsDebugPackage() {
    auto* root = GameManager::Instance();
    return root != nullptr && root->packageSetting().debug;
}

bool HasTemplate(std::string_view address) {
    std::error_code error;
    // The error_code overload reports a file system error as false instead of throwing.
    // Stage/StaminaHealPopup is looked up as Templates/Stage/StaminaHealPopup.xml under the
    // content root.
    return std::filesystem::exists(std::filesystem::path(ContentRoot()) / "Templates" / (std::string(address) + ".xml"),
                                   error);
}

}  // namespace StageServices

BlockScope::BlockScope(const void* key, bool useWait) : _key(key) {
    if (IBlockerManager* blocker = StageServices::Blocker()) {
        blocker->ShowBlocker(_key, useWait);
        // Set only once a blocker has been given the key, so Release has nothing to undo
        // otherwise.
        _held = true;
    }
}

BlockScope::~BlockScope() {
    Release();
}

void BlockScope::Release() {
    if (!_held) {
        return;
    }
    // Cleared first, so the destructor does not hide the key a second time after an explicit
    // Release.
    _held = false;
    if (IBlockerManager* blocker = StageServices::Blocker()) {
        blocker->HideBlocker(_key);
    }
}

}  // namespace Vesk
