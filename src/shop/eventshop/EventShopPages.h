#pragma once

// The two shops that sell for event currencies: the theme event's point shop and the collaboration's shop. Each is a
// page of the main scene; its opener shows it and hands over the event record in the same step, before its first
// frame, and the rows are built once on that frame from the record. The page stays usable after the shop's period
// has ended: the confirm popup refuses the purchase then. The held-points text changes only after a purchase here.

#include <optional>
#include <string>
#include <string_view>

#include "data/api/KeptRecords.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "shop/purchase/ShopPurchasePopups.h"

namespace Vesk {

class Label;
class ShopProductList;
class ShopProductListItem;
class UiButtonScript;

/// What both event shops share: the back button, the product list, the held points and the purchase routine.
class EventShopPageBase : public Component {
public:
    Ref<UiButtonScript> _backButton;
    Ref<ShopProductList> _productList;
    Ref<Label> _haveEventPointText;

    void InitScrollView();
    void Buy(ShopProductListItem& row);
    void OnBack();
    virtual void SetPoint() = 0;
    virtual ShopRows Rows() const = 0;

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    virtual void OnFirstFrame() {}
    virtual std::optional<Api::EventData> EventRecord() const { return std::nullopt; }
    virtual std::optional<Api::VelmorApiData> VelmorRecord() const { return std::nullopt; }

private:
    Routine<> PurchaseRoutine(ShopRows rows);

    std::string _shopConfirmPopupTemplate{ShopConfirmPopup::TEMPLATE};
    std::string _shopResultPopupTemplate{ShopResultPopup::TEMPLATE};
};

class EventShopPageScript : public EventShopPageBase {
public:
    static constexpr std::string_view TEMPLATE = "Pages/EventShopPage";

    void SetEventData(Api::EventData eventData) { _eventData = eventData; }
    const Api::EventData& EventData() const { return _eventData; }
    void SetPoint() override;
    ShopRows Rows() const override;
    /// The point shop's rows of an event at `now`: the second half's rows only while it runs.
    static ShopRows RowsOf(const Api::EventData& eventData, int64_t now);

protected:
    void OnFirstFrame() override;
    std::optional<Api::EventData> EventRecord() const override { return _eventData; }

private:
    Api::EventData _eventData;
};

class VelmorShopPageScript : public EventShopPageBase {
public:
    static constexpr std::string_view TEMPLATE = "Pages/VelmorShopPage";

    void SetEventData(Api::VelmorApiData velmorData) { _velmorData = velmorData; }
    void SetPoint() override;
    ShopRows Rows() const override;
    static ShopRows RowsOf(const Api::VelmorApiData& velmorData);

protected:
    std::optional<Api::VelmorApiData> VelmorRecord() const override { return _velmorData; }

private:
    Api::VelmorApiData _velmorData;
};

}  // namespace Vesk
