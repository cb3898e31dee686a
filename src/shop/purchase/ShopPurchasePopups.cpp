/*
 * Carries a shop purchase from the question to the result: it shows what will be bought and paid,
 * checks the purchase again, sends it to the server and shows the amounts before and after.
 * `ShopConfirmPopup::Init` fills the popup from the rows, and `Purchase` starts one of four
 * routines, chosen by the kind of shop, which reports a success through the purchase action. The
 * result popup is opened after the user's data has changed, so it works backwards from the amounts
 * now held. Goods paid for by a video take their own path through `WatchVideoAndBuyDaily`. The
 * item areas serve both sides, with `isResult` telling them whether the held amount already
 * includes the purchase.
 */
#include "shop/purchase/ShopPurchasePopups.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/EventApiService.h"
#include "api/ShopApiService.h"
#include "api/VelmorApiService.h"
#include "core/Format.h"
#include "core/Time.h"
#include "data/master/ItemTables.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/DailyShop.h"
#include "data/user/EventState.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IBlockerManager.h"
#include "framework/INetworkManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/PurchaseCountSelectArea.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "platform/AdUtil.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/RewardVideoPopupScript.h"
#include "tower/common/TowerScreens.h"

namespace Vesk {

VESK_SCRIPT(ShopConfirmOneItemArea);
VESK_SCRIPT(ShopConfirmListItem);
VESK_SCRIPT(ShopConfirmMultipleItemArea);
VESK_SCRIPT(ShopConfirmPopup);
VESK_SCRIPT(ShopResultPopup);
VESK_SCRIPT(ShopAdConfirmPopupScript);
VESK_SCRIPT(ShopFreeResultPopupScript);

namespace {

using TowerScreens::ScreenBlock;

std::shared_ptr<UserData> User() {
    return UserData::Instance();
}

/// Jewels of either kind are held, paid and checked as their total.
int32_t HeldOf(const UserData& user, ItemType kind, int32_t id) {
    return UserDataLogic::GetItemCount(user, kind, id, true);
}

/// The held amount of the currency `first` is priced in: a tower's medals are that tower's, event points those of
/// the theme event or else of the collaboration schedule the popup was opened for (none without either).
int32_t HeldCurrency(const UserData& user, ItemType currency, const ShopData& first,
                     const std::optional<Api::EventData>& eventData,
                     const std::optional<Api::VelmorApiData>& velmorData) {
    switch (currency) {
        case ItemType::TowerMedal:
            return UserDataLogic::GetItemCount(user, ItemType::TowerMedal, first.itemData.id);
        case ItemType::EventPoint:
            if (eventData.has_value()) {
                return UserDataLogic::GetEventPointCount(user, eventData->id);
            }
            if (velmorData.has_value()) {
                return UserDataLogic::GetVelmorEventPoint(user);
            }
            return 0;
        default:
            return HeldOf(user, currency, 0);
    }
}

std::string PossessionText(int32_t count) {
    return LocalizeUtil::GetPossessionCountText(count);
}

/// "<color=red>{0}</color>{1}" of an amount and the currency, for the sentences of both popups.
std::string AmountOfCurrency(int amount, ItemType currency) {
    // English puts a space between the number and the currency's name; Japanese and Chinese do not.
    return LocalizeUtil::GetText("shop_amount_of_currency", Format::String("<color=red>{0}</color>", amount),
                                 ShopPurchase::CurrencyText(currency));
}

// The first row stands for the whole purchase, and an empty purchase is not a tower's.
bool IsTowerRow(const ShopRows& rows) {
    return !rows.empty() && rows.front()->itemData.itemType == ItemType::Tower;
}

/// An item area's shown kinds of held-amount text: a tower is owned or not and shows none.
void SetHaveTexts(Label* before, Label* after, int32_t beforeCount, int32_t afterCount) {
    if (before != nullptr) {
        before->SetText(PossessionText(beforeCount));
    }
    if (after != nullptr) {
        after->SetText(PossessionText(afterCount));
    }
}

void AttachCounts(std::initializer_list<Ref<ItemIconNumTextScript>> widgets) {
    for (const Ref<ItemIconNumTextScript>& widget : widgets) {
        // Empty references are skipped, so a popup whose template lacks one of the widgets can
        // still pass its full set.
        if (ItemIconNumTextScript* each = widget.Get()) {
            (void)TowerScreens::AttachCount(each->_numText);
        }
    }
}

void ShowAmount(const Ref<ItemIconNumTextScript>& widget, ItemType kind, int32_t id, int32_t count) {
    if (ItemIconNumTextScript* each = widget.Get()) {
        each->SetData(ItemCountData(kind, id, count), false);
    }
}

/// The object two levels above the before widget holds the whole happy-medal line.
void SetHappyMedalLineActive(const Ref<ItemIconNumTextScript>& before, bool active) {
    // Each step up is tested, so a widget that is missing or sits too high in the tree leaves the
    // line as it is.
    ItemIconNumTextScript* widget = before.Get();
    Node* parent = widget != nullptr ? widget->GetNode().Parent() : nullptr;
    Node* line = parent != nullptr ? parent->Parent() : nullptr;
    if (line != nullptr) {
        line->SetActive(active);
    }
}

Ref<Label> TitleOf(Component& popup) {
    // Gives an empty reference when the popup has no `PopupScript`, so callers must test the label
    // before they write the title.
    auto* script = popup.GetComponent<PopupScript>();
    return script != nullptr ? script->titleLabel : Ref<Label>();
}

}  // namespace

// --- Shared rules ------------------------------------------------------------------------------------------------

namespace ShopPurchase {

// Merges rows that give the same kind and id into one record, in order of first appearance: 3 and
// 5 of one item become a single record of 8. The counts are those of one purchase a row; a chosen
// purchase count is applied later by the caller.
std::vector<ItemCountData> ShopDataToRewardData(const ShopRows& rows) {
    std::vector<ItemCountData> items;
    for (const ShopRow& row : rows) {
        const ItemCountData& item = row->itemData;
        auto same = std::ranges::find_if(
            items, [&](const ItemCountData& each) { return each.itemType == item.itemType && each.id == item.id; });
        if (same == items.end()) {
            items.emplace_back(item.itemType, item.id, item.count);
        } else {
            same->count += item.count;
        }
    }
    return items;
}

std::string CurrencyText(ItemType currencyType) {
    const int kind = static_cast<int>(currencyType);
    // The test relies on the order of the `ItemType` values: every kind from `Coin` to
    // `Constant_Gacha_Ticket` takes its name from the item table. A kind inserted between them
    // joins this group. A kind with no table row gives an empty text.
    const bool plain =
        kind >= static_cast<int>(ItemType::Coin) && kind <= static_cast<int>(ItemType::Constant_Gacha_Ticket);
    if (plain || currencyType == ItemType::Paid_Jewel) {
        if (const auto row = ItemDataHolder::Instance().Find(kind, nullptr)) {
            return row->name();
        }
        return {};
    }
    if (currencyType == ItemType::TowerMedal) {
        return LocalizeUtil::GetText("common_medal");
    }
    return LocalizeUtil::GetText("user_coin");
}

// Builds the name line by item kind. Most named kinds put the count after the name in red, while
// Xp puts the number first. A tower shows its name from the tower table without a count, and kinds
// not handled here give an empty text. The four awake items are named where `nameAwakeItems` is
// true, as in the list of several items, and left blank in the single-item area.
std::string ConfirmItemName(const ItemCountData& item, bool nameAwakeItems) {
    std::string base = item.GetItemName(false, false);
    if (IsNamedWithCount(item.itemType)) {
        return Format::String("{0} <color=red>x{1}</color>", base, item.count);
    }
    switch (item.itemType) {
        case ItemType::PomberlynAwakeItem:
        case ItemType::WimblerootAwakeItem:
        case ItemType::CheddowickAwakeItem:
        case ItemType::BramblenutAwakeItem:
            return nameAwakeItems ? Format::String("{0} <color=red>x{1}</color>", base, item.count) : std::string();
        case ItemType::Xp:
            return Format::String("<color=red>{0}</color>{1}", item.count, base);
        case ItemType::Tower:
            if (const auto tower = TowerDataHolder::Instance().Find(item.id, nullptr)) {
                return tower->name();
            }
            return base;
        default:
            return {};
    }
}

// Without user data the answer is 0, so a row's limit then looks untouched. `eventId` is tested
// before `velmorId`, so a row with both counts as the theme event's.
int32_t PurchasedCount(const ShopData& row) {
    const auto user = User();
    if (user == nullptr) {
        return 0;
    }
    // Each event shop counts in its own books, even while both are open with a row of the same number.
    if (row.eventId > 0) {
        return UserDataLogic::GetPurchasedEventProduct(*user, UserDataLogic::EventShop::Theme, row.productId);
    }
    if (row.velmorId > 0) {
        return UserDataLogic::GetPurchasedEventProduct(*user, UserDataLogic::EventShop::Velmor, row.productId);
    }
    return UserDataLogic::GetProductPurchaseCount(*user, row.productId);
}

}  // namespace ShopPurchase

// --- Item areas --------------------------------------------------------------------------------------------------

void ShopConfirmOneItemArea::Bind(Binder& bind) {
    bind.Child("icon", _productIcon);
    bind.Child("name", _itemNameText);
    bind.Child("before", _itemBeforeHaveCountText);
    bind.Child("after", _itemAfterHaveCountText);
    bind.Child("have", _haveCountArea);
}

// Shows one merged record, so several rows of the same item would appear as their sum. The
// purchase count starts at 1; a caller with another count must call `PurchaseCountChange` after
// this, not before.
void ShopConfirmOneItemArea::Init(const ShopRows& rows, bool isResult) {
    _isResult = isResult;
    const auto items = ShopPurchase::ShopDataToRewardData(rows);
    _itemCountData = items.empty() ? ItemCountData() : items.front();
    if (ItemIconNumTextScript* icon = _productIcon.Get()) {
        icon->SetData(_itemCountData, true);
        icon->SetCountActive(false);
    }
    _purchaseCount = 1;
    SetItemName();
    SetHaveCount();
}

// Both texts are built again from the stored record and the amount held now, so repeated changes
// don't add up.
void ShopConfirmOneItemArea::PurchaseCountChange(int count) {
    _purchaseCount = count;
    SetItemName();
    SetHaveCount();
}

void ShopConfirmOneItemArea::SetItemName() {
    _itemNameText->SetText(ShopPurchase::ConfirmItemName(_itemCountData, false));
}

void ShopConfirmOneItemArea::SetHaveCount() {
    // A tower is either owned or not, so the whole held-amount area is hidden.
    if (_itemCountData.itemType == ItemType::Tower) {
        _haveCountArea->SetActive(false);
        return;
    }
    _haveCountArea->SetActive(true);
    const auto user = User();
    const int32_t held = user != nullptr ? HeldOf(*user, _itemCountData.itemType, _itemCountData.id) : 0;
    const int32_t bought = _itemCountData.count * _purchaseCount;
    // In the confirmation, holding 10 and buying 2 times 5 shows 10 and 20. In the result the 20
    // are already held, so the purchase is taken off again for the first number, and the same 10
    // and 20 appear.
    SetHaveTexts(_itemBeforeHaveCountText.Get(), _itemAfterHaveCountText.Get(), _isResult ? held - bought : held,
                 _isResult ? held : held + bought);
}

void ShopConfirmListItem::Bind(Binder& bind) {
    bind.Child("icon", _productIcon);
    bind.Child("name", _itemNameText);
    bind.Child("before", _itemBeforeHaveCountText);
    bind.Child("after", _itemAfterHaveCountText);
}

// Works like the single-item area, but for exactly one purchase: a record of 5 with 10 held shows
// 10 and 15 before the purchase. After it, with 15 held, it shows the same pair.
void ShopConfirmListItem::Init(const ItemCountData& record, bool isResult) {
    if (ItemIconNumTextScript* icon = _productIcon.Get()) {
        icon->SetData(record, false);
        icon->SetCountActive(false);
    }
    _itemNameText->SetText(ShopPurchase::ConfirmItemName(record, true));
    const auto user = User();
    const int32_t held = user != nullptr ? HeldOf(*user, record.itemType, record.id) : 0;
    SetHaveTexts(_itemBeforeHaveCountText.Get(), _itemAfterHaveCountText.Get(), isResult ? held - record.count : held,
                 isResult ? held : held + record.count);
}

void ShopConfirmMultipleItemArea::Bind(Binder& bind) {
    bind.Child("list", _productConfirmListItemParent);
}

void ShopConfirmMultipleItemArea::Init(const ShopRows& rows, bool isResult) {
    // Rows are merged first, so the list has one entry for each different item rather than one for
    // each row.
    Init(ShopPurchase::ShopDataToRewardData(rows), isResult);
}

void ShopConfirmMultipleItemArea::Init(const std::vector<ItemCountData>& items, bool isResult) {
    Node* parent = _productConfirmListItemParent.Get();
    if (parent == nullptr) {
        return;
    }
    for (const ItemCountData& item : items) {
        // Entries are added to those the parent already has, so this is meant to run once for each
        // popup. A missing parent shows nothing.
        Instantiate<ShopConfirmListItem>(_productConfirmListItemTemplate, parent).Init(item, isResult);
    }
}

// Puts the list's content back at its origin, which undoes any scrolling.
void ShopConfirmMultipleItemArea::RefleshScrollListPos() {
    if (Node* parent = _productConfirmListItemParent.Get()) {
        parent->Rect().anchoredPosition = {0.0F, 0.0F};
    }
}

// --- Confirm popup -----------------------------------------------------------------------------------------------

void ShopConfirmPopup::Bind(Binder& bind) {
    bind.Child("message", _confirmCheckText);
    bind.Child("currencyLabel", _currencyLabelText);
    bind.Child("oneItem", _oneItemArea);
    bind.Child("multipleItems", _multipleItemArea);
    bind.Child("currencyBefore", _currencyBeforeHaveCountText);
    bind.Child("currencyAfter", _currencyAfterHaveCountText);
    bind.Child("medalBefore", _medalBeforeHaveCountText);
    bind.Child("medalAfter", _medalAfterHaveCountText);
    bind.Child("cancel", _cancelButton);
    bind.Child("confirm", _confirmButton);
    bind.Child("count", _purchaseCountSelectArea);
    bind.Handler("Close", &ShopConfirmPopup::Close);
    bind.Handler("Purchase", &ShopConfirmPopup::Purchase);
}

void ShopConfirmPopup::OnCreate() {
    _titleText = TitleOf(*this);
    AttachCounts({_currencyBeforeHaveCountText, _currencyAfterHaveCountText, _medalBeforeHaveCountText,
                  _medalAfterHaveCountText});
    // The selector's callback goes through a `Ref` instead of `this`, so a call that comes after
    // the popup is gone finds null and does nothing.
    const Ref<ShopConfirmPopup> self(this);
    _purchaseCountSelectArea->Init([self](int count) {
        if (ShopConfirmPopup* popup = self.Get()) {
            popup->OnCountChange(count);
        }
    });
}

// Fills the popup in a fixed order: the price sum is needed by every amount below, and the
// selector gets its limits and count before the currency lines, which read `Count()`. The item
// kind and the currency are taken from the first row, so the rows of one purchase must share a
// currency. With no rows the popup is left unfilled, and `Purchase` refuses to start.
void ShopConfirmPopup::Init(ShopRows rows, PurchaseAction onPurchaseAction, std::optional<Api::EventData> eventData,
                            std::optional<Api::VelmorApiData> velmorData) {
    _shopDatas = std::move(rows);
    _onPurchaseAction = std::move(onPurchaseAction);
    _eventData = eventData;
    _velmorData = velmorData;
    if (_shopDatas.empty()) {
        return;
    }
    _shopItemType = _shopDatas.front()->itemData.itemType;
    _currencyType = _shopDatas.front()->currencyType;
    _price = 0;
    for (const ShopRow& row : _shopDatas) {
        // This is the cost of buying each row once: rows of 100 and 250 give 350. The selected
        // count is multiplied in where the price is used, so `_price` must stay the unit price.
        _price += row->price;
    }
    SetItemArea();
    SetCountSelectArea();
    SetConfirmText(_price);
    SetCurrencyCount();
    SetHappyMedalCount();
}

int ShopConfirmPopup::Count() const {
    const PurchaseCountSelectArea* selector = _purchaseCountSelectArea.Get();
    // Without a selector the purchase counts as a single one.
    return selector != nullptr ? selector->Count() : 1;
}

void ShopConfirmPopup::SetItemArea() {
    // The unused area is hidden and left without data; `OnCountChange` relies on this when it
    // tests whether the single area is active.
    const bool one = _shopDatas.size() < 2;
    _oneItemArea->GetNode().SetActive(one);
    _multipleItemArea->GetNode().SetActive(!one);
    if (one) {
        _oneItemArea->Init(_shopDatas, false);
    } else {
        _multipleItemArea->Init(_shopDatas, false);
    }
}

// Sets how many times the goods may be bought at once. The limits are set before the count, which
// goes back to 1 at the end.
void ShopConfirmPopup::SetCountSelectArea() {
    PurchaseCountSelectArea& selector = *_purchaseCountSelectArea;
    const ShopData& first = *_shopDatas.front();
    selector.SetLowerLimit(1);
    if (_eventData.has_value()) {
        selector.SetMinMaxButton(true);
        const auto user = User();
        const int32_t points = user != nullptr ? UserDataLogic::GetEventPointCount(*user, _eventData->id) : 0;
        // The best count is how often the points held cover the price: 950 points at 300 each give
        // 3. A price of 0 would divide by zero, so it gives 0 instead.
        selector.SetUpperBest(_price != 0 ? points / _price : 0);
    }
    // Goods paid for by a video are bought one at a time, so no upper limit is worked out for
    // them.
    if (first.movie) {
        selector.SetCount(1);
        return;
    }
    const auto user = User();
    const bool limited = first.productCount >= 1;
    // Left at 0 when the row has no limit, so it must be read together with `limited`.
    const int32_t left = limited ? first.productCount - ShopPurchase::PurchasedCount(first) : 0;
    switch (_shopItemType) {
        case ItemType::Album: {
            // The album's remaining room and the row's remaining purchases both apply, and the
            // smaller wins: room for 8 with 5 purchases left allows 5. Without user data the upper
            // limit is 0.
            int32_t upper = user != nullptr ? UserDataLogic::GetAlbumPeaceLimit(*user, first.itemData.id) : 0;
            if (limited) {
                upper = std::min(upper, left);
            }
            selector.SetUperLimit(upper);
            break;
        }
        case ItemType::TowerMedal: {
            // The medals given by one purchase are passed along, at least 1, and the result is
            // used as a number of purchases, so it can be compared directly with those left.
            int32_t upper = user != nullptr ? UserDataLogic::GetTowerMedalLimit(*user, first.itemData.id,
                                                                                std::max(1, first.itemData.count))
                                            : 0;
            if (limited) {
                upper = std::min(upper, left);
            }
            selector.SetUperLimit(upper);
            break;
        }
        default:
            // A row with a limit allows what is left of it. Without one, goods for event points
            // may be bought up to the fixed maximum at once, while towers and goods in other
            // currencies are bought singly.
            if (limited) {
                selector.SetUperLimit(left);
            } else if (first.currencyType == ItemType::EventPoint && _shopItemType != ItemType::Tower) {
                selector.SetUperLimit(EVENT_PURCHACE_SELECT_LIMIT);
            } else {
                selector.SetUperLimit(1);
            }
            break;
    }
    selector.SetCount(1);
}

void ShopConfirmPopup::SetConfirmText(int total) {
    _confirmCheckText->SetText(LocalizeUtil::GetText("shop_confirm_message", AmountOfCurrency(total, _currencyType)));
}

int32_t ShopConfirmPopup::CurrencyCount() const {
    const auto user = User();
    // The selector's callback is set up before `Init` fills the rows, so an empty list has to give
    // 0 here rather than reach for a first row.
    if (user == nullptr || _shopDatas.empty()) {
        return 0;
    }
    return HeldCurrency(*user, _currencyType, *_shopDatas.front(), _eventData, _velmorData);
}

void ShopConfirmPopup::SetCurrencyCount() {
    _currencyLabelText->SetText(
        LocalizeUtil::GetText("shop_confirm_current_currency", ShopPurchase::CurrencyText(_currencyType)));
    const int32_t held = CurrencyCount();
    // Tower medals belong to one tower, so the amount needs that tower's id; other currencies use
    // 0.
    const int32_t id = _currencyType == ItemType::TowerMedal ? _shopDatas.front()->itemData.id : 0;
    ShowAmount(_currencyBeforeHaveCountText, _currencyType, id, held);
    int32_t after = held - _price * Count();
    // Happy medals make up what is missing for a tower, so its medals end at 0: 30 held for a cost
    // of 50 shows 0, not -20. Other goods have no second currency, and their shortfall stays
    // visible as a negative amount.
    if (IsTowerRow(_shopDatas)) {
        after = std::max(0, after);
    }
    ShowAmount(_currencyAfterHaveCountText, _currencyType, id, after);
}

// The line is shown for towers that `TowerBuy` handles, where happy medals can fill a gap. With
// velmor data the purchase goes through `VelmorBuy`, which doesn't use them.
bool ShopConfirmPopup::ShowsHappyMedals() const {
    return IsTowerRow(_shopDatas) && !_velmorData.has_value();
}

void ShopConfirmPopup::SetHappyMedalCount() {
    if (!ShowsHappyMedals()) {
        SetHappyMedalLineActive(_medalBeforeHaveCountText, false);
        return;
    }
    SetHappyMedalLineActive(_medalBeforeHaveCountText, true);
    const auto user = User();
    const int32_t held = user != nullptr ? user->happyMedal.value() : 0;
    ShowAmount(_medalBeforeHaveCountText, ItemType::HappyMedal, 0, held);
    // Takes off just the part that the tower's own medals don't cover: a cost of 50 with 30 tower
    // medals uses 20, so 40 happy medals become 20. When the tower medals suffice, the difference
    // is negative and is raised to 0, so nothing is taken off.
    ShowAmount(_medalAfterHaveCountText, ItemType::HappyMedal, 0,
               held - std::max(0, _price * Count() - CurrencyCount()));
}

// Runs at each change of the selector. The amount held before the purchase doesn't depend on the
// count, so it is left alone.
void ShopConfirmPopup::OnCountChange(int count) {
    SetConfirmText(count * _price);
    if (ItemIconNumTextScript* after = _currencyAfterHaveCountText.Get()) {
        after->SetNum(CurrencyCount() - count * _price);
    }
    // The single-item area is hidden and without data when several rows are bought, so it is
    // updated only while it is active.
    if (ShopConfirmOneItemArea* area = _oneItemArea.Get(); area != nullptr && area->GetNode().ActiveInHierarchy()) {
        area->PurchaseCountChange(count);
    }
}

void ShopConfirmPopup::Close() {
    ClosePopupOf(*this);
}

void ShopConfirmPopup::Purchase() {
    // One purchase a popup: a second tap while the first still runs buys nothing more.
    if (_purchasing || _shopDatas.empty()) {
        return;
    }
    // The flag stays set after a refusal as well, since the routine ends by closing the popup
    // whatever the outcome. A new attempt needs a new popup.
    _purchasing = true;
    StartRoutine(PurchaseRoutine());
}

// Chooses the routine by the first row. Velmor data is tested first because `VelmorBuy` deals with
// its own tower rows; a tower comes next, and then `eventId` separates theme event goods from
// daily ones.
Routine<> ShopConfirmPopup::PurchaseRoutine() {
    const ShopData& first = *_shopDatas.front();
    if (_velmorData.has_value()) {
        co_await VelmorBuy();
    } else if (first.itemData.itemType == ItemType::Tower) {
        co_await TowerBuy();
    } else if (first.eventId <= 0) {
        co_await Buy();
    } else {
        co_await EventBuy();
    }
    // Reached after success, refusal and failed requests alike; the purchase action is what tells
    // the caller that something was bought.
    Close();
}

// The texts are taken by value because a routine outlives the expression that starts it, and
// references to temporaries would be left hanging while the message is open.
Routine<> ShopConfirmPopup::Refuse(std::string title, std::string text) {
    co_await TowerScreens::ShowMessage(std::move(title), std::move(text));
}

Routine<> ShopConfirmPopup::RefuseShortOfCurrency() {
    const std::string currency = ShopPurchase::CurrencyText(_currencyType);
    co_await Refuse(LocalizeUtil::GetText("common_insufficient_currency_title", currency),
                    LocalizeUtil::GetText("common_insufficient_currency", currency));
}

// Checks the shop day, the currency and the item's upper limit, in that order, and sends the
// request if all hold. Each refusal shows one message and ends the routine without calling the
// purchase action.
Routine<> ShopConfirmPopup::Buy() {
    const ShopRow first = _shopDatas.front();
    const int count = Count();
    // The time is read once, so the day check, the limit check and the request all use the same
    // moment.
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto user = User();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return;
    }
    // A result of 1 is taken to mean that the goods on show belong to a period that has ended.
    // `_isDailyReresh` stays set after the popup closes, which sets this case apart from the other
    // refusals.
    if (UserDataLogic::CompareDateWithAppDateSwitchTime(Timestamp::FromUnixMilliseconds(now),
                                                        user->lastDailyShopPurchaseTime) == 1) {
        co_await Refuse("", LocalizeUtil::GetText("common_end_period"));
        _isDailyReresh = true;
        co_return;
    }
    if (CurrencyCount() < _price * count) {
        co_await RefuseShortOfCurrency();
        co_return;
    }
    // The limit is tested against everything the purchase adds, not one unit: 3 purchases of 5 are
    // checked as 15.
    const ItemCountData added(first->itemData.itemType, first->itemData.id, first->itemData.count * count);
    if (UserDataLogic::WillOverUpperLimitIfAddItem(*user, added, now)) {
        co_await Refuse("", LocalizeUtil::GetText("common_upper_limit_error"));
        co_return;
    }
    // Tower medals for happy medals are an exchange of their own: the server knows them by the medal's item id.
    auto call = first->currencyType == ItemType::HappyMedal && first->itemData.itemType == ItemType::TowerMedal
                    ? NetworkService::ShopApiService::ShopMedalExchange(*network, first->itemData.id,
                                                                        first->itemData.count * count, now)
                    : NetworkService::ShopApiService::ShopDailyBuy(*network, *first, count, now, false, false);
    const bool success = co_await TowerScreens::RunBlocked(this, std::move(call));
    if (success && _onPurchaseAction) {
        // The second argument is the number of happy medals that filled a gap in a tower's price,
        // so it is 0 here even when the goods themselves are priced in happy medals.
        _onPurchaseAction(count, 0);
    }
}

// Pays with two currencies at once, so the test is on their sum rather than on the tower's medals
// alone. No upper limit is checked for the tower.
Routine<> ShopConfirmPopup::TowerBuy() {
    const ShopRow first = _shopDatas.front();
    const int count = Count();
    const auto user = User();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return;
    }
    const int32_t cost = _price * count;
    const int32_t towerMedals = CurrencyCount();
    if (towerMedals + user->happyMedal.value() < cost) {
        co_await RefuseShortOfCurrency();
        co_return;
    }
    // Tower medals are spent first; happy medals make up the shortfall.
    const int32_t towerMedalCost = std::min(cost, towerMedals);
    // For a cost of 50 with 30 tower medals, 30 and 20 are sent; with 80 tower medals it is 50 and
    // 0. The two parts add up to the cost, and the check above ensures that enough happy medals
    // are held.
    const int32_t happyMedalCost = cost - towerMedalCost;
    auto call =
        NetworkService::ShopApiService::ShopTowerBuy(*network, first->itemData.id, towerMedalCost, happyMedalCost);
    const bool success = co_await TowerScreens::RunBlocked(this, std::move(call));
    if (success && _onPurchaseAction) {
        // The happy medals spent are handed on because the result popup needs them to work out the
        // amounts held before the purchase.
        _onPurchaseAction(count, happyMedalCost);
    }
}

// Works like `Buy`, with the event's own period in place of the shop day. Without event data it
// ends with no message.
Routine<> ShopConfirmPopup::EventBuy() {
    const ShopRow first = _shopDatas.front();
    const int count = Count();
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto user = User();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr || !_eventData.has_value()) {
        co_return;
    }
    // The event shop can close while the popup is open, so the period is tested again at the
    // moment of purchase.
    if (!_eventData->IsHeldEventShop(now)) {
        co_await Refuse(LocalizeUtil::GetText("event_end_title"), LocalizeUtil::GetText("shop_confirm_event_end"));
        co_return;
    }
    if (UserDataLogic::GetEventPointCount(*user, _eventData->id) < _price * count) {
        co_await RefuseShortOfCurrency();
        co_return;
    }
    const ItemCountData added(first->itemData.itemType, first->itemData.id, first->itemData.count * count);
    if (UserDataLogic::WillOverUpperLimitIfAddItem(*user, added, now)) {
        co_await Refuse("", LocalizeUtil::GetText("common_upper_limit_error"));
        co_return;
    }
    // The request needs the id of the shop table's row, which is found by the event's type and the
    // product number. If the table has no such row, nothing is sent.
    const auto shopRow = EventShopHolder::Instance().FindNo(_eventData->eventTypeId, first->productId);
    if (shopRow == nullptr) {
        co_return;
    }
    auto call = NetworkService::EventApiService::EventBuy(*network, _eventData->id, shopRow->id, count, *first, now);
    const bool success = co_await TowerScreens::RunBlocked(this, std::move(call));
    if (success && _onPurchaseAction) {
        _onPurchaseAction(count, 0);
    }
}

// Expects `_velmorData` to be set, which `PurchaseRoutine` tests before it comes here. What is
// bought is read from the shop table by product id, and that table row is also what the request
// carries.
Routine<> ShopConfirmPopup::VelmorBuy() {
    const ShopRow first = _shopDatas.front();
    const int count = Count();
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto user = User();
    INetworkManager* network = TowerScreens::Network();
    const auto shopRow = VelmorShopDataHolder::Instance().Find(first->productId, nullptr);
    if (user == nullptr || network == nullptr || shopRow == nullptr) {
        co_return;
    }
    if (!_velmorData->IsHeldEventShop(now)) {
        co_await Refuse(LocalizeUtil::GetText("velmor_finished_event_title"),
                        LocalizeUtil::GetText("velmor_finished_event"));
        co_return;
    }
    const ItemCountData item = ItemCountData::CreateWithItemIdAndCount(shopRow->item_id, shopRow->item_count);
    // A tower is paid for in the currency of the popup's first row and has no upper limit check.
    // Happy medals don't count towards it, unlike in `TowerBuy`.
    if (item.itemType == ItemType::Tower) {
        if (CurrencyCount() < _price * count) {
            co_await RefuseShortOfCurrency();
            co_return;
        }
    } else {
        // Other goods are paid for in this event's own points and must also fit under the item's
        // upper limit, counted over all units bought.
        if (UserDataLogic::GetVelmorEventPoint(*user) < _price * count) {
            co_await RefuseShortOfCurrency();
            co_return;
        }
        const ItemCountData added(item.itemType, item.id, item.count * count);
        if (UserDataLogic::WillOverUpperLimitIfAddItem(*user, added, now)) {
            co_await Refuse("", LocalizeUtil::GetText("common_upper_limit_error"));
            co_return;
        }
    }
    auto call = NetworkService::VelmorApiService::VelmorShopBuy(*network, *shopRow, count);
    const bool success = co_await TowerScreens::RunBlocked(this, std::move(call));
    if (success && _onPurchaseAction) {
        _onPurchaseAction(count, 0);
    }
}

// --- Result popup ------------------------------------------------------------------------------------------------

void ShopResultPopup::Bind(Binder& bind) {
    bind.Child("message", _confirmCheckText);
    bind.Child("currencyLabel", _currencyLabelText);
    bind.Child("oneItem", _oneItemArea);
    bind.Child("multipleItems", _multipleItemArea);
    bind.Child("currencyBefore", _currencyBeforeHaveCountText);
    bind.Child("currencyAfter", _currencyAfterHaveCountText);
    bind.Child("medalBefore", _medalBeforeHaveCountText);
    bind.Child("medalAfter", _medalAfterHaveCountText);
    bind.Child("ok", _okButton);
    bind.Handler("Close", &ShopResultPopup::Close);
}

int32_t ShopResultPopup::CurrencyCount() const {
    const auto user = User();
    if (user == nullptr || _shopDatas.empty()) {
        return 0;
    }
    switch (_currencyType) {
        case ItemType::Coin:
        case ItemType::FreeJewel:
        case ItemType::HappyMedal:
        case ItemType::Paid_Jewel:
        case ItemType::TowerMedal:
        case ItemType::EventPoint:
            return HeldCurrency(*user, _currencyType, *_shopDatas.front(), _eventData, _velmorData);
        default:
            // The result counts any other currency as coins, where the confirmation counts the item itself.
            return user->coin.value();
    }
}

// Must run after the user's data has taken in the purchase, since the earlier amounts are worked
// out from what is held now. `purchaseCount` and `useHappyMedalCount` are the two values that the
// confirm popup passes to its purchase action.
void ShopResultPopup::Init(ShopRows rows, int purchaseCount, int useHappyMedalCount,
                           std::optional<Api::EventData> eventData, std::optional<Api::VelmorApiData> velmorData) {
    _shopDatas = std::move(rows);
    _eventData = eventData;
    _velmorData = velmorData;
    _titleText = TitleOf(*this);
    if (_shopDatas.empty()) {
        return;
    }
    const ShopData& first = *_shopDatas.front();
    _shopItemType = first.itemData.itemType;
    _currencyType = first.currencyType;
    const bool many = _shopDatas.size() > 1;
    _multipleItemArea->GetNode().SetActive(many);
    _oneItemArea->GetNode().SetActive(!many);
    if (many) {
        _multipleItemArea->Init(_shopDatas, true);
    } else {
        _oneItemArea->Init(_shopDatas, true);
        // The area's `Init` puts its count back to 1, so the real count has to be set after it.
        _oneItemArea->PurchaseCountChange(purchaseCount);
    }
    _price = 0;
    for (const ShopRow& row : _shopDatas) {
        _price += row->price;
    }

    _currencyLabelText->SetText(
        LocalizeUtil::GetText("shop_confirm_current_currency", ShopPurchase::CurrencyText(_currencyType)));
    AttachCounts({_currencyBeforeHaveCountText, _currencyAfterHaveCountText, _medalBeforeHaveCountText,
                  _medalAfterHaveCountText});
    const bool tower = first.itemData.itemType == ItemType::Tower;
    const int32_t id = _currencyType == ItemType::TowerMedal ? first.itemData.id : 0;
    // Adds the price back to what is held now, less the part that happy medals paid. With a cost
    // of 50 paid as 30 tower and 20 happy medals, 0 are held now, and 0 + 50 - 20 gives the 30
    // held before.
    const int32_t before = CurrencyCount() + purchaseCount * _price - useHappyMedalCount;
    int32_t after = before - purchaseCount * _price;
    // In the same example, 30 - 50 is -20; the happy medals covered that part, so the tower's
    // medals are shown as 0.
    if (tower) {
        after = std::max(0, after);
    }
    ShowAmount(_currencyBeforeHaveCountText, _currencyType, id, before);
    ShowAmount(_currencyAfterHaveCountText, _currencyType, id, after);

    // This popup goes by the row's `velmorId`, so the happy-medal line is hidden for a tower
    // bought in that shop.
    const bool medals = tower && first.velmorId <= 0;
    SetHappyMedalLineActive(_medalBeforeHaveCountText, medals);
    if (medals) {
        const auto user = User();
        const int32_t held = user != nullptr ? user->happyMedal.value() : 0;
        // The amount held now is the one after the purchase, so the medals used are added back for
        // the first number: 20 held and 20 used show 40 and 20.
        ShowAmount(_medalBeforeHaveCountText, ItemType::HappyMedal, 0, held + useHappyMedalCount);
        ShowAmount(_medalAfterHaveCountText, ItemType::HappyMedal, 0, held);
    }

    _confirmCheckText->SetText(
        LocalizeUtil::GetText("shop_rsult_message", AmountOfCurrency(purchaseCount * _price, _currencyType)));
    _okButton->GetNode().SetActive(true);
    // The title label is missing when the popup has no `PopupScript`; the rest of the result is
    // shown all the same.
    if (Label* title = _titleText.Get()) {
        title->SetText(LocalizeUtil::GetText("shop_rsult_popup_title"));
    }
    TowerScreens::PlaySe(ISoundManager::Se::ShopBuy);
}

void ShopResultPopup::Close() {
    ClosePopupOf(*this);
}

// --- Video confirm and free result -------------------------------------------------------------------------------

void ShopAdConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("oneItem", _oneItemArea);
    bind.Child("cancel", _cancelButton);
    bind.Child("confirm", _confirmButton);
    bind.Handler("Close", &ShopAdConfirmPopupScript::Close);
    bind.Routine("OnConfirm", &ShopAdConfirmPopupScript::VideoPurchase);
}

void ShopAdConfirmPopupScript::Init(ShopRows rows) {
    _shopDatas = std::move(rows);
    _oneItemArea->GetNode().SetActive(true);
    // The goods aren't held yet at this point, so the area shows the present amount and what it
    // will become.
    _oneItemArea->Init(_shopDatas, false);
}

void ShopAdConfirmPopupScript::Close() {
    ClosePopupOf(*this);
}

// Once a purchase has succeeded, `_result` keeps a further tap from starting another video. A
// changed shop day closes the popup, while an unavailable or unfinished video leaves it open for
// another try.
Routine<> ShopAdConfirmPopupScript::VideoPurchase() {
    if (_shopDatas.empty() || _result) {
        co_return;
    }
    const ShopRow first = _shopDatas.front();
    const auto user = User();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return;
    }
    const int64_t now = Clock::NowUnixMilliseconds();
    // The day is checked before the video starts, so a player doesn't watch one for goods whose
    // period has ended.
    if (UserDataLogic::CompareDateWithAppDateSwitchTime(Timestamp::FromUnixMilliseconds(now),
                                                        user->lastDailyShopPurchaseTime) == 1) {
        co_await TowerScreens::ShowMessage("", LocalizeUtil::GetText("common_end_period"));
        _isDailyReresh = true;
        Close();
        co_return;
    }
    if (!Util::AdUtil::AreRewardVideosAvailable()) {
        co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("video_not_play_title"),
                                           LocalizeUtil::GetText("video_not_available"));
        co_return;
    }
    // `now` was read before the video, so the request carries the time of the tap and not the time
    // at which the video ended.
    const bool success = co_await WatchVideoAndBuyDaily(this, _rewardVideoPopupTemplate, first, now);
    if (success) {
        _result = true;
        Close();
    }
}

// Shows the video, buys one unit of the row and records the watching. It returns true when the
// server has accepted the purchase; an unfinished video, a failed request or missing user data
// give false. The template name and the row are taken by value, so they stay valid while the
// routine waits.
Routine<bool> WatchVideoAndBuyDaily(const void* blockKey, std::string videoTemplate, ShopRow row, int64_t now) {
    const auto user = User();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return false;
    }
    auto& video = Instantiate<RewardVideoPopupScript>(videoTemplate);
    video.Init(Util::AdUtil::Type::DAILY_SHOP, nullptr);
    // The popup may be destroyed by the time the wait ends, so it is reached through a `Ref`, and
    // a popup that is gone counts as not watched.
    const Ref<RewardVideoPopupScript> watched(&video);
    co_await TowerScreens::ShowAndWait(video.Popup());
    const RewardVideoPopupScript* done = watched.Get();
    if (done == nullptr || !done->IsSuccess()) {
        co_return false;
    }
    // Read before the request because it decides the last two flags: with the monthly pass they
    // are false and true, without it true and false.
    const bool skipped = done->IsMonthlyPassEnabled();
    // The screen is blocked from here until the routine ends, so not while the video popup is
    // open. The block covers the request and the records after it.
    const ScreenBlock block(blockKey);
    auto call = NetworkService::ShopApiService::ShopDailyBuy(*network, *row, 1, now, !skipped, skipped);
    // The result is kept separately because the routine is moved out of `call` on the next line;
    // the outcome is then read once the wait is over.
    const auto outcome = call.result;
    co_await std::move(call.routine);
    if (!outcome->IsSuccess()) {
        co_return false;
    }
    // Mission progress and the two tracking events count accepted purchases, so they come after
    // the result check. With the monthly pass they are recorded as well.
    MissionDataLogic::AddWatchAdCountMissionProgress(*user);
    AttributionManager::SendDailyShopByWatchVideoAdEvent();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendDailyShopByWatchVideoAdEvent();
    }
    co_return true;
}

void ShopFreeResultPopupScript::Bind(Binder& bind) {
    bind.Child("oneItem", _oneItemArea);
    bind.Child("ok", _okButton);
    bind.Handler("Close", &ShopFreeResultPopupScript::Close);
}

void ShopFreeResultPopupScript::Init(ShopRows rows) {
    _shopDatas = std::move(rows);
    _oneItemArea->GetNode().SetActive(true);
    // The goods are already held when this popup opens, so the area is told it shows a result and
    // works the earlier amount out from the present one.
    _oneItemArea->Init(_shopDatas, true);
}

void ShopFreeResultPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
