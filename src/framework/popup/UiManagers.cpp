#include "framework/popup/UiManagers.h"

#include "framework/ISoundManager.h"

namespace Vesk::UiManagers {

namespace {
Set& Installed() {
    static Set managers;
    return managers;
}
}  // namespace

void Install(Set managers) {
    Installed() = managers;
}

const Set& Current() {
    return Installed();
}

void PlaySe(int se) {
    if (ISoundManager* sound = Installed().sound) {
        sound->PlaySe(static_cast<ISoundManager::Se>(se));
    }
}

}  // namespace Vesk::UiManagers
