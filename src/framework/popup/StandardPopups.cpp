/*
 * Fills in the texts of the message and confirm popups and turns their button clicks into a close
 * of the `PopupScript` on the same node. `Bind` names the parts and click handlers, `OnCreate`
 * derives the remaining labels from them, and `Init` writes the texts. `Init` must therefore come
 * last: a label that is not resolved yet is skipped silently.
 */
#include "framework/popup/StandardPopups.h"

#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

namespace {
void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}
}  // namespace

void ClosePopupOf(const Component& component) {
    if (auto* popup = component.GetComponent<PopupScript>()) {
        popup->Close();
    }
}

void MessagePopupScript::Init(const std::string& title, const std::string& text, const std::string& okButtonText) {
    SetLabel(_titleText, title);
    SetLabel(_note, text);
    SetLabel(_okText, okButtonText);
    // The plate is known only when the title label came from the frame. A title bound by the
    // template itself leaves it unset, and an empty title then just blanks the label.
    if (Node* plate = _titlePlate.Get()) {
        plate->SetActive(!title.empty());
    }
}

void MessagePopupScript::OnOkClick() {
    ClosePopupOf(*this);
}

void MessagePopupScript::Bind(Binder& bind) {
    bind.Optional("title", _titleText);
    bind.Child("note", _note);
    bind.Child("ok", _okButton);
    bind.Handler("OnOkClick", &MessagePopupScript::OnOkClick);
}

void MessagePopupScript::OnCreate() {
    // The kit's frame and button carry the title's and the OK's labels.
    if (!_titleText) {
        if (auto* popup = GetComponent<PopupScript>()) {
            _titleText = popup->titleLabel;
            if (Label* label = _titleText.Get()) {
                _titlePlate = label->GetNode().Parent();
            }
        }
    }
    if (!_okText) {
        _okText = ButtonLabel(_okButton.Get());
    }
}

void ConfirmPopupScript::Init(const std::string& text, const std::string& okText, const std::string& cancelText,
                              bool usePinkButton) {
    SetLabel(_note, text);
    SetLabel(_ok, okText);
    // Both OK buttons get the same text because one of them is hidden below: with `usePinkButton`
    // true the pink one shows and the normal one does not.
    SetLabel(_okPink, okText);
    SetLabel(_cancel, cancelText);
    if (UiButtonScript* pink = _okButtonPink.Get()) {
        pink->GetNode().SetActive(usePinkButton);
    }
    if (UiButtonScript* normal = _okButtonNormal.Get()) {
        normal->GetNode().SetActive(!usePinkButton);
    }
}

void ConfirmPopupScript::OnOkClick() {
    // Set before the close, so the answer is in place when the caller's wait ends. A close that
    // comes another way leaves `result` as it was, false by default.
    result = true;
    ClosePopupOf(*this);
}

void ConfirmPopupScript::OnCancelClick() {
    result = false;
    ClosePopupOf(*this);
}

void ConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("note", _note);
    bind.Child("ok", _okButtonNormal);
    bind.Child("okPink", _okButtonPink);
    bind.Child("cancel", _cancelButton);
    bind.Handler("OnOkClick", &ConfirmPopupScript::OnOkClick);
    bind.Handler("OnCancelClick", &ConfirmPopupScript::OnCancelClick);
}

void ConfirmPopupScript::OnCreate() {
    _ok = ButtonLabel(_okButtonNormal.Get());
    _okPink = ButtonLabel(_okButtonPink.Get());
    _cancel = ButtonLabel(_cancelButton.Get());
}

VESK_SCRIPT(MessagePopupScript);
VESK_SCRIPT(ConfirmPopupScript);

}  // namespace Vesk
