#pragma once

// Turning a medal coupon into tower medals. The coupon popup lists the towers of one coupon that can still take
// medals; the player picks one, and the confirm popup shows the coupon and the medals before and after and sends the
// exchange under its own block key. `IsExchange` turns true only after the server has accepted it; the coupon popup
// then runs its opener's `onUsed` and closes. Cancelling the confirmation leaves the coupon popup open with the same
// choice.
//
// Each popup sits beside the `PopupScript` of its template and lives until it has closed. The records are values:
// list items are found by the identity of the record they were made for, which the popup holds.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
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
struct MedalCouponItemData;

class MedalListItemScript : public Component {
public:
    Ref<ItemIconNumTextScript> _itemIconNumTextScript;

    void SetData(const ItemCountData& record);
    const ItemCountData& GetData() const;

    void Bind(Binder& bind) override;
};

class MedalCouponPopupScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Shop/MedalCouponPopup";
    static constexpr const char* LIST_ITEM_TEMPLATE = "Shop/MedalListItem";
    static constexpr const char* CONFIRM_POPUP_TEMPLATE = "Shop/MedalCouponConfirmPopup";

    Ref<Image> _listSelectingItemFrame;
    Ref<Node> _scrollContentParent;

    void Init(int32_t couponId, std::function<void()> onUsed);
    void AddListIcon(std::shared_ptr<const ItemCountData> record);
    void OnSelectItem(const std::shared_ptr<const ItemCountData>& record);
    Routine<> OnUse();
    void Close();

    const std::vector<std::shared_ptr<const ItemCountData>>& Records() const { return _records; }
    const std::shared_ptr<const ItemCountData>& Selecting() const { return _selectingItemCountData; }
    MedalListItemScript* ListItemOf(const ItemCountData* record) const;

    void Bind(Binder& bind) override;

private:
    std::string _medalListItemTemplate{LIST_ITEM_TEMPLATE};
    std::string _medalCouponConfirmPopupTemplate{CONFIRM_POPUP_TEMPLATE};
    int32_t _couponId = 0;
    std::function<void()> _onUsed;
    std::shared_ptr<const ItemCountData> _selectingItemCountData;
    std::vector<std::shared_ptr<const ItemCountData>> _records;
    std::map<const ItemCountData*, Ref<MedalListItemScript>> _listIcons;
};

class MedalCouponConfirmPopupScript : public Component {
public:
    Ref<Label> _itemName;
    Ref<ItemIconNumTextScript> _medalIcon;
    Ref<ItemIconNumTextScript> _couponBeforeHaveCountText;
    Ref<ItemIconNumTextScript> _couponAfterHaveCountText;
    Ref<ItemIconNumTextScript> _medalBeforeHaveCountText;
    Ref<ItemIconNumTextScript> _medalAfterHaveCountText;

    /// False until the server has accepted the exchange; read by the opener once the popup has closed.
    bool IsExchange = false;

    void Init(const MedalCouponItemData& row);
    Routine<> Confirm();
    void Close();

    void Bind(Binder& bind) override;

private:
    ItemCountData _useItemData;
    std::shared_ptr<ItemCountData> _getItemData;
};

}  // namespace Vesk
