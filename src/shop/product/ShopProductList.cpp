/*
 * Builds shop rows from shared `ShopData`, lays them out in pages and keeps their texts, badges
 * and sold-out marks in step with the user's data. `ShopProductList::Init` creates the rows, hands
 * each its data and callbacks, then sets up the page view, whose page-change event drives the
 * indicator and the arrows. A tap on a row goes out through the purchase action; after the
 * purchase `OnPurchasedItem` reads the user's data again and marks what has run out. Since the row
 * data is shared, a mark written by one row is seen by every holder of that data. Rows observe
 * held amounts from `Init` until they are set up again or destroyed.
 */
#include "shop/product/ShopProductList.h"

#include <algorithm>
#include <string>

#include "core/Format.h"
#include "core/Time.h"
#include "data/master/ItemType.h"
#include "data/master/TowerTables.h"
#include "data/user/DailyShop.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/UiRectExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/SnapScrollView.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "tower/common/TowerScreens.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/shelf/TowerPage.h"
#include "widgets/ScrollIndicatorList.h"
#include "widgets/TowerIcon.h"

namespace Vesk {

VESK_SCRIPT(TowerShopBadge);
VESK_SCRIPT(DailyShopRemainingAreaScript);
VESK_SCRIPT(ShopProductListItem);
VESK_SCRIPT(ShopProductList);

// A count of 30 gives the item's name followed by " x30".
std::string ShopRowName(const ItemCountData& item) {
    return Format::String("{0} x{1}", item.GetItemName(false, false), item.count);
}

namespace {

using SceneObjectExtensions::SetActive;

// One positive id is enough; rows with neither id belong to the ordinary shops.
bool IsEventRow(const ShopData& row) {
    return row.eventId > 0 || row.velmorId > 0;
}

}  // namespace

// --- Tower badge -------------------------------------------------------------------------------------------------

void TowerShopBadge::Bind(Binder& bind) {
    // The all-towers badge carries a marker in its template.
    Ref<Node> allTowers;
    // The binding is optional because its result is the flag itself: without the marker node the
    // reference stays empty and the badge works for a single tower.
    bind.Optional("allTowers", allTowers);
    _isAllTower = static_cast<bool>(allTowers);
}

void TowerShopBadge::OnCreate() {
    Show(false);
    // A single-tower badge starts hidden and waits for its owner to call `Init` with a tower id,
    // so it needs no routine.
    if (_isAllTower) {
        StartRoutine(WaitForUser());
    }
}

// Checks once a frame until the user data exists, since the badge can be created before it.
Routine<> TowerShopBadge::WaitForUser() {
    while (UserData::Instance() == nullptr) {
        co_await NextFrame{};
    }
    // The first state is set before the listener is added. Later medal changes reuse the last
    // `_canHappyMedalUse` given to `Init`, so a caller's choice outlasts them.
    Init(true);
    // Happy medals make towers affordable; the listener ends with the badge.
    UserData::Instance()->happyMedal.AddListener(*this, [this](const int32_t&) { Init(_canHappyMedalUse); });
}

// The mark is looked up by name at each call; a template without it makes this do nothing.
void TowerShopBadge::Show(bool shown) {
    if (Node* mark = GetNode().FindDeep("mark")) {
        mark->SetActive(shown);
    }
}

// Asks for the state in the hierarchy, so a mark that is switched on under a hidden parent counts
// as not shown.
bool TowerShopBadge::IsShown() const {
    const Node* mark = GetNode().FindDeep("mark");
    return mark != nullptr && mark->ActiveInHierarchy();
}

// Goes through the towers on sale now and stops at the first one that can be bought. On a badge
// without `_isAllTower`, or without user data, the search is skipped and the mark is hidden.
void TowerShopBadge::Init(bool canHappyMedalUse) {
    _canHappyMedalUse = canHappyMedalUse;
    const auto user = UserData::Instance();
    bool active = false;
    if (_isAllTower && user != nullptr) {
        for (const auto& tower : UserDataLogic::GetSaleTowerList(*user, Clock::NowUnixMilliseconds())) {
            if (TowerDataLogic::CanPurchase(*user, tower->id, canHappyMedalUse)) {
                active = true;
                break;
            }
        }
    }
    FrameworkDebug::Log("TowerShopBadge#Init active:{0}", active ? "True" : "False");
    Show(active);
}

// The mark is hidden first, so a missing user or a tower that can't be bought needs no branch of
// its own.
void TowerShopBadge::Init(int32_t towerId, bool canHappyMedalUse) {
    _canHappyMedalUse = canHappyMedalUse;
    Show(false);
    const auto user = UserData::Instance();
    if (user != nullptr && TowerDataLogic::CanPurchase(*user, towerId, canHappyMedalUse)) {
        FrameworkDebug::Log("TowerShopBadge#Init active:True");
        Show(true);
    }
}

// --- Remaining time ----------------------------------------------------------------------------------------------

void DailyShopRemainingAreaScript::Init() {
    if (UiTextTime* time = _timeText.Get()) {
        // An end that has passed gives 0 instead of a negative time. The division is done in
        // floating point to keep the fraction: 1500 ms left becomes 1.5 seconds.
        const int64_t left = std::max<int64_t>(0, _endTime - Clock::NowUnixMilliseconds());
        time->SetTimeAmount(static_cast<float>(left) / 1000.0F);
    }
}

// --- One row -----------------------------------------------------------------------------------------------------

void ShopProductListItem::Bind(Binder& bind) {
    bind.Child("name", _productNameText);
    bind.Child("price", _priceText);
    bind.Child("free", _freePriceText);
    bind.Child("have", _haveCountText);
    bind.Child("buyLabel", _buttonText);
    bind.Child("remaining", _productCountText);
    bind.Child("item", _itemIcon);
    bind.Child("towerIcon", _towerIcon);
    bind.Child("ad", _adIconImage);
    bind.Child("soldout", _soldoutImage);
    bind.Child("badge", _towerShopBadge);
    bind.Child("stars", _towerAwakeCount);
    bind.Child("buy", _buyButton);
    bind.Child("info", _infoButton);
    bind.Child("select", _selectToggle);
    bind.Handler("OnBuy", &ShopProductListItem::OnBuy);
    bind.Routine("OnInfo", &ShopProductListItem::ShowInfo);
}

void ShopProductListItem::OnCreate() {
    if (Label* remaining = _productCountText.Get()) {
        // The countdown is added to the same node as the purchases-left label, so a row shows one
        // or the other. `Init` decides which through `_showPeriod`.
        _towerPeriod = remaining->GetNode().AddComponent<UiTextTime>();
    }
    (void)TowerScreens::AttachCount(_priceText->_numText);
    _itemIcon->SetCountActive(false);
    // `_selectAction` is read when the toggle changes, not when the listener is added, so it may
    // be set at any time after creation.
    _selectToggle->onValueChanged.AddListener(*this, [this](const bool&) {
        if (_selectAction) {
            _selectAction();
        }
    });
}

void ShopProductListItem::OnBuy() {
    // A tap does nothing until the row has both its data and a purchase action.
    if (_purchaseAction && _shopData != nullptr) {
        _purchaseAction(*this);
    }
}

int ShopProductListItem::GetPrice() const {
    return _shopData != nullptr ? _shopData->price : 0;
}

bool ShopProductListItem::IsSelect() const {
    const Toggle* toggle = _selectToggle.Get();
    return toggle != nullptr && toggle->IsOn();
}

void ShopProductListItem::SetSelectValue(bool on) {
    if (Toggle* toggle = _selectToggle.Get()) {
        toggle->SetIsOn(on);
    }
}

// Switches the toggle's parent rather than the toggle, so whatever stands beside it in that group
// goes too. The on or off value is left as it was.
void ShopProductListItem::SetSelectToggleActive(bool active) {
    Toggle* toggle = _selectToggle.Get();
    if (Node* parent = toggle != nullptr ? toggle->GetNode().Parent() : nullptr) {
        parent->SetActive(active);
    }
}

// Removes the observer under the kind it was added with, which can differ from the kind of the
// row's present data. `_observing` makes a repeated call harmless, so both `Init` and `OnDestroy`
// can call it freely.
void ShopProductListItem::StopObserving() {
    if (!_observing) {
        return;
    }
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RemoveItemCountObserver(*user, _observedKind, *this, true);
    }
    _observing = false;
}

// Sets the row up from scratch and may be called again on the same row. The data must be in place
// before the setters, because several of them read `_shopData` without a null test.
void ShopProductListItem::Init(ShopRow row) {
    // This has to come before `_observedKind` is overwritten below; otherwise the observer of the
    // earlier kind could no longer be found and removed.
    StopObserving();
    _shopData = std::move(row);
    _showPeriod = false;
    SetHaveText();
    SetPriceText();
    SetItemImage();
    SetBadge();
    if (IsSoldout()) {
        OnPurchasedItem();
    } else {
        _soldoutImage->SetActive(false);
    }
    const ShopData& data = *_shopData;
    // A purchase limit takes precedence: a limit of 5 with 2 bought shows 3 left. Without a limit,
    // a tower with an end time shows its countdown, which `OnFrame` fills, and other rows hide the
    // label.
    if (data.productCount >= 1) {
        ShowRemaining(Left());
    } else if (data.itemData.itemType == ItemType::Tower && data.endTime > 0) {
        _showPeriod = true;
        _productCountText->GetNode().SetActive(true);
    } else {
        _productCountText->GetNode().SetActive(false);
    }
    // The button says "purchase" for event rows and for goods priced in tower medals, and
    // "exchange" for the rest.
    const bool purchase = IsEventRow(data) || data.currencyType == ItemType::TowerMedal;
    _buttonText->SetText(LocalizeUtil::GetText(purchase ? "shop_btn_purchase" : "shop_btn_exchange"));
    if (const auto user = UserData::Instance()) {
        _observedKind = data.itemData.itemType;
        _observing = true;
        // The observer watches a whole item kind, not one id, so a change to another item of that
        // kind refreshes this row's text as well.
        UserDataLogic::AddItemCountObserver(
            *user, _observedKind, *this, [this](const int32_t&) { SetHaveText(); }, true);
    }
}

// Writes the name and the held amount. For a tower the amount is the number of that tower's
// medals, since the tower itself is simply owned or not.
void ShopProductListItem::SetHaveText() {
    const auto user = UserData::Instance();
    if (_shopData == nullptr || user == nullptr) {
        return;
    }
    const ShopData& data = *_shopData;
    _productNameText->SetText(data.name);
    if (data.itemData.itemType == ItemType::Tower) {
        _haveCountText->SetText(LocalizeUtil::GetText(
            "shop_medal_possession", UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, data.itemData.id)));
        return;
    }
    _haveCountText->SetText(LocalizeUtil::GetPossessionCountText(
        UserDataLogic::GetItemCount(*user, data.itemData.itemType, data.itemData.id, true)));
}

void ShopProductListItem::SetPriceText() {
    const ShopData& data = *_shopData;
    // A price of 0 or less counts as free: the price widget gives way to the free text, which
    // reads "video" and shows the ad icon when the row is paid for by watching one.
    if (data.price <= 0) {
        SetActive(_priceText, false);
        _freePriceText->GetNode().SetActive(true);
        _freePriceText->SetText(LocalizeUtil::GetText(data.movie ? "common_video" : "common_free"));
        SetActive(_adIconImage, data.movie);
        return;
    }
    SetActive(_priceText, true);
    // A row made under a hidden list is set up before its own creation hook runs, so the price's plain number
    // format is attached here as well; a price never reads as a count ("x30").
    (void)TowerScreens::AttachCount(_priceText->_numText);
    // A tower's price needs the tower's id so that the widget can tell whose medals are meant;
    // other currencies take id 0.
    const Vesk::ItemCountData price = data.itemData.itemType == ItemType::Tower
                                          ? Vesk::ItemCountData(ItemType::TowerMedalThumb, data.itemData.id, data.price)
                                          : Vesk::ItemCountData(data.currencyType, 0, data.price);
    _priceText->SetData(price, false);
    _freePriceText->GetNode().SetActive(false);
    SetActive(_adIconImage, false);
}

void ShopProductListItem::SetItemImage() {
    const ShopData& data = *_shopData;
    if (data.itemData.itemType == ItemType::Tower) {
        SetActive(_itemIcon, false);
        SetTowerActive(true);
        SetActive(_infoButton, true);
        _towerIcon->Init(data.itemData.id, false, nullptr);
        _towerAwakeCount->Init(data.itemData.id);
    } else {
        SetTowerActive(false);
        // The button is offered for the two kinds that `ShowInfo` answers: towers in the branch
        // above and unique items here.
        SetActive(_infoButton, data.itemData.itemType == ItemType::UniqueItem);
        _itemIcon->SetData(data.itemData, true);
        _itemIcon->SetCountActive(false);
        SetActive(_itemIcon, true);
    }
    // Selection is off after each setup, so a page that lets players pick rows must turn the
    // toggle on after `Init`.
    SetSelectToggleActive(false);
}

void ShopProductListItem::SetTowerActive(bool active) {
    // The tower's figure and its stars stand together.
    Node* icon = _towerIcon ? &_towerIcon->GetNode() : nullptr;
    if (Node* group = icon != nullptr ? icon->Parent() : nullptr) {
        group->SetActive(active);
    }
}

void ShopProductListItem::SetBadge() {
    const ShopData& data = *_shopData;
    if (data.itemData.itemType == ItemType::Tower) {
        SetActive(_towerShopBadge, true);
        // A row with a `velmorId` passes false, so its badge doesn't count happy medals. This
        // agrees with the purchase itself, which doesn't take happy medals for such a tower.
        _towerShopBadge->Init(data.itemData.id, data.velmorId == 0);
    } else {
        SetActive(_towerShopBadge, false);
    }
}

// The result 0 has two meanings, used up or no limit at all, so callers that must tell them apart
// test `productCount` first.
int32_t ShopProductListItem::Left() const {
    const ShopData& data = *_shopData;
    return data.productCount >= 1 ? data.productCount - ShopPurchase::PurchasedCount(data) : 0;
}

// A stored mark decides at once, before the user's data is looked at. Otherwise the answer depends
// on the item kind: ownership for a tower, remaining room for albums and tower medals, and
// purchases left for the rest.
bool ShopProductListItem::IsSoldout() const {
    if (_shopData == nullptr) {
        return false;
    }
    const ShopData& data = *_shopData;
    if (data.soldout) {
        return true;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return false;
    }
    const bool limited = data.productCount >= 1;
    const int32_t left = Left();
    switch (data.itemData.itemType) {
        case ItemType::Tower:
            return UserDataLogic::HasTower(*user, data.itemData.id);
        case ItemType::Album: {
            // The smaller of the room left and the purchases left decides: room for 10 with 3
            // purchases left gives 3, and anything below 1 is sold out.
            int32_t cap = UserDataLogic::GetAlbumPeaceLimit(*user, data.itemData.id);
            if (limited) {
                cap = std::min(left, cap);
            }
            return cap < 1;
        }
        case ItemType::TowerMedal: {
            // A row count of 0 is passed on as 1, so the limit is worked out for at least one
            // medal a purchase.
            int32_t cap = UserDataLogic::GetTowerMedalLimit(*user, data.itemData.id, std::max(1, data.itemData.count));
            if (limited) {
                cap = std::min(left, cap);
            }
            return cap < 1;
        }
        default:
            // An event-point row without a limit stays on sale. `Left()` returns 0 for it too, so
            // the limit has to be tested along with the number.
            if (data.currencyType == ItemType::EventPoint) {
                return limited && left == 0;
            }
            return left < 1;
    }
}

void ShopProductListItem::ShowRemaining(int32_t left) {
    _productCountText->GetNode().SetActive(true);
    _productCountText->SetText(LocalizeUtil::GetText("shop_purchase_remaining", left));
}

// Works from the user's data, not from the amount just bought, so that data must already hold the
// purchase when this is called.
void ShopProductListItem::OnPurchasedItem() {
    if (_shopData == nullptr) {
        return;
    }
    SetHaveText();
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    ShopData& data = *_shopData;
    const bool limited = data.productCount >= 1;
    switch (data.itemData.itemType) {
        case ItemType::Tower: {
            // The tower tab removes a bought tower's row instead.
            if (!IsEventRow(data)) {
                return;
            }
            const bool owned = UserDataLogic::HasTower(*user, data.itemData.id);
            // An event tower's limit is derived from ownership: 1 until the tower is owned, then
            // 0. The value is written into the shared data, so other holders of the row see it as
            // well.
            data.productCount = owned ? 0 : 1;
            ShowRemaining(data.productCount);
            if (owned) {
                MarkSoldout();
            }
            return;
        }
        case ItemType::Album:
        case ItemType::TowerMedal: {
            // An album row keeps to its purchase limit as a medal row does.
            if (limited) {
                // The purchase limit is checked before the item's own cap. Either one can end the
                // sale, and the return avoids marking the row twice.
                const int32_t left = Left();
                ShowRemaining(left);
                if (left <= 0) {
                    MarkSoldout();
                    return;
                }
            }
            const int32_t cap =
                data.itemData.itemType == ItemType::Album
                    ? UserDataLogic::GetAlbumPeaceLimit(*user, data.itemData.id)
                    : UserDataLogic::GetTowerMedalLimit(*user, data.itemData.id, std::max(1, data.itemData.count));
            if (cap < 1) {
                MarkSoldout();
            }
            return;
        }
        default:
            if (limited) {
                const int32_t left = Left();
                ShowRemaining(left);
                if (left <= 0) {
                    MarkSoldout();
                }
            }
            return;
    }
}

// Writes the mark into the shared data and takes the row out of play. Clearing the toggle also
// drops it from the selected rows and from their total price.
void ShopProductListItem::MarkSoldout() {
    _shopData->soldout = true;
    _soldoutImage->SetActive(true);
    SetSelectToggleActive(false);
    SetActive(_buyButton, false);
    SetSelectValue(false);
}

// A unique item shows its note in a message and a tower opens its detail popup; other kinds end at
// once, as does a row without data.
Routine<> ShopProductListItem::ShowInfo() {
    if (_shopData == nullptr) {
        co_return;
    }
    const Vesk::ItemCountData item = _shopData->itemData;
    if (item.itemType == ItemType::UniqueItem) {
        co_await TowerScreens::ShowMessage("", item.GetItemNote());
    } else if (item.itemType == ItemType::Tower) {
        auto& popup = Instantiate<TowerDetailPopupScript>(_towerDetailPopupTemplate);
        popup.Init({item.id}, true, 0);
        co_await TowerScreens::ShowAndWait(popup.GetComponent<PopupScript>());
    }
}

void ShopProductListItem::OnFrame() {
    if (_showPeriod && _shopData != nullptr) {
        if (UiTextTime* period = _towerPeriod.Get()) {
            // Whole seconds are enough for a sale countdown: 2500 ms left shows 2, and an end that
            // has passed stays at 0.
            const int64_t left = std::max<int64_t>(0, (_shopData->endTime - Clock::NowUnixMilliseconds()) / 1000);
            period->SetTimeAmount(static_cast<float>(left));
        }
    }
}

void ShopProductListItem::OnDestroy() {
    // The observer's callback holds a bare pointer to this row, so it is withdrawn before the row
    // goes.
    StopObserving();
}

// --- The list ----------------------------------------------------------------------------------------------------

void ShopProductList::Bind(Binder& bind) {
    bind.Child("view", _view);
    bind.Child("items", _listItemParent);
    bind.Child("indicator", _scrollIndicatorList);
    bind.Child("next", _nextArrowButton);
    bind.Child("prev", _prevArrowButton);
}

void ShopProductList::OnCreate() {
    // The arrows just ask for the neighbouring page. `RefreshArrows` hides the one that would lead
    // past either end, and the page-change listener below updates the indicator.
    _nextArrowButton->onClick.AddListener(*this, [this] {
        if (SnapScroll::SnapScrollView* view = _view.Get()) {
            view->SetPage(view->Page() + 1, true);
        }
    });
    _prevArrowButton->onClick.AddListener(*this, [this] {
        if (SnapScroll::SnapScrollView* view = _view.Get()) {
            view->SetPage(view->Page() - 1, true);
        }
    });
    _view->OnPageChanged.AddListener(*this, [this] { OnIndicatorUpdate(); });
}

// Page changes are skipped by `OnIndicatorUpdate` while the list is hidden, so the arrows and the
// indicator are brought up to date when it is shown again.
void ShopProductList::OnEnable() {
    RefreshArrows();
    if (ScrollIndicatorList* indicator = _scrollIndicatorList.Get()) {
        indicator->Init(_pageNum);
        indicator->SetSelectedIndex(Page());
    }
}

int ShopProductList::Page() const {
    const SnapScroll::SnapScrollView* view = _view.Get();
    return view != nullptr ? view->Page() : 0;
}

// Rounds up to full pages: 4 rows give 1 page and 5 give 2. For 0 rows, -1 / 4 truncates to 0, so
// an empty list still has one page.
int ShopProductList::PagesFor(int rows) {
    return (rows - 1) / DRAW_PAGE_ITEM_COUNT + 1;
}

void ShopProductList::RefreshArrows() {
    const SnapScroll::SnapScrollView* view = _view.Get();
    if (view == nullptr) {
        return;
    }
    // `MaxPage` is the index of the last page, not the number of pages; with a single page it is 0
    // and both arrows are hidden.
    _nextArrowButton->GetNode().SetActive(view->Page() < view->MaxPage());
    _prevArrowButton->GetNode().SetActive(view->Page() > 0);
}

std::vector<ShopProductListItem*> ShopProductList::Items() const {
    std::vector<ShopProductListItem*> items;
    if (const Node* parent = _listItemParent.Get()) {
        for (const auto& child : parent->Children()) {
            if (child->IsDestroying()) {
                continue;
            }
            if (auto* item = child->GetComponent<ShopProductListItem>()) {
                items.push_back(item);
            }
        }
    }
    return items;
}

// Rebuilds the whole list, so pointers to earlier rows must not be kept across this call.
void ShopProductList::Init(const ShopRows& rows, Action purchaseAction, std::function<void()> selectAction) {
    Node& parent = *_listItemParent;
    SceneObjectExtensions::DestroyAllChildren(parent);
    // An earlier `Init` with a single row may have switched the layout off, so it is switched on
    // again before new rows are added.
    if (auto* layout = parent.GetComponent<RowLayout>()) {
        layout->SetEnabled(true);
    }
    ShopProductListItem* last = nullptr;
    for (const ShopRow& row : rows) {
        auto& item = Instantiate<ShopProductListItem>(_productListItemTemplate, &parent);
        item.Init(row);
        // The callbacks are set after the row's `Init`, so clearing the toggle of a sold-out row
        // during setup can't reach the page's select action.
        item.SetPurchaseAction(purchaseAction);
        if (selectAction) {
            item.SetSelectAction(selectAction);
        }
        last = &item;
    }
    _pageNum = PagesFor(static_cast<int>(rows.size()));
    InitScroll(_pageNum);
    if (rows.size() == 1 && last != nullptr) {
        // A lone row stands in the middle of the page.
        if (auto* layout = parent.GetComponent<RowLayout>()) {
            // The layout has to be off, or it could put the row back in its own place and undo the
            // centring.
            layout->SetEnabled(false);
        }
        Node& node = last->GetNode();
        node.Rect().pivot = {0.5F, 0.5F};
        // The world position is read after the pivot is set and before the anchor changes, then
        // written back with x at 0 and y lowered by 12, so the new anchor doesn't decide where the
        // row ends up.
        const glm::vec3 world = node.WorldPosition();
        UiRectExtensions::SetAnchor(node, UiRectExtensions::AnchorLayout::MiddleCenter);
        node.SetWorldPosition({0.0F, world.y - 12.0F, world.z});
    }
}

// The page count and page width are set before the view is refreshed and sent to page 0. A single
// page turns off dragging and hides the indicator.
void ShopProductList::InitScroll(int pageNum) {
    ScrollIndicatorList* indicator = _scrollIndicatorList.Get();
    if (pageNum == 1 && indicator != nullptr) {
        indicator->GetNode().SetActive(false);
    }
    SnapScroll::SnapScrollView& view = *_view;
    view.MaxPage(pageNum - 1);
    view.PageSize(view.GetNode().Rect().sizeDelta.x);
    view.RefreshPage(true);
    view.horizontal = view.MaxPage() != 0;
    view.SetPage(0, false);
    if (indicator != nullptr) {
        indicator->Init(pageNum);
        // The page text is filled at once, not only at the first page turn.
        indicator->SetSelectedIndex(view.Page());
    }
    RefreshArrows();
}

void ShopProductList::OnIndicatorUpdate() {
    // Updates while the list is hidden are dropped here; `OnEnable` makes up for them.
    if (!GetNode().ActiveInHierarchy()) {
        return;
    }
    if (ScrollIndicatorList* indicator = _scrollIndicatorList.Get()) {
        indicator->SetSelectedIndex(Page());
    }
    RefreshArrows();
}

void ShopProductList::SetPage(int page) {
    if (SnapScroll::SnapScrollView* view = _view.Get()) {
        view->SetPage(page, false);
    }
}

// Every live row is checked, not just the one bought, because rows that give the same item draw on
// the same cap.
void ShopProductList::OnPurchasedItem() {
    for (ShopProductListItem* item : Items()) {
        item->OnPurchasedItem();
    }
}

// The destroyed row is already left out by `Items()`, so the pages are counted without it. Going
// from 5 rows to 4 leaves 1 page, and a view that stood on page 1 is moved back to page 0. The
// remaining rows keep their state, which a full `Init` would rebuild.
void ShopProductList::RemoveProduct(ShopProductListItem& row) {
    Destroy(row.GetNode());
    _pageNum = PagesFor(static_cast<int>(Items().size()));
    SnapScroll::SnapScrollView& view = *_view;
    view.MaxPage(_pageNum - 1);
    SetPage(std::min(view.Page(), view.MaxPage()));
    if (ScrollIndicatorList* indicator = _scrollIndicatorList.Get()) {
        indicator->Init(_pageNum);
        indicator->SetSelectedIndex(view.Page());
    }
    RefreshArrows();
}

void ShopProductList::UpdateBadge() {
    for (ShopProductListItem* item : Items()) {
        item->SetBadge();
    }
}

void ShopProductList::UpdateHaveText() {
    for (ShopProductListItem* item : Items()) {
        item->SetHaveText();
    }
}

void ShopProductList::SetSelectValueAll(bool on) {
    for (ShopProductListItem* item : Items()) {
        // Sold-out rows are skipped, so selecting everything can't put them into the purchase.
        if (!item->IsSoldout()) {
            item->SetSelectValue(on);
        }
    }
}

// Returns the shared row data in display order; the confirm popup takes its item kind and currency
// from the first entry.
std::vector<ShopRow> ShopProductList::GetSelectedItemArray() const {
    std::vector<ShopRow> rows;
    for (ShopProductListItem* item : Items()) {
        if (item->IsSelect()) {
            rows.push_back(item->GetShopData());
        }
    }
    return rows;
}

// Adds the price of one unit for each selected row: selected prices of 100 and 250 give 350.
int ShopProductList::GetSelectedItemPrice() const {
    int total = 0;
    for (ShopProductListItem* item : Items()) {
        if (item->IsSelect()) {
            total += item->GetPrice();
        }
    }
    return total;
}

}  // namespace Vesk
