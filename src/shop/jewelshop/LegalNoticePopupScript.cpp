/*
 * Closes a legal-notice popup when its template calls the "Close" handler that Bind registers;
 * ClosePopupOf does the actual closing.
 */
#include "shop/jewelshop/LegalNoticePopupScript.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"

namespace Vesk {

void LegalNoticePopupScript::Bind(Binder& bind) {
    bind.Handler("Close", &LegalNoticePopupScript::Close);
}

void LegalNoticePopupScript::Close() {
    ClosePopupOf(*this);
}

VESK_SCRIPT(LegalNoticePopupScript);

}  // namespace Vesk
