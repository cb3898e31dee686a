/*
 * Runs the coin bank's popups: collecting the saved coins, with or without a reward video, showing
 * the result, raising the bank's level, and using the item that starts a coin boost. The actions
 * share one path: check limits or stock locally, await a network call inside a block scope, then
 * on success show the result and close the popup; on failure the coroutine ends early and its
 * popup stays open. Labels follow the shared user data through listeners, which are removed in
 * OnDestroy, while the boost button compares the boost state every frame.
 */
#include "events/coinbank/CoinBankPopups.h"

#include <algorithm>
#include <string>

#include "api/CoinBankApiService.h"
#include "api/ItemApiService.h"
#include "core/Format.h"
#include "data/master/ItemCountData.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/Widgets.h"
#include "platform/AdUtil.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/RewardVideoPopupScript.h"
#include "stage/StageServices.h"

namespace Vesk {

VESK_SCRIPT(IdleTreasurePopupScript);
VESK_SCRIPT(IdleTreasureReceivePopupScript);
VESK_SCRIPT(IdleTreasureLevelupButtonScript);
VESK_SCRIPT(IdleTreasureLevelupPopupScript);
VESK_SCRIPT(CoinBoostStateButtonScript);
VESK_SCRIPT(UniqueItemUseConfirmPopupScript);

namespace {

int32_t Setting(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

// Dereferences without a check, so the user data must exist; the OnDestroy methods test the
// instance themselves, as it may already be gone by then.
UserData& User() {
    return *UserData::Instance();
}

/// A message popup with the common OK button; waits until it closes.
Routine<> Message(std::string title, std::string text) {
    // Without a popup manager this returns at once and the caller carries on. The strings are
    // taken by value so that they live in the coroutine's frame while it waits.
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(std::move(title), std::move(text), LocalizeUtil::GetText("ui_common_ok"));
    }
}

/// How far the boost mark floats up and back, and how long each way takes.
constexpr float BOOST_FLOAT_UNITS = 15.0F;
constexpr double BOOST_FLOAT_SECONDS = 1.0;

}  // namespace

// --- The bank ------------------------------------------------------------------------------------------------------

void IdleTreasurePopupScript::Bind(Binder& bind) {
    bind.Child("description", _descriptionText);
    bind.Child("note", _note);
    bind.Child("get", _getButton);
    bind.Child("ad", _adButton);
    bind.Child("notNow", _notNowButton);
    bind.Routine("OnGetButtonClick", &IdleTreasurePopupScript::OnGetButtonClick);
    bind.Routine("OnAdButtonClick", &IdleTreasurePopupScript::OnAdButtonClick);
    bind.Handler("OnNotNotButtonClick", &IdleTreasurePopupScript::OnNotNotButtonClick);
}

void IdleTreasurePopupScript::OnCreate() {
    // Set before the listener is added, because UpdatebankLevel leads to RefreshCoinCount, which
    // counts the coins up to _now.
    _now = Clock::UtcNow();
    // A level-up made over the bank refreshes it; the first call only reads the level.
    User().coinBankLevel.AddListener(*this, &IdleTreasurePopupScript::UpdatebankLevel);
}

void IdleTreasurePopupScript::OnStart() {
    _now = Clock::UtcNow();
    _descriptionText->SetText(LocalizeUtil::GetText("bank_description"));
    RefreshCoinCount();
}

void IdleTreasurePopupScript::OnDestroy() {
    if (const auto user = UserData::Instance()) {
        user->coinBankLevel.RemoveListeners(*this);
    }
}

void IdleTreasurePopupScript::UpdatebankLevel(const int32_t& /*level*/) {
    RefreshCoinCount();
}

void IdleTreasurePopupScript::RefreshCoinCount() {
    UserData& user = User();
    const int64_t seconds = (_now.ToUnixMilliseconds() - user.idleTreasureTime.ToUnixMilliseconds()) / 1000;
    FrameworkDebug::Log(Format::String("放置宝箱経過時間={0}秒", seconds));
    _coin = UserDataLogic::CalcCoinBankCoinCount(user, _now.ToUnixMilliseconds());
    const auto level = BankLevelDataHolder::Instance().Find(user.coinBankLevel.value(), nullptr);
    // Reads as saved coins over capacity, such as "120/500"; a level missing from the table shows
    // a capacity of 0.
    _note->SetText(Format::String("{0}/{1}", _coin, level != nullptr ? level->coin_max : 0));
    // With nothing to collect, both the plain and the video button are switched off.
    _getButton->interactable = _coin > 0;
    _adButton->interactable = _coin > 0;
}

Routine<> IdleTreasurePopupScript::OnGetButtonClick() {
    FrameworkDebug::Log("IdleTreasurePopupScript#OnGetButtonClick");
    // Collects up to the stored _now and not up to the moment of the click. Since GetCoinCoro
    // restarts the bank from that same _now, the time passed since then counts towards the next
    // collection.
    if (User().coin.value() < UpperLimit::GetCoinLimit()) {
        co_await GetCoinCoro(_now, false, false);
    } else {
        co_await Message("", LocalizeUtil::GetText("common_upper_limit_error_coin"));
    }
}

Routine<> IdleTreasurePopupScript::OnAdButtonClick() {
    FrameworkDebug::Log("IdleTreasurePopupScript#OnAdButtonClick");
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    // Checked before the video, so that nobody watches one for coins that cannot be taken in.
    if (User().coin.value() >= UpperLimit::GetCoinLimit()) {
        co_await Message("", LocalizeUtil::GetText("common_upper_limit_error_coin"));
        co_return;
    }
    const auto watched = co_await PlayRewardVideo(*popups, Util::AdUtil::Type::COIN_BANK, REWARD_VIDEO_POPUP_TEMPLATE);
    // An empty result ends here with _now untouched; a result that is no success still moves _now
    // forward first.
    if (!watched) {
        co_return;
    }
    // The coins now refer to the time after the video; the label keeps what it showed.
    _now = Clock::UtcNow();
    _coin = UserDataLogic::CalcCoinBankCoinCount(User(), _now.ToUnixMilliseconds());
    if (!watched->IsSuccess()) {
        co_return;
    }
    // Exactly one flag is passed as true: (true, false) after a watched video, (false, true) when
    // the monthly pass skipped it. GetCoinCoro treats the two alike for the events, but only a
    // watched video counts for the mission.
    const bool skipped = watched->IsMonthlyPassEnabled();
    co_await GetCoinCoro(_now, !skipped, skipped);
}

void IdleTreasurePopupScript::OnNotNotButtonClick() {
    FrameworkDebug::Log("IdleTreasurePopupScript#OnNotNowButtonClick");
    ClosePopupOf(*this);
}

Routine<> IdleTreasurePopupScript::GetCoinCoro(Timestamp now, bool videoWatched, bool videoSkipped) {
    INetworkManager* network = StageServices::Network();
    IPopupManager* popups = StageServices::Popups();
    if (network == nullptr || popups == nullptr) {
        co_return;
    }
    UserData& user = User();
    // Kept from before the call, since the receive popup shows the balance on both sides of the
    // collection and derives the gain from them.
    const int32_t before = user.coin.value();
    {
        // The inner braces end the block before the receive popup opens, and also on the early
        // return when the call fails.
        BlockScope block(this);
        auto call = NetworkService::CoinBankApiService::CoinBankOpen(*network, now, videoWatched, videoSkipped);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;  // the network-error screen has taken over
        }
        if (videoWatched || videoSkipped) {
            AttributionManager::SendOpenCoinBankByWatchVideoAdEvent();
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
                analytics->SendOpenCoinBankByWatchVideoAdEvent();
            }
        }
        if (videoWatched) {
            MissionDataLogic::AddWatchAdCountMissionProgress(user);
        }
        // The bank starts again from the collection's moment: the part of a minute since the last whole one is gone.
        user.idleTreasureTime = now;
    }
    // Init fills the labels before the popup is shown; the bank popup closes only after ShowPopup
    // has finished.
    auto& receive = Instantiate<IdleTreasureReceivePopupScript>(RECEIVE_POPUP_TEMPLATE);
    receive.Init(before, user.coin.value());
    co_await popups->ShowPopup(receive.GetComponent<PopupScript>());
    ClosePopupOf(*this);
}

// --- The result of a collection ------------------------------------------------------------------------------------

void IdleTreasureReceivePopupScript::Bind(Binder& bind) {
    bind.Child("received", receivedText);
    bind.Child("beforeCoin", beforeCoinText);
    bind.Child("afterCoin", afterCoinText);
    bind.Handler("OnOk", &IdleTreasureReceivePopupScript::OnOk);
}

void IdleTreasureReceivePopupScript::Init(int32_t beforeCoin, int32_t afterCoin) {
    beforeCoinText->SetText(std::to_string(beforeCoin));
    afterCoinText->SetText(std::to_string(afterCoin));
    // The gain is the difference of the two balances: 1200 before and 1500 after gives 300.
    receivedText->SetText(LocalizeUtil::GetText("bank_received", afterCoin - beforeCoin));
}

void IdleTreasureReceivePopupScript::OnOk() {
    ClosePopupOf(*this);
}

// --- Level-up ------------------------------------------------------------------------------------------------------

void IdleTreasureLevelupButtonScript::Bind(Binder& bind) {
    bind.Child("levelupButton", _button);
    bind.Routine("OnClick", &IdleTreasureLevelupButtonScript::OnClick);
}

Routine<> IdleTreasureLevelupButtonScript::OnClick() {
    // The highest level is turned away here with a message, before the level-up popup is created
    // at all.
    if (UserDataLogic::IsCoinBankLevelMax(User())) {
        co_await Message(LocalizeUtil::GetText("ui_common_confirm"), LocalizeUtil::GetText("bank_levelup_error"));
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    Node& popup = Instantiate(LEVELUP_POPUP_TEMPLATE);
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
}

void IdleTreasureLevelupPopupScript::Bind(Binder& bind) {
    bind.Child("jewelOld", _jewelOldCount);
    bind.Child("jewelNew", _jewelNewCount);
    bind.Child("jewelNeed", _jewelNeedCount);
    bind.Child("jewelLabel", _jewelLabel);
    bind.Child("oldBankMax", _oldBankMax);
    bind.Child("newBankMax", _newBankMax);
    bind.Child("levelup", _levelupButton);
    bind.Routine("OnClick", &IdleTreasureLevelupPopupScript::OnClick);
    bind.Handler("OnCancel", &IdleTreasureLevelupPopupScript::OnCancel);
}

void IdleTreasureLevelupPopupScript::OnCreate() {
    UserData& user = User();
    // The level is fixed when the popup is created; the shown capacities, the price and the level
    // asked for in OnClick all come from it.
    _level = user.coinBankLevel.value();
    currentData = BankLevelDataHolder::Instance().Find(_level, nullptr);
    nextData = BankLevelDataHolder::Instance().Find(_level + 1, nullptr);
    // Must be set before the jewel listener is added, because UpdateJewelText subtracts it.
    // Without a next level the price is 0, and OnClick then stops on the null nextData.
    needJewel = nextData != nullptr ? nextData->jewel : 0;
    _oldBankMax->SetText(std::to_string(currentData != nullptr ? currentData->coin_max : 0));
    _newBankMax->SetText(std::to_string(nextData != nullptr ? nextData->coin_max : 0));
    _jewelLabel->SetText(LocalizeUtil::GetText("shop_confirm_current_currency", LocalizeUtil::GetText("item_2")));
    user.jewel.AddListener(*this, &IdleTreasureLevelupPopupScript::UpdateJewelText);
}

void IdleTreasureLevelupPopupScript::OnDestroy() {
    if (const auto user = UserData::Instance()) {
        user->jewel.RemoveListeners(*this);
    }
}

void IdleTreasureLevelupPopupScript::UpdateJewelText(const int32_t& jewel) {
    // Kept for the check in OnClick, so that it follows changes made while the popup is open. With
    // 500 jewels and a price of 300 the labels read 500, 200 and 300.
    currentJewel = jewel;
    _jewelOldCount->SetText(std::to_string(jewel));
    _jewelNewCount->SetText(std::to_string(jewel - needJewel));
    _jewelNeedCount->SetText(std::to_string(needJewel));
}

Routine<> IdleTreasureLevelupPopupScript::OnClick() {
    const Timestamp now = Clock::UtcNow();
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    if (popups == nullptr || network == nullptr || nextData == nullptr) {
        co_return;
    }
    // Too few jewels lead to the shortage popup before any request is sent; this popup stays open,
    // so the player can click again after getting more.
    if (currentJewel < needJewel) {
        StageServices::PlaySe(ISoundManager::Se::Ok);
        co_await popups->ShowJewelShortPopup();
        co_return;
    }
    {
        BlockScope block(this);
        // The request names the target level, so at level 3 it sends 4.
        auto call = NetworkService::CoinBankApiService::CoinBankLevelUp(*network, now, _level + 1);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }
    StageServices::PlaySe(ISoundManager::Se::ToyLevelUp);
    co_await Message(LocalizeUtil::GetText("bank_levelup_complete_popup_title"),
                     LocalizeUtil::GetText("bank_levelup_complete_note"));
    ClosePopupOf(*this);
}

void IdleTreasureLevelupPopupScript::OnCancel() {
    ClosePopupOf(*this);
}

// --- The boost button ----------------------------------------------------------------------------------------------

void CoinBoostStateButtonScript::Bind(Binder& bind) {
    bind.Child("state", _stateImage);
    bind.Child("remainingTime", _remainingTimeLabel);
    bind.Child("boostEffect", _boostEffect);
    // The per-language pictures are the children of two hidden holders, in the languages' order.
    for (const auto& [holder, into] : {std::pair{"onSprites", &_onSprite}, std::pair{"offSprites", &_offSprite}}) {
        Ref<Node> node;
        bind.Child(holder, node);
        if (Node* each = node.Get()) {
            int lang = static_cast<int>(LocalizeUtil::Lang::Ja);
            for (const auto& child : each->Children()) {
                // Only children with an image take a language number, so others do not shift the
                // ones behind them; the images must stand in the order of LocalizeUtil::Lang,
                // starting at Ja.
                if (auto* image = child->GetComponent<Image>()) {
                    into->push_back({static_cast<LocalizeUtil::Lang>(lang++), image->sprite});
                }
            }
        }
    }
    bind.Routine("OnClicked", &CoinBoostStateButtonScript::OnClicked);
}

void CoinBoostStateButtonScript::OnCreate() {
    // The countdown is a label of the template that this button makes tick.
    _remainingTimeText = _remainingTimeLabel->AddComponent<RemainingTimeText>();
    const int64_t now = Clock::NowUnixMilliseconds();
    // RefreshByCurrentState reads _lastState and the countdown component, so both must be in place
    // before it is called.
    _lastState = UserDataLogic::IsInCoinBankBoostEffect(User(), now);
    RefreshByCurrentState(now);
    Node& effect = *_boostEffect;
    const Ref<Node> target(effect);
    // Each step reaches the node through the Ref, copied into the inner functions because they run
    // after OnCreate has returned; once the node is gone the getter gives 0 and the setter does
    // nothing.
    auto move = [&effect, target](float units) {
        return Tween::To(
                   effect, [target] { return target ? target->Rect().anchoredPosition.y : 0.0F; },
                   [target](float y) {
                       if (Node* each = target.Get()) {
                           each->Rect().anchoredPosition.y = y;
                       }
                   },
                   units, BOOST_FLOAT_SECONDS)
            .SetRelative()
            .SetEase(Ease::InOutSine);
    };
    _boostEffectSeq = Tween::Sequence();
    // The two relative moves cancel out: a mark resting at 40 goes to 55 and back to 40, so
    // repeating them does not make it drift.
    _boostEffectSeq.Append(move(BOOST_FLOAT_UNITS)).Append(move(-BOOST_FLOAT_UNITS)).SetLoops(-1);
    _boostEffectSeq.SetOwner(*this);
}

void CoinBoostStateButtonScript::OnFrame() {
    const int64_t now = Clock::NowUnixMilliseconds();
    const bool state = UserDataLogic::IsInCoinBankBoostEffect(User(), now);
    // Sprite, countdown and mark are set only when the boost starts or ends, not on each frame.
    if (state != _lastState) {
        _lastState = state;
        RefreshByCurrentState(now);
    }
}

void CoinBoostStateButtonScript::OnDestroy() {
    _boostEffectSeq.Kill();
}

void CoinBoostStateButtonScript::RefreshByCurrentState(int64_t now) {
    // Works from _lastState and not from now, so callers update that field first; now serves only
    // to find the end time of the countdown.
    _stateImage->sprite = GetStateSprite(_lastState);
    _remainingTimeText->GetNode().SetActive(_lastState);
    _remainingTimeText->SetEndTime(UserDataLogic::GetCoinBankCurrentBoostEndTime(User(), now));
    _boostEffect->SetActive(_lastState);
}

std::shared_ptr<const Sprite> CoinBoostStateButtonScript::GetStateSprite(bool state) const {
    return LocalizeUtil::SpriteOfCurrentLang(state ? _onSprite : _offSprite);
}

Routine<> CoinBoostStateButtonScript::OnClicked() {
    // The state is worked out afresh for the click, not taken from the last frame's _lastState; a
    // running boost blocks a second item.
    if (UserDataLogic::IsInCoinBankBoostEffect(User(), Clock::NowUnixMilliseconds())) {
        co_await Message("", LocalizeUtil::GetText("item_use_used_already"));
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& confirm = Instantiate<UniqueItemUseConfirmPopupScript>(UniqueItemUseConfirmPopupScript::TEMPLATE);
    // The callback is empty because OnFrame notices the started boost by itself.
    confirm.Init(Setting("coin_bank_boost_item_id"), 1, [] {});
    co_await popups->ShowPopup(confirm.Popup());
}

// --- Using a unique item -------------------------------------------------------------------------------------------

void UniqueItemUseConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("itemIcon", _itemIconNumText);
    bind.Child("itemName", _itemNameText);
    bind.Child("before", _beforeText);
    bind.Child("after", _afterText);
    bind.Child("cancel", _cancelButton);
    bind.Child("confirm", _confirmButton);
    bind.Routine("Confirm", &UniqueItemUseConfirmPopupScript::Confirm);
    bind.Handler("Close", &UniqueItemUseConfirmPopupScript::Close);
}

void UniqueItemUseConfirmPopupScript::Init(int32_t uniqueItemId, int32_t usedCount, std::function<void()> onUsed) {
    _uniqueItemId = uniqueItemId;
    _usedCount = usedCount;
    _onUsed = std::move(onUsed);
    const ItemCountData item = ItemCountData::CreateWithItemIdAndCount(uniqueItemId, usedCount);
    _itemIconNumText->SetData(item, false);
    _itemIconNumText->SetCountActive(usedCount != 1);
    _itemNameText->SetText(item.GetItemName(false, false));
    const int32_t held = UserDataLogic::GetUniqueItemCount(User(), uniqueItemId);
    _beforeText->SetText(LocalizeUtil::GetPossessionCountText(held));
    _afterText->SetText(LocalizeUtil::GetPossessionCountText(held - usedCount));
    // Confirming needs enough in stock: holding 3 and using 1 shows 3 and 2 with the button on;
    // holding none switches it off.
    _confirmButton->interactable = held >= usedCount;
}

PopupScript* UniqueItemUseConfirmPopupScript::Popup() const {
    return GetNode().GetComponent<PopupScript>();
}

Routine<> UniqueItemUseConfirmPopupScript::Confirm() {
    // Counted again, as the stock may have changed since Init set the button.
    if (UserDataLogic::GetUniqueItemCount(User(), _uniqueItemId) < _usedCount) {
        co_await Message("", LocalizeUtil::GetText("item_use_short"));
        co_return;
    }
    // Only the coin bank's boost item has a use here; confirming another does nothing.
    if (_uniqueItemId == Setting("coin_bank_boost_item_id")) {
        co_await UseBoostItem();
    }
}

Routine<> UniqueItemUseConfirmPopupScript::UseBoostItem() {
    INetworkManager* network = StageServices::Network();
    if (network == nullptr) {
        co_return;
    }
    {
        // On failure the popup stays open and _onUsed is not called; the block ends either way.
        BlockScope block(this);
        auto call =
            NetworkService::ItemApiService::UseCoinBankBoostItem(*network, _uniqueItemId, _usedCount, Clock::UtcNow());
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }
    StageServices::PlaySe(ISoundManager::Se::Battle_Buff);
    co_await Message(
        "", LocalizeUtil::GetText("item_use_use_complete",
                                  ItemCountData::CreateWithItemIdAndCount(_uniqueItemId, 1).GetItemName(false, false)));
    // Runs once the message has closed and before this popup does, and only after a successful
    // call; an empty function is skipped.
    if (_onUsed) {
        _onUsed();
    }
    Close();
}

void UniqueItemUseConfirmPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
