/*
 * Gives the collaboration's screens null-tolerant access to the game's managers, plus small
 * helpers built on it. Each call looks the manager up again through GameManager and keeps no
 * pointer, so a missing root simply makes the helpers do nothing.
 */
#include "events/velmor/VelmorCommon.h"

#include "core/Format.h"
#include "core/Time.h"
#include "engine/Component.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"

namespace Vesk::VelmorScreens {

// Null without a game root, so callers test the result before use.
IPopupManager* Popups() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

IBlockerManager* Blockers() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->blockerManager() : nullptr;
}

INetworkManager* Network() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->networkManager() : nullptr;
}

Routine<> ShowFinishedEventMessage() {
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("velmor_finished_event_title"),
                                          LocalizeUtil::GetText("velmor_finished_event"), "OK");
    }
}

Routine<> ShowAndWait(PopupScript* popup) {
    IPopupManager* popups = Popups();
    if (popup == nullptr || popups == nullptr) {
        co_return;
    }
    // The caller resumes only after the popup has closed, and may then read what it left behind.
    co_await popups->ShowPopup(*popup);
}

std::string LocalDate(int64_t unixMilliseconds) {
    return Format::Date(Timestamp::FromUnixMilliseconds(unixMilliseconds).ToLocal(), "MM/dd HH:mm");
}

// The owner's address serves purely as a key and is not read through.
HeldBlock::HeldBlock(const Component& owner) : _key(static_cast<const void*>(&owner)) {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->ShowBlocker(_key, true);
    }
}

HeldBlock::~HeldBlock() {
    // Looked up again, since the manager may have gone since construction.
    if (IBlockerManager* blockers = Blockers()) {
        blockers->HideBlocker(_key);
    }
}

}  // namespace Vesk::VelmorScreens
