#pragma once

// The collaboration sale: the store products tied to the collaboration, bought through the jewel shop's confirm popup
// and receipt call, and free products received by watching a rewarded video. Each product has its own purchase limit,
// counted by the server. The home page's button shows while a collaboration schedule is held, carries a mark while a
// free product still has purchases left, and makes the collaboration's start call before the first opening. The whole
// sale obeys the jewel shop's switch: while it is on the button stays hidden and inert.
//
// Lifetimes: the button remembers the first schedule it finds held and never drops it. The popup keeps the schedule
// held when it was made (none when it was made after the end: it then shows 0 time left); its rows are made once and
// refreshed in place. Rows keep copies of their products.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/api/KeptRecords.h"
#include "data/master/ShopTables.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/LocalizeComponents.h"

namespace Vesk {

class Button;
class Image;
class ItemIconNumTextScript;
class Label;
class PopupScript;
class UiTextTime;

class VelmorSaleListItemScript final : public Component {
public:
    Ref<Label> _priceText;
    Ref<Node> _adTextObj;
    Ref<Button> _purchaseButton;
    Ref<Label> _remainingText;
    Ref<Label> _nameText;
    Ref<ItemIconNumTextScript> _itemIconOrigin;

    int32_t IapId() const { return _iapData.id; }
    void Init(const IapData& row, std::function<void(const IapData&)> purchaseAction);
    void SetPrice(int64_t now);
    void SetItemData();
    void OnPurchaseButton();
    void OnPurchase();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    IapData _iapData;
    std::function<void(const IapData&)> _purchaseAction;
};

class VelmorSaleListScript final : public Component {
public:
    Ref<Node> _listParent;
    Ref<VelmorSaleListItemScript> _scrollListItemOrigin;

    void Init(const std::vector<std::shared_ptr<const IapData>>& rows,
              const std::function<void(const IapData&)>& purchaseAction, int64_t nowMs);
    VelmorSaleListItemScript* GetItem(int32_t iapId) const;

    void Bind(Binder& bind) override;
};

class VelmorSalePopupScript final : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/VelmorSalePopup";
    static constexpr std::string_view REWARD_VIDEO_TEMPLATE = "Platform/RewardVideoPopup";

    Ref<Button> _completeButton;
    Ref<Button> _commerceButton;
    Ref<Button> _fundButton;
    Ref<Button> _jewelInfoButton;
    Ref<Button> _firstPurchaseBonusButton;
    Ref<VelmorSaleListScript> _productScroll;
    Ref<Label> _paidJewelCountText;
    Ref<Label> _freeJewelCountText;
    Ref<UiTextTime> _gachaPeriod;
    Ref<Image> _firstPurchaseBonusImage;
    std::vector<LocalizeUtil::LangSprite> _firstPurchaseBonusSpriteOff;
    std::vector<LocalizeUtil::LangSprite> _firstPurchaseBonusSpriteOn;
    /// The schedule held when the popup was made; none when it was made after the end.
    std::shared_ptr<const Api::VelmorApiData> _velmorData;

    PopupScript* Popup() const;
    void Init();
    void UpdateJewelText(int jewel);
    void RefreshFirstPurchaseBonusImage();
    void PurchaseProduct(const IapData& row);
    Routine<> WatchVideo(IapData row, int64_t now);
    Routine<> OnCompleteButton();
    Routine<> OnCommerceButton();
    Routine<> OnFundButton();
    Routine<> OnJewelInfoButton();
    Routine<> OnFirstPurchaseBonusInfoButton();
    void Close();
    /// Seconds the sale still runs: 0 without a schedule and after its end.
    int64_t SecondsLeft(int64_t nowMs) const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Routine<> Purchase(IapData row);
    void RefreshRow(int32_t iapId);
    std::string _rewardVideoPopupTemplate{REWARD_VIDEO_TEMPLATE};
    bool _buying = false;
};

class VelmorSaleButtonScript final : public Component {
public:
    Ref<Button> _eventButton;
    Ref<Node> _exclamationObj;
    std::string _velmorSalePopupTemplate{VelmorSalePopupScript::TEMPLATE};
    std::shared_ptr<const Api::VelmorApiData> _velmorData;

    void ShowExclamation();
    void OnClick();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Routine<> Open();
    Node* Visuals() const;
    bool _disabled = false;
    bool _opening = false;
};

}  // namespace Vesk
