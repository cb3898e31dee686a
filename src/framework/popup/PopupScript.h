#pragma once

// Popups: every dialog is a node carrying a `PopupScript`. The popup manager wraps it in a `PopupCanvas` of its own
// and stacks the canvases; only the top one takes input, the ones below stay on screen but inert. A popup is closed by
// its own `Close`, which does nothing before the popup was shown. `BackKeyHandler`, one per scene, hands the platform
// back key to the popup manager together with the scene's own back event.
//
// Lifetimes: a popup lives from its creation until its canvas is destroyed with it after closing (or by the manager's
// `ForceClear`). The close action is installed by the popup's wait object and may outlive neither: it holds the wait
// weakly.

#include <functional>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class CanvasGroup;
class Image;
class Canvas;
class Label;

/// The scene's back key, handed to the popup manager once a frame. While any block key is held the key is ignored.
class BackKeyHandler : public Component {
public:
    /// A parameterless event: the scene's own back action, or a popup's.
    using BackeyEvent = Signal<>;

    BackeyEvent onBackKey;
    BackeyEvent& OnBackCallbacks() { return onBackKey; }

protected:
    void OnFrame() override;
};

/// The base of every popup.
class PopupScript : public Component {
public:
    /// A click on it acts as the back key (and passes the same gates).
    Ref<Node> onBackKeyImage;
    /// What the open and close animation scales; none: no animation.
    Ref<Node> contentRoot;
    /// False makes the dimming background of the popup's canvas fully transparent (it still catches touches).
    bool isBgBlockerEnabled = true;
    /// The label on the frame's title plate, when the popup has one.
    Ref<Label> titleLabel;
    BackKeyHandler::BackeyEvent onBackKey;
    BackKeyHandler::BackeyEvent& OnBackCallbacks() { return onBackKey; }

    /// Invokes the close action; nothing before the popup was shown.
    void Close();
    /// Raises `onBackKey`.
    void OnBackKey();
    void SetCloseCallback(std::function<void()> closeAction) { _closeAction = std::move(closeAction); }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    std::function<void()> _closeAction;
};

/// The canvas of one shown popup: a full-screen blocker that dims what lies below, and the content area the popup is
/// placed in. The content area's interactable flag is what makes a popup inert.
class PopupCanvas : public Component {
public:
    Ref<Image> blocker;
    Ref<CanvasGroup> contentArea;
    Ref<PopupScript> popup;

    /// Places the popup in the content area, stretched over it.
    void SetContent(PopupScript& content);
    void interactable(bool isInteractive);
    CanvasGroup* GetContentArea() const { return contentArea.Get(); }
    Canvas* GetCanvas() const;

    /// Builds a popup canvas under `parent`: the canvas, its blocker (ink at 60 %) and the content area.
    static PopupCanvas& Create(Node& parent);
};

}  // namespace Vesk
