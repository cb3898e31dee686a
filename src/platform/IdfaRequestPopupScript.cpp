/*
 * Shows a localized explanation with one button and remembers whether that button was pressed.
 * Bind has to run before OnCreate, which uses the bound parts without testing them.
 */
#include "platform/IdfaRequestPopupScript.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"

namespace Vesk {

// The popup's own PopupScript sits beside it on the template's root.
static const bool REGISTERED = [] {
    // Runs during static initialisation. PopupScript is added first so that Bind and OnOkClick can
    // find it on the same node.
    RegisterScript("IdfaRequestPopupScript", [](Node& node) -> Component& {
        node.AddComponent<PopupScript>();
        return node.AddComponent<IdfaRequestPopupScript>();
    });
    return true;
}();

void IdfaRequestPopupScript::Bind(Binder& bind) {
    bind.Child("title", _titleText);
    bind.Child("note", _note);
    bind.Child("okLabel", _okText);
    bind.Child("ok", _okButton);
    if (auto* popup = GetComponent<PopupScript>()) {
        // The content part may be absent from the template; it is bound into the neighbouring
        // PopupScript, not into this script.
        bind.Optional("content", popup->contentRoot);
    }
}

void IdfaRequestPopupScript::OnCreate() {
    _okButton->onClick.AddListener(*this, &IdfaRequestPopupScript::OnOkClick);
    _titleText->SetText(LocalizeUtil::GetText("idfa_request_title"));
    _note->SetText(LocalizeUtil::GetText("idfa_request_msg"));
    _okText->SetText(LocalizeUtil::GetText("idfa_request_btn_ok"));
}

void IdfaRequestPopupScript::OnOkClick() {
    // Set before Close, so that code run by the closing already sees the answer.
    _isOk = true;
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->Close();
    }
}

}  // namespace Vesk
