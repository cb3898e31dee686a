/*
 * Fills the jewel shop's list and keeps its rows current. JewelShopScrollList::Init leaves out
 * products that are off sale or that the player may not buy again, then makes a row for each of
 * the others and gives it the purchase callback. A row works out its button label and remaining
 * count from UserData, once in Init and again in OnPurchase, and stores no count of its own. Bind
 * has to run before Init, which writes straight to the bound labels. Between purchases only the
 * sale countdown changes, once a frame.
 */
#include "shop/jewelshop/JewelShopScrollList.h"

#include <algorithm>

#include "core/Time.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/ui/Widgets.h"
#include "platform/PlatformIapManager.h"
#include "tower/common/TowerScreens.h"

namespace Vesk {

namespace {

// The last digit of these types is the number of purchases allowed in a month: 11 and 41 allow
// one, 13 allows three. Init and OnPurchase both take it as type % 10, so a type added here must
// end in its own limit.
bool IsMonthlyCounted(int32_t type) {
    return type == 11 || type == 13 || type == 41;
}

// Rows with monthly_pass set are kept out, whatever their type, because the pass has its own check
// against the player's records.
bool IsPeriodProduct(const IapData& row) {
    return (row.type == 31 || row.type == 32) && !row.monthly_pass;
}

}  // namespace

// --- A row ---

void JewelShopScrollListItem::Bind(Binder& bind) {
    bind.Child("name", _nameText);
    bind.Child("price", _priceText);
    bind.Child("purchase", _purchaseButton);
    bind.Child("purchaseText", _purchaseButtonText);
    bind.Child("remaining", _remainingText);
    // The template only supplies a label; the countdown component is added to its node here, so
    // _periodText stays unset when there is no "period" child.
    Ref<Label> period;
    bind.Child("period", period);
    if (Label* label = period.Get()) {
        _periodText = label->GetNode().AddComponent<UiTextTime>();
    }
    bind.Child("info", _infoButton);
    bind.Child("picture", _productImage);
    Ref<Node> sprites;
    bind.Child("pictures", sprites);
    if (Node* holder = sprites.Get()) {
        for (const auto& child : holder->Children()) {
            const Image* image = child->GetComponent<Image>();
            // A child without an Image still takes a place, as null, because ProductImageSlot
            // counts positions among the children and a skipped one would shift the pictures after
            // it.
            _productImageSprites.push_back(image != nullptr ? image->sprite : nullptr);
        }
    }
}

void JewelShopScrollListItem::OnCreate() {
    _purchaseButton->onClick.AddListener(*this, &JewelShopScrollListItem::OnPurchaseButton);
    _infoButton->onClick.AddListener(*this, [this] { StartRoutine(OnInfoButton()); });
}

void JewelShopScrollListItem::Init(const IapData& row, IapPurchaseAction purchaseAction) {
    const auto user = UserData::Instance();
    const Timestamp now = Clock::UtcNow();
    _iapData = row;
    _purchaseAction = std::move(purchaseAction);
    _nameText->SetText(GetNameText());
    _priceText->SetText(NetworkService::PlatformIapManager::Instance().GetPriceText(row));
    _productImage->sprite = GetProductImageSprite(row);

    const std::string& productId = row.product_id;
    // Stays empty for products without a counted limit, which hides the remaining label further
    // down. The first matching branch decides, so a limited monthly pass is judged here by its
    // purchase limit and not by whether the pass is active.
    std::optional<int32_t> left;
    if (IsMonthlyCounted(row.type)) {
        // For type 13 with two purchases this month, 13 % 10 - 2 leaves 1; a third brings it to 0
        // and the button is disabled below.
        left = row.type % 10 - UserDataLogic::GetMonthlyCountLimitedProductPurchasedCount(*user, productId, now);
    } else if (IsPeriodProduct(row)) {
        if (UserDataLogic::PeriodProductEnabled(*user, productId, now)) {
            SetLabel("shop_confirm_btn_ok", true);
        }
    } else if (row.type == 81) {
        // The list has already left out one-time products the player may not buy, so a row that
        // exists has its single purchase left.
        left = 1;
    } else if (row.limited) {
        left = UserDataLogic::GetLimitedIapPurchaseLimit(*user, productId) -
               UserDataLogic::GetCountLimitedProductPurchasedCount(*user, productId, now);
    } else if (row.monthly_pass) {
        if (UserDataLogic::IsMonthlyPassActive(*user, now.ToUnixMilliseconds())) {
            SetLabel("shop_purchased", true);
        }
    } else if (row.type != 21) {
        // Reached only by products with no limit, period or pass. Type 21 is exempt and keeps its
        // info button.
        _infoButton->GetNode().SetActive(false);
    }
    if (left.has_value()) {
        if (*left < 1) {
            SetLabel("shop_confirm_btn_ok", true);
        }
        ShowRemaining(*left);
    } else {
        _remainingText->GetNode().Parent()->SetActive(false);
    }

    // Comes after the limit checks so that this text replaces a label they have set.
    if (!user->iapEnabled) {
        _purchaseButtonText->SetText(LocalizeUtil::GetText("jewel_shop_purchase_complete_error_title"));
    }

    if (!row.limited) {
        _periodText->GetNode().SetActive(false);
    } else {
        _periodText->GetNode().SetActive(true);
        // Must be set before UpdateRemainingTime, which would otherwise count from the default 0
        // and show no time left.
        endTime = UserDataLogic::GetLimitedIapEndTime(*user, productId);
        UpdateRemainingTime();
        // The shift is relative to the current position, so it relies on Init running once per
        // row; a second call would move the name by another 10.
        _nameText->GetNode().Rect().anchoredPosition.y += 10;
    }
}

void JewelShopScrollListItem::SetLabel(const std::string& key, bool disable) {
    _purchaseButtonText->SetText(LocalizeUtil::GetText(key));
    if (disable) {
        _purchaseButton->interactable = false;
    }
}

void JewelShopScrollListItem::ShowRemaining(int32_t left) {
    _remainingText->SetText(LocalizeUtil::GetText("shop_purchase_remaining", left));
    _remainingText->GetNode().Parent()->SetActive(true);
}

// Types 1, 11 and 13 get a smaller second line with their jewels. The paid amount is written even
// when it is 0, while the free amount and its " + " appear only above 0.
std::string JewelShopScrollListItem::GetNameText() const {
    std::string name = LocalizeUtil::GetText("iap_name_" + std::to_string(_iapData.id));
    if (_iapData.type == 1 || _iapData.type == 11 || _iapData.type == 13) {
        name += "\n<size=80%>" + LocalizeUtil::GetText("iap_paid_jewel_info", _iapData.jewel_paid);
        if (_iapData.jewel_free > 0) {
            name += " + " + LocalizeUtil::GetText("iap_free_jewel_info", _iapData.jewel_free);
        }
        name += "</size>";
    }
    return name;
}

// The first matching rule wins, and tier alone decides only when no rule by type or pass has
// matched. Type 58 gives slot 8 at tier 2 and slot 15 at tier 1; at tier 3, without a pass, it
// falls through to slot 1. Slots are positions in the template's picture list, so the two must
// change together.
int JewelShopScrollListItem::ProductImageSlot(const IapData& row) {
    const int32_t type = row.type;
    const int32_t tier = row.tier;
    if (type == 11 || type == 13) {
        return 5;
    }
    if (type == 21) {
        return 12;
    }
    if (type == 31) {
        return 6;
    }
    if (type == 32 && !row.monthly_pass) {
        return 7;
    }
    if (type == 41 || (type == 58 && tier == 2)) {
        return 8;
    }
    if (type == 51 || type == 52 || (type == 59 && tier == 2)) {
        return 9;
    }
    if (type == 59 && tier == 1) {
        return 17;
    }
    if (type == 53 || type == 54) {
        return 10;
    }
    if (type == 55 || type == 56) {
        return 11;
    }
    if (type == 57) {
        return 14;
    }
    if (type == 81) {
        return 13;
    }
    if (type == 58 && tier == 1) {
        return 15;
    }
    if (type == 60 && tier == 2) {
        return 19;
    }
    if (type == 60 && tier == 1) {
        return 18;
    }
    if (type == 60 && (tier == 3 || tier == 4)) {
        return 20;
    }
    if (row.monthly_pass) {
        return 16;
    }
    // Tier bands for the rest: up to 2 gives slot 0, 3 to 8 slot 1, 9 to 18 slot 2, 19 to 31 slot
    // 3, and above that slot 4.
    if (tier < 3) {
        return 0;
    }
    if (tier <= 8) {
        return 1;
    }
    if (tier <= 18) {
        return 2;
    }
    if (tier <= 31) {
        return 3;
    }
    return 4;
}

std::shared_ptr<const Sprite> JewelShopScrollListItem::GetProductImageSprite(const IapData& row) const {
    const auto slot = static_cast<size_t>(ProductImageSlot(row));
    // A template with fewer pictures than slots yields null here instead of a read past the end.
    return slot < _productImageSprites.size() ? _productImageSprites[slot] : nullptr;
}

void JewelShopScrollListItem::OnFrame() {
    UpdateRemainingTime();
}

void JewelShopScrollListItem::UpdateRemainingTime() {
    if (!_iapData.limited) {
        return;
    }
    // Rounded down to whole seconds, so 1500 ms shows as 1. The floor of 0 keeps the countdown at
    // zero when the sale ends while the shop is open.
    const int64_t seconds = std::max<int64_t>((endTime - Clock::NowUnixMilliseconds()) / 1000, 0);
    _periodText->SetTimeAmount(static_cast<float>(seconds));
}

void JewelShopScrollListItem::OnPurchaseButton() {
    if (_purchaseAction) {
        _purchaseAction(_iapData);
    }
}

Routine<> JewelShopScrollListItem::OnInfoButton() {
    if (IPopupManager* popups = TowerScreens::Popups()) {
        // The body text is looked up by product id, so a product whose info button stays visible
        // needs its own iap_info_ text.
        co_await popups->ShowScrollMessagePopup(LocalizeUtil::GetText("jewel_shop_product_info_title"),
                                                LocalizeUtil::GetText("iap_info_" + std::to_string(_iapData.id)),
                                                LocalizeUtil::GetText("ui_common_ok"));
    }
}

// Reads the records afresh, so the purchase must already be in UserData when this is called.
// Unlike the single chain in Init, the later checks are independent, so a limited monthly pass is
// tested both as a pass and against its limit.
void JewelShopScrollListItem::OnPurchase() {
    const auto user = UserData::Instance();
    const Timestamp now = Clock::UtcNow();
    const std::string& productId = _iapData.product_id;
    if (IsPeriodProduct(_iapData)) {
        if (UserDataLogic::PeriodProductEnabled(*user, productId, now)) {
            SetLabel("shop_purchased", true);
        }
    } else if (_iapData.type == 81) {
        // The row's node is going away, so the return keeps the code below from touching its
        // labels.
        Destroy(GetNode());
        return;
    }
    if (IsMonthlyCounted(_iapData.type)) {
        const int32_t left =
            _iapData.type % 10 - UserDataLogic::GetMonthlyCountLimitedProductPurchasedCount(*user, productId, now);
        if (left <= 0) {
            SetLabel("shop_purchased", true);
        }
        _remainingText->SetText(LocalizeUtil::GetText("shop_purchase_remaining", left));
    }
    if (_iapData.monthly_pass && UserDataLogic::IsMonthlyPassActive(*user, now.ToUnixMilliseconds())) {
        SetLabel("shop_purchased", true);
    }
    if (_iapData.limited) {
        const int32_t left = UserDataLogic::GetLimitedIapPurchaseLimit(*user, productId) -
                             UserDataLogic::GetCountLimitedProductPurchasedCount(*user, productId, now);
        if (left <= 0) {
            SetLabel("shop_purchased", true);
        }
        _remainingText->SetText(LocalizeUtil::GetText("shop_purchase_remaining", left));
    }
}

VESK_SCRIPT(JewelShopScrollListItem);

// --- The list ---

void JewelShopScrollList::Bind(Binder& bind) {
    bind.Child("listParent", _listParent);
}

void JewelShopScrollList::Init(const std::vector<std::shared_ptr<const IapData>>& rows,
                               IapPurchaseAction purchaseAction, int64_t nowMs) {
    const auto user = UserData::Instance();
    for (const auto& row : rows) {
        // Checked only while the list is built: a sale that ends later leaves its row in place
        // with the countdown at zero.
        if (row->limited && !UserDataLogic::IsLimitedIapSalesPeriod(*user, row->product_id, nowMs)) {
            continue;
        }
        if (row->type == 81 && !UserDataLogic::CanOneTimeTypePurchace(*user, row->product_id)) {
            continue;
        }
        auto& item = Vesk::Instantiate<JewelShopScrollListItem>(_scrollListItemTemplate, _listParent.Get());
        item.Init(*row, purchaseAction);
    }
}

// Walks the child nodes instead of keeping a list, so a row that destroys itself needs no clean-up
// here. The plain pointers do not keep rows alive and are meant for immediate use.
std::vector<JewelShopScrollListItem*> JewelShopScrollList::Items() const {
    std::vector<JewelShopScrollListItem*> items;
    if (Node* parent = _listParent.Get()) {
        for (const auto& child : parent->Children()) {
            auto* item = child->GetComponent<JewelShopScrollListItem>();
            if (item != nullptr && !child->IsDestroying()) {
                items.push_back(item);
            }
        }
    }
    return items;
}

// Also null for a product that Init left out and for a one-time row that has just destroyed
// itself, so callers must test the result.
JewelShopScrollListItem* JewelShopScrollList::GetItem(int32_t iapId) const {
    for (JewelShopScrollListItem* item : Items()) {
        if (item->IapId() == iapId) {
            return item;
        }
    }
    return nullptr;
}

VESK_SCRIPT(JewelShopScrollList);

}  // namespace Vesk
