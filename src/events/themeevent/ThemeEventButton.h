#pragma once

// The way into the theme event and the notice that it ends soon.
//
// `ThemeEventButton` sits on the home page. It remembers the first event whose point shop it finds open and from then
// on answers for that event; it shows its button while that shop is open and leads to the event page through the
// live page host. The home page asks it every frame whether the event or its shop runs.
//
// `ThemeEventEndNoticePopupScript` tells that the held event ends soon; its toggle switches the notice off for that
// event on the server when the popup closes. Both live as long as the screen that holds them.

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

namespace Api {
struct EventData;
}

class Image;
class Label;
class Toggle;

class ThemeEventButton : public Component {
public:
    Ref<Image> _eventButton;

    bool IsEventShopHolding() const;
    bool IsEventHolding() const;
    Routine<> OnClick();
    /// The event the button answers for, or null.
    const std::shared_ptr<Api::EventData>& EventData() const { return _eventData; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Take(std::shared_ptr<Api::EventData> event);
    std::shared_ptr<Api::EventData> _eventData;
};

class ThemeEventEndNoticePopupScript : public Component {
public:
    Ref<Label> _messageText;
    Ref<Toggle> _noticeDisabledToggle;
    Ref<Image> _eventLogo;
    int32_t eventId = 0;

    /// The close button's handler: with the toggle on, the notice is switched off on the server first.
    Routine<> Close();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

}  // namespace Vesk
