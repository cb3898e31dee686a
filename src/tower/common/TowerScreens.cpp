/*
 * Gives the tower screens one short way to each framework manager. Managers are looked up afresh
 * at every use: for popups and blockers the one installed in UiManagers wins over the root's,
 * while the network manager comes from the root. Without a manager, the popup, blocker and
 * highlight helpers do nothing. Server calls run through RunBlocked, whose ScreenBlock ties the
 * input block to a scope.
 */
#include "tower/common/TowerScreens.h"

#include <algorithm>

#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/UiManagers.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/Widgets.h"

namespace Vesk::TowerScreens {

IPopupManager* Popups() {
    if (IPopupManager* installed = UiManagers::Current().popups) {
        return installed;
    }
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

IBlockerManager* Blockers() {
    if (IBlockerManager* installed = UiManagers::Current().blockers) {
        return installed;
    }
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->blockerManager() : nullptr;
}

// Constructor and destructor each look up the manager themselves, so the key alone pairs the hide
// with its show.
ScreenBlock::ScreenBlock(const void* key) : _key(key) {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->ShowBlocker(_key, true);
    }
}

ScreenBlock::~ScreenBlock() {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->HideBlocker(_key);
    }
}

// The result pointer is copied before the routine is moved out of the call, so it can still be
// read after the wait. The block lives in the coroutine's frame and is held until the routine
// ends.
Routine<bool> RunBlocked(const void* key, NetworkService::ApiCall<> call) {
    const ScreenBlock block(key);
    const auto outcome = call.result;
    co_await std::move(call.routine);
    co_return outcome->IsSuccess();
}

INetworkManager* Network() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->networkManager() : nullptr;
}

void PlaySe(ISoundManager::Se se) {
    UiManagers::PlaySe(static_cast<int>(se));
}

// Without user data, or once the tutorial is finished, the answer is false whatever phase the
// handler still holds.
bool InPhase(const TutorialHandlerScript* handler, TutorialPhase phase) {
    const std::shared_ptr<UserData> user = UserData::Instance();
    if (!user || TutorialManager::HasFinishedTutorial(*user)) {
        return false;
    }
    return handler != nullptr && handler->CurrentPhase == phase;
}

TutorialHandlerScript& AddTutorialHandler(Node& owner, std::function<void(TutorialPhase)> onEnter) {
    Node& node = Node::Create("TutorialHandler", &owner);
    auto& handler = node.AddComponent<TutorialHandlerScript>();
    handler.OnEnterTutorialPhase = std::move(onEnter);
    return handler;
}

void ProceedTutorial() {
    if (const std::shared_ptr<UserData> user = UserData::Instance()) {
        TutorialManager::ProceedTutorialPhase(*user);
    }
}

void HideHighlight() {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->HideHighlight();
    }
}

// Layouts are brought up to date first, since a rectangle read earlier could be that of the last
// layout.
glm::vec2 ScreenCentre(const Node& node) {
    SceneDrawing::UpdateLayouts();
    const Rect rect = UiLayout::WorldRect(node);
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

glm::vec2 ScreenSize(const Node& node) {
    SceneDrawing::UpdateLayouts();
    const Rect rect = UiLayout::WorldRect(node);
    return {rect.width, rect.height};
}

void HighlightNode(const Node& node, bool inFrontOfPopups) {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->ShowHighlight(HighlightType::RECTANGLE, ScreenCentre(node), ScreenSize(node), false, inFrontOfPopups);
    }
}

// Holding 15 of 10 gives 1.5 and fills the bar to 1. An ImageFilled component takes precedence
// over the image's own fill.
void SetFill(Image& bar, float amount) {
    const float clamped = std::clamp(amount, 0.0F, 1.0F);
    if (auto* filled = bar.GetComponent<ImageFilled>()) {
        filled->FillAmount(clamped);
        return;
    }
    bar.fill.amount = clamped;
}

// A counter already on the label is reused, so repeated calls do not stack a second one. An empty
// label gives an empty Ref.
Ref<TextCount> AttachCount(const Ref<Label>& label) {
    Label* each = label.Get();
    if (each == nullptr) {
        return {};
    }
    if (auto* count = each->GetComponent<TextCount>()) {
        return *count;
    }
    return each->GetNode().AddComponent<TextCount>();
}

// The strings are taken by value because the routine can outlive the caller's own.
Routine<> ShowMessage(std::string title, std::string text) {
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowMessagePopup(std::move(title), std::move(text), LocalizeUtil::GetText("ui_common_ok"));
    }
}

// Returning does not tell how the popup was closed, or that it was shown at all; callers ask the
// popup itself for its outcome.
Routine<> ShowAndWait(Ref<PopupScript> popup) {
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowPopup(popup);
    }
}

}  // namespace Vesk::TowerScreens
