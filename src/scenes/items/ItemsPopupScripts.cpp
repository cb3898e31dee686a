/*
 * Lists the items a player holds and lets the chosen one be used. OnStart builds the cells with
 * CreateIcon and picks the first through ShowFirstItem; a tap on a cell or a finished use then
 * leads to OnSelectItem, which updates the large icon, the texts and the use button together.
 * Using a unique item lowers the count in its own record and passes through
 * OnChangedItemCountData, while using a coupon has the whole list built again from UserData.
 * _items, _listIcons and _selecting describe the same records and have to change together.
 */
#include "scenes/items/ItemsPopupScripts.h"

#include <algorithm>
#include <utility>

#include "api/ItemApiService.h"
#include "core/Time.h"
#include "data/master/ItemTables.h"
#include "data/master/ItemType.h"
#include "data/master/SettingUtil.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "shop/medalcoupon/MedalCouponPopups.h"
#include "stage/StageServices.h"
#include "widgets/main/IMainScript.h"
#include "widgets/main/IUniqueItemUseConfirmPopup.h"

namespace Vesk {

VESK_SCRIPT(ItemsListItemScript);
VESK_SCRIPT(ItemsPopupScript);

// --- A cell ---

void ItemsListItemScript::Bind(Binder& bind) {
    bind.Child("icon", _itemIconNumTextScript);
}

void ItemsListItemScript::OnCreate() {
    // A tap on a cell chooses it; the popup shows the name and description itself, so the icon keeps no balloon.
    if (auto* press = _itemIconNumTextScript->_longTapButton.Get()) {
        press->SetEnabled(false);
    }
}

void ItemsListItemScript::SetData(const ItemCountData& item) {
    _itemIconNumTextScript->SetData(item, false);
}

const ItemCountData& ItemsListItemScript::GetData() const {
    return _itemIconNumTextScript->GetData();
}

// --- The popup ---

void ItemsPopupScript::Bind(Binder& bind) {
    bind.Child("selectingIcon", _selectingIcon);
    bind.Child("itemName", itemNameText);
    bind.Child("itemDescription", itemDescriptionText);
    bind.Child("selectingFrame", _listSelectingItemFrame);
    bind.Child("perform", _itemPerformButton);
    bind.Child("listContent", _scrollContentParent);
    bind.Routine("OnItemPerformButtonClicked", &ItemsPopupScript::OnItemPerformButtonClicked);
    bind.Routine("OnSortButtonClicked", &ItemsPopupScript::OnSortButtonClicked);
    bind.Handler("GotoShop", &ItemsPopupScript::GotoShop);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

void ItemsPopupScript::OnCreate() {
    // The use button keeps the caption its template gives it.
    _itemPerformButtonLabel = ButtonLabel(_itemPerformButton->GetComponent<Button>());
}

void ItemsPopupScript::OnStart() {
    CreateIcon();
    ShowFirstItem();
    UserDataLogic::RunStoryIfNotComplete(*UserData::Instance(), StoryId::ITEM_DESCRIPTION, true);
}

// The shop opens from here and not from GotoShop, because MainScript::ShowOnPageCanvas turns a
// page down while the popup count is above zero. A plain close leaves _openShopOnDestroy false and
// ends at the first check.
void ItemsPopupScript::OnDestroy() {
    if (!_openShopOnDestroy) {
        return;
    }
    if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
        host->ShowShopPage();
    } else {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
    }
}

// Null for a record that is not listed, so callers use it to test whether a record is still part
// of the list. The lookup goes by address: a new record with the same id and count is not found.
ItemsListItemScript* ItemsPopupScript::CellOf(const ItemCountData* item) const {
    const auto found = _listIcons.find(item);
    return found != _listIcons.end() ? found->second.Get() : nullptr;
}

void ItemsPopupScript::ParkSelectionFrame() {
    _listSelectingItemFrame->GetNode().SetParent(&GetNode());
}

// Builds the list from nothing, leaving out what the player holds none of. The records are new
// each time, so _selecting still points at an old one afterwards, which CellOf no longer finds;
// the choice has to be made again through ShowFirstItem or OnSelectItem.
void ItemsPopupScript::CreateIcon() {
    ParkSelectionFrame();
    _listIcons.clear();
    _items.clear();
    SceneObjectExtensions::DestroyAllChildren(*_scrollContentParent);
    const UserData& user = *UserData::Instance();
    for (const auto& row : ItemDataHolder::Instance().FindAll()) {
        if (!row->IsUniqueItem()) {
            continue;
        }
        const int32_t count = UserDataLogic::GetUniqueItemCount(user, row->id);
        if (count > 0) {
            AddListIcon(std::make_shared<ItemCountData>(ItemCountData::CreateWithItemIdAndCount(row->id, count)));
        }
    }
    if (user.gachaTicket.value() > 0) {
        AddListIcon(std::make_shared<ItemCountData>(
            ItemType::Gacha_Ticket, static_cast<int32_t>(ItemType::Gacha_Ticket), user.gachaTicket.value()));
    }
    if (user.happyMedal.value() > 0) {
        AddListIcon(std::make_shared<ItemCountData>(ItemType::HappyMedal, static_cast<int32_t>(ItemType::HappyMedal),
                                                    user.happyMedal.value()));
    }
    // Copied into a vector to be ordered by count, highest first, with the lower tower id first on
    // a tie. Counts of 5 for tower 3, 9 for tower 2 and 5 for tower 1 come out as towers 2, 1, 3.
    std::vector<std::pair<int32_t, int32_t>> medals(user.towerMedal.begin(), user.towerMedal.end());
    std::ranges::sort(medals, [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (const auto& [towerId, count] : medals) {
        if (count != 0) {
            AddListIcon(std::make_shared<ItemCountData>(ItemType::TowerMedal, towerId, count));
        }
    }
}

// Moves the record into _items, which keeps it alive, while _listIcons only uses its address as a
// key. Both entries have to go together, or a later record at the same address could meet a stale
// cell.
ItemsListItemScript& ItemsPopupScript::AddListIcon(std::shared_ptr<ItemCountData> item) {
    auto& cell = Instantiate<ItemsListItemScript>(LIST_ITEM_TEMPLATE, _scrollContentParent.Get());
    cell.SetData(*item);
    auto& press = cell.GetNode().AddComponent<LongPressAndClickEvent>();
    // The listener holds the record weakly, so a cell does not keep a removed record alive. A late
    // tap either fails to lock it or is stopped by the CellOf test in OnSelectItem.
    const std::weak_ptr<ItemCountData> weak(item);
    press.onClickEvent.AddListener(*this, [this, weak] {
        if (auto each = weak.lock()) {
            OnSelectItem(each);
        }
    });
    // The key is read before the move below, which leaves item null.
    _listIcons[item.get()] = cell;
    _items.push_back(std::move(item));
    return cell;
}

// Chooses the front record or puts the popup in its empty state. The large icon is switched on
// before OnSelectItem because an earlier empty state may have hidden it, and OnSelectItem only
// fills it.
void ItemsPopupScript::ShowFirstItem() {
    if (!_items.empty()) {
        _selectingIcon->GetNode().SetActive(true);
        OnSelectItem(_items.front());
        return;
    }
    _selecting = nullptr;
    _selectingIcon->GetNode().SetActive(false);
    _listSelectingItemFrame->GetNode().SetActive(false);
    itemNameText->SetText("");
    itemDescriptionText->SetText(LocalizeUtil::GetText("items_description"));
    _itemPerformButton->SetActive(false);
}

// A record without a cell leaves the present choice untouched. Calling it again for the current
// choice is how OnChangedItemCountData refreshes the large icon after a count change.
void ItemsPopupScript::OnSelectItem(const std::shared_ptr<ItemCountData>& item) {
    ItemsListItemScript* cell = CellOf(item.get());
    if (cell == nullptr) {
        return;
    }
    _selecting = item;
    _selectingIcon->SetData(*item);
    Node& frame = _listSelectingItemFrame->GetNode();
    frame.SetActive(true);
    frame.SetParent(&cell->GetNode());
    frame.Rect().anchoredPosition = {0.0F, 0.0F};
    itemNameText->SetText(item->GetItemName(false, false));
    itemDescriptionText->SetText(item->GetItemNote());
    // These are the two types that OnItemPerformButtonClicked has a branch for; a new usable type
    // has to be added in both places.
    _itemPerformButton->SetActive(item->itemType == ItemType::UniqueItem || item->itemType == ItemType::MedalCoupon);
}

// Expects the count in the record to be changed already. Going from 2 to 1 only redraws the cell;
// going from 1 to 0 removes the record, its map entry and its cell.
void ItemsPopupScript::OnChangedItemCountData(const std::shared_ptr<ItemCountData>& item) {
    ItemsListItemScript* cell = CellOf(item.get());
    if (cell == nullptr) {
        return;
    }
    if (item->count > 0) {
        cell->SetData(*item);
        if (item == _selecting) {
            OnSelectItem(item);
        }
        return;
    }
    _listIcons.erase(item.get());
    std::erase(_items, item);
    // The frame may sit in the dying cell: it goes home first, and follows the new choice from there.
    ParkSelectionFrame();
    // The record has left _items by now, so ShowFirstItem cannot choose it again.
    if (item == _selecting) {
        ShowFirstItem();
    }
    Destroy(cell->GetNode());
}

Routine<> ItemsPopupScript::OnItemPerformButtonClicked() {
    // The routine keeps its own reference, since _selecting can change while it is suspended.
    const std::shared_ptr<ItemCountData> item = _selecting;
    if (item == nullptr) {
        co_return;
    }
    if (item->itemType == ItemType::UniqueItem) {
        co_await UseUniqueItem(item);
    } else if (item->itemType == ItemType::MedalCoupon) {
        co_await UseMedalCoupon(item->id);
    }
}

Routine<> ItemsPopupScript::UseUniqueItem(std::shared_ptr<ItemCountData> item) {
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    UserData& user = *UserData::Instance();
    if (item->id == SettingUtil::Find("coin_bank_boost_item_id").int_value &&
        UserDataLogic::IsInCoinBankBoostEffect(user, Clock::NowUnixMilliseconds())) {
        co_await popups->ShowMessagePopup("", LocalizeUtil::GetText("item_use_used_already"), "OK");
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(IUniqueItemUseConfirmPopup::TEMPLATE);
    auto* confirm = popup.GetNode().GetComponent<IUniqueItemUseConfirmPopup>();
    if (confirm == nullptr) {
        Destroy(popup.GetNode());
        co_return;
    }
    const Ref<ItemsPopupScript> self(this);
    // Lowers the shared record by the one item asked for in Init, then updates the list in place.
    // The Ref makes this do nothing if the items popup is already gone.
    confirm->Init(item->id, 1, [self, item] {
        if (auto* items = self.Get()) {
            item->count -= 1;
            items->OnChangedItemCountData(item);
        }
    });
    co_await popups->ShowPopup(popup);
}

// With room for a medal of at least one tower the coupon popup takes over; otherwise the coupon is
// exchanged for gacha tickets after a confirmation. An empty set of rows counts as no room, since
// any_of over nothing is false.
Routine<> ItemsPopupScript::UseMedalCoupon(int32_t couponId) {
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    if (popups == nullptr || network == nullptr) {
        co_return;
    }
    UserData& user = *UserData::Instance();
    const auto rows = MedalCouponItemDataHolder::Instance().FindWithCouponId(couponId);
    const bool roomForMedals = std::ranges::any_of(
        rows, [&user](const auto& row) { return UserDataLogic::GetTowerMedalLimit(user, row->TowerId(), 1) > 0; });
    if (roomForMedals) {
        auto& popup = Instantiate<MedalCouponPopupScript>(MEDAL_COUPON_POPUP_TEMPLATE);
        const Ref<ItemsPopupScript> self(this);
        popup.Init(couponId, [self, couponId] {
            if (auto* items = self.Get()) {
                items->RefreshAfterCouponUse(couponId);
            }
        });
        co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
        co_return;
    }

    const auto coupon = MedalCouponDataHolder::Instance().Find(couponId, nullptr);
    if (coupon == nullptr) {
        co_return;
    }
    auto [shown, confirm] = popups->ShowConfirmPopup(LocalizeUtil::GetText("medal_coupon_limit_message"),
                                                     LocalizeUtil::GetText("medal_coupon_btn_exchange"),
                                                     LocalizeUtil::GetText("ui_common_cancel"), false);
    co_await std::move(shown);
    // The answer is read only after the awaited popup has finished; no answer counts as a cancel.
    if (!confirm || !confirm->result) {
        co_return;
    }
    const Timestamp now = Clock::Now();
    auto tickets = std::make_shared<ItemCountData>(ItemType::Gacha_Ticket, static_cast<int32_t>(ItemType::Gacha_Ticket),
                                                   coupon->gacha_ticket);
    // Tested before the request, so that a coupon is not spent on tickets that would not fit.
    if (UserDataLogic::WillOverUpperLimitIfAddItem(user, *tickets, now)) {
        co_await popups->ShowMessagePopup("", LocalizeUtil::GetText("present_upper_limit_error"), "OK");
        co_return;
    }
    {
        // The block covers the request alone: its scope ends on the early return too, and before
        // the result message is shown.
        BlockScope block(this);
        auto call = NetworkService::ItemApiService::UseMedalCouponItem(*network, couponId, tickets, now);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;  // the network-error screen has taken over
        }
    }
    StageServices::PlaySe(ISoundManager::Se::Battle_CutIn);
    // Brings the list up to date behind the message; the choice is restored afterwards by
    // RefreshAfterCouponUse.
    CreateIcon();
    co_await popups->ShowMessagePopup(LocalizeUtil::GetText("ui_common_confirm"),
                                      LocalizeUtil::GetText("medal_coupon_limit_result"), "OK");
    RefreshAfterCouponUse(couponId);
}

// The records are new after CreateIcon, so the old choice has to be found again by id. With no
// such id left, ShowFirstItem decides, which also covers an empty list.
void ItemsPopupScript::RefreshAfterCouponUse(int32_t couponId) {
    CreateIcon();
    const auto same = std::ranges::find_if(_items, [couponId](const auto& each) { return each->id == couponId; });
    if (same != _items.end()) {
        _selectingIcon->GetNode().SetActive(true);
        OnSelectItem(*same);
    } else {
        ShowFirstItem();
    }
    _listSelectingItemFrame->SetEnabled(true);
}

Routine<> ItemsPopupScript::OnSortButtonClicked() {
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup("アイテム並び替え", "ソート種別をここで指定できるようになります。", "OK");
    }
}

void ItemsPopupScript::GotoShop() {
    _openShopOnDestroy = true;
    ClosePopupOf(*this);
}

}  // namespace Vesk
