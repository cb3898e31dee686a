#pragma once

// Explains the tracking permission before the system asks for it (iOS only). Its OK button closes it with IsOK set.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Button;
class Label;
class PopupScript;

class IdfaRequestPopupScript final : public Component {
public:
    void Bind(Binder& bind) override;
    void OnOkClick();
    bool IsOK() const { return _isOk; }

protected:
    void OnCreate() override;

private:
    Ref<Label> _titleText;
    Ref<Label> _note;
    Ref<Label> _okText;
    Ref<Button> _okButton;
    bool _isOk = false;
};

}  // namespace Vesk
