/*
 * Keeps popups on a stack whose last entry is on top and takes the input. The Show methods create
 * a template, fill its script and hand it to ShowPopup, whose routine pushes a canvas, awaits a
 * PopupYield and then pops the canvas. The yield's own routine runs on the manager and plays the
 * opening and closing, so a popup can outlast the routine that asked for it; in that case the
 * yield also takes over the removal. A canvas leaves the stack through Remove, Drop or ForceClear,
 * and its place there sets its drawing order.
 */
#include "framework/popup/PopupManager.h"

#include <algorithm>

#include "core/Fault.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/master/MasterText.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkDebug.h"
#include "framework/IBlockerManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"

namespace Vesk {

std::shared_ptr<PopupYield> PopupYield::Start(PopupScript& popup, PopupCanvas& canvas, Component& manager) {
    auto yield = std::make_shared<PopupYield>();
    yield->_popup = popup;
    yield->_canvas = canvas;
    yield->_manager = manager;
    // The scene's first root stands for the scene the popup was opened in: once that node goes,
    // the scene counts as left. A scene without roots gives nothing to watch, and SceneLeft then
    // stays false.
    if (const auto roots = Engine::Instance().ActiveScene().Roots(); !roots.empty()) {
        yield->_inScene = true;
        yield->_scene = *roots.front();
    }
    if (Node* content = popup.contentRoot.Get()) {
        // The starting size for the opening animation, which Run brings up to 1.
        content->transform.scale = {WINDOW_SIZE.x, WINDOW_SIZE.y};
    }
    // The popup holds this callback, so a strong pointer would keep the yield alive as long as the
    // popup. It only sets a flag; Run notices it at its next check and plays the closing.
    popup.SetCloseCallback([weak = std::weak_ptr<PopupYield>(yield)] {
        if (auto self = weak.lock()) {
            self->_isClose = true;
        }
    });
    // On the manager, so the animation goes on whatever becomes of the caller's object.
    manager.StartRoutine(Run(yield));
    return yield;
}

// Holds the yield by shared_ptr, so its state lasts until this routine ends even if the awaiting
// routine is gone. Each Ref is fetched anew after a wait, since its object may have been destroyed
// meanwhile.
Routine<> PopupYield::Run(std::shared_ptr<PopupYield> self) {
    FrameworkDebug::Log("PopupYield#コルーチン開始");
    if (PopupScript* popup = self->_popup.Get(); popup != nullptr && popup->contentRoot) {
        // OutBack runs a little past its target, so the window swells beyond full size before it
        // settles at 1.
        Tween open = Tween::Scale(*popup->contentRoot, {1.0F, 1.0F}, 0.2).SetEase(Ease::OutBack);
        co_await open;
    }
    if (PopupCanvas* canvas = self->_canvas.Get()) {
        if (CanvasGroup* area = canvas->GetContentArea()) {
            area->alpha = 1.0F;
        }
        // Only the top popup takes input: one pushed over this one while it opened keeps it inert.
        Node* parent = canvas->GetNode().Parent();
        PopupManager* manager = parent != nullptr ? parent->GetComponent<PopupManager>() : nullptr;
        if (manager == nullptr || manager->Top() == canvas) {
            canvas->interactable(true);
        }
    }
    FrameworkDebug::Log("PopupYield#ポップアップ終了待ち");
    // A popup closed during its opening animation skips this loop and goes straight to the
    // closing.
    while (!self->_isClose) {
        if (!self->_popup) {
            co_return;  // destroyed without closing (ForceClear): the wait never ends
        }
        // A missing caller is not enough to end the popup: while its scene stands, it stays up
        // until it is closed. Only when the scene has gone too is the canvas dropped without a
        // closing animation.
        if (self->_callerGone && self->SceneLeft()) {
            self->DropCanvas();
            co_return;
        }
        co_await NextFrame{};
    }
    if (PopupCanvas* canvas = self->_canvas.Get()) {
        // Input goes off before the animation, so no further press reaches a popup that is already
        // closing.
        canvas->interactable(false);
    }
    if (PopupScript* popup = self->_popup.Get(); popup != nullptr && popup->contentRoot) {
        Tween close = Tween::Scale(*popup->contentRoot, {WINDOW_SIZE.x, WINDOW_SIZE.y}, 0.05).SetEase(Ease::Linear);
        co_await close;
    }
    // From here one party removes the canvas: this routine if the caller left earlier, CallerGone
    // if it leaves between now and CallerDone, and otherwise RunShowPopup.
    self->_waiting = false;
    FrameworkDebug::Log("PopupYield#ポップアップ終了-frame:{0}", Log::FrameCount());
    if (self->_callerGone) {
        self->RemoveCanvas();
    }
}

// Reached from the scope guard on every exit of RunShowPopup once the guard exists, the normal one
// included, which is why a finished caller is turned away first. With the scene gone the canvas is
// dropped now, with the closing already played it is removed now, and otherwise the flag leaves
// the work to Run.
void PopupYield::CallerGone() {
    if (_callerDone || _callerGone) {
        return;
    }
    _callerGone = true;
    if (SceneLeft()) {
        DropCanvas();
    } else if (!_waiting) {
        RemoveCanvas();
    }
}

bool PopupYield::SceneLeft() const {
    // During a teardown the root may still exist but be marked for destruction, and that counts as
    // left too.
    return _inScene && (!_scene || _scene->IsDestroying());
}

void PopupYield::DropCanvas() {
    auto* manager = dynamic_cast<PopupManager*>(_manager.Get());
    PopupCanvas* canvas = _canvas.Get();
    // A manager that is itself being destroyed is left alone, as its stack goes with it.
    if (manager == nullptr || canvas == nullptr || manager->GetNode().IsDestroying()) {
        return;
    }
    manager->Drop(*canvas);
}

void PopupYield::RemoveCanvas() {
    auto* manager = dynamic_cast<PopupManager*>(_manager.Get());
    PopupCanvas* canvas = _canvas.Get();
    if (manager == nullptr || canvas == nullptr || manager->GetNode().IsDestroying()) {
        return;
    }
    manager->Remove(*canvas);
}

PopupManager::PopupManager() {
    // InstantiatePopup and ShowMissionAnnouncement both create their nodes through this member, so
    // replacing it redirects both.
    instantiate = [](std::string_view address) -> Node& { return Instantiate(address); };
}

PopupCanvas* PopupManager::Top() const {
    return _stack.empty() ? nullptr : _stack.back().Get();
}

Routine<> PopupManager::ShowPopup(Ref<PopupScript> popup) {
    // Passes a Ref instead of `this`, as the manager may be destroyed while the popup is up.
    return RunShowPopup(Ref<PopupManager>(this), popup);
}

Routine<> PopupManager::RunShowPopup(Ref<PopupManager> self, Ref<PopupScript> popup) {
    if (!self || !popup) {
        ReportFault("a popup was shown that no longer exists");
        co_return;
    }
    PopupCanvas& canvas = PopupCanvas::Create(self->GetNode());
    canvas.SetContent(*popup);
    // Has to happen before the push: afterwards Top() would answer the new canvas and the old one
    // would keep its input.
    if (PopupCanvas* top = self->Top()) {
        top->interactable(false);
    }
    self->_stack.emplace_back(canvas);
    // Read after the push, so the first popup is drawn at 10 and the third at 30, well under the
    // balloon's 8000.
    canvas.GetCanvas()->sortingOrder = 10 * static_cast<int>(self->_stack.size());

    FrameworkDebug::Log("PopupYield呼び出し");
    std::shared_ptr<PopupYield> wait = PopupYield::Start(*popup, canvas, *self);
    // Should this routine go with its caller's object while the popup is up, the wait takes the pop over.
    const ScopeGuard handOver([wait] { wait->CallerGone(); });
    co_await wait;
    FrameworkDebug::Log("PopupYieldからの戻り");
    // The guard also runs when this routine ends normally; without this mark it would try to
    // remove the same canvas a second time.
    wait->CallerDone();
    if (!self) {
        co_return;
    }
    self->Remove(canvas);
}

void PopupManager::Remove(PopupCanvas& canvas) {
    // Only the top canvas may be popped. For any other the stack and the node stay as they are and
    // the mismatch is logged.
    if (Top() != &canvas) {
        FrameworkDebug::LogError("ポップアップ不一致のため閉じません");
        return;
    }
    // Popped before the lookup below, so that Top() gives the canvas underneath, which gets its
    // input back.
    _stack.pop_back();
    if (PopupCanvas* top = Top()) {
        top->interactable(true);
    }
    FrameworkDebug::Log("canvasのdestroy開始");
    Destroy(canvas.GetNode());
    FrameworkDebug::Log("canvasのdestroy終了-frame:{0}", Log::FrameCount());
}

void PopupManager::Drop(PopupCanvas& canvas) {
    // Unlike Remove, this finds the canvas at any depth, and one no longer on the stack is
    // ignored.
    const auto found =
        std::ranges::find_if(_stack, [&canvas](const Ref<PopupCanvas>& each) { return each == &canvas; });
    if (found == _stack.end()) {
        return;
    }
    // Worked out before the erase, which invalidates the iterator.
    const bool wasTop = found + 1 == _stack.end();
    // With canvases at 10, 20 and 30, dropping the second moves the third to 20. If it stayed at
    // 30, the next push would make the size 3 and receive 30 as well.
    _stack.erase(found);
    // The places above it move down one, so the next popup pushed is drawn above all of them again.
    for (size_t i = 0; i < _stack.size(); ++i) {
        if (PopupCanvas* each = _stack[i].Get(); each != nullptr && each->GetCanvas() != nullptr) {
            each->GetCanvas()->sortingOrder = 10 * static_cast<int>(i + 1);
        }
    }
    // When a lower canvas was dropped, the top's input state is left alone, as it may still be
    // opening.
    if (PopupCanvas* top = Top(); wasTop && top != nullptr) {
        top->interactable(true);
    }
    // Out of sight and out of reach at once, as this may run while a scene is being torn down; the node goes at the
    // end of the frame.
    canvas.GetNode().SetActive(false);
    Destroy(canvas.GetNode());
}

template <class T>
T* PopupManager::InstantiatePopup(const std::string& address) {
    Node& node = instantiate(address);
    T* script = node.GetComponent<T>();
    // A template without the expected script is reported and gives null, which the Show methods
    // turn into a routine that ends at once.
    if (script == nullptr) {
        ReportFault("the popup template '" + address + "' lacks its script");
    }
    return script;
}

namespace {
// Stands in for a popup that could not be created: whoever awaits it goes on immediately instead
// of hanging.
Routine<> Nothing() {
    co_return;
}
}  // namespace

// Returns the script along with the routine, so the caller can reach the popup while it is up. The
// Ref is null if the template failed, and has to be tested.
std::pair<Routine<>, Ref<MessagePopupScript>> PopupManager::ShowMessageFrom(const std::string& address,
                                                                            std::string title, std::string text,
                                                                            std::string okButtonText) {
    auto* message = InstantiatePopup<MessagePopupScript>(address);
    if (message == nullptr) {
        return {Nothing(), nullptr};
    }
    message->Init(title, text, okButtonText);
    return {ShowPopup(message->GetComponent<PopupScript>()), message};
}

std::pair<Routine<>, Ref<MessagePopupScript>> PopupManager::ShowMessagePopupForCustom(std::string title,
                                                                                      std::string text,
                                                                                      std::string okButtonText) {
    return ShowMessageFrom(templates.message, std::move(title), std::move(text), std::move(okButtonText));
}

std::pair<Routine<>, Ref<MessagePopupScript>> PopupManager::ShowScrollMessagePopupForCustom(std::string title,
                                                                                            std::string text,
                                                                                            std::string okButtonText) {
    return ShowMessageFrom(templates.scrollMessage, std::move(title), std::move(text), std::move(okButtonText));
}

Routine<> PopupManager::ShowMessagePopup(std::string title, std::string text, std::string okButtonText) {
    return std::move(ShowMessagePopupForCustom(std::move(title), std::move(text), std::move(okButtonText)).first);
}

Routine<> PopupManager::ShowScrollMessagePopup(std::string title, std::string text, std::string okButtonText) {
    return std::move(ShowScrollMessagePopupForCustom(std::move(title), std::move(text), std::move(okButtonText)).first);
}

std::pair<Routine<>, Ref<ConfirmPopupScript>> PopupManager::ShowConfirmPopup(std::string text, std::string okButtonText,
                                                                             std::string cancelButtonText,
                                                                             bool usePinkButton) {
    auto* confirm = InstantiatePopup<ConfirmPopupScript>(templates.confirm);
    if (confirm == nullptr) {
        return {Nothing(), nullptr};
    }
    confirm->Init(text, okButtonText, cancelButtonText, usePinkButton);
    return {ShowPopup(confirm->GetComponent<PopupScript>()), confirm};
}

Routine<> PopupManager::ShowTalkPopup(int talkGroup, std::optional<ISoundManager::Bgm> resumeBgm,
                                      bool enableStartSlideEffect) {
    auto* talk = InstantiatePopup<CharaTalkPopupScript>(templates.talk);
    if (talk == nullptr) {
        return Nothing();
    }
    talk->Init(talkGroup, resumeBgm, enableStartSlideEffect);
    return ShowPopup(talk->GetComponent<PopupScript>());
}

Routine<> PopupManager::ShowSystemMessageWindowPopup(std::vector<std::string> pageTexts) {
    auto* window = InstantiatePopup<SystemMessageWindowScript>(templates.systemMessage);
    if (window == nullptr) {
        return Nothing();
    }
    window->Init(std::move(pageTexts));
    return ShowPopup(window->GetComponent<PopupScript>());
}

Routine<> PopupManager::ShowUserHelpPopup(int userHelpGroup) {
    auto* help = InstantiatePopup<HelpImageAndTextPopupScript>(templates.help);
    if (help == nullptr) {
        return Nothing();
    }
    help->Init(userHelpGroup);
    return ShowPopup(help->GetComponent<PopupScript>());
}

Routine<> PopupManager::ShowJewelShortPopup() {
    return RunJewelShort(Ref<PopupManager>(this));
}

Routine<> PopupManager::RunJewelShort(Ref<PopupManager> self) {
    auto [confirmRoutine, confirm] = self->ShowConfirmPopup(MasterText::Get("common_confirm_goto_jewel_shop"),
                                                            MasterText::Get("common_confirm_btn_goto_jewel_shop"),
                                                            MasterText::Get("ui_common_cancel"), false);
    // The confirm popup's fields stay readable after it is destroyed.
    std::shared_ptr<ConfirmPopupScript> kept = confirm.Keep();
    co_await std::move(confirmRoutine);
    // Stops if the confirm popup could not be made, if it was not accepted, or if the manager went
    // away during the wait.
    if (!kept || !kept->result || !self) {
        co_return;
    }
    auto* shop = self->InstantiatePopup<PopupScript>(self->templates.jewelShop);
    if (shop != nullptr) {
        co_await self->ShowPopup(shop);
    }
}

void PopupManager::ShowMissionAnnouncement() {
    // The toast is created on the first call and kept under the manager, so later calls reuse it.
    if (!_missionAnnouncement) {
        Node& node = instantiate(templates.missionAnnouncement);
        node.SetParent(&GetNode());
        auto* toast = node.GetComponent<MissionAnnouncementBase>();
        if (toast == nullptr) {
            ReportFault("the mission toast's template lacks its script");
            return;
        }
        _missionAnnouncement = toast;
        // An active node is read below as a toast that is playing, so a new one has to start
        // inactive.
        node.SetActive(false);
        toast->DisplayMissionProgressAnnouncement();
        return;
    }
    if (_missionAnnouncement->GetNode().ActiveSelf()) {
        return;  // playing: it works through its queue by itself
    }
    _missionAnnouncement->DisplayMissionProgressAnnouncement();
}

// One press goes to one receiver at most. With popups up it is the top one, unless a highlight
// lies in front; without popups a highlight swallows the press, and only then does the scene's
// event fire.
void PopupManager::OnBack(const Signal<>& sceneEvent) {
    if (!_androidBackEnabled) {
        return;
    }
    IBlockerManager* blockers = UiManagers::Current().blockers;
    if (!_stack.empty()) {
        if (blockers != nullptr && blockers->IsHighlightShowInFrontOfPopups()) {
            FrameworkDebug::Log("手前にハイライトがあるためポップアップへBackキー無効");
            return;
        }
        if (PopupCanvas* top = Top(); top != nullptr && top->popup) {
            top->popup->OnBackKey();
        }
        // Returns even when the top had no popup to tell, so the scene never reacts beneath an
        // open stack.
        return;
    }
    if (blockers != nullptr && blockers->IsHighlightShow()) {
        FrameworkDebug::Log("ハイライトがあるためBackキー無効");
        return;
    }
    sceneEvent.Invoke();
}

void PopupManager::ForceClear() {
    while (!_stack.empty()) {
        // Copied and popped before the node is destroyed, so anything that runs during the
        // destruction no longer finds this canvas on the stack. Canvases go from the top down, and
        // no input is handed to the ones beneath.
        Ref<PopupCanvas> canvas = _stack.back();
        _stack.pop_back();
        if (PopupCanvas* each = canvas.Get()) {
            DestroyNow(each->GetNode());
        }
    }
}

}  // namespace Vesk
