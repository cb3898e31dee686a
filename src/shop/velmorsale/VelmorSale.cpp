/*
 * Runs the sale from the home button down to a single purchase. The button looks for a held
 * schedule, makes the start call if it has not been made yet, then instantiates the popup and
 * waits for it to close. The popup picks the sale's products, hands them to the list with one
 * purchase callback, and the list makes a row for each. A tap travels back through that callback
 * to the popup, which checks the schedule again, then either plays a video and reports it or runs
 * the store confirmation, and afterwards refreshes just the row concerned.
 */
#include "shop/velmorsale/VelmorSale.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/IapApiService.h"
#include "api/VelmorApiService.h"
#include "core/ScopeGuard.h"
#include "core/Time.h"
#include "data/user/EventState.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/Widgets.h"
#include "platform/AdUtil.h"
#include "platform/PlatformIapManager.h"
#include "platform/RewardVideoPopupScript.h"
#include "shop/jewelshop/JewelShopPopup.h"
#include "tower/common/TowerScreens.h"

namespace Vesk {

namespace {

using NetworkService::PlatformIapManager;
namespace IapApiService = NetworkService::IapApiService;

// Copies the per-language sprites off an image component that serves only as their holder. A child
// that is not found gives an empty list, so the caller needs no check of its own.
std::vector<LocalizeUtil::LangSprite> SpritesOf(Binder& bind, std::string_view name) {
    Ref<LocalizeImage> image;
    bind.Child(name, image);
    return image ? image->langSprites : std::vector<LocalizeUtil::LangSprite>{};
}

// Gives null both when no user is loaded and when no schedule is held at this moment, so callers
// test one thing only.
std::shared_ptr<const Api::VelmorApiData> HeldNow() {
    const auto user = UserData::Instance();
    return user != nullptr ? UserDataLogic::GetHeldVelmorData(*user, Clock::NowUnixMilliseconds()) : nullptr;
}

// Shows or hides the blocker under a key made from the caller's address, so each true must be
// followed by a false with the same pointer. Without a blocker manager both do nothing.
void Block(const void* key, bool on) {
    if (IBlockerManager* blockers = TowerScreens::Blockers()) {
        if (on) {
            blockers->ShowBlocker(BlockKey(key), true);
        } else {
            blockers->HideBlocker(BlockKey(key));
        }
    }
}

// Purchases left is the product's limit minus the user's count for it at the current time: a limit
// of 3 with 2 bought gives 1. Callers test for zero or less rather than for zero alone. A loaded
// user is required, as the pointer is used unchecked.
int32_t LeftOf(const IapData& row) {
    const auto user = UserData::Instance();
    return row.purchase_limit -
           UserDataLogic::GetCountVelmorSaleProductPurchasedCount(*user, row.product_id, Clock::UtcNow());
}

}  // namespace

// --- A row ---

void VelmorSaleListItemScript::Bind(Binder& bind) {
    bind.Child("price", _priceText);
    bind.Child("adText", _adTextObj);
    bind.Child("purchase", _purchaseButton);
    bind.Child("remaining", _remainingText);
    bind.Child("name", _nameText);
    bind.Child("itemIcon", _itemIconOrigin);
}

void VelmorSaleListItemScript::OnCreate() {
    _purchaseButton->onClick.AddListener(*this, &VelmorSaleListItemScript::OnPurchaseButton);
}

// Fills the row from its own copy of the product. The copy must be stored first, because SetPrice
// and SetItemData both read it. This is meant to run once for each row: a second call would add
// the item icons again.
void VelmorSaleListItemScript::Init(const IapData& row, std::function<void(const IapData&)> purchaseAction) {
    _iapData = row;
    _purchaseAction = std::move(purchaseAction);
    // The pack's name heads its contents, as in the jewel shop, so a row is more than a few icons.
    _nameText->SetText(LocalizeUtil::GetText("iap_name_" + std::to_string(row.id)));
    SetPrice(Clock::NowUnixMilliseconds());
    SetItemData();
}

// The price label and the video label exclude each other: a rewarded-video row hides its price, a
// paid row hides the video text. The time argument is not used.
void VelmorSaleListItemScript::SetPrice(int64_t /*now*/) {
    const bool video = _iapData.video_reward;
    _priceText->GetNode().SetActive(!video);
    _adTextObj->SetActive(video);
    if (!video) {
        _priceText->SetText(PlatformIapManager::Instance().GetPriceText(_iapData));
    }
    const int32_t left = LeftOf(_iapData);
    // The button is only ever switched off here, not on again. A row that reaches zero stays
    // untappable until the popup is made anew.
    if (left <= 0) {
        _purchaseButton->interactable = false;
    }
    _remainingText->SetText(LocalizeUtil::GetText("shop_purchase_remaining", left));
    _remainingText->GetNode().Parent()->SetActive(true);
    // Runs after the price was written, so the notice replaces it on paid rows. On a video row the
    // price node is inactive and the change is not seen.
    if (!UserData::Instance()->iapEnabled) {
        _priceText->SetText(LocalizeUtil::GetText("jewel_shop_purchase_complete_error_title"));
    }
}

void VelmorSaleListItemScript::SetItemData() {
    Node& origin = _itemIconOrigin->GetNode();
    // Each item of the pack becomes a fresh icon beside the placeholder, under the same parent.
    // The placeholder contributes its position in the tree, not its looks.
    for (const ItemCountData& record : _iapData.GetPackItemList()) {
        Node& icon = Vesk::Instantiate("Widget/ItemIcon", origin.Parent());
        if (auto* script = icon.GetComponent<ItemIconNumTextScript>()) {
            script->SetData(record, false);
        }
    }
    origin.SetActive(false);
}

void VelmorSaleListItemScript::OnPurchaseButton() {
    if (_purchaseAction) {
        _purchaseAction(_iapData);
    }
}

// Called by the popup after a purchase went through. It counts again from the user's data instead
// of subtracting one, so it gives the right number however often it is called.
void VelmorSaleListItemScript::OnPurchase() {
    const int32_t left = LeftOf(_iapData);
    if (left <= 0) {
        _purchaseButton->interactable = false;
    }
    _remainingText->SetText(LocalizeUtil::GetText("shop_purchase_remaining", left));
}

VESK_SCRIPT(VelmorSaleListItemScript);

// --- The list ---

void VelmorSaleListScript::Bind(Binder& bind) {
    bind.Child("listParent", _listParent);
    bind.Child("itemOrigin", _scrollListItemOrigin);
}

// Makes one row for each product, in the order given, and then hides the sample row that the
// layout contains. Nothing removes earlier rows, so it expects to be called once.
void VelmorSaleListScript::Init(const std::vector<std::shared_ptr<const IapData>>& rows,
                                const std::function<void(const IapData&)>& purchaseAction, int64_t /*nowMs*/) {
    for (const auto& row : rows) {
        auto& item = Vesk::Instantiate<VelmorSaleListItemScript>("Shop/VelmorSaleListItem", _listParent.Get());
        item.Init(*row, purchaseAction);
    }
    _scrollListItemOrigin->GetNode().SetActive(false);
}

VelmorSaleListItemScript* VelmorSaleListScript::GetItem(int32_t iapId) const {
    for (const auto& child : _listParent->Children()) {
        auto* item = child->GetComponent<VelmorSaleListItemScript>();
        // The sample row can sit among the same children without ever having received a product,
        // so it is ruled out before ids are compared.
        if (item != nullptr && item != _scrollListItemOrigin.Get() && item->IapId() == iapId) {
            return item;
        }
    }
    return nullptr;
}

VESK_SCRIPT(VelmorSaleListScript);

// --- The popup ---

void VelmorSalePopupScript::Bind(Binder& bind) {
    bind.Child("complete", _completeButton);
    bind.Child("commerce", _commerceButton);
    bind.Child("fund", _fundButton);
    bind.Child("jewelInfo", _jewelInfoButton);
    bind.Child("firstPurchaseBonusButton", _firstPurchaseBonusButton);
    bind.Child("productScroll", _productScroll);
    bind.Child("paidJewelCount", _paidJewelCountText);
    bind.Child("freeJewelCount", _freeJewelCountText);
    Ref<Label> period;
    bind.Child("period", period);
    if (Label* label = period.Get()) {
        // The countdown is a component added to the period label's own node. Later code sets its
        // time without a check, so the layout has to contain that label.
        _gachaPeriod = label->GetNode().AddComponent<UiTextTime>();
    }
    bind.Child("firstPurchaseBonus", _firstPurchaseBonusImage);
    _firstPurchaseBonusSpriteOff = SpritesOf(bind, "firstPurchaseBonusOff");
    _firstPurchaseBonusSpriteOn = SpritesOf(bind, "firstPurchaseBonusOn");
}

PopupScript* VelmorSalePopupScript::Popup() const {
    return GetComponent<PopupScript>();
}

void VelmorSalePopupScript::OnCreate() {
    _completeButton->onClick.AddListener(*this, [this] { StartRoutine(OnCompleteButton()); });
    _commerceButton->onClick.AddListener(*this, [this] { StartRoutine(OnCommerceButton()); });
    _fundButton->onClick.AddListener(*this, [this] { StartRoutine(OnFundButton()); });
    _jewelInfoButton->onClick.AddListener(*this, [this] { StartRoutine(OnJewelInfoButton()); });
    _firstPurchaseBonusButton->onClick.AddListener(*this, [this] { StartRoutine(OnFirstPurchaseBonusInfoButton()); });
    // The frame's close button is the popup's back key.
    if (PopupScript* popup = Popup()) {
        popup->onBackKey.AddListener(*this, &VelmorSalePopupScript::Close);
    }
    if (const auto user = UserData::Instance()) {
        // The listener is registered under this popup and OnDestroy removes it by the same key.
        // Without that removal, a change of jewels would still call into a popup that is gone.
        user->jewel.AddListener(*this, [this](const int& jewel) { UpdateJewelText(jewel); });
    }
    // The schedule has to be fetched before the countdown is set below, because SecondsLeft reads
    // it.
    _velmorData = HeldNow();
    Init();
    _gachaPeriod->SetTimeAmount(static_cast<float>(SecondsLeft(Clock::NowUnixMilliseconds())));
}

void VelmorSalePopupScript::OnFrame() {
    _gachaPeriod->SetTimeAmount(static_cast<float>(SecondsLeft(Clock::NowUnixMilliseconds())));
}

int64_t VelmorSalePopupScript::SecondsLeft(int64_t nowMs) const {
    // A popup made once the schedule has ended holds none, and then has nothing left to count.
    if (_velmorData == nullptr) {
        return 0;
    }
    // Whole seconds, rounded down and held at zero: an end at 10500 with now at 8000 leaves 2500
    // ms and gives 2. Once the end has passed the difference is negative and 0 is returned.
    return std::max<int64_t>((_velmorData->endTime - nowMs) / 1000, 0);
}

void VelmorSalePopupScript::OnDestroy() {
    if (const auto user = UserData::Instance()) {
        user->jewel.RemoveListeners(*this);
    }
}

// Keeps the products flagged for both the shop and this sale, builds the list from them and fills
// the texts that depend on the user.
void VelmorSalePopupScript::Init() {
    std::vector<std::shared_ptr<const IapData>> rows;
    for (const auto& row : IapDataHolder::Instance().FindPlatform()) {
        if (row->shop && row->velmor_limited) {
            rows.push_back(row);
        }
    }
    // The callback is stored in every row, so it holds a reference that can be tested instead of a
    // bare pointer. A tap that arrives after the popup is gone then does nothing.
    const Ref<VelmorSalePopupScript> self(this);
    _productScroll->Init(
        rows,
        [self](const IapData& row) {
            if (VelmorSalePopupScript* sale = self.Get()) {
                sale->PurchaseProduct(row);
            }
        },
        Clock::NowUnixMilliseconds());
    UpdateJewelText(0);
    RefreshFirstPurchaseBonusImage();
}

// The argument is ignored: it is a total, while the popup shows free and paid jewels apart, so
// both are read from the user. That is why Init can pass 0.
void VelmorSalePopupScript::UpdateJewelText(int /*jewel*/) {
    if (const auto user = UserData::Instance()) {
        _freeJewelCountText->SetText(std::to_string(user->freeJewel.value()));
        _paidJewelCountText->SetText(std::to_string(user->paidJewel.value()));
    }
}

void VelmorSalePopupScript::RefreshFirstPurchaseBonusImage() {
    _firstPurchaseBonusImage->sprite =
        StoreFlow::FirstPurchaseBonusSprite(_firstPurchaseBonusSpriteOff, _firstPurchaseBonusSpriteOn);
}

void VelmorSalePopupScript::RefreshRow(int32_t iapId) {
    if (VelmorSaleListItemScript* item = _productScroll->GetItem(iapId)) {
        item->OnPurchase();
    }
}

// Taps are dropped while a purchase or video is still running, which keeps two purchases from
// overlapping.
void VelmorSalePopupScript::PurchaseProduct(const IapData& row) {
    if (!_buying) {
        StartRoutine(Purchase(row));
    }
}

// The product is taken by value because the routine goes on after the tap handler has returned,
// and it must not depend on the row's storage in between.
Routine<> VelmorSalePopupScript::Purchase(IapData row) {
    const FlagScope done(_buying);
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto user = UserData::Instance();
    // Asked again at every purchase, since the popup can stay open past the end of the sale.
    if (UserDataLogic::GetHeldVelmorData(*user, now) == nullptr) {
        co_await StoreFlow::ShowMessageKeys("velmor_finished_event_title", "velmor_finished_event");
        co_return;
    }
    // Decided before the store switch is tested, so free video products can still be received
    // while paid purchases are turned off.
    if (row.video_reward) {
        co_await WatchVideo(row, now);
        co_return;
    }
    if (!user->iapEnabled) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_purchase_complete_error_title",
                                            "jewel_shop_purchase_complete_error");
        co_return;
    }
    // A declined or failed confirmation ends here, leaving the row and the bonus image as they
    // were.
    if (!co_await StoreFlow::ConfirmPurchase(row, std::string(JewelShopPopupScript::CONFIRM_TEMPLATE))) {
        co_return;
    }
    RefreshRow(row.id);
    RefreshFirstPurchaseBonusImage();
}

Routine<> VelmorSalePopupScript::WatchVideo(IapData row, int64_t /*now*/) {
    if (!Util::AdUtil::AreRewardVideosAvailable()) {
        co_await StoreFlow::ShowMessageKeys("video_not_play_title", "video_not_available");
        co_return;
    }
    auto& video = Vesk::Instantiate<RewardVideoPopupScript>(_rewardVideoPopupTemplate);
    video.Init(Util::AdUtil::Type::VELMOR_SALE_SHOP, nullptr);
    // Holds on to the video script across the wait, because its result is read after the popup has
    // closed. A missing script counts as not watched.
    const auto kept = Ref<RewardVideoPopupScript>(video).Keep();
    co_await TowerScreens::ShowAndWait(video.Popup());
    if (kept == nullptr || !kept->IsSuccess()) {
        co_return;
    }
    INetworkManager* network = TowerScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    Block(this, true);
    // The server is told both facts as opposites: a video skipped by the pass sends watched as
    // false and skipped as true, a played one the reverse.
    const bool skipped = kept->IsMonthlyPassEnabled();
    auto call =
        IapApiService::IapWatchVideo(*network, IapCaller::NORMAL, row.product_id, Clock::UtcNow(), !skipped, skipped);
    co_await std::move(call.routine);
    // Lifted before the result is looked at, so the failing path below does not leave the screen
    // blocked.
    Block(this, false);
    if (!call.result->IsSuccess()) {
        co_return;  // the network-error screen has taken over
    }
    // A video skipped by the monthly pass counts as watched.
    MissionDataLogic::AddWatchAdCountMissionProgress(*UserData::Instance());
    RefreshRow(row.id);
}

Routine<> VelmorSalePopupScript::OnCompleteButton() {
    FrameworkDebug::Log("購入処理の完了呼び出し");
    const auto user = UserData::Instance();
    if (user == nullptr || !user->iapEnabled) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_purchase_complete_error_title",
                                            "jewel_shop_purchase_complete_error");
        co_return;
    }
    if (PlatformIapManager::Instance().GetPendingProducts().empty()) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_restore_complete_error_title",
                                            "jewel_shop_restore_complete_error");
        co_return;
    }
    // Shared with the completion routine, which can raise it while it works through the pending
    // products. Rows are refreshed through the callback, the bonus image once at the end if
    // nothing failed.
    auto failed = std::make_shared<bool>(false);
    const Ref<VelmorSalePopupScript> self(this);
    co_await StoreFlow::CompletePendingPurchases(
        this,
        [self](const IapData& row) {
            if (VelmorSalePopupScript* sale = self.Get()) {
                sale->RefreshRow(row.id);
            }
        },
        failed);
    if (!*failed) {
        RefreshFirstPurchaseBonusImage();
    }
}

Routine<> VelmorSalePopupScript::OnJewelInfoButton() {
    co_await StoreFlow::ShowMessageKeys("jewel_shop_info_title", "jewel_shop_info_message");
}

Routine<> VelmorSalePopupScript::OnFirstPurchaseBonusInfoButton() {
    co_await StoreFlow::ShowFirstPurchaseBonusInfo();
}

Routine<> VelmorSalePopupScript::OnCommerceButton() {
    co_await StoreFlow::ShowTemplate(std::string(JewelShopPopupScript::LEGAL_SPECIFIED_TEMPLATE));
}

Routine<> VelmorSalePopupScript::OnFundButton() {
    co_await StoreFlow::ShowTemplate(std::string(JewelShopPopupScript::LEGAL_PAYMENT_SERVICE_TEMPLATE));
}

void VelmorSalePopupScript::Close() {
    if (PopupScript* popup = Popup()) {
        popup->Close();
    }
}

VESK_SCRIPT(VelmorSalePopupScript);

// --- The home page's button ---

void VelmorSaleButtonScript::Bind(Binder& bind) {
    bind.Child("eventButton", _eventButton);
    bind.Child("exclamation", _exclamationObj);
}

// The button's looks are its first child. Hiding that child alone leaves this script's own node
// untouched, so OnFrame can bring the button up later.
Node* VelmorSaleButtonScript::Visuals() const {
    const auto children = GetNode().Children();
    return children.empty() ? nullptr : children.front().get();
}

void VelmorSaleButtonScript::OnCreate() {
    // Returns before any listener is attached, so a button that starts out disabled stays inert
    // for its whole life, even if the switch changes afterwards.
    if (StoreFlow::PurchaseDisabled()) {
        _disabled = true;
        if (Node* visuals = Visuals()) {
            visuals->SetActive(false);
        }
        return;
    }
    _velmorData = HeldNow();
    if (_velmorData != nullptr) {
        ShowExclamation();
    } else if (Node* visuals = Visuals()) {
        visuals->SetActive(false);
    }
    _eventButton->onClick.AddListener(*this, &VelmorSaleButtonScript::OnClick);
    UserDataLogic::OnVelmorSaleProductPurchase.AddListener(*this, [this] { ShowExclamation(); });
}

void VelmorSaleButtonScript::OnDestroy() {
    UserDataLogic::OnVelmorSaleProductPurchase.RemoveListeners(*this);
}

void VelmorSaleButtonScript::OnFrame() {
    if (_disabled) {
        return;
    }
    Node* visuals = Visuals();
    // With a schedule in hand the only thing left to watch is its end. The button still shows in
    // the very millisecond of endTime and is hidden from the next one on.
    if (_velmorData != nullptr) {
        if (visuals != nullptr && _velmorData->endTime < Clock::NowUnixMilliseconds()) {
            visuals->SetActive(false);
        }
        return;
    }
    // Without a schedule the search is repeated every frame, so a sale that begins while the home
    // page is open appears without a reload.
    if (auto held = HeldNow()) {
        _velmorData = std::move(held);
        if (visuals != nullptr) {
            visuals->SetActive(true);
        }
        ShowExclamation();
    }
}

void VelmorSaleButtonScript::ShowExclamation() {
    if (_velmorData == nullptr) {
        _exclamationObj->SetActive(false);
        return;
    }
    bool left = false;
    for (const auto& row : IapDataHolder::Instance().FindPlatform()) {
        // Only video products count for the mark. A paid product with purchases left does not
        // raise it, and one video product with a single purchase left is enough.
        if (row->shop && row->velmor_limited && row->video_reward && LeftOf(*row) > 0) {
            left = true;
        }
    }
    _exclamationObj->SetActive(left);
}

void VelmorSaleButtonScript::OnClick() {
    // The disabled switch is asked again at the tap. The opening flag stays up until the popup has
    // closed, so a second tap cannot stack another popup on the first.
    if (_velmorData == nullptr || StoreFlow::PurchaseDisabled() || _opening) {
        return;
    }
    StartRoutine(Open());
}

Routine<> VelmorSaleButtonScript::Open() {
    const FlagScope done(_opening);
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto user = UserData::Instance();
    // The start call is needed only while a schedule is held and not yet started; otherwise the
    // popup opens directly. The local pointer also keeps the schedule alive through the call.
    if (const auto held = UserDataLogic::GetHeldVelmorData(*user, now);
        held != nullptr && !UserDataLogic::IsVelmorStart(*user)) {
        INetworkManager* network = TowerScreens::Network();
        if (network == nullptr) {
            co_return;
        }
        Block(this, true);
        auto call = NetworkService::VelmorApiService::VelmorStart(*network, *held, now);
        co_await std::move(call.routine);
        Block(this, false);
        // A successful answer alone is not enough: the user's data must also show the start before
        // the popup opens.
        if (!call.result->IsSuccess() || !UserDataLogic::IsVelmorStart(*user)) {
            co_return;
        }
    }
    auto& popup = Vesk::Instantiate<PopupScript>(_velmorSalePopupTemplate);
    co_await TowerScreens::ShowAndWait(popup);
}

VESK_SCRIPT(VelmorSaleButtonScript);

}  // namespace Vesk
