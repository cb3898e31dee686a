#pragma once

// The popups every shop buys through: the confirm popup (what is bought, the currency before and after, happy medals
// that make up for missing tower medals, a count selector) with its four buys, the result popup, the video confirm
// popup of daily video rows and the result popup of free and video purchases, with the item areas they show.
//
// Guarantees: the rows are shared with the page that opened the popup, so a row the page marks sold out is seen here
// too. The confirm popup checks on the client first and refuses with a message, sending nothing; it reports at most
// one purchase, and only once the server has accepted it (the service routine has already applied the answer). While
// a call is pending the popup holds its own block key with the wait indicator, released by a scope guard however the
// routine ends. A popup lives from its opener's `Instantiate` until it closes; the opener reads `IsDailyReresh`,
// `Result` or the reported pair after the close.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/api/KeptRecords.h"
#include "data/api/ShopData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Image;
class ItemIconNumTextScript;
class Label;
class PurchaseCountSelectArea;
class UiButtonScript;

/// A shop row as the pages, the list rows and the popups share it.
using ShopRow = std::shared_ptr<ShopData>;
using ShopRows = std::vector<ShopRow>;

namespace ShopPurchase {

/// What the rows give: their items grouped by kind and id in the order of first appearance, the per-unit counts of a
/// group summed.
std::vector<ItemCountData> ShopDataToRewardData(const ShopRows& rows);
/// The name of the currency a row is priced in, as the messages and labels say it.
std::string CurrencyText(ItemType currencyType);
/// The item's name as the confirm areas show it: with its count for counted kinds, by its tower for a tower, empty
/// for other kinds. `nameAwakeItems` names the four awake items too (the list rows do).
std::string ConfirmItemName(const ItemCountData& item, bool nameAwakeItems);
/// Today's purchases of a daily row, or the purchases of an event row in its own shop.
int32_t PurchasedCount(const ShopData& row);

}  // namespace ShopPurchase

/// One item bought, with its held amount before and after.
class ShopConfirmOneItemArea : public Component {
public:
    Ref<ItemIconNumTextScript> _productIcon;
    Ref<Label> _itemNameText;
    Ref<Label> _itemBeforeHaveCountText;
    Ref<Label> _itemAfterHaveCountText;
    Ref<Node> _haveCountArea;

    void Init(const ShopRows& rows, bool isResult);
    void PurchaseCountChange(int count);
    void SetItemName();
    void SetHaveCount();
    int PurchaseCount() const { return _purchaseCount; }
    const ItemCountData& ItemCount() const { return _itemCountData; }

    void Bind(Binder& bind) override;

private:
    int _purchaseCount = 1;
    ItemCountData _itemCountData;
    bool _isResult = false;
};

/// One row of the several-items list.
class ShopConfirmListItem : public Component {
public:
    Ref<ItemIconNumTextScript> _productIcon;
    Ref<Label> _itemNameText;
    Ref<Label> _itemBeforeHaveCountText;
    Ref<Label> _itemAfterHaveCountText;

    void Init(const ItemCountData& record, bool isResult);

    void Bind(Binder& bind) override;
};

/// Several items bought at once, one list row each.
class ShopConfirmMultipleItemArea : public Component {
public:
    static constexpr std::string_view LIST_ITEM_TEMPLATE = "Shop/ConfirmListItem";

    Ref<Node> _productConfirmListItemParent;

    void Init(const ShopRows& rows, bool isResult);
    void Init(const std::vector<ItemCountData>& items, bool isResult);
    void RefleshScrollListPos();

    void Bind(Binder& bind) override;

private:
    std::string _productConfirmListItemTemplate{LIST_ITEM_TEMPLATE};
};

class ShopConfirmPopup : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/ShopConfirmPopup";
    /// The most units of an unlimited event-point row one purchase takes.
    static constexpr int EVENT_PURCHACE_SELECT_LIMIT = 100;

    /// After a successful purchase: (units bought, happy medals used).
    using PurchaseAction = std::function<void(int, int)>;

    Ref<Label> _titleText;
    Ref<Label> _confirmCheckText;
    Ref<Label> _currencyLabelText;
    Ref<ShopConfirmOneItemArea> _oneItemArea;
    Ref<ShopConfirmMultipleItemArea> _multipleItemArea;
    Ref<ItemIconNumTextScript> _currencyBeforeHaveCountText;
    Ref<ItemIconNumTextScript> _currencyAfterHaveCountText;
    Ref<ItemIconNumTextScript> _medalBeforeHaveCountText;
    Ref<ItemIconNumTextScript> _medalAfterHaveCountText;
    Ref<UiButtonScript> _cancelButton;
    Ref<UiButtonScript> _confirmButton;
    Ref<PurchaseCountSelectArea> _purchaseCountSelectArea;

    void Init(ShopRows rows, PurchaseAction onPurchaseAction, std::optional<Api::EventData> eventData,
              std::optional<Api::VelmorApiData> velmorData);
    void OnCountChange(int count);
    void Purchase();
    void Close();

    bool IsDailyReresh() const { return _isDailyReresh; }
    int Count() const;
    int Price() const { return _price; }
    /// The held amount of the currency the first row is priced in.
    int32_t CurrencyCount() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    void SetItemArea();
    void SetCountSelectArea();
    void SetConfirmText(int total);
    void SetCurrencyCount();
    void SetHappyMedalCount();
    bool ShowsHappyMedals() const;

    Routine<> PurchaseRoutine();
    Routine<> Buy();
    Routine<> TowerBuy();
    Routine<> EventBuy();
    Routine<> VelmorBuy();
    Routine<> Refuse(std::string title, std::string text);
    Routine<> RefuseShortOfCurrency();

    ShopRows _shopDatas;
    int _price = 0;
    ItemType _shopItemType = ItemType::None;
    ItemType _currencyType = ItemType::None;
    std::optional<Api::EventData> _eventData;
    std::optional<Api::VelmorApiData> _velmorData;
    PurchaseAction _onPurchaseAction;
    bool _isDailyReresh = false;
    bool _purchasing = false;
};

class ShopResultPopup : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/ShopResultPopup";

    Ref<Label> _titleText;
    Ref<Label> _confirmCheckText;
    Ref<Label> _currencyLabelText;
    Ref<ShopConfirmOneItemArea> _oneItemArea;
    Ref<ShopConfirmMultipleItemArea> _multipleItemArea;
    Ref<ItemIconNumTextScript> _currencyBeforeHaveCountText;
    Ref<ItemIconNumTextScript> _currencyAfterHaveCountText;
    Ref<ItemIconNumTextScript> _medalBeforeHaveCountText;
    Ref<ItemIconNumTextScript> _medalAfterHaveCountText;
    Ref<UiButtonScript> _okButton;

    void Init(ShopRows rows, int purchaseCount, int useHappyMedalCount, std::optional<Api::EventData> eventData,
              std::optional<Api::VelmorApiData> velmorData);
    void Close();

    void Bind(Binder& bind) override;

private:
    int32_t CurrencyCount() const;

    ShopRows _shopDatas;
    int _price = 0;
    ItemType _shopItemType = ItemType::None;
    ItemType _currencyType = ItemType::None;
    std::optional<Api::EventData> _eventData;
    std::optional<Api::VelmorApiData> _velmorData;
};

/// The confirm popup of a daily row paid by a rewarded video: it plays the video and buys one unit.
class ShopAdConfirmPopupScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/ShopAdConfirmPopup";
    static constexpr std::string_view REWARD_VIDEO_POPUP_TEMPLATE = "Platform/RewardVideoPopup";

    Ref<ShopConfirmOneItemArea> _oneItemArea;
    Ref<UiButtonScript> _cancelButton;
    Ref<UiButtonScript> _confirmButton;

    void Init(ShopRows rows);
    void Close();

    bool IsDailyReresh() const { return _isDailyReresh; }
    bool Result() const { return _result; }

    void Bind(Binder& bind) override;

private:
    Routine<> VideoPurchase();

    std::string _rewardVideoPopupTemplate{REWARD_VIDEO_POPUP_TEMPLATE};
    ShopRows _shopDatas;
    bool _isDailyReresh = false;
    bool _result = false;
};

/// Plays the daily shop's rewarded video from the template at `videoTemplate`, then buys one unit of `row` under a
/// screen block of `blockKey`; an accepted purchase counts as a watched video for the missions and is reported. True
/// once the server has accepted it; false when the video was not watched to its end or the call failed.
Routine<bool> WatchVideoAndBuyDaily(const void* blockKey, std::string videoTemplate, ShopRow row, int64_t now);

/// What a free or video purchase gave.
class ShopFreeResultPopupScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/ShopFreeResultPopup";

    Ref<ShopConfirmOneItemArea> _oneItemArea;
    Ref<UiButtonScript> _okButton;

    void Init(ShopRows rows);
    void Close();

    void Bind(Binder& bind) override;

private:
    ShopRows _shopDatas;
};

}  // namespace Vesk
