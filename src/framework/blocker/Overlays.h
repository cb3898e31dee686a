#pragma once

// The smaller overlays of the root object and two scene components: the balloon tip shown while an icon is held (one
// at a time, owned by its manager until hidden), the loading overlay with its percentage gauge, the loading screen's
// tips that a tap pages through, and a touch blocker that keeps stray touches off a freshly opened screen.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/Pointer.h"
#include "framework/IBalloonTipManager.h"
#include "framework/ILoadingProgressBlockerManager.h"

namespace Vesk {

class Image;
class Label;
class Button;
class ImageFilled;

/// The root of a balloon's template; the widgets that fill the balloon sit beside it.
class BalloonTipContent : public Component {
public:
    /// Opens the balloon towards the screen's centre from the anchor point of its template.
    void SetPosition(glm::vec3 touchWorldPosition);
};

class BalloonTipManager : public Component, public IBalloonTipManager {
public:
    Ref<Image> _blocker;
    Ref<Node> _safeArea;

    void Show(Ref<BalloonTipContent> showObject, glm::vec3 touchWorldPosition) override;
    void HideBallonTip() override;
    bool IsShow() const;
    Node* BalloonRect() const;

    static BalloonTipManager& Create(Node& parent);

protected:
    void OnStart() override;

private:
    Ref<BalloonTipContent> _balloon;
};

class LoadingProgressBlockerManager : public Component, public ILoadingProgressBlockerManager {
public:
    Ref<Label> loadingText;
    Ref<Label> percentText;
    Ref<ImageFilled> gauge;

    void SetActive(bool active) override;
    bool IsActive() const override;
    void SetProgressPercent(int percent) override;
    void SetTextFromKey(const std::string& key) override;
    void HideProgress() override;
    bool IsGaugeShown() const override;

    static LoadingProgressBlockerManager& Create(Node& parent);
};

class LoadingTipsScript : public Component {
public:
    Ref<Label> _messageText;
    Ref<Button> _screenTouch;

    const std::vector<std::string>& Messages() const { return _messageList; }
    int MessageNum() const { return _messageNum; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ShowNext();

    std::vector<std::string> _messageList;
    int _messageNum = 0;
};

/// On a full-screen image: gone 0.1 s of game time after its screen starts, or at the second separate click.
class TouchBlocker : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnStart() override;

private:
    static Routine<> Expire(Ref<TouchBlocker> self);
    double _firstClickTime = -1.0;
};

}  // namespace Vesk
