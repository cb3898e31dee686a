/*
 * Fills the two reward popups from `ItemCountData` records. The received list makes one row per
 * reward and passes each row its own note, while the item display makes one icon per item and
 * adapts its message and button to the call. Both put all their contents in place in `Init`, and
 * both close through `ClosePopupOf`. The only result handed back is the item display's `IsOKClick`
 * flag.
 */
#include "widgets/RewardPopups.h"

#include "core/Format.h"
#include "data/master/TowerTables.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "framework/ISoundManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(ReceiveRewardListitemScript);
VESK_SCRIPT(ReceiveRewardPopupScript);
VESK_SCRIPT(ItemDisplayPopupScript);

namespace {

// A note that is given shows its label even when the text is empty; only an absent note hides it.
void SetNote(const Ref<Label>& label, const std::optional<std::string>& note) {
    if (Label* each = label.Get()) {
        each->GetNode().SetActive(note.has_value());
        each->SetText(note.value_or(""));
    }
}

}  // namespace

// --- ReceiveRewardListitemScript ---------------------------------------------------------------------------------

void ReceiveRewardListitemScript::Bind(Binder& bind) {
    bind.Child("icon", _itemIconImage);
    bind.Child("name", _rewardNameText);
    bind.Child("note", _noteText);
}

// Builds the name in one of three shapes, chosen by kind. A kind not listed here gets an empty
// name, so a new item type has to be added to a case before its rows show any text.
std::string ReceiveRewardListitemScript::RewardName(const ItemCountData& itemCountData) {
    switch (itemCountData.itemType) {
        case ItemType::Coin:
        case ItemType::FreeJewel:
        case ItemType::HappyMedal:
        case ItemType::Stamina:
        case ItemType::Gacha_Ticket:
        case ItemType::Constant_Gacha_Ticket:
        case ItemType::WimblerootAwakeItem:
        case ItemType::CheddowickAwakeItem:
        case ItemType::PomberlynAwakeItem:
        case ItemType::BramblenutAwakeItem:
        case ItemType::TowerMedal:
        case ItemType::Paid_Jewel:
        case ItemType::UniqueItem:
        case ItemType::MedalCoupon:
            // The name comes first and the count follows in red: 300 of an item reads as its name,
            // a space and "x300".
            return Format::String("{0} <color=red>x{1}</color>", itemCountData.GetItemName(false, false),
                                  itemCountData.count);
        case ItemType::Xp:
            // Experience is the other way round: the red count comes first, without an "x", and
            // the name follows with no space between.
            return Format::String("<color=red>{0}</color>{1}", itemCountData.count,
                                  itemCountData.GetItemName(false, false));
        case ItemType::Tower: {
            // A tower shows its name from the master table without a count; an id the table lacks
            // gives an empty name.
            const auto row = TowerDataHolder::Instance().Find(itemCountData.id, nullptr);
            return row != nullptr ? row->name() : std::string();
        }
        default:
            return {};
    }
}

void ReceiveRewardListitemScript::Init(const ItemCountData& itemCountData, const std::optional<std::string>& note) {
    if (ItemIconNumTextScript* icon = _itemIconImage.Get()) {
        icon->SetData(itemCountData, false);
    }
    if (Label* name = _rewardNameText.Get()) {
        name->SetText(RewardName(itemCountData));
    }
    SetNote(_noteText, note);
}

// --- ReceiveRewardPopupScript ------------------------------------------------------------------------------------

void ReceiveRewardPopupScript::Bind(Binder& bind) {
    bind.Child("list", _listParent);
    bind.Child("listNote", _noteText);
    bind.Handler("Close", &ReceiveRewardPopupScript::Close);
}

void ReceiveRewardPopupScript::Init(const std::vector<ItemCountData>& itemCountDatas,
                                    const std::optional<std::string>& note, const RewardNotes* eachItemNote) {
    // The loop must go by reference: the notes are looked up by the record's address, so a copy
    // would never match. This also lets two equal rewards carry different notes. Rows are only
    // added, so call `Init` once per popup.
    for (const ItemCountData& reward : itemCountDatas) {
        auto& row = Instantiate<ReceiveRewardListitemScript>(_listItemTemplate, _listParent.Get());
        std::optional<std::string> rowNote;
        if (eachItemNote != nullptr) {
            if (const auto found = eachItemNote->find(&reward); found != eachItemNote->end()) {
                rowNote = found->second;
            }
        }
        row.Init(reward, rowNote);
    }
    SetNote(_noteText, note);
}

void ReceiveRewardPopupScript::OnStart() {
    UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::PresentBoxReceive));
}

void ReceiveRewardPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- ItemDisplayPopupScript --------------------------------------------------------------------------------------

void ItemDisplayPopupScript::Bind(Binder& bind) {
    bind.Optional("title", _titleText);
    bind.Child("message", _messageText);
    bind.Child("cancel", _cancelButton);
    bind.Child("ok", _okButton);
    bind.Child("iconTemplate", _itemIconObj);
    bind.Child("icons", _iconListLayout);
    bind.Handler("Close", &ItemDisplayPopupScript::Close);
    bind.Handler("OnOKButton", &ItemDisplayPopupScript::OnOKButton);
}

void ItemDisplayPopupScript::Init(const std::string& title, const std::string& buttonText,
                                  const ItemCountData& itemCountData, bool useOkButton) {
    // Wraps the item in a list of one, which gives it the centred layout with its name as the
    // message.
    Init(title, buttonText, std::vector<ItemCountData>{itemCountData}, useOkButton);
}

void ItemDisplayPopupScript::Init(const std::string& title, const std::string& buttonText,
                                  const std::vector<ItemCountData>& itemCountDatas, bool useOkButton) {
    // The template's own title label wins; the frame's is used only when the template has none.
    if (!_titleText) {
        if (auto* popup = GetComponent<PopupScript>()) {
            _titleText = popup->titleLabel;  // the kit's frame carries the title's label
        }
    }
    if (Label* label = _titleText.Get()) {
        label->SetText(title);
    }
    GridLayout* grid = _iconListLayout.Get();
    for (const ItemCountData& item : itemCountDatas) {
        // The icons are built from the template address, so the model node in the popup takes no
        // part beyond being hidden below.
        Node& copy = Instantiate(_itemIconTemplate, grid != nullptr ? &grid->GetNode() : nullptr);
        if (auto* icon = copy.GetComponentInChildren<ItemIconNumTextScript>(true)) {
            icon->SetData(item, false);
        }
    }
    if (Node* model = _itemIconObj.Get()) {
        model->SetActive(false);
    }
    if (Label* message = _messageText.Get()) {
        // Only a single item is named in the message and centred in the grid. With several items,
        // or none, the message is hidden and the grid keeps its template alignment.
        if (itemCountDatas.size() == 1) {
            if (grid != nullptr) {
                grid->alignX = HorizontalAlign::Centre;
                grid->alignY = VerticalAlign::Middle;
            }
            const ItemCountData& item = itemCountDatas.front();
            message->SetText(item.GetItemName(true, true));
        } else {
            message->GetNode().SetActive(false);
        }
    }
    for (const Ref<UiButtonScript>* button : {&_cancelButton, &_okButton}) {
        if (UiButtonScript* each = button->Get()) {
            // Exactly one of the two buttons is shown: `useOkButton` true gives OK and false gives
            // cancel. The test compares addresses, which works because the loop runs over pointers
            // to the members themselves. Both labels get the text, though only one is seen.
            each->GetNode().SetActive(button == &_okButton ? useOkButton : !useOkButton);
            if (Label* label = ButtonLabel(each)) {
                label->SetText(buttonText);
            }
        }
    }
}

void ItemDisplayPopupScript::OnOKButton() {
    // Set before closing, so the flag is already true when the opener learns that the popup has
    // closed. Closing through `Close` alone leaves it false.
    IsOKClick = true;
    Close();
}

void ItemDisplayPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
