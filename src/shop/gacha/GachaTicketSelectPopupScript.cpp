/*
 * Offers two ticket kinds and keeps the player's choice in SelectType for whoever opened the
 * popup. OnCreate resets the choice and sets the counts and buttons from the user data, and a
 * ticket button then records its type and closes the popup.
 */
#include "shop/gacha/GachaTicketSelectPopupScript.h"

#include "data/master/ItemCountData.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(GachaTicketSelectPopupScript);

void GachaTicketSelectPopupScript::Bind(Binder& bind) {
    bind.Child("normalTicketCount", _normalTicketCount);
    bind.Child("constantTicketCount", _constantTicketCount);
    bind.Child("normalTicket", _normalGachaButton);
    bind.Child("constantTicket", _constantGachaButton);
    bind.Handler("OnNormalTicket", &GachaTicketSelectPopupScript::OnNormalTicket);
    bind.Handler("OnConstantTicket", &GachaTicketSelectPopupScript::OnConstantTicket);
    bind.Handler("OnClose", &GachaTicketSelectPopupScript::OnClose);
}

// Without user data both counts are 0, so both ticket buttons are disabled and closing is the one
// way out.
void GachaTicketSelectPopupScript::OnCreate() {
    SelectType = ItemType::None;
    const auto user = UserData::Instance();
    const int normal = user ? user->gachaTicket.value() : 0;
    const int constant = user ? UserDataLogic::GetConstantTicketCount(*user) : 0;
    _normalGachaButton->interactable = normal > 0;
    _constantGachaButton->interactable = constant > 0;
    _normalTicketCount->SetData(ItemCountData(ItemType::Gacha_Ticket, 0, normal), false);
    _constantTicketCount->SetData(ItemCountData(ItemType::Constant_Gacha_Ticket, 0, constant), false);
    _normalTicketCount->SetNum(normal);
    _constantTicketCount->SetNum(constant);
}

// The choice is stored before the close, because it is read once the popup has closed.
void GachaTicketSelectPopupScript::OnNormalTicket() {
    SelectType = ItemType::Gacha_Ticket;
    ClosePopupOf(*this);
}

void GachaTicketSelectPopupScript::OnConstantTicket() {
    SelectType = ItemType::Constant_Gacha_Ticket;
    ClosePopupOf(*this);
}

// Leaves SelectType as OnCreate set it, so a plain close reads as `None`.
void GachaTicketSelectPopupScript::OnClose() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
