/*
 * Sells store products: lists them, confirms a choice, runs the platform purchase and reports it
 * to the server. A tap on a row goes through Purchase and ConfirmPurchase to the confirm popup,
 * which checks for a refusal, starts the store purchase, polls until it ends and sends the pending
 * product through IapShop. The outcome returns through a callback into a shared value read after
 * the popup has closed, so a report must come before the close. A purchase whose server call
 * failed stays pending, and the complete button sends it again.
 */
#include "shop/jewelshop/JewelShopPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/IapApiService.h"
#include "core/ScopeGuard.h"
#include "core/Time.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/master/SettingUtil.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/StorePurchases.h"
#include "data/user/Stories.h"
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
#include "platform/PlatformIapManager.h"
#include "shop/jewelshop/JewelShopScrollList.h"
#include "shop/product/ShopProductList.h"
#include "tower/common/TowerScreens.h"

namespace Vesk {

namespace {

using NetworkService::PlatformIapManager;
namespace IapApiService = NetworkService::IapApiService;

/// Holds the input blocker, with the wait indicator, for as long as it lives.
class BlockGuard {
public:
    // The key ties this guard's show to its own hide. The manager is looked up again on release
    // instead of being kept, so each end copes with there being none.
    explicit BlockGuard(const void* key) : _key(key) {
        if (IBlockerManager* blockers = TowerScreens::Blockers()) {
            blockers->ShowBlocker(BlockKey(_key), true);
        }
    }
    ~BlockGuard() { Release(); }
    BlockGuard(const BlockGuard&) = delete;
    BlockGuard& operator=(const BlockGuard&) = delete;
    // Can be called early and again by the destructor: `_held` drops first, so the blocker is
    // hidden once. Routines rely on the destructor for their early `co_return` paths.
    void Release() {
        if (_held) {
            _held = false;
            if (IBlockerManager* blockers = TowerScreens::Blockers()) {
                blockers->HideBlocker(BlockKey(_key));
            }
        }
    }

private:
    const void* _key;
    bool _held = true;
};

// Binds the named child only to copy its per-language sprites. The result is empty if the image
// was not bound, and FirstPurchaseBonusSprite then finds no match.
std::vector<LocalizeUtil::LangSprite> SpritesOf(Binder& bind, std::string_view name) {
    Ref<LocalizeImage> image;
    bind.Child(name, image);
    return image ? image->langSprites : std::vector<LocalizeUtil::LangSprite>{};
}

// The text key is built from the row's id: id 12 reads "iap_name_12".
std::string ProductName(const IapData& row) {
    return LocalizeUtil::GetText("iap_name_" + std::to_string(row.id));
}

}  // namespace

// --- What the jewel shop and the collaboration sale share ---

namespace StoreFlow {

// Only the value 1 switches purchasing off; 0 or 2 leaves it on.
bool PurchaseDisabled() {
    return SettingUtil::Find("jewel_shop_purchase_disable").int_value == 1;
}

Routine<> ShowMessageKeys(std::string titleKey, std::string textKey) {
    co_await TowerScreens::ShowMessage(LocalizeUtil::GetText(titleKey), LocalizeUtil::GetText(textKey));
}

// The "on" set is used only for a loaded user already marked as paid; with no user data the "off"
// set applies. The first entry for the current language wins, and a set without that language
// gives null.
std::shared_ptr<const Sprite> FirstPurchaseBonusSprite(const std::vector<LocalizeUtil::LangSprite>& off,
                                                       const std::vector<LocalizeUtil::LangSprite>& on) {
    const auto user = UserData::Instance();
    const auto& set = user != nullptr && user->paidUser.value() ? on : off;
    const LocalizeUtil::Lang lang = LocalizeUtil::lang();
    const auto found = std::ranges::find_if(set, [&](const auto& each) { return each.lang == lang; });
    return found != set.end() ? found->sprite : nullptr;
}

// Sends the pending purchases to the server one after another, each awaited before the next. If
// the second of three fails, the first has been accepted, `failed` is set and the third is not
// sent. The flag is shared because a routine cannot write to a reference that may be gone by the
// time it resumes. With no network manager it returns with the flag untouched.
Routine<> CompletePendingPurchases(const void* blockKey, std::function<void(const IapData&)> onAccepted,
                                   std::shared_ptr<bool> failed) {
    INetworkManager* network = TowerScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    // A snapshot taken before the first request, so the loop does not depend on the store's own
    // list while purchases are being completed.
    const std::vector<StoreProduct> pending = PlatformIapManager::Instance().GetPendingProducts();
    BlockGuard block(blockKey);
    for (const StoreProduct& product : pending) {
        FrameworkDebug::Log("購入処理の完了実行:{}", product.definitionId);
        auto call = IapApiService::IapShop(*network, IapCaller::PURCHASING_COMPLETE, product);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            *failed = true;
            co_return;  // the network-error screen has taken over; this one and the rest stay pending
        }
        // The server has accepted the purchase by now. A product with no row in the master table
        // is still completed, but the caller gets no callback for it.
        if (const auto row = IapDataHolder::Instance().FindPlatformAndProductId(product.definitionId)) {
            onAccepted(*row);
        }
    }
}

Routine<> ShowFirstPurchaseBonusInfo() {
    IPopupManager* popups = TowerScreens::Popups();
    if (popups == nullptr) {
        co_return;
    }
    // The popup's routine and the popup itself come back together, so the note can be left-aligned
    // before the wait begins. After the wait the popup has already been answered.
    auto [routine, message] = popups->ShowMessagePopupForCustom(
        LocalizeUtil::GetText("jewel_shop_first_bonus_title"), LocalizeUtil::GetText("jewel_shop_first_bonus_contents"),
        LocalizeUtil::GetText("ui_common_ok"));
    if (MessagePopupScript* popup = message.Get(); popup != nullptr && popup->GetNoteText() != nullptr) {
        popup->GetNoteText()->style.horizontal = HorizontalAlign::Left;
    }
    co_await std::move(routine);
}

// The address is taken by value so that the routine owns its string, whatever becomes of the
// caller's.
Routine<> ShowTemplate(std::string address) {
    auto& popup = Vesk::Instantiate<PopupScript>(address);
    co_await TowerScreens::ShowAndWait(popup);
}

// Returns true only for `Success`, after the completion message has been closed. `Duplicate`,
// `Cancel` and `Close` all give false without a message from here.
Routine<bool> ConfirmPurchase(IapData row, std::string confirmTemplate) {
    using PurchaseResult = JewelShopPopupScript::PurchaseResult;
    // Shared with the popup's callback, and starts as `Close` so that a popup that goes away
    // without reporting counts as no purchase. The last report wins: a failed attempt writes
    // `Cancel`, and a successful retry in the same popup replaces it with `Success`.
    auto result = std::make_shared<PurchaseResult>(PurchaseResult::Close);
    auto& confirm = Vesk::Instantiate<JewelShopConfirmPopupScript>(confirmTemplate);
    confirm.Init(row, [result](PurchaseResult reported) { *result = reported; });
    co_await TowerScreens::ShowAndWait(confirm.GetComponent<PopupScript>());
    if (*result != PurchaseResult::Success) {
        co_return false;
    }
    co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("jewel_shop_purchase_complete_title"),
                                       LocalizeUtil::GetText("jewel_shop_purchase_complete", ProductName(row)));
    co_return true;
}

}  // namespace StoreFlow

// --- The jewel shop ---

void JewelShopPopupScript::Bind(Binder& bind) {
    bind.Child("complete", _completeButton);
    bind.Child("commerce", _commerceButton);
    bind.Child("fund", _fundButton);
    bind.Child("productScroll", _productScroll);
    bind.Child("paidJewelCount", _paidJewelCountText);
    bind.Child("freeJewelCount", _freeJewelCountText);
    bind.Child("empty", _emptyText);
    bind.Child("firstPurchaseBonus", _firstPurchaseBonusImage);
    _firstPurchaseBonusSpriteOff = SpritesOf(bind, "firstPurchaseBonusOff");
    _firstPurchaseBonusSpriteOn = SpritesOf(bind, "firstPurchaseBonusOn");
    bind.Routine("OnJewelInfoButton", &JewelShopPopupScript::OnJewelInfoButton);
    bind.Routine("OnFirstPurchaseBonusInfoButton", &JewelShopPopupScript::OnFirstPurchaseBonusInfoButton);
}

PopupScript* JewelShopPopupScript::Popup() const {
    return GetComponent<PopupScript>();
}

void JewelShopPopupScript::OnCreate() {
    _completeButton->onClick.AddListener(*this, [this] {
        if (!_completing) {
            StartRoutine(OnCompleteButton());
        }
    });
    _commerceButton->onClick.AddListener(*this, [this] { StartRoutine(OnCommerceButton()); });
    _fundButton->onClick.AddListener(*this, [this] { StartRoutine(OnFundButton()); });
    // The frame's close button is the popup's back key.
    if (PopupScript* popup = Popup()) {
        popup->onBackKey.AddListener(*this, &JewelShopPopupScript::Close);
    }
    // The listener captures this popup while the user data lives on independently, so OnDestroy
    // has to remove it.
    if (const auto user = UserData::Instance()) {
        user->jewel.AddListener(*this, [this](const int& jewel) { UpdateJewelText(jewel); });
    }
    Init();
}

void JewelShopPopupScript::OnStart() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::JEWEL_SHOP_DESCRIPTION, true);
    }
}

void JewelShopPopupScript::OnDestroy() {
    if (const auto user = UserData::Instance()) {
        user->jewel.RemoveListeners(*this);
    }
}

// Lists the platform's rows that are flagged for the shop, leaving out the `velmor_limited` ones.
// When purchasing is switched off the list is still initialised, but with no rows, and the empty
// text is shown in its place.
void JewelShopPopupScript::Init() {
    std::vector<std::shared_ptr<const IapData>> rows;
    for (const auto& row : IapDataHolder::Instance().FindPlatform()) {
        if (row->shop && !row->velmor_limited) {
            rows.push_back(row);
        }
    }
    const bool disabled = StoreFlow::PurchaseDisabled();
    if (disabled) {
        rows.clear();
    }
    _emptyText->SetActive(disabled);
    // The list keeps this callback, so it holds a Ref and checks it at each tap instead of
    // capturing a bare `this`.
    const Ref<JewelShopPopupScript> self(this);
    _productScroll->Init(
        rows,
        [self](const IapData& row) {
            if (JewelShopPopupScript* shop = self.Get()) {
                shop->PurchaseProduct(row);
            }
        },
        Clock::NowUnixMilliseconds());
    // The argument is a placeholder: the method ignores it and reads the counts from the user
    // data.
    UpdateJewelText(0);
    RefreshFirstPurchaseBonusImage();
}

// The listener delivers one jewel figure, but the popup shows free and paid jewels separately, so
// both are read afresh. Without user data the labels keep their text.
void JewelShopPopupScript::UpdateJewelText(int /*jewel*/) {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    _freeJewelCountText->SetText(std::to_string(user->freeJewel.value()));
    _paidJewelCountText->SetText(std::to_string(user->paidJewel.value()));
}

void JewelShopPopupScript::RefreshFirstPurchaseBonusImage() {
    _firstPurchaseBonusImage->sprite =
        StoreFlow::FirstPurchaseBonusSprite(_firstPurchaseBonusSpriteOff, _firstPurchaseBonusSpriteOn);
}

void JewelShopPopupScript::PurchaseProduct(const IapData& row) {
    // A second tap in the same frame, before the confirm popup covers the list, starts nothing.
    if (_buying) {
        return;
    }
    StartRoutine(Purchase(row));
}

// The row is copied because the routine runs on across several popups, long after the tap that
// passed the reference has returned. `_buying` is held for that whole time and turns further taps
// away in PurchaseProduct.
Routine<> JewelShopPopupScript::Purchase(IapData row) {
    const FlagScope done(_buying);
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    if (!user->iapEnabled) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_purchase_complete_error_title",
                                            "jewel_shop_purchase_complete_error");
        co_return;
    }
    if (!co_await StoreFlow::ConfirmPurchase(row, _jewelShopConfirmPopupTemplate)) {
        co_return;
    }
    // Reached only after a confirmed success. The list may hold no item for this id, in which case
    // only the bonus picture is refreshed, as the purchase may have changed the paid mark it
    // depends on.
    if (JewelShopScrollListItem* item = _productScroll->GetItem(row.id)) {
        item->OnPurchase();
    }
    RefreshFirstPurchaseBonusImage();
}

// Retries purchases the store has finished but the server has not yet accepted. The checks run in
// order and the first that applies picks the message; `_completing` stays held while a message is
// open, so another tap on the button starts nothing.
Routine<> JewelShopPopupScript::OnCompleteButton() {
    FrameworkDebug::Log("購入処理の完了呼び出し");
    const FlagScope done(_completing);
    const auto user = UserData::Instance();
    const std::vector<StoreProduct> pending = PlatformIapManager::Instance().GetPendingProducts();
    // The notice needs both conditions. With purchasing off and nothing pending, the checks below
    // go on and an enabled user is told there is nothing to restore.
    if (StoreFlow::PurchaseDisabled() && !pending.empty()) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_complete_purchase_notice_title",
                                            "jewel_shop_complete_purchase_notice");
        co_return;
    }
    if (user == nullptr || !user->iapEnabled) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_purchase_complete_error_title",
                                            "jewel_shop_purchase_complete_error");
        co_return;
    }
    if (pending.empty()) {
        co_await StoreFlow::ShowMessageKeys("jewel_shop_restore_complete_error_title",
                                            "jewel_shop_restore_complete_error");
        co_return;
    }
    auto failed = std::make_shared<bool>(false);
    // The popup may be gone when a server reply arrives, so the callback goes through a Ref and
    // skips the list if it no longer resolves.
    const Ref<JewelShopPopupScript> self(this);
    co_await StoreFlow::CompletePendingPurchases(
        this,
        [self](const IapData& row) {
            JewelShopPopupScript* shop = self.Get();
            if (JewelShopScrollListItem* item = shop != nullptr ? shop->_productScroll->GetItem(row.id) : nullptr) {
                item->OnPurchase();
            }
        },
        failed);
    if (!*failed) {
        RefreshFirstPurchaseBonusImage();
    }
}

Routine<> JewelShopPopupScript::OnJewelInfoButton() {
    co_await StoreFlow::ShowMessageKeys("jewel_shop_info_title", "jewel_shop_info_message");
}

Routine<> JewelShopPopupScript::OnFirstPurchaseBonusInfoButton() {
    co_await StoreFlow::ShowFirstPurchaseBonusInfo();
}

Routine<> JewelShopPopupScript::OnCommerceButton() {
    co_await StoreFlow::ShowTemplate(_legalSpecifiedPopupTemplate);
}

Routine<> JewelShopPopupScript::OnFundButton() {
    co_await StoreFlow::ShowTemplate(_legalPaymentServicePopupTemplate);
}

void JewelShopPopupScript::Close() {
    if (PopupScript* popup = Popup()) {
        popup->Close();
    }
}

VESK_SCRIPT(JewelShopPopupScript);

// --- The confirm popup ---

void JewelShopConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("message", _messageText);
    bind.Child("ok", _okButton);
    bind.Child("cancel", _cancelButton);
    bind.Child("price", _priceLabel);
    bind.Child("info", _infoButton);
}

PopupScript* JewelShopConfirmPopupScript::Popup() const {
    return GetComponent<PopupScript>();
}

void JewelShopConfirmPopupScript::OnCreate() {
    _okButton->onClick.AddListener(*this, &JewelShopConfirmPopupScript::OnPurchase);
    _cancelButton->onClick.AddListener(*this, &JewelShopConfirmPopupScript::OnCancel);
    _infoButton->onClick.AddListener(*this, [this] { StartRoutine(OnShowInfo()); });
    if (PopupScript* popup = Popup()) {
        popup->onBackKey.AddListener(*this, &JewelShopConfirmPopupScript::OnCancel);
    }
}

// Copies the row and keeps the callback, both of which are needed until the popup closes. The info
// button is shown only for the types that OnShowInfo accepts.
void JewelShopConfirmPopupScript::Init(const IapData& row, std::function<void(PurchaseResult)> resultAction) {
    _iapData = row;
    _resultAction = std::move(resultAction);
    SetText();
    _infoButton->GetNode().SetActive(IsMedalCouponPack());
}

void JewelShopConfirmPopupScript::SetText() {
    std::string description;
    // Type 81 gets an extra red paragraph, two line breaks below the message, from the key
    // "jewel_shop_confirm_message_desc_81". Other types get the plain message.
    if (_iapData.type == 81) {
        description = "\n\n<color=red>" +
                      LocalizeUtil::GetText("jewel_shop_confirm_message_desc_" + std::to_string(_iapData.type)) +
                      "</color>";
    }
    const char* key = _iapData.velmor_limited ? "velmor_sale_confirm_message" : "jewel_shop_confirm_message";
    _messageText->SetText(LocalizeUtil::GetText(key, ProductName(_iapData)) + description);
    _priceLabel->SetText(PlatformIapManager::Instance().GetPriceText(_iapData));
}

// These types carry a coupon id in `item_id`, which OnShowInfo passes on to look up the contents.
// A type added here needs the same, or its info popup will list the wrong rows or none.
bool JewelShopConfirmPopupScript::IsMedalCouponPack() const {
    const int32_t type = _iapData.type;
    return type == 41 || type == 58 || type == 59 || type == 60;
}

void JewelShopConfirmPopupScript::Report(PurchaseResult result) {
    if (_resultAction) {
        _resultAction(result);
    }
}

// Returns the text key of the first reason not to buy, or an empty string when the purchase may
// start. Store state is checked before sale periods, and those before the jewel limits, so a
// product that would exceed both limits reports the paid one. Both period checks use the same
// `nowMs`.
std::string JewelShopConfirmPopupScript::RefusalOf(int64_t nowMs) const {
    const PlatformIapManager& store = PlatformIapManager::Instance();
    const auto user = UserData::Instance();
    const std::string& productId = _iapData.product_id;
    if (!store.isReady.value()) {
        return "jewel_shop_setup_error";
    }
    if (store.IsPurchasingSomething()) {
        return "jewel_shop_exists_pending_error";
    }
    // Also keeps PurchaseRoutine's result clear: as the product was not pending beforehand,
    // finding it pending after the wait points to this attempt.
    if (store.IsPendingProduct(productId)) {
        return "jewel_shop_exists_pending_product_error";
    }
    if (_iapData.limited && !UserDataLogic::IsLimitedIapSalesPeriod(*user, productId, nowMs)) {
        return "jewel_shop_out_of_term_error";
    }
    if (_iapData.velmor_limited && UserDataLogic::GetHeldVelmorData(*user, nowMs) == nullptr) {
        return "jewel_shop_out_of_term_error";
    }
    if (UserDataLogic::WillOverIfAddPaidJewel(*user, _iapData.jewel_paid)) {
        return "jewel_shop_paid_upper_limit_error";
    }
    if (UserDataLogic::WillOverIfAddFreeJewel(*user, _iapData.jewel_free)) {
        return "jewel_shop_free_upper_limit_error";
    }
    return {};
}

void JewelShopConfirmPopupScript::OnPurchase() {
    // The blocker covers the button once an attempt runs; this also stops a second tap of the same frame.
    if (_running) {
        return;
    }
    StartRoutine(PurchaseRoutine());
}

// Runs one attempt from the refusal check to the server's answer. A refusal reports and closes the
// popup, a failed store purchase reports but leaves it open, and a failed server call does
// neither. `_running` is held throughout, which keeps OnCancel from closing the popup midway.
Routine<> JewelShopConfirmPopupScript::PurchaseRoutine() {
    const FlagScope done(_running);
    const int64_t now = Clock::NowUnixMilliseconds();
    if (const std::string refusal = RefusalOf(now); !refusal.empty()) {
        co_await ShowCouldNotPurchasePopup("", LocalizeUtil::GetText(refusal));
        co_return;
    }
    const std::string productId = _iapData.product_id;
    PlatformIapManager& store = PlatformIapManager::Instance();
    FrameworkDebug::Log("購入処理開始:{}", productId);
    BlockGuard block(this);
    store.Purchase(productId);
    FrameworkDebug::Log("購入中:{}", productId);
    // Purchase gives no result here, so the store is polled until it is idle. Waiting between
    // checks lets other work run, and the blocker keeps input out meanwhile.
    while (store.IsPurchasingSomething()) {
        co_await WaitSeconds{POLL_SECONDS};
    }
    FrameworkDebug::Log("購入終了:{}", productId);
    // Success is read from the pending list: a product the store has sold sits there until the
    // server accepts it, while a failed or cancelled one is absent.
    const std::optional<StoreProduct> product = store.GetPendingProductOf(productId);
    if (!product.has_value()) {
        // The store failed or the buyer cancelled: the popup stays for another attempt.
        FrameworkDebug::Log("購入失敗or中断:{}", productId);
        // Released by hand so that input is back before the result is reported; the destructor
        // then does nothing more.
        block.Release();
        Report(PurchaseResult::Cancel);
        co_return;
    }
    FrameworkDebug::Log("プラットフォーム側での購入処理成功:{}", productId);
    INetworkManager* network = TowerScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    auto call = IapApiService::IapShop(*network, IapCaller::NORMAL, *product);
    co_await std::move(call.routine);
    block.Release();
    if (!call.result->IsSuccess()) {
        co_return;  // the network-error screen has taken over; the purchase stays pending
    }
    // The server's first value marks a repeat: true becomes `Duplicate`, while false or no value
    // becomes `Success`. The report precedes the close because ConfirmPurchase reads it as soon as
    // the popup's wait ends.
    Report(call.result->Front().value_or(false) ? PurchaseResult::Duplicate : PurchaseResult::Success);
    Close();
}

// Waits for the message to be dismissed, then closes the confirm popup as well, so a refused
// purchase has to be started again from the list.
Routine<> JewelShopConfirmPopupScript::ShowCouldNotPurchasePopup(std::string title, std::string message) {
    co_await TowerScreens::ShowMessage(std::move(title), std::move(message));
    Report(PurchaseResult::Cancel);
    Close();
}

// Serves both the cancel button and the back key. Ignored during an attempt, since closing then
// would lose the outcome that ConfirmPurchase is waiting for.
void JewelShopConfirmPopupScript::OnCancel() {
    if (_running) {
        return;
    }
    Report(PurchaseResult::Close);
    Close();
}

Routine<> JewelShopConfirmPopupScript::OnShowInfo() {
    if (!IsMedalCouponPack()) {
        co_return;
    }
    auto& info = Vesk::Instantiate<MedalCouponInfoPopupScript>(_medalCouponInfoPopupTemplate);
    info.Init(_iapData.item_id);
    co_await TowerScreens::ShowAndWait(info.GetComponent<PopupScript>());
}

void JewelShopConfirmPopupScript::Close() {
    if (PopupScript* popup = Popup()) {
        popup->Close();
    }
}

VESK_SCRIPT(JewelShopConfirmPopupScript);

// --- The medal coupon's contents ---

void MedalCouponInfoListItemScript::Bind(Binder& bind) {
    bind.Child("name", _nameText);
    bind.Child("icon", _itemIcon);
}

void MedalCouponInfoListItemScript::Init(const MedalCouponItemData& row) {
    // Medal item ids are offset by 200000 from the ids used with `TowerMedal`: 200015 becomes 15.
    // The name and the icon are both made from this one record, so they agree.
    const ItemCountData record(ItemType::TowerMedal, row.medal_item_id - 200000, row.amount);
    _itemIcon->SetData(record, false);
    _nameText->SetText(ShopRowName(record));
}

VESK_SCRIPT(MedalCouponInfoListItemScript);

void MedalCouponInfoPopupScript::Bind(Binder& bind) {
    bind.Child("cancel", _cancelButton);
    bind.Child("listParent", _listParent);
}

void MedalCouponInfoPopupScript::OnCreate() {
    _cancelButton->onClick.AddListener(*this, &MedalCouponInfoPopupScript::Close);
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->onBackKey.AddListener(*this, &MedalCouponInfoPopupScript::Close);
    }
}

void MedalCouponInfoPopupScript::Init(int32_t couponId) {
    auto rows = MedalCouponItemDataHolder::Instance().FindWithCouponId(couponId);
    // Sorted by row id, so the list order does not depend on the order the lookup returns. An
    // unknown coupon id that yields no rows simply leaves the list empty.
    std::ranges::sort(rows, [](const auto& a, const auto& b) { return a->id < b->id; });
    for (const auto& row : rows) {
        auto& item =
            Vesk::Instantiate<MedalCouponInfoListItemScript>(_medalCouponInfoListItemTemplate, _listParent.Get());
        item.Init(*row);
    }
}

void MedalCouponInfoPopupScript::Close() {
    ClosePopupOf(*this);
}

VESK_SCRIPT(MedalCouponInfoPopupScript);

}  // namespace Vesk
