#pragma once

// The monthly pass on the home page: a button that shows itself, with the time left, while the pass is active and the
// tutorial is over, and the popup it opens, which counts the time left down to 0. Both look at the pass every frame
// and keep no answer of their own; the pass itself is the server's, replaced at every fetch and purchase.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Button;
class Label;
class UiTextTime;

class MonthlyPassButtonScript final : public Component {
public:
    static constexpr std::string_view POPUP_TEMPLATE = "Shop/MonthlyPassPopup";

    Ref<Button> _button;
    Ref<Node> _buttonParent;
    Ref<UiTextTime> _timeText;

    Routine<> OnClick();
    void RefreshVisible();
    void TextUpdate();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::string _monthlyPassPopupTemplate{POPUP_TEMPLATE};
};

class MonthlyPassPopupScript final : public Component {
public:
    Ref<UiTextTime> _leftTimeText;

    void TextUpdate();
    void Close();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace Vesk
