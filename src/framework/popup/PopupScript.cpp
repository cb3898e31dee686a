#include "framework/popup/PopupScript.h"

#include "core/Fault.h"
#include "core/Log.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/FrameworkDebug.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/StretchOverParent.h"

namespace Vesk {

void BackKeyHandler::OnFrame() {
    if (!Input::BackPressed()) {
        return;
    }
    FrameworkDebug::Log("backキー(ESC)押されたframe=[{0}]", Log::FrameCount());
    const UiManagers::Set& managers = UiManagers::Current();
    if (managers.blockers != nullptr && managers.blockers->GetKeyCount() > 0) {
        FrameworkDebug::Log("ブロッカー表示中なので無視します");
        return;
    }
    if (managers.popups == nullptr) {
        ReportFault("the back key has no popup manager to go to");
        return;
    }
    managers.popups->OnBack(onBackKey);
}

void PopupScript::Close() {
    if (_closeAction) {
        _closeAction();
    }
}

void PopupScript::OnBackKey() {
    onBackKey.Invoke();
}

void PopupScript::Bind(Binder& bind) {
    bind.Optional("backKeyImage", onBackKeyImage);
    bind.Optional("content", contentRoot);
}

void PopupScript::OnStart() {
    Node* image = onBackKeyImage.Get();
    if (image == nullptr) {
        return;
    }
    // The image acts as the back key, so it passes the same gates as the hardware key.
    auto* button = image->GetComponent<Button>();
    if (button == nullptr) {
        button = &image->AddComponent<Button>();
    }
    button->onClick.AddListener(*this, [this] {
        UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::Cancel));
        // A highlight in front of the popups passes clicks only through its hole, and the back key is refused
        // under it: a click that reached this image was led here by the tutorial, and closes this popup.
        if (const IBlockerManager* blockers = UiManagers::Current().blockers;
            blockers != nullptr && blockers->IsHighlightShowInFrontOfPopups()) {
            OnBackKey();
            return;
        }
        if (IPopupManager* popups = UiManagers::Current().popups) {
            popups->OnBack(onBackKey);
        }
    });
}

void PopupCanvas::SetContent(PopupScript& content) {
    popup = content;
    Node& node = content.GetNode();
    if (CanvasGroup* area = contentArea.Get()) {
        node.SetParent(&area->GetNode());
    }
    StretchOverParent(node);
    node.Rect().pivot = {0.5F, 0.5F};
    node.transform.scale = {1.0F, 1.0F};
    if (!content.isBgBlockerEnabled) {
        if (Image* image = blocker.Get()) {
            image->colour = Colour::Clear();
        }
    }
}

void PopupCanvas::interactable(bool isInteractive) {
    if (CanvasGroup* area = contentArea.Get()) {
        area->interactable = isInteractive;
    }
}

Canvas* PopupCanvas::GetCanvas() const {
    return GetComponent<Canvas>();
}

PopupCanvas& PopupCanvas::Create(Node& parent) {
    Node& root = Node::Create("PopupCanvas", &parent);
    root.AddComponent<Canvas>();
    auto& canvas = root.AddComponent<PopupCanvas>();

    Node& blockerNode = Node::Create("Blocker", &root);
    StretchOverParent(blockerNode);
    auto& image = blockerNode.AddComponent<Image>();
    image.colour = Colour{0x4A, 0x2C, 0x2A, 153};  // the kit's dimmer: ink at 60 %
    canvas.blocker = image;

    Node& area = Node::Create("ContentArea", &root);
    StretchOverParent(area);
    auto& group = area.AddComponent<CanvasGroup>();
    group.interactable = false;  // until the opening animation is over
    canvas.contentArea = group;
    return canvas;
}

}  // namespace Vesk
