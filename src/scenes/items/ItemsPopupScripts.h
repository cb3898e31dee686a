#pragma once

// The items popup: what the player holds besides jewels, coins and towers, one cell each, with the chosen item's
// large icon, name and description. Unique items are used through the coin bank, medal coupons through the medal
// coupon popup, or, when none of a coupon's towers can take more medals, exchanged for gacha tickets here.
//
// Cells are keyed by the identity of the record they show, which the popup holds; the chosen item is always the
// record of the large icon. The selection frame belongs to the popup: it lives under the chosen cell and goes back
// under the popup before any cell it might sit in is destroyed, so it outlives every cell. The popup's routines end
// with it; a flow that waits on the server holds the popup's block key.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Image;
class ItemIconNumTextScript;
class Label;
class Node;
class UiButtonScript;

class ItemsListItemScript : public Component {
public:
    Ref<ItemIconNumTextScript> _itemIconNumTextScript;

    void SetData(const ItemCountData& item);
    const ItemCountData& GetData() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

class ItemsPopupScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Items/ItemsPopup";
    static constexpr const char* LIST_ITEM_TEMPLATE = "Items/ItemsListItem";
    static constexpr const char* MEDAL_COUPON_POPUP_TEMPLATE = "Shop/MedalCouponPopup";

    Ref<ItemsListItemScript> _selectingIcon;
    Ref<Label> itemNameText;
    Ref<Label> itemDescriptionText;
    Ref<Image> _listSelectingItemFrame;
    Ref<Node> _itemPerformButton;
    Ref<Label> _itemPerformButtonLabel;
    Ref<Node> _scrollContentParent;

    void CreateIcon();
    void ShowFirstItem();
    ItemsListItemScript& AddListIcon(std::shared_ptr<ItemCountData> item);
    void OnSelectItem(const std::shared_ptr<ItemCountData>& item);
    Routine<> OnItemPerformButtonClicked();
    void OnChangedItemCountData(const std::shared_ptr<ItemCountData>& item);
    Routine<> OnSortButtonClicked();
    void GotoShop();

    /// The listed records in list order, and the chosen one (none in the empty state).
    const std::vector<std::shared_ptr<ItemCountData>>& Items() const { return _items; }
    const std::shared_ptr<ItemCountData>& Selecting() const { return _selecting; }
    ItemsListItemScript* CellOf(const ItemCountData* item) const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> UseMedalCoupon(int32_t couponId);
    Routine<> UseUniqueItem(std::shared_ptr<ItemCountData> item);
    void ParkSelectionFrame();
    void RefreshAfterCouponUse(int32_t couponId);

    std::vector<std::shared_ptr<ItemCountData>> _items;
    std::map<const ItemCountData*, Ref<ItemsListItemScript>> _listIcons;
    std::shared_ptr<ItemCountData> _selecting;
    bool _openShopOnDestroy = false;
};

}  // namespace Vesk
