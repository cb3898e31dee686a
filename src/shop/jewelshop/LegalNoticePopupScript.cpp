#include "shop/jewelshop/LegalNoticePopupScript.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/popup/PopupScript.h"

namespace Vesk {

void LegalNoticePopupScript::Bind(Binder& bind) {
    bind.Handler("Close", &LegalNoticePopupScript::Close);
}

void LegalNoticePopupScript::Close() {
    if (PopupScript* popup = GetComponent<PopupScript>()) {
        popup->Close();
    }
}

VESK_SCRIPT(LegalNoticePopupScript);

}  // namespace Vesk
