#pragma once

// The jewel shop's product list: one row per store product on sale now. Each row decides from the product's kind, its
// sale window and the player's purchase records whether it can still be bought, and labels its purchase button so;
// after a purchase in the open shop the shop asks the row to relabel itself, and a one-time row removes itself. Rows
// are made once when the shop opens and refreshed in place; a disabled purchase button is never enabled again. A row
// keeps a copy of its product, so a refresh of the tables does not reach into it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ShopTables.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Button;
class Image;
class Label;
class UiTextTime;
struct Sprite;

using IapPurchaseAction = std::function<void(const IapData&)>;

class JewelShopScrollListItem final : public Component {
public:
    static constexpr int PRODUCT_IMAGE_COUNT = 21;

    Ref<Label> _nameText;
    Ref<Label> _priceText;
    Ref<Button> _purchaseButton;
    Ref<Label> _purchaseButtonText;
    Ref<Label> _remainingText;
    Ref<UiTextTime> _periodText;
    Ref<Button> _infoButton;
    Ref<Image> _productImage;
    std::vector<std::shared_ptr<const Sprite>> _productImageSprites;
    /// The end of the product's sale window, Unix milliseconds.
    int64_t endTime = 0;

    void Init(const IapData& row, IapPurchaseAction purchaseAction);
    int32_t IapId() const { return _iapData.id; }
    const IapData& Data() const { return _iapData; }
    std::string GetNameText() const;
    std::shared_ptr<const Sprite> GetProductImageSprite(const IapData& row) const;
    /// The picture slot of a product (what GetProductImageSprite shows).
    static int ProductImageSlot(const IapData& row);
    void UpdateRemainingTime();
    void OnPurchaseButton();
    Routine<> OnInfoButton();
    /// Relabels the row after a purchase in the open shop.
    void OnPurchase();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetLabel(const std::string& key, bool disable);
    void ShowRemaining(int32_t left);

    IapData _iapData;
    IapPurchaseAction _purchaseAction;
};

class JewelShopScrollList final : public Component {
public:
    static constexpr std::string_view ITEM_TEMPLATE = "Shop/JewelShopListItem";

    Ref<Node> _listParent;
    std::string _scrollListItemTemplate{ITEM_TEMPLATE};

    void Init(const std::vector<std::shared_ptr<const IapData>>& rows, IapPurchaseAction purchaseAction, int64_t nowMs);
    /// The live row of a product, or null.
    JewelShopScrollListItem* GetItem(int32_t iapId) const;
    std::vector<JewelShopScrollListItem*> Items() const;

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
