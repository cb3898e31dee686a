#pragma once

// The way into the collaboration event and the notice that it ends soon.
//
// `VelmorEventButton` sits on the home page. It keeps the first schedule whose shop period it finds running and from
// then on answers for it: its first child (everything it shows) is visible for the whole shop period, which outlasts
// the event itself, and hides itself in the first frame after the shop period. Its badge tells that a mission or a
// milestone of the reward track can be received. A tap opens the event page through the live page host.
//
// `VelmorEndNoticePopupScript` tells that the held collaboration ends soon; with its toggle on, closing it switches
// the notice off for that schedule on the server. Both live as long as the screen that holds them.

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

namespace Api {
struct VelmorApiData;
}

class Button;
class Image;
class Label;
class Toggle;

class VelmorEventButton : public Component {
public:
    Ref<Button> _button;
    Ref<Image> _exclamation;

    /// Badge shown exactly when something of the collaboration can be received now.
    void ShowExclamation();
    Routine<> OnClick();
    bool IsEventShopHolding() const;
    bool IsEventHolding() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetBodyActive(bool active);
    std::shared_ptr<Api::VelmorApiData> _velmorData;
};

class VelmorEndNoticePopupScript : public Component {
public:
    Ref<Label> _messageText;
    Ref<Toggle> _noticeDisabledToggle;
    int32_t velmorScheduleId = 0;

    /// The close button's handler: with the toggle on, the notice is switched off on the server first.
    Routine<> Close();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

}  // namespace Vesk
