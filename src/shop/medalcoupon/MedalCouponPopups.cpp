/*
 * Exchanges a medal coupon for tower medals through two popups, one to pick the medal and one to
 * confirm. Init lists the medals the coupon offers, a tap remembers the picked record, and OnUse
 * finds its table row and opens the confirm popup with it. Confirm sends the request and sets
 * IsExchange once the server has accepted it. OnUse reads that flag after the confirm popup has
 * closed, then tells its opener and closes the list as well. Both popups need Init before they are
 * shown.
 */
#include "shop/medalcoupon/MedalCouponPopups.h"

#include <utility>

#include "api/ItemApiService.h"
#include "core/Time.h"
#include "data/master/ItemTables.h"
#include "data/master/ItemType.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/UiButtonScript.h"
#include "shop/product/ShopProductList.h"
#include "stage/StageServices.h"

namespace Vesk {

VESK_SCRIPT(MedalListItemScript);
VESK_SCRIPT(MedalCouponPopupScript);
VESK_SCRIPT(MedalCouponConfirmPopupScript);

namespace {

/// The list's own tap picks the row, so the icon's hold balloon stands aside.
void QuietIcon(ItemIconNumTextScript& icon) {
    if (auto* press = icon._longTapButton.Get()) {
        press->SetEnabled(false);
    }
}

}  // namespace

// --- A list row ---

void MedalListItemScript::Bind(Binder& bind) {
    bind.Child("icon", _itemIconNumTextScript);
}

void MedalListItemScript::SetData(const ItemCountData& record) {
    QuietIcon(*_itemIconNumTextScript);
    _itemIconNumTextScript->SetData(record, false);
}

const ItemCountData& MedalListItemScript::GetData() const {
    return _itemIconNumTextScript->GetData();
}

// --- The coupon popup ---

void MedalCouponPopupScript::Bind(Binder& bind) {
    bind.Child("selectingFrame", _listSelectingItemFrame);
    bind.Child("listContent", _scrollContentParent);
    bind.Routine("OnUse", &MedalCouponPopupScript::OnUse);
    bind.Handler("Close", &MedalCouponPopupScript::Close);
}

void MedalCouponPopupScript::Init(int32_t couponId, std::function<void()> onUsed) {
    _couponId = couponId;
    _onUsed = std::move(onUsed);
    const UserData& user = *UserData::Instance();
    for (const auto& row : MedalCouponItemDataHolder::Instance().FindWithCouponId(couponId)) {
        // Medals whose limit comes out as 0 or less are not offered, so the list may end up empty
        // and OnUse then has nothing to exchange.
        if (UserDataLogic::GetTowerMedalLimit(user, row->TowerId(), 1) > 0) {
            AddListIcon(std::make_shared<const ItemCountData>(
                ItemCountData::CreateWithItemIdAndCount(row->medal_item_id, row->amount)));
        }
    }
}

// _records owns the record. The map uses its raw address as the key and the tap handler holds it
// weakly, so it has to stay in _records for as long as its row can be picked.
void MedalCouponPopupScript::AddListIcon(std::shared_ptr<const ItemCountData> record) {
    auto& item = Instantiate<MedalListItemScript>(_medalListItemTemplate, _scrollContentParent.Get());
    item.SetData(*record);
    auto& press = item.GetNode().AddComponent<LongPressAndClickEvent>();
    const std::weak_ptr<const ItemCountData> weak(record);
    press.onClickEvent.AddListener(*this, [this, weak] {
        if (auto each = weak.lock()) {
            OnSelectItem(each);
        }
    });
    // Must come before the push_back, which moves `record` away and leaves it null.
    _listIcons[record.get()] = item;
    _records.push_back(std::move(record));
}

MedalListItemScript* MedalCouponPopupScript::ListItemOf(const ItemCountData* record) const {
    const auto found = _listIcons.find(record);
    return found != _listIcons.end() ? found->second.Get() : nullptr;
}

void MedalCouponPopupScript::OnSelectItem(const std::shared_ptr<const ItemCountData>& record) {
    MedalListItemScript* item = ListItemOf(record.get());
    // A record without a row changes nothing, so an earlier choice stays selected.
    if (item == nullptr) {
        return;
    }
    _selectingItemCountData = record;
    // One frame serves the whole list: it is moved under the picked row, and its offset is zeroed
    // so that it sits at that row's anchor wherever it was before.
    Node& frame = _listSelectingItemFrame->GetNode();
    frame.SetActive(true);
    frame.SetParent(&item->GetNode());
    frame.Rect().anchoredPosition = {0.0F, 0.0F};
}

Routine<> MedalCouponPopupScript::OnUse() {
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    // With nothing picked the player gets a message instead of the confirm popup, and the list
    // stays open.
    if (_selectingItemCountData == nullptr) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("ui_common_confirm"),
                                          LocalizeUtil::GetText("medal_coupon_message"),
                                          LocalizeUtil::GetText("ui_common_ok"));
        co_return;
    }
    // The record's id lacks the base that the table's medal item ids include, so it is added back
    // for the search: id 5 is looked up as TOWER_MEDAL_ITEM_ID_BASE + 5.
    const auto row =
        MedalCouponItemDataHolder::Instance().Find(_couponId, _selectingItemCountData->id + TOWER_MEDAL_ITEM_ID_BASE);
    if (row == nullptr) {
        co_return;
    }
    auto& confirm = Instantiate<MedalCouponConfirmPopupScript>(_medalCouponConfirmPopupTemplate);
    confirm.Init(*row);
    // The popup may be destroyed while this routine waits, so it is checked through a Ref
    // afterwards. If it is gone or made no exchange, the list stays open for another choice.
    const Ref<MedalCouponConfirmPopupScript> confirmRef(confirm);
    co_await popups->ShowPopup(confirm.GetComponent<PopupScript>());
    if (!confirmRef || !confirmRef->IsExchange) {
        co_return;
    }
    if (_onUsed) {
        _onUsed();
    }
    Close();
}

void MedalCouponPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- The confirmation ---

void MedalCouponConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("itemName", _itemName);
    bind.Child("medalIcon", _medalIcon);
    bind.Child("couponBefore", _couponBeforeHaveCountText);
    bind.Child("couponAfter", _couponAfterHaveCountText);
    bind.Child("medalBefore", _medalBeforeHaveCountText);
    bind.Child("medalAfter", _medalAfterHaveCountText);
    bind.Routine("Confirm", &MedalCouponConfirmPopupScript::Confirm);
    bind.Handler("Close", &MedalCouponConfirmPopupScript::Close);
}

void MedalCouponConfirmPopupScript::Init(const MedalCouponItemData& row) {
    const UserData& user = *UserData::Instance();
    const int32_t towerId = row.TowerId();
    // Shared because Confirm passes the same record on to the server call.
    _getItemData = std::make_shared<ItemCountData>(ItemType::TowerMedal, towerId, row.amount);
    for (auto* icon : {&_medalIcon, &_couponBeforeHaveCountText, &_couponAfterHaveCountText, &_medalBeforeHaveCountText,
                       &_medalAfterHaveCountText}) {
        QuietIcon(**icon);
    }
    _medalIcon->SetData(*_getItemData, false);
    _itemName->SetText(ShopRowName(*_getItemData));

    const ItemCountData held(ItemType::TowerMedalThumb, towerId, UserDataLogic::GetTowerMedalCount(user, towerId));
    _medalBeforeHaveCountText->SetData(held, false);
    // The "after" figures are worked out for display only and change no user data: 10 medals held
    // and an amount of 3 show 13.
    _medalAfterHaveCountText->SetData({held.itemType, held.id, held.count + row.amount}, false);

    // Carries the player's whole coupon count, not the number to spend; Confirm uses only its id.
    _useItemData = ItemCountData(ItemType::MedalCoupon, row.coupon_id,
                                 UserDataLogic::GetItemCount(user, ItemType::MedalCoupon, row.coupon_id));
    _couponBeforeHaveCountText->SetData(_useItemData, true);
    // An exchange is shown as costing one coupon, so 3 held become 2.
    _couponAfterHaveCountText->SetData({_useItemData.itemType, _useItemData.id, _useItemData.count - 1}, true);
}

Routine<> MedalCouponConfirmPopupScript::Confirm() {
    INetworkManager* network = StageServices::Network();
    // _getItemData is filled by Init, so this check also stops a confirm on a popup that was never
    // set up.
    if (network == nullptr || _getItemData == nullptr) {
        co_return;
    }
    {
        // Covers the server call alone. The scope ends before the result message opens, which the
        // player has to answer, and it ends on the failure return too.
        BlockScope block(this);
        auto call =
            NetworkService::ItemApiService::UseMedalCouponItem(*network, _useItemData.id, _getItemData, Clock::Now());
        // The result is read only after this wait, when the call has finished.
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;  // the network-error screen has taken over; nothing was exchanged as far as the opener knows
        }
    }
    StageServices::PlaySe(ISoundManager::Se::Battle_CutIn);
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("receive_reward_popup_title"),
                                          LocalizeUtil::GetText("medal_coupon_result_message"),
                                          LocalizeUtil::GetText("ui_common_ok"));
    }
    // Set before closing because OnUse checks it as soon as its wait for this popup ends.
    IsExchange = true;
    ClosePopupOf(*this);
}

// Leaves IsExchange alone, so closing without a completed Confirm counts as no exchange for OnUse.
void MedalCouponConfirmPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
