#pragma once

// The choice between a normal and a constant gacha ticket, offered by the constant gacha's ticket button. Each button
// can be pressed only while the player holds such a ticket; either closes the popup with its choice.

#include "data/master/ItemType.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class ItemIconNumTextScript;
class UiButtonScript;

class GachaTicketSelectPopupScript : public Component {
public:
    /// `None` until a button is pressed; read once the popup has closed.
    ItemType SelectType = ItemType::None;
    Ref<ItemIconNumTextScript> _normalTicketCount;
    Ref<ItemIconNumTextScript> _constantTicketCount;
    Ref<UiButtonScript> _normalGachaButton;
    Ref<UiButtonScript> _constantGachaButton;

    void OnNormalTicket();
    void OnConstantTicket();
    void OnClose();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

}  // namespace Vesk
