/*
 * Builds the product rows of the two event shops and runs a purchase from the pressed row to the
 * result popup. On start the base page writes the held points, asks the derived page for its rows
 * and gives them to the list. A pressed row goes through Buy into PurchaseRoutine, which waits for
 * the confirm popup, refreshes the page when a purchase is reported and then shows the result. The
 * derived pages supply the rows, the points text and the event record that the popups need, so
 * that record must be set before the page starts.
 */
#include "shop/eventshop/EventShopPages.h"

#include <memory>
#include <string>
#include <utility>

#include "core/Time.h"
#include "data/master/ItemTables.h"
#include "data/master/ShopTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "shop/product/ShopProductList.h"
#include "tower/common/TowerScreens.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(EventShopPageScript);
VESK_SCRIPT(VelmorShopPageScript);

// --- Both shops --------------------------------------------------------------------------------------------------

void EventShopPageBase::Bind(Binder& bind) {
    bind.Child("back", _backButton);
    bind.Child("productList", _productList);
    bind.Child("point", _haveEventPointText);
    bind.Handler("OnBack", &EventShopPageBase::OnBack);
}

void EventShopPageBase::OnBack() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    host->OnBack();
}

void EventShopPageBase::OnStart() {
    // The opener has handed over the record by now.
    SetPoint();
    // Rows are read from the event record here, once. A record set after this point would change
    // the points text at its next refresh but not the list.
    InitScrollView();
    OnFirstFrame();
}

void EventShopPageBase::InitScrollView() {
    // The list keeps the callback, so it holds a Ref instead of a bare pointer; once the page is
    // gone, a press does nothing.
    const Ref<EventShopPageBase> self(this);
    _productList->Init(
        Rows(),
        [self](ShopProductListItem& row) {
            if (EventShopPageBase* page = self.Get()) {
                page->Buy(row);
            }
        },
        nullptr);
    _productList->GetNode().SetActive(true);
}

void EventShopPageBase::Buy(ShopProductListItem& row) {
    // The row's data is passed on by value in a list of one, so the routine does not depend on the
    // list widget while it waits for popups.
    StartRoutine(PurchaseRoutine({row.GetShopData()}));
}

Routine<> EventShopPageBase::PurchaseRoutine(ShopRows rows) {
    // Shared by the confirm popup's callback, which writes it, and this routine, which reads it
    // after the popup has closed. It lives on the heap so that the callback stays valid even if
    // the routine ends first. A count of 0 means nothing was bought and skips the result popup.
    auto reported = std::make_shared<std::pair<int, int>>(0, 0);
    auto& confirm = Instantiate<ShopConfirmPopup>(_shopConfirmPopupTemplate);
    const Ref<EventShopPageBase> self(this);
    confirm.Init(
        rows,
        [self, reported](int count, int happyMedals) {
            *reported = {count, happyMedals};
            if (EventShopPageBase* page = self.Get()) {
                // Runs at the moment the purchase is reported, while the confirm popup may still
                // be open, so the list and the points are current by the time the player sees the
                // page again.
                page->_productList->OnPurchasedItem();
                page->SetPoint();
            }
        },
        EventRecord(), VelmorRecord());
    co_await TowerScreens::ShowAndWait(confirm.GetComponent<PopupScript>());
    if (reported->first > 0) {
        auto& result = Instantiate<ShopResultPopup>(_shopResultPopupTemplate);
        result.Init(rows, reported->first, reported->second, EventRecord(), VelmorRecord());
        co_await TowerScreens::ShowAndWait(result.GetComponent<PopupScript>());
    }
    // Needs at least one row; Buy passes exactly one.
    const ItemCountData& item = rows.front()->itemData;
    const auto user = UserData::Instance();
    if (user != nullptr && item.itemType == ItemType::Album && UserDataLogic::IsAlbumPeaceCompleted(*user, item.id)) {
        const auto album = AlbumDataHolder::Instance().Find(item.id, nullptr);
        // It plays for every completed album, so it is not reported as seen.
        UserDataLogic::RunStory(*user, StoryId::COMPLETE_AN_ALBUM, false, std::nullopt, {},
                                {album != nullptr ? album->name() : std::string()});
    }
}

// --- Theme event's point shop ------------------------------------------------------------------------------------

ShopRows EventShopPageScript::RowsOf(const Api::EventData& eventData, int64_t now) {
    ShopRows rows;
    // Worked out once before the loop, so all rows are judged at the same moment. Rows marked for
    // the second half are dropped before it runs; the others are listed in both halves.
    const bool secondHalf = eventData.IsSecondHalfHeld(now);
    for (const auto& each : EventShopHolder::Instance().FindEventType(eventData.eventTypeId)) {
        if (each->second_half && !secondHalf) {
            continue;
        }
        auto row = std::make_shared<ShopData>();
        row->productId = each->no;
        row->eventId = eventData.eventTypeId;
        row->price = each->point;
        row->currencyType = ItemType::EventPoint;
        row->itemData = ItemCountData(each->GetItemType(), each->item_id, each->number);
        row->name = ShopRowName(row->itemData);
        row->productCount = each->limited;
        rows.push_back(std::move(row));
    }
    return rows;
}

ShopRows EventShopPageScript::Rows() const {
    return RowsOf(_eventData, Clock::NowUnixMilliseconds());
}

void EventShopPageScript::SetPoint() {
    const auto user = UserData::Instance();
    _haveEventPointText->SetText(
        std::to_string(user != nullptr ? UserDataLogic::GetEventPointCount(*user, _eventData.id) : 0));
}

void EventShopPageScript::OnFirstFrame() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::THEME_EVEN_SHOPT_DESCRIPTION, true);
    }
}

// --- Collaboration shop ------------------------------------------------------------------------------------------

ShopRows VelmorShopPageScript::RowsOf(const Api::VelmorApiData& velmorData) {
    ShopRows rows;
    for (const auto& each : VelmorShopDataHolder::Instance().FindVelmorType(velmorData.velmorId)) {
        auto row = std::make_shared<ShopData>();
        row->productId = each->id;
        row->velmorId = velmorData.velmorId;
        // The price and the currency are chosen separately and agree when a row sets just one of
        // the two amounts. Point 50 and medal 0 give 50 event points; point 0 and medal 30 give 30
        // tower medals.
        row->price = each->point > 0 ? each->point : each->medal;
        row->currencyType = each->medal > 0 ? ItemType::TowerMedal : ItemType::EventPoint;
        row->itemData = ItemCountData::CreateWithItemIdAndCount(each->item_id, each->item_count);
        row->name = ShopRowName(row->itemData);
        row->productCount = each->buy_limit;
        rows.push_back(std::move(row));
    }
    return rows;
}

ShopRows VelmorShopPageScript::Rows() const {
    return RowsOf(_velmorData);
}

void VelmorShopPageScript::SetPoint() {
    const auto user = UserData::Instance();
    // Shows the collaboration's event points only; rows priced in tower medals draw on a balance
    // this text does not include.
    _haveEventPointText->SetText(std::to_string(user != nullptr ? UserDataLogic::GetVelmorEventPoint(*user) : 0));
}

}  // namespace Vesk
