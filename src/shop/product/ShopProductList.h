#pragma once

// The paged list every shop shows its goods in: four rows a page on a snapping page view, with arrows and a page
// indicator; its rows (product, price, held amount, purchases left, sold out, a tower's sale countdown and buy
// badge); the buy badge itself, for one tower or for every tower on sale; and the time left until the daily shop
// resets.
//
// Guarantees: a row shares its `ShopData` with the page and the popups; it observes the held amount of its item
// kind from `Init` until it is destroyed or set up again. Nothing takes a sold-out mark away; a rebuilt list starts
// from the rule again. The list's rows live until its next `Init` or `RemoveProduct`; rows destroyed in this frame
// are no longer counted. Only rows with a running countdown and the remaining-time area work every frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "shop/purchase/ShopPurchasePopups.h"
#include "widgets/RemainingTimeAreaScript.h"

namespace Vesk {

class Button;
class Image;
class ItemIconNumTextScript;
class Label;
class ScrollIndicatorList;
class ShelfTowerIconScript;
class Toggle;
class TowerAwakeCountScript;
class UiButtonScript;
class UiTextTime;

namespace SnapScroll {
class SnapScrollView;
}

/// Whether a tower can be bought now: for one tower, or, with `_isAllTower`, for any tower on sale.
class TowerShopBadge : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/TowerShopBadge";
    static constexpr std::string_view ALL_TOWERS_TEMPLATE = "Shop/AllTowersShopBadge";

    bool _isAllTower = false;
    bool _canHappyMedalUse = false;

    void Init(bool canHappyMedalUse);
    void Init(int32_t towerId, bool canHappyMedalUse);
    bool IsShown() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    Routine<> WaitForUser();
    void Show(bool shown);
};

/// The time left until the game day changes (or until a given end).
class DailyShopRemainingAreaScript : public RemainingTimeAreaScript {
public:
    /// The time left as a fraction of seconds; the label counts a started second as a whole one.
    void Init() override;
};

/// The name a shop row shows for what one unit gives: the item's name and its count, apart, as players read them.
std::string ShopRowName(const ItemCountData& item);

class ShopProductListItem : public Component {
public:
    static constexpr std::string_view TOWER_DETAIL_POPUP_TEMPLATE = "Tower/TowerDetailPopup";

    using Action = std::function<void(ShopProductListItem&)>;

    Ref<Label> _productNameText;
    Ref<ItemIconNumTextScript> _priceText;
    Ref<Label> _freePriceText;
    Ref<Label> _haveCountText;
    Ref<Label> _buttonText;
    Ref<Label> _productCountText;
    Ref<UiTextTime> _towerPeriod;
    Ref<ItemIconNumTextScript> _itemIcon;
    Ref<ShelfTowerIconScript> _towerIcon;
    Ref<Node> _adIconImage;
    Ref<Node> _soldoutImage;
    Ref<TowerShopBadge> _towerShopBadge;
    Ref<TowerAwakeCountScript> _towerAwakeCount;
    Ref<UiButtonScript> _buyButton;
    Ref<UiButtonScript> _infoButton;
    Ref<Toggle> _selectToggle;

    void Init(ShopRow row);
    void SetHaveText();
    void SetPriceText();
    void SetItemImage();
    void SetBadge();
    /// Marks the row after a purchase on it (and at `Init` when it is sold out).
    void OnPurchasedItem();
    bool IsSoldout() const;

    const ShopRow& GetShopData() const { return _shopData; }
    int GetPrice() const;
    bool IsSelect() const;
    void SetPurchaseAction(Action action) { _purchaseAction = std::move(action); }
    void SetSelectAction(std::function<void()> action) { _selectAction = std::move(action); }
    void SetSelectValue(bool on);
    void SetSelectToggleActive(bool active);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnBuy();
    Routine<> ShowInfo();
    void MarkSoldout();
    void SetTowerActive(bool active);
    void ShowRemaining(int32_t left);
    void StopObserving();
    /// Purchases left under the row's limit; 0 without one.
    int32_t Left() const;

    std::string _towerDetailPopupTemplate{TOWER_DETAIL_POPUP_TEMPLATE};
    ShopRow _shopData;
    Action _purchaseAction;
    std::function<void()> _selectAction;
    bool _showPeriod = false;
    bool _observing = false;
    ItemType _observedKind = ItemType::None;
};

class ShopProductList : public Component {
public:
    static constexpr int DRAW_PAGE_ITEM_COUNT = 4;
    static constexpr std::string_view ITEM_TEMPLATE = "Shop/ShopProductListItem";

    using Action = ShopProductListItem::Action;

    Ref<Node> _listItemParent;
    Ref<ScrollIndicatorList> _scrollIndicatorList;
    Ref<Button> _nextArrowButton;
    Ref<Button> _prevArrowButton;
    int _pageNum = 0;

    void Init(const ShopRows& rows, Action purchaseAction, std::function<void()> selectAction);
    void InitScroll(int pageNum);
    void OnIndicatorUpdate();
    void SetPage(int page);
    void OnPurchasedItem();
    void RemoveProduct(ShopProductListItem& row);
    void UpdateBadge();
    void UpdateHaveText();
    void SetSelectValueAll(bool on);
    std::vector<ShopRow> GetSelectedItemArray() const;
    int GetSelectedItemPrice() const;

    /// The live rows, in order (rows destroyed this frame are left out).
    std::vector<ShopProductListItem*> Items() const;
    SnapScroll::SnapScrollView* View() const { return _view.Get(); }
    int Page() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void RefreshArrows();
    static int PagesFor(int rows);

    std::string _productListItemTemplate{ITEM_TEMPLATE};
    Ref<SnapScroll::SnapScrollView> _view;
};

}  // namespace Vesk
