#pragma once

// The message and confirm popups of the popup manager. Each sits beside the `PopupScript` of its template.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class UiButtonScript;
class PopupScript;

class MessagePopupScript : public Component {
public:
    Ref<Label> _titleText;
    Ref<Label> _note;
    Ref<Label> _okText;
    Ref<UiButtonScript> _okButton;
    /// The frame's title plate, when the title is the frame's: a message without a title shows no empty plate.
    Ref<Node> _titlePlate;

    void Init(const std::string& title, const std::string& text, const std::string& okButtonText);
    void Init(const std::string& title, const std::string& text) { Init(title, text, "OK"); }
    void OnOkClick();
    Label* GetNoteText() const { return _note.Get(); }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

class ConfirmPopupScript : public Component {
public:
    /// False until OK; read once the popup's routine has ended.
    bool result = false;
    Ref<Label> _note;
    Ref<Label> _ok;
    Ref<Label> _okPink;
    Ref<Label> _cancel;
    Ref<UiButtonScript> _okButtonNormal;
    Ref<UiButtonScript> _okButtonPink;
    Ref<UiButtonScript> _cancelButton;

    void Init(const std::string& text, const std::string& okText, const std::string& cancelText, bool usePinkButton);
    void OnOkClick();
    void OnCancelClick();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

/// Closes the popup on `node` (its own PopupScript), if any.
void ClosePopupOf(const Component& component);

}  // namespace Vesk
