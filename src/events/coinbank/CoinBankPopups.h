#pragma once

// The coin bank's screens: the bank popup ("Events/IdleTreasurePopup") with its collect, collect-after-a-video and
// not-now buttons; the result of a collection; the level-up button and its confirm; the boost button; and the confirm
// for using a unique item, which the boost button and the items popup open.
//
// The bank popup fixes the time its amounts refer to when it starts and does not tick while open: a plain collection
// takes the coins of that moment, so minutes that pass while the popup is open stay in the bank, and the part-minute
// since the last whole one is lost with the collection. A collection after a video refers to the time after the
// video. The server checks the amount sent. Each popup holds itself as the blocker key while its request runs, and
// nothing follows a failed request (the network-error screen takes over). Listeners on the user state end with the
// popup that holds them; the boost button follows the boost state every frame while it lives.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Time.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "framework/LocalizeComponents.h"
#include "widgets/main/IUniqueItemUseConfirmPopup.h"

namespace Vesk {

struct BankLevelData;
class Image;
class ItemIconNumTextScript;
class Label;
class PopupScript;
class RemainingTimeText;
class Selectable;

class IdleTreasurePopupScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Events/IdleTreasurePopup";
    static constexpr const char* REWARD_VIDEO_POPUP_TEMPLATE = "Platform/RewardVideoPopup";
    static constexpr const char* RECEIVE_POPUP_TEMPLATE = "Events/IdleTreasureReceivePopup";

    Ref<Label> _descriptionText;
    Ref<Label> _note;
    Ref<Selectable> _getButton;
    Ref<Selectable> _adButton;
    Ref<Selectable> _notNowButton;

    void RefreshCoinCount();
    void UpdatebankLevel(const int32_t& level);
    Routine<> OnGetButtonClick();
    Routine<> OnAdButtonClick();
    void OnNotNotButtonClick();
    Routine<> GetCoinCoro(Timestamp now, bool videoWatched, bool videoSkipped);

    Timestamp Now() const { return _now; }
    int32_t Coin() const { return _coin; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Timestamp _now = Clock::UtcNow();
    int32_t _coin = 0;
};

class IdleTreasureReceivePopupScript : public Component {
public:
    Ref<Label> receivedText;
    Ref<Label> beforeCoinText;
    Ref<Label> afterCoinText;

    void Init(int32_t beforeCoin, int32_t afterCoin);
    void OnOk();
    void Bind(Binder& bind) override;
};

class IdleTreasureLevelupButtonScript : public Component {
public:
    static constexpr const char* LEVELUP_POPUP_TEMPLATE = "Events/IdleTreasureLevelupPopup";

    Ref<Selectable> _button;

    Routine<> OnClick();
    void Bind(Binder& bind) override;
};

class IdleTreasureLevelupPopupScript : public Component {
public:
    std::shared_ptr<const BankLevelData> currentData;
    std::shared_ptr<const BankLevelData> nextData;
    int32_t needJewel = 0;
    int32_t currentJewel = 0;
    Ref<Label> _jewelOldCount;
    Ref<Label> _jewelNewCount;
    Ref<Label> _jewelNeedCount;
    Ref<Label> _jewelLabel;
    Ref<Label> _oldBankMax;
    Ref<Label> _newBankMax;
    Ref<Selectable> _levelupButton;

    void UpdateJewelText(const int32_t& jewel);
    Routine<> OnClick();
    void OnCancel();
    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int32_t _level = 0;
};

class CoinBoostStateButtonScript : public Component {
public:
    bool _lastState = false;
    Ref<Image> _stateImage;
    std::vector<LocalizeUtil::LangSprite> _onSprite;
    std::vector<LocalizeUtil::LangSprite> _offSprite;
    Ref<RemainingTimeText> _remainingTimeText;
    Ref<Node> _boostEffect;
    Tween _boostEffectSeq;

    void RefreshByCurrentState(int64_t now);
    std::shared_ptr<const Sprite> GetStateSprite(bool state) const;
    Routine<> OnClicked();
    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Ref<Node> _remainingTimeLabel;
};

class UniqueItemUseConfirmPopupScript : public Component, public IUniqueItemUseConfirmPopup {
public:
    int32_t _uniqueItemId = 0;
    int32_t _usedCount = 1;
    std::function<void()> _onUsed;
    Ref<ItemIconNumTextScript> _itemIconNumText;
    Ref<Label> _itemNameText;
    Ref<Label> _beforeText;
    Ref<Label> _afterText;
    Ref<Selectable> _cancelButton;
    Ref<Selectable> _confirmButton;

    void Init(int32_t uniqueItemId, int32_t usedCount, std::function<void()> onUsed) override;
    Routine<> Confirm();
    void Close();
    PopupScript* Popup() const;
    void Bind(Binder& bind) override;

private:
    Routine<> UseBoostItem();
};

}  // namespace Vesk
