/*
 * Shows or hides a badge by whether the user state holds a one-time gacha. `OnStart` hides it and
 * starts a waiting routine, which ends in `Init`; `Init` stores the first list length, and that
 * lets `OnFrame` begin comparing.
 */
#include "widgets/main/GachaMenuBadgeScript.h"

#include "data/user/GachaRules.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Template.h"

namespace Vesk {

void GachaMenuBadgeScript::Bind(Binder& bind) {
    bind.Child("badge", _badge);
}

void GachaMenuBadgeScript::OnStart() {
    _badge->SetActive(false);
    StartRoutine(WaitAndInit(Ref<GachaMenuBadgeScript>(this)));
}

// Static with a `Ref` to the badge, so that after the waits it can tell whether the component
// still exists before calling `Init`.
Routine<> GachaMenuBadgeScript::WaitAndInit(Ref<GachaMenuBadgeScript> self) {
    co_await WaitUntil{[] { return UserData::Instance() != nullptr; }};
    co_await WaitUntil{[] {
        const auto user = UserData::Instance();
        return user != nullptr && TutorialManager::HasFinishedTutorial(*user);
    }};
    if (auto* badge = self.Get()) {
        badge->Init();
    }
}

void GachaMenuBadgeScript::Init() {
    Refresh();
    if (const auto user = UserData::Instance()) {
        gachaLength = static_cast<int32_t>(user->gachaList.size());
    }
}

void GachaMenuBadgeScript::Refresh() {
    const auto user = UserData::Instance();
    _badge->SetActive(user != nullptr && UserDataLogic::HasOneTimeGacha(*user));
}

void GachaMenuBadgeScript::OnFrame() {
    // Still -1 means `Init` has not stored a length, so the badge stays hidden during the
    // tutorial.
    if (gachaLength < 0) {
        return;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    const auto length = static_cast<int32_t>(user->gachaList.size());
    // Comparing lengths keeps the gacha check out of ordinary frames: going from 3 entries to 4
    // refreshes once, then 4 is stored.
    if (length != gachaLength) {
        Refresh();
        gachaLength = length;
    }
}

VESK_SCRIPT(GachaMenuBadgeScript);

}  // namespace Vesk
