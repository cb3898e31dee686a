#pragma once

// The login bonus popup, "Events/LoginBonusPopup". The home side's start-up sequence has already received today's
// day of a schedule when it opens this popup, so today counts as received. The popup lays out every day of the
// schedule's group with its reward, marks the days received before today, and takes the player through today's reward
// in three taps anywhere: the reward is shown, then put away with today's mark and the effect moved to the next day,
// then the popup closes.
//
// Lifetime: one popup for one showing, destroyed when it closes. The turning effect's tweens are owned by the popup.

#include <cstdint>
#include <vector>

#include "data/api/UsersShowApi.h"
#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class ItemIconNumTextScript;
struct LoginBonusSchedule;

/// Turns a node once round every six seconds, for ever: the highlight behind today's reward.
void StartTurning(Node& effect, const Lifetime& owner);

class LoginBonusItemIconScript final : public Component {
public:
    void Bind(Binder& bind) override;

    /// Shows day `dayIndex` (from 0) with its reward; the days before `todayIndex` are marked received, and today's
    /// icon takes the effect.
    void Init(const ItemCountData& itemCountData, int32_t dayIndex, int32_t todayIndex, Node& effectRect);
    void SetDayText(int32_t dayIndex);
    void SetIcon(const ItemCountData& itemCountData);
    void SetReceived(bool received);
    /// Puts the effect behind this icon, at its reward's centre, shown and turning.
    void SetTodaySprite(Node& effectRect);

    bool IsReceived() const;
    const ItemCountData& Item() const { return _item; }

private:
    Ref<ItemIconNumTextScript> _itemCount;
    Ref<Node> _receivedImage;
    Ref<Label> _dayText;
    ItemCountData _item;
};

class LoginBonusGetItermArea final : public Component {
public:
    void Bind(Binder& bind) override;
    void Init(const ItemCountData& itemCountData);
    void Close();

private:
    Ref<ItemIconNumTextScript> _itemCount;
    Ref<Label> _message;
    Ref<Node> _getEffectRect;
};

class LoginBonusPopupScript final : public Component {
public:
    enum class TouchPhase : int32_t {
        Default = 0,
        GetItemDisplay = 1,
        NextItemDisplay = 2,
    };

    static constexpr const char* TEMPLATE = "Events/LoginBonusPopup";

    void Bind(Binder& bind) override;

    /// A schedule of the master table: converted, then as below.
    void Init(const LoginBonusSchedule& schedule, int64_t now);
    void Init(const Api::UsersShowApiRes::LoginBonusSchedule& schedule, int64_t now);
    void OnTouchScreen();
    void Close();

    TouchPhase touchPhase() const { return _touchPhase; }
    int32_t getIndex() const { return _getIndex; }
    std::vector<LoginBonusItemIconScript*> itemIcons() const;
    /// The icon that holds the effect now, or null when the effect is hidden.
    Node* EffectHolder() const;

protected:
    void OnCreate() override;

private:
    ItemCountData DayReward(int32_t dayIndex) const;

    Api::UsersShowApiRes::LoginBonusSchedule _loginBonusSchedule;
    int32_t _groupId = 0;
    int32_t _getIndex = 0;
    TouchPhase _touchPhase = TouchPhase::Default;
    std::vector<Ref<LoginBonusItemIconScript>> _itemIcons;

    Ref<Label> _bonusPeriodText;
    Ref<Label> _charaText;
    Ref<Node> _itemAreaRect;
    Ref<Node> _getEffectRect;
    Ref<LoginBonusGetItermArea> _loginBonusGetItermArea;
};

}  // namespace Vesk
