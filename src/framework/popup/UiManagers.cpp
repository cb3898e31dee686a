#include "framework/popup/UiManagers.h"

#include <optional>

#include "framework/GameManager.h"
#include "framework/ISoundManager.h"

namespace Vesk::UiManagers {

namespace {
std::optional<Set>& Installed() {
    static std::optional<Set> managers;
    return managers;
}
}  // namespace

void Install(Set managers) {
    Installed() = managers;
}

void Uninstall() {
    Installed().reset();
}

const Set& Current() {
    if (Installed()) {
        return *Installed();
    }
    // The root object's own managers, found anew each time: the root may be made after the first widget asks.
    static Set fromRoot;
    fromRoot = {};
    if (const GameManager* root = GameManager::Instance()) {
        fromRoot = {root->popupManager(), root->blockerManager(), root->soundManager(), root->balloonTipManager()};
    }
    return fromRoot;
}

void PlaySe(int se) {
    if (ISoundManager* sound = Current().sound) {
        sound->PlaySe(static_cast<ISoundManager::Se>(se));
    }
}

}  // namespace Vesk::UiManagers
