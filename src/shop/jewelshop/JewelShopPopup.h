#pragma once

// The jewel shop and its store purchases. The shop lists the store products on sale now; a product goes through the
// confirm popup, which runs its checks in a fixed order, starts the store purchase, polls the store adapter until it
// has answered and hands the receipt to the server, which grants the product. A purchase that the store completed but
// the server has not accepted stays pending in the adapter; the complete-purchases button sends every pending one
// again. The confirm popup and its result are shared with the collaboration sale.
//
// Lifetimes: the shop lives from its creation until it closes; its rows are made once and refreshed in place. The
// confirm popup lives for one product and may run several attempts; each attempt reports a result through the
// opener's callback, and the opener acts on the last one once the popup has closed. While a store purchase, a receipt
// call or a complete-purchases run is under way, an input blocker keyed by the popup holds all input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ShopTables.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/LocalizeComponents.h"

namespace Vesk {

class Button;
struct Sprite;
class Image;
class ItemIconNumTextScript;
class JewelShopScrollList;
class Label;
class PopupScript;
struct MedalCouponItemData;

namespace StoreFlow {
/// The jewel shop's setting that switches its products off (and the collaboration sale with them).
bool PurchaseDisabled();
/// The message popup with the common OK button, from two text keys.
Routine<> ShowMessageKeys(std::string titleKey, std::string textKey);
/// The first-purchase bonus picture of the current language: the "on" set once the player has bought.
std::shared_ptr<const Sprite> FirstPurchaseBonusSprite(const std::vector<LocalizeUtil::LangSprite>& off,
                                                       const std::vector<LocalizeUtil::LangSprite>& on);
/// Sends each pending store purchase once more, in order, stopping at the first failed call; `onAccepted` hears the
/// product row of each one the server took. False when a call failed.
Routine<> CompletePendingPurchases(const void* blockKey, std::function<void(const IapData&)> onAccepted,
                                   std::shared_ptr<bool> failed);
/// The first-purchase bonus's explanation, its text aligned left; waited for.
Routine<> ShowFirstPurchaseBonusInfo();
/// Shows the popup made from the template at `address` and waits until it has closed.
Routine<> ShowTemplate(std::string address);
/// Asks for the purchase of `row` in the confirm popup made from `confirmTemplate`, which makes the purchase; true
/// once it went through, and then the player has been told so.
Routine<bool> ConfirmPurchase(IapData row, std::string confirmTemplate);
}  // namespace StoreFlow

class JewelShopPopupScript final : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Shop/JewelShopPopup";
    static constexpr std::string_view CONFIRM_TEMPLATE = "Shop/JewelShopConfirmPopup";
    static constexpr std::string_view LEGAL_SPECIFIED_TEMPLATE = "Shop/LegalSpecifiedPopup";
    static constexpr std::string_view LEGAL_PAYMENT_SERVICE_TEMPLATE = "Shop/LegalPaymentServicePopup";

    /// What the confirm popup reports to its opener.
    enum class PurchaseResult : int32_t { Success = 0, Duplicate = 1, Cancel = 2, Close = 3 };

    Ref<Button> _completeButton;
    Ref<Button> _commerceButton;
    Ref<Button> _fundButton;
    Ref<JewelShopScrollList> _productScroll;
    Ref<Label> _paidJewelCountText;
    Ref<Label> _freeJewelCountText;
    Ref<Node> _emptyText;
    std::string _jewelShopConfirmPopupTemplate{CONFIRM_TEMPLATE};
    std::string _legalSpecifiedPopupTemplate{LEGAL_SPECIFIED_TEMPLATE};
    std::string _legalPaymentServicePopupTemplate{LEGAL_PAYMENT_SERVICE_TEMPLATE};
    Ref<Image> _firstPurchaseBonusImage;
    std::vector<LocalizeUtil::LangSprite> _firstPurchaseBonusSpriteOff;
    std::vector<LocalizeUtil::LangSprite> _firstPurchaseBonusSpriteOn;

    void Init();
    void UpdateJewelText(int jewel);
    void RefreshFirstPurchaseBonusImage();
    void PurchaseProduct(const IapData& row);
    Routine<> OnCompleteButton();
    Routine<> OnCommerceButton();
    Routine<> OnFundButton();
    Routine<> OnJewelInfoButton();
    Routine<> OnFirstPurchaseBonusInfoButton();
    void Close();
    PopupScript* Popup() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> Purchase(IapData row);
    bool _buying = false;
    bool _completing = false;
};

class JewelShopConfirmPopupScript final : public Component {
public:
    using PurchaseResult = JewelShopPopupScript::PurchaseResult;
    static constexpr std::string_view MEDAL_COUPON_INFO_TEMPLATE = "Shop/MedalCouponInfoPopup";
    static constexpr double POLL_SECONDS = 0.25;

    Ref<Label> _messageText;
    Ref<Button> _okButton;
    Ref<Button> _cancelButton;
    Ref<Label> _priceLabel;
    Ref<Button> _infoButton;
    std::string _medalCouponInfoPopupTemplate{MEDAL_COUPON_INFO_TEMPLATE};

    void Init(const IapData& row, std::function<void(PurchaseResult)> resultAction);
    void SetText();
    bool IsMedalCouponPack() const;
    void OnPurchase();
    void OnCancel();
    Routine<> OnShowInfo();
    Routine<> ShowCouldNotPurchasePopup(std::string title, std::string message);
    void Close();
    PopupScript* Popup() const;
    /// The first check that refuses the product now, as its message key; empty when none does.
    std::string RefusalOf(int64_t nowMs) const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    Routine<> PurchaseRoutine();
    void Report(PurchaseResult result);

    IapData _iapData;
    std::function<void(PurchaseResult)> _resultAction;
    bool _running = false;
};

class MedalCouponInfoListItemScript final : public Component {
public:
    Ref<Label> _nameText;
    Ref<ItemIconNumTextScript> _itemIcon;

    void Init(const MedalCouponItemData& row);
    void Bind(Binder& bind) override;
};

class MedalCouponInfoPopupScript final : public Component {
public:
    static constexpr std::string_view ITEM_TEMPLATE = "Shop/MedalCouponInfoListItem";

    Ref<Button> _cancelButton;
    Ref<Node> _listParent;
    std::string _medalCouponInfoListItemTemplate{ITEM_TEMPLATE};

    void Init(int32_t couponId);
    void Close();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

}  // namespace Vesk
