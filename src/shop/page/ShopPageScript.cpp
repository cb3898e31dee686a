/*
 * Builds the product rows of the three shop tabs, shows one tab at a time and carries a purchase
 * from the tap to the result popup. Creation fills all three lists and then opens the daily tab;
 * later tab changes only show, hide and reset what is already there. A purchase takes one of three
 * roads, by video, free or priced, and a success is written back to the lists by finding the very
 * row objects that were tapped. Rows are therefore shared pointers whose identity matters: a
 * rebuilt daily list holds new objects that no longer match rows from an earlier tap.
 */
#include "shop/page/ShopPageScript.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/ShopApiService.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/master/ItemCountData.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/DailyShop.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/StorePurchases.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IBlockerManager.h"
#include "framework/INetworkManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "shop/product/ShopProductList.h"
#include "tower/common/TowerScreens.h"

namespace Vesk {

VESK_SCRIPT(ShopPageScript);

namespace {

// Tolerates null, so a missing label parent or tab picture is skipped instead of stopping the tab
// change.
void SetActive(Node* node, bool active) {
    if (node != nullptr) {
        node->SetActive(active);
    }
}

// Callers switch the parent rather than the label, so whatever surrounds the number appears and
// disappears with it.
Node* ParentOf(const Label* label) {
    return label != nullptr ? label->GetNode().Parent() : nullptr;
}

/// The chosen tab shows its raised picture.
void MarkTab(const Ref<Button>& tab, std::string_view raised, bool chosen) {
    if (Button* button = tab.Get()) {
        SetActive(button->GetNode().FindDeep(raised), chosen);
    }
}

}  // namespace

// --- Rows --------------------------------------------------------------------------------------------------------

ShopRows ShopPageScript::DailyRows() {
    ShopRows rows;
    for (const auto& each : DailyShopHolder::Instance().FindAll()) {
        auto row = std::make_shared<ShopData>();
        row->productId = each->id;
        // A movie row takes its price from jewel_paid even when that is 0, so its jewel value is
        // ignored. With jewel 50 and jewel_paid 0, a plain row costs 50 free jewels and a movie
        // row costs 0; with jewel_paid 30, either costs 30 paid jewels.
        row->price = each->movie || each->jewel_paid > 0 ? each->jewel_paid : each->jewel;
        row->currencyType = each->jewel_paid > 0 ? ItemType::Paid_Jewel : ItemType::FreeJewel;
        row->itemData = ItemCountData::CreateWithItemIdAndCount(each->item_id, each->item_count);
        row->name = ShopRowName(row->itemData);
        row->productCount = each->limit;
        row->movie = each->movie;
        row->paidProduct = each->jewel_paid > 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

ShopRows ShopPageScript::TowerRows(int64_t now) {
    ShopRows rows;
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return rows;
    }
    // Fetched once before the loop; each tower below looks up its own end time in this list.
    const auto schedules = UserDataLogic::GetTowerSaleScheduleHasEnd(*user);
    for (const auto& tower : UserDataLogic::GetSaleTowerList(*user, now)) {
        // A tower both on sale and unlocked by a stage is one product: two rows would sell it twice.
        if (std::ranges::any_of(rows, [&](const ShopRow& row) { return row->itemData.id == tower->id; })) {
            continue;
        }
        auto row = std::make_shared<ShopData>();
        const auto rarity = RarityDataHolder::Instance().Find(tower->rarity, nullptr);
        row->price = rarity != nullptr ? rarity->price_medal : 0;
        row->currencyType = ItemType::TowerMedal;
        row->name = tower->name();
        row->itemData = ItemCountData(ItemType::Tower, tower->id, 1);
        const auto schedule = std::ranges::find_if(
            schedules, [&](const Api::TowerSalesSchedule& each) { return each.towerid == tower->id; });
        // Only the first schedule with the tower's id counts. A tower without one, such as a tower
        // unlocked by a stage, keeps 0.
        row->endTime = schedule != schedules.end() ? schedule->endTime : 0;
        rows.push_back(std::move(row));
    }
    // Towers whose sale ends come first, each group in the list's own order.
    ShopRows ordered;
    // Two passes, first the rows with an end time and then the others: A (no end), B (end), C (no
    // end), D (end) becomes B, D, A, C.
    for (const bool ending : {true, false}) {
        for (const ShopRow& row : rows) {
            if (row->HasEndTime() == ending) {
                ordered.push_back(row);
            }
        }
    }
    return ordered;
}

ShopRows ShopPageScript::MedalRows() {
    ShopRows rows;
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return rows;
    }
    for (const auto& tower : TowerDataHolder::Instance().FindUnlockedTowers(*user)) {
        auto row = std::make_shared<ShopData>();
        row->price = 1;
        row->currencyType = ItemType::HappyMedal;
        row->name = LocalizeUtil::GetText("item_note_tower_medal_name", tower->name());
        // Asks about the limit for a single medal; when nothing more can be taken the row stays in
        // the list, marked as sold out.
        row->soldout = UserDataLogic::GetTowerMedalLimit(*user, tower->id, 1) <= 0;
        row->itemData = ItemCountData(ItemType::TowerMedal, tower->id, 1);
        rows.push_back(std::move(row));
    }
    // Rows that can still be bought come first, then lower tower ids. With tower 3 sold out and 5
    // and 9 open, the order is 5, 9, 3. Comparing the ids keeps the order well defined, since the
    // sort itself does not preserve the order of equal rows.
    std::ranges::sort(rows, [](const ShopRow& a, const ShopRow& b) {
        if (a->soldout != b->soldout) {
            return !a->soldout;
        }
        return a->itemData.id < b->itemData.id;
    });
    return rows;
}

// --- Page --------------------------------------------------------------------------------------------------------

void ShopPageScript::Bind(Binder& bind) {
    bind.Child("dailyList", _productDailyList);
    bind.Child("towerList", _productTowerList);
    bind.Child("medalList", _productMedalList);
    bind.Child("dailyTab", _dailyToggle);
    bind.Child("towerTab", _towerToggle);
    bind.Child("medalTab", _medalToggle);
    bind.Child("towerBadge", _towerShopBadge);
    bind.Child("dailyMessage", _dailyMasseageImage);
    bind.Child("towerMessage", _towerMasseageImage);
    bind.Child("medalMessage", _medalMasseageImage);
    bind.Child("allCancel", _allCancelButton);
    bind.Child("allSelect", _allSelectButton);
    bind.Child("selectedBuy", _selectedItemBuyButton);
    bind.Child("totalPrice", _totalPriceText);
    bind.Child("happyMedal", _haveHappyMedalText);
    bind.Child("remaining", _remainingArea);
    bind.Handler("OnDailyTab", [this] { SetUI(ShopType::Daily); });
    bind.Handler("OnTowerTab", [this] { SetUI(ShopType::Tower); });
    bind.Handler("OnMedalTab", [this] { SetUI(ShopType::TowerMedal); });
    bind.Handler("OnAllSelect", &ShopPageScript::OnAllSelect);
    bind.Handler("OnAllCancel", &ShopPageScript::OnAllCancel);
    bind.Handler("OnSelectedBuy", &ShopPageScript::OnSelectedBuy);
}

void ShopPageScript::OnCreate() {
    // Set before the lists are built, because InitDailyScrollView reads it to decide whether the
    // daily list is shown.
    _shopType = ShopType::Daily;
    if (const auto user = UserData::Instance()) {
        // Registered with the page as owner. SetUI also writes the count itself, so the label does
        // not have to wait for the first change.
        user->happyMedal.AddListener(*this, [this](const int32_t& count) { HappyMedalRefresh(count); });
    }
    InitList();
    // Has to follow InitList: SetUI resets the selection and page of lists that must already be
    // filled.
    SetUI(ShopType::Daily);
}

void ShopPageScript::OnStart() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::SHOP_DESCRIPTION, true);
    }
}

void ShopPageScript::InitList() {
    InitDailyScrollView();
    InitTowerScrollView();
    InitMedalScrollView();
}

void ShopPageScript::InitProductList(ShopProductList& list, const ShopRows& rows) {
    // The callbacks are handed to the list and may run later, so they hold a reference that is
    // checked on each call instead of a bare page pointer. If the page is gone, the tap does
    // nothing.
    const Ref<ShopPageScript> self(this);
    list.Init(
        rows,
        [self](ShopProductListItem& row) {
            if (ShopPageScript* page = self.Get()) {
                page->Buy(row);
            }
        },
        [self] {
            if (ShopPageScript* page = self.Get()) {
                page->OnSelectItem();
            }
        });
}

void ShopPageScript::InitDailyScrollView() {
    // Runs at creation and again whenever a purchase finds that the game day has changed.
    // DailyRows reads the held daily goods anew each time, so rows kept from before the rebuild
    // match no item of the new list.
    InitProductList(*_productDailyList, DailyRows());
    // A change of day met on another tab rebuilds the daily list without showing it over that tab.
    _productDailyList->GetNode().SetActive(_shopType == ShopType::Daily);
    _remainingArea->UseDaily();
}

void ShopPageScript::InitTowerScrollView() {
    // One time value is used for the whole list, so every tower is judged on sale or not at the
    // same moment.
    InitProductList(*_productTowerList, TowerRows(Clock::NowUnixMilliseconds()));
    // Stays hidden until SetUI chooses the tower tab; the medal list is treated the same way.
    _productTowerList->GetNode().SetActive(false);
}

void ShopPageScript::InitMedalScrollView() {
    InitProductList(*_productMedalList, MedalRows());
    _productMedalList->GetNode().SetActive(false);
}

void ShopPageScript::SetUI(ShopType type) {
    // Looks at the tab being left, so it must run before _shopType is overwritten. Tapping the
    // daily tab while it is open also clears the selection.
    if (_shopType == ShopType::Daily) {
        _productDailyList->SetSelectValueAll(false);
    }
    _shopType = type;
    _productDailyList->GetNode().SetActive(type == ShopType::Daily);
    _productTowerList->GetNode().SetActive(type == ShopType::Tower);
    _productMedalList->GetNode().SetActive(type == ShopType::TowerMedal);
    _productDailyList->SetPage(0);
    _productTowerList->SetPage(0);
    _productMedalList->SetPage(0);
    // The cancel button and the total belong to a daily selection, so each tab change starts with
    // them hidden and OnSelectItem brings them back.
    _allCancelButton->GetNode().SetActive(false);
    SetActive(ParentOf(_totalPriceText.Get()), false);
    SetActive(ParentOf(_haveHappyMedalText.Get()), type == ShopType::TowerMedal);
    _dailyMasseageImage->SetActive(type == ShopType::Daily);
    _towerMasseageImage->SetActive(type == ShopType::Tower);
    _medalMasseageImage->SetActive(type == ShopType::TowerMedal);
    _remainingArea->GetNode().SetActive(type == ShopType::Daily);
    _remainingArea->UseDaily();
    MarkTab(_dailyToggle, "dailyOn", type == ShopType::Daily);
    MarkTab(_towerToggle, "towerOn", type == ShopType::Tower);
    MarkTab(_medalToggle, "medalOn", type == ShopType::TowerMedal);
    if (const auto user = UserData::Instance()) {
        // Refreshes the count even when no change has been reported since the label was last
        // written.
        HappyMedalRefresh(user->happyMedal.value());
    }
}

void ShopPageScript::RemainingRefresh() {
    _remainingArea->UseDaily();
}

void ShopPageScript::HappyMedalRefresh(int32_t count) {
    if (Label* text = _haveHappyMedalText.Get()) {
        text->SetText(std::to_string(count));
    }
}

void ShopPageScript::OnSelectItem() {
    const auto selected = _productDailyList->GetSelectedItemArray();
    // Only a selection on the daily tab can show the cancel button, buy button and total; a
    // selection callback arriving while another tab is open hides them.
    const bool any = _shopType == ShopType::Daily && !selected.empty();
    _allCancelButton->GetNode().SetActive(any);
    _selectedItemBuyButton->GetNode().SetActive(any);
    SetActive(ParentOf(_totalPriceText.Get()), any);
    _totalPriceText->SetText(std::to_string(_productDailyList->GetSelectedItemPrice()));
}

void ShopPageScript::OnAllSelect() {
    _productDailyList->SetSelectValueAll(true);
}

void ShopPageScript::OnAllCancel() {
    if (_shopType == ShopType::Daily) {
        _productDailyList->SetSelectValueAll(false);
    }
}

void ShopPageScript::OnSelectedBuy() {
    // Takes the selection as it is at the tap. The routine owns this list, so later changes to the
    // selection do not alter the purchase under way.
    auto rows = _productDailyList->GetSelectedItemArray();
    if (!rows.empty()) {
        StartRoutine(ShowBuyConfirmPopup(std::move(rows)));
    }
}

void ShopPageScript::Buy(ShopProductListItem& row) {
    // A row's own button buys that row alone, whatever else is selected.
    StartRoutine(ShowBuyConfirmPopup({row.GetShopData()}));
}

Routine<> ShopPageScript::ShowBuyConfirmPopup(ShopRows rows) {
    if (rows.empty()) {
        co_return;
    }
    // Read once and passed on, so the day check, limit check and purchase request of one tap all
    // use the same time.
    const int64_t now = Clock::NowUnixMilliseconds();
    const ShopData& first = *rows.front();
    // The first row picks the road. The movie flag is tested before the price because a video row
    // may have price 0 and would otherwise be taken for a free one. A row without video goes to
    // the free road at price 0 and to the priced road at price 50.
    if (first.movie) {
        co_await VideoRoad(std::move(rows), now);
    } else if (first.price < 1) {
        co_await FreeRoad(std::move(rows), now);
    } else {
        co_await PricedRoad(std::move(rows));
    }
}

void ShopPageScript::MarkBought(const ShopRows& rows) {
    bool medals = false;
    for (ShopProductListItem* item : _productDailyList->Items()) {
        // Compares shared pointers, not product ids, so only items made for exactly these rows are
        // marked. Rows from the tower or medal tab match nothing here; PricedRoad marks those
        // itself.
        if (std::ranges::find(rows, item->GetShopData()) != rows.end()) {
            item->OnPurchasedItem();
        }
    }
    for (const ShopRow& row : rows) {
        // Daily goods can themselves be tower medals, which changes the held counts shown on the
        // tower tab.
        medals = medals || row->itemData.itemType == ItemType::TowerMedal;
    }
    if (medals) {
        _productTowerList->UpdateHaveText();
    }
}

Routine<> ShopPageScript::ShowFreeResult(ShopRows rows) {
    auto& popup = Instantiate<ShopFreeResultPopupScript>(_shopFreeResultPopupTemplate);
    popup.Init(std::move(rows));
    co_await TowerScreens::ShowAndWait(popup.GetComponent<PopupScript>());
}

Routine<> ShopPageScript::VideoRoad(ShopRows rows, int64_t now) {
    const auto user = UserData::Instance();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return;
    }
    const ShopRow first = rows.front();
    // Checked before anything is shown, so the player does not watch a video for an item that
    // would exceed the upper limit.
    if (UserDataLogic::WillOverUpperLimitIfAddItem(*user, first->itemData, now)) {
        co_await TowerScreens::ShowMessage("", LocalizeUtil::GetText("common_upper_limit_error"));
        co_return;
    }
    if (UserDataLogic::IsMonthlyPassActive(*user, now)) {
        // The pass skips the video and its confirmation both.
        if (!co_await WatchVideoAndBuyDaily(this, _rewardVideoPopupTemplate, first, now)) {
            co_return;
        }
    } else {
        auto& confirm = Instantiate<ShopAdConfirmPopupScript>(_shopAdConfirmPopupTemplate);
        // Passes a copy, since the rows are still needed for marking and for the result popup.
        confirm.Init(rows);
        // The popup may be destroyed while the routine waits. The reference lets the code below
        // tell that apart from a popup that can still be asked for its outcome.
        const Ref<ShopAdConfirmPopupScript> popup(&confirm);
        co_await TowerScreens::ShowAndWait(confirm.GetComponent<PopupScript>());
        const ShopAdConfirmPopupScript* done = popup.Get();
        if (done == nullptr) {
            co_return;
        }
        // Tested before Result: after a change of day the daily list is rebuilt and the road ends
        // without marking the old rows.
        if (done->IsDailyReresh()) {
            InitDailyScrollView();
            co_return;
        }
        if (!done->Result()) {
            co_return;
        }
    }
    // Both branches meet here only after success, with or without the pass.
    MarkBought(rows);
    co_await ShowFreeResult(std::move(rows));
}

Routine<> ShopPageScript::FreeRoad(ShopRows rows, int64_t now) {
    const auto user = UserData::Instance();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return;
    }
    const ShopRow first = rows.front();
    // A result of 1 is handled as a changed game day: the player is told that the period has ended
    // and gets a rebuilt list, and no request is sent for the outdated row.
    if (UserDataLogic::CompareDateWithAppDateSwitchTime(Timestamp::FromUnixMilliseconds(now),
                                                        user->lastDailyShopPurchaseTime) == 1) {
        co_await TowerScreens::ShowMessage("", LocalizeUtil::GetText("common_end_period"));
        InitDailyScrollView();
        co_return;
    }
    if (UserDataLogic::WillOverUpperLimitIfAddItem(*user, first->itemData, now)) {
        co_await TowerScreens::ShowMessage("", LocalizeUtil::GetText("common_upper_limit_error"));
        co_return;
    }
    // Buys one unit of the first row. Marking and the result popup follow only if the blocked call
    // reports success.
    if (!co_await TowerScreens::RunBlocked(
            this, NetworkService::ShopApiService::ShopDailyBuy(*network, *first, 1, now, false, false))) {
        co_return;
    }
    MarkBought(rows);
    co_await ShowFreeResult(std::move(rows));
}

Routine<> ShopPageScript::PricedRoad(ShopRows rows) {
    // Shared with the callback, which fills it while this routine is suspended. The pair holds the
    // bought count and the happy medals used; a count still at 0 after closing means that no
    // purchase was reported.
    auto reported = std::make_shared<std::pair<int, int>>(0, 0);
    auto& confirm = Instantiate<ShopConfirmPopup>(_shopConfirmPopupTemplate);
    const Ref<ShopPageScript> self(this);
    // The callback keeps its own copy because rows is moved into the result popup at the end.
    const ShopRows tapped = rows;
    confirm.Init(
        rows,
        [self, reported, tapped](int count, int happyMedals) {
            *reported = {count, happyMedals};
            ShopPageScript* page = self.Get();
            if (page == nullptr) {
                return;
            }
            page->MarkBought(tapped);
            // MarkBought has covered the daily list; this repeats the same identity search in the
            // other two. It runs before the removal below, while the bought tower still has its
            // item.
            for (ShopProductList* list : {page->_productTowerList.Get(), page->_productMedalList.Get()}) {
                for (ShopProductListItem* item : list->Items()) {
                    if (std::ranges::find(tapped, item->GetShopData()) != tapped.end()) {
                        item->OnPurchasedItem();
                    }
                }
            }
            if (page->_shopType == ShopType::Tower) {
                for (ShopProductListItem* item : page->_productTowerList->Items()) {
                    // The tower tab buys through a row's own button, so the tapped list holds one
                    // row and its front is the tower to remove.
                    if (item->GetShopData() == tapped.front()) {
                        page->_productTowerList->RemoveProduct(*item);
                        // The loop must stop here, because the removal changes the list it is
                        // walking through.
                        break;
                    }
                }
                page->_productTowerList->UpdateBadge();
                // Buying on one tab changes held counts shown on the other: a tower purchase
                // refreshes the medal tab, and a medal purchase below refreshes the tower tab.
                page->_productMedalList->UpdateHaveText();
                page->_towerShopBadge->Init(true);
            } else if (page->_shopType == ShopType::TowerMedal) {
                page->_productTowerList->UpdateHaveText();
            }
        },
        std::nullopt, std::nullopt);
    const Ref<ShopConfirmPopup> popup(&confirm);
    co_await TowerScreens::ShowAndWait(confirm.GetComponent<PopupScript>());
    const ShopConfirmPopup* done = popup.Get();
    // A change of day takes precedence over any reported count: the daily list is rebuilt and no
    // result popup follows.
    if (done != nullptr && done->IsDailyReresh()) {
        InitDailyScrollView();
        co_return;
    }
    // Relies on the reported count and not on the popup, which may already be gone. A report of 3
    // and 2 opens the result with 3 bought and 2 happy medals; 0 means the player closed the
    // confirmation without buying.
    if (reported->first > 0) {
        auto& result = Instantiate<ShopResultPopup>(_shopResultPopupTemplate);
        result.Init(std::move(rows), reported->first, reported->second, std::nullopt, std::nullopt);
        co_await TowerScreens::ShowAndWait(result.GetComponent<PopupScript>());
    }
}

}  // namespace Vesk
