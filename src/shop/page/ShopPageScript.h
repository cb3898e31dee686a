#pragma once

// The shop page of the main scene: three tabs, each a paged product list. Daily goods are bought with jewels, one
// unit paid by a rewarded video, or free; towers on sale with their medals, happy medals making up a shortfall; and
// the medals of every unlocked tower for happy medals, one for one. A tap on a row's buy button runs one purchase
// routine, whose popups are modal, so a second tap cannot start another while one is shown.
//
// The lists are built once when the page is created and change afterwards only by purchases (rows marked, a bought
// tower removed) and by the daily list's rebuild after a change of the game day. The page follows the held happy
// medals from creation until it is destroyed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "shop/purchase/ShopPurchasePopups.h"

namespace Vesk {

class Button;
class DailyShopRemainingAreaScript;
class Label;
class ShopProductList;
class ShopProductListItem;
class TowerShopBadge;

class ShopPageScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Pages/ShopPage";
    /// The exchange of tower medals for happy medals is known to the server by the medal's item id.
    static constexpr int32_t MEDAL_EXCHANGE_ID_BASE = 200000;

    enum class ShopType : int32_t { Daily = 0, Tower = 1, TowerMedal = 2 };

    Ref<ShopProductList> _productDailyList;
    Ref<ShopProductList> _productTowerList;
    Ref<ShopProductList> _productMedalList;
    Ref<Button> _dailyToggle;
    Ref<Button> _towerToggle;
    Ref<Button> _medalToggle;
    Ref<TowerShopBadge> _towerShopBadge;
    Ref<Node> _dailyMasseageImage;
    Ref<Node> _towerMasseageImage;
    Ref<Node> _medalMasseageImage;
    Ref<Button> _allCancelButton;
    Ref<Button> _allSelectButton;
    Ref<Button> _selectedItemBuyButton;
    Ref<Label> _totalPriceText;
    Ref<Label> _haveHappyMedalText;
    Ref<DailyShopRemainingAreaScript> _remainingArea;

    /// The rows of each tab, built from the tables and the user state now.
    static ShopRows DailyRows();
    static ShopRows TowerRows(int64_t now);
    static ShopRows MedalRows();

    void InitList();
    void InitDailyScrollView();
    void InitTowerScrollView();
    void InitMedalScrollView();
    void SetUI(ShopType type);
    void Buy(ShopProductListItem& row);
    void ShowMedalShop() { SetUI(ShopType::TowerMedal); }
    void RemainingRefresh();
    void HappyMedalRefresh(int32_t count);
    ShopType CurrentType() const { return _shopType; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    /// Fills one tab's list; a row's buy button buys it, a tap on a row selects it.
    void InitProductList(ShopProductList& list, const ShopRows& rows);
    void OnSelectItem();
    void OnAllSelect();
    void OnAllCancel();
    void OnSelectedBuy();
    Routine<> ShowBuyConfirmPopup(ShopRows rows);
    Routine<> VideoRoad(ShopRows rows, int64_t now);
    Routine<> FreeRoad(ShopRows rows, int64_t now);
    Routine<> PricedRoad(ShopRows rows);
    /// Every row of the tap is marked; a tower-medal purchase refreshes the tower tab's held medals.
    void MarkBought(const ShopRows& rows);
    Routine<> ShowFreeResult(ShopRows rows);

    std::string _shopConfirmPopupTemplate{ShopConfirmPopup::TEMPLATE};
    std::string _shopAdConfirmPopupTemplate{ShopAdConfirmPopupScript::TEMPLATE};
    std::string _shopResultPopupTemplate{ShopResultPopup::TEMPLATE};
    std::string _shopFreeResultPopupTemplate{ShopFreeResultPopupScript::TEMPLATE};
    std::string _rewardVideoPopupTemplate{ShopAdConfirmPopupScript::REWARD_VIDEO_POPUP_TEMPLATE};
    ShopType _shopType = ShopType::Daily;
};

}  // namespace Vesk
