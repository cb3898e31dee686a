#pragma once

// Awakening: the detail popup's awakening tab with its requirement gauges, the confirm popup with its checks in order
// and the medal-substitution question, the awakening call, then the full-screen animation and the result popup with
// the values before and after. The user state changes only once the server accepted the awakening; every shortfall
// shows its message and leaves everything as it was. While the flow runs, the page host's periodic collaboration
// check waits; it is released on every way out. Each popup lives for one showing; the animation ends itself after
// the player's tap.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace Vesk {

class AnimationPlayer;
class AwakeConfirmStatusScript;
class AwakeCountScript;
class Button;
class Image;
class Label;
class TextCount;
class UiButtonScript;
struct TowerBattleSkillData;

/// One requirement: the item's icon and name, how many are held of how many, and two bars (the item, and the item
/// with what can stand in for it).
class ItemGaugeScript : public Component {
public:
    Ref<Image> _itemIcon;
    Ref<Label> _medalNameText;
    Ref<Label> _haveText;
    Ref<Image> _haveItemGauge1;
    Ref<Image> _haavItemGauge2;

    void Init(int32_t needCount, const ItemCountData& needItemData1, const ItemCountData* needItemData2,
              bool thumbSprite);
    void SetGaugeValue(float value);
    void SetHaveText(const std::string& text);
    void SetName(const std::string& text);

    void Bind(Binder& bind) override;
};

class AwakeNeedItemAreaScript : public Component {
public:
    static constexpr std::string_view ITEM_GAUGE_TEMPLATE = "Tower/AwakeItemGauge";

    Ref<ItemGaugeScript> _medalGauge;
    Ref<ItemGaugeScript> _awakeItemGaugeOne;
    Ref<Node> _awakeItemParent;
    std::string _itemGaugeTemplate{ITEM_GAUGE_TEMPLATE};

    void Init(int32_t towerId);
    bool CanAwake() const { return _canAwake; }

    void Bind(Binder& bind) override;

private:
    void SetCompleteData();
    void SetNeedStatus();
    void SetNeedStatus6();

    int32_t _towerId = 0;
    bool _canAwake = false;
};

class TowerDetailAwakeScript : public Component {
public:
    static constexpr std::string_view CONFIRM_POPUP_TEMPLATE = "Tower/AwakeConfirmPopup";
    static constexpr std::string_view RESULT_POPUP_TEMPLATE = "Tower/AwakeResultPopup";
    static constexpr std::string_view ANIMATION_TEMPLATE = "Tower/AwakeEffect";

    Ref<AwakeCountScript> _awakeCount;
    Ref<AwakeCountScript> _nextAwakeCount;
    Ref<Node> _nextStars;
    Ref<AwakeNeedItemAreaScript> _needItemArea;
    Ref<AwakeNeedItemAreaScript> _needItem6Area;
    Ref<UiButtonScript> _awakeButton;
    Ref<UiButtonScript> _getMethodButton;
    Ref<Node> _awakeBadge;
    std::string _confirmPopupTemplate{CONFIRM_POPUP_TEMPLATE};
    std::string _resultPopupTemplate{RESULT_POPUP_TEMPLATE};
    std::string _animationTemplate{ANIMATION_TEMPLATE};

    void Init(int32_t towerId, Node* animeParent, std::function<void(bool)> refreshAction);
    void AwakeRefresh();
    void OnClickShowAwakePopup();
    void OnClickGetMethod();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    Routine<> AwakeRoutine();
    Routine<> AwakeSteps();

    int32_t _towerId = 0;
    Ref<Node> _animParent;
    std::function<void(bool)> _refreshAction;
};

class NeedItemCountTextScript : public Component {
public:
    Ref<Image> _iconImage;
    Ref<Label> _countText;

    void Init(const ItemCountData& needItem);
    void Bind(Binder& bind) override;
};

class AwakeMedalConfirmPopupScript : public Component {
public:
    Ref<Image> _oldTowerMedalIcon;
    Ref<Image> _newTowerMedalIcon;
    Ref<Image> _needTowerMedalIcon;
    Ref<TextCount> _medalOld;
    Ref<TextCount> _medalNew;
    Ref<TextCount> _happyMedalOld;
    Ref<TextCount> _happyMedalNew;
    Ref<TextCount> _needMedalFillText;

    void Init(int32_t towerId);
    void OnAwakeButton();
    void Close();
    bool IsAwake() const { return _isAwake; }

    void Bind(Binder& bind) override;

private:
    int32_t _towerId = 0;
    bool _isAwake = false;
};

class AwakeConfirmPopupScript : public Component {
public:
    static constexpr std::string_view MEDAL_CONFIRM_TEMPLATE = "Tower/AwakeMedalConfirmPopup";
    static constexpr std::string_view NEED_LINE_TEMPLATE = "Tower/AwakeNeedLine";

    Ref<AwakeCountScript> _awakeCountOld;
    Ref<AwakeCountScript> _awakeCountNew;
    Ref<TextCount> _coinOld;
    Ref<TextCount> _coinNew;
    Ref<TextCount> _needCoinText;
    Ref<AwakeConfirmStatusScript> _awakeConfirmStatus;
    Ref<Node> _needItemParent;
    std::string _medalConfirmTemplate{MEDAL_CONFIRM_TEMPLATE};
    std::string _needLineTemplate{NEED_LINE_TEMPLATE};

    void Init(int32_t towerId);
    void SetNeedItem();
    void OnAwakeButton();
    void Close();
    bool IsAwake() const { return _isAwake; }
    /// The need lines, in order: the tower's medals, happy medals, then the awake items.
    const std::vector<ItemCountData>& NeedItems() const { return _needItems; }

    void Bind(Binder& bind) override;

private:
    Routine<> CheckRoutine();

    int32_t _towerId = 0;
    bool _isAwake = false;
    std::vector<ItemCountData> _needItems;
};

/// The values before and after one awakening: in the confirm popup from the owned rarity r to r + 1, in the result
/// popup from n - 1 to the owned rarity n. A value that changes shows in red.
class AwakeConfirmStatusScript : public Component {
public:
    Ref<Label> _towerCost;
    Ref<Label> _towerAttack;
    Ref<Label> _towerRange;
    Ref<Label> _battleSkillCost;
    Ref<Label> _battleSkillRecast;
    Ref<Label> _battleSkillNote;
    Ref<Label> _fullPowerAbilityTarget;
    Ref<Label> _fullPowerAbilityNote;
    Ref<Label> _groupingAbilityNote;
    Ref<Label> _haveAbilityNote;
    Ref<Label> _newTowerCost;
    Ref<Label> _newTowerAttack;
    Ref<Label> _newTowerRange;
    Ref<Label> _newBattleSkillCost;
    Ref<Label> _newBattleSkillRecast;
    Ref<Label> _newBattleSkillNote;
    Ref<Label> _newFullPowerAbilityTarget;
    Ref<Label> _newFullPowerAbilityNote;
    Ref<Label> _newGroupingAbilityNote;
    Ref<Label> _newHaveAbilityNote;
    Ref<Node> _haveAbilityRow;
    Ref<Node> _newHaveAbilityRow;

    /// The confirm popup's form: the owned rarity and the next.
    void Init(int32_t towerId);
    /// Any pair of rarities.
    void InitRarities(int32_t towerId, int32_t before, int32_t after);

    /// The after text: the plain number when unchanged ("#.#": 12, .5, and nothing for 0), red when changed.
    static std::string GetAfterText(float oldValue, float newValue);
    /// The skill's description at `rarity` with its changes from the rarity below marked.
    static std::string GetNoteText(int32_t rarity, const TowerBattleSkillData& skill);

    void Bind(Binder& bind) override;

private:
    void OldSkillRefresh();
    void NewSkillRefresh();

    int32_t _towerId = 0;
    int32_t _before = 1;
    int32_t _after = 1;
};

class AwakeResultPopupScript : public Component {
public:
    Ref<AwakeConfirmStatusScript> _status;
    Ref<AwakeCountScript> _stars;
    Ref<UiButtonScript> _okButton;

    void Init(int32_t towerId);
    void Close();

    void Bind(Binder& bind) override;
};

/// The full-screen awakening: the tower, one star per rarity (the new one lit last), a front layer after a fixed
/// time, then a wait for a tap once the first back animation has ended.
class AwakeAnimationScript : public Component {
public:
    static constexpr std::string_view BACK_ANIM_NAME = "back";
    static constexpr std::string_view BACK_6_ANIM_NAME = "back_6star";
    static constexpr std::string_view BACK2_ANIM_NAME = "back_02";
    static constexpr std::string_view FRONT_ANIM_NAME = "front";
    static constexpr std::string_view FRONT_6_ANIM_NAME = "front_6star";
    static constexpr std::string_view STAR_ANIM_NAME = "star";
    static constexpr std::string_view STAR2_ANIM_NAME = "star_02";
    static constexpr std::string_view STAR_6_ANIM_NAME = "6star_unchange";
    static constexpr std::string_view STAR2_6_ANIM_NAME = "6star_change";
    static constexpr int FRONT_ANIM_PLAY_FRAME = 136;
    static constexpr int FRONT_6_ANIM_PLAY_FRAME = 166;
    static constexpr int ANIMATION_FPS = 30;
    static constexpr double SOUND_LEAD_SECONDS = 0.25;
    /// One star; the copies are made of it beside the template's own.
    static constexpr std::string_view STAR_TEMPLATE = "Tower/AwakeStar";

    Ref<AnimationPlayer> _backAnimation;
    Ref<AnimationPlayer> _frontAnimation;
    Ref<Node> _towerParent;
    Ref<AnimationPlayer> _starAnimationBase;
    Ref<Button> _touchScreen;

    Routine<> AnimationPlay(int32_t towerId, int32_t awakeCount);
    void OnTouch();
    /// The first layer's sorting order; the stars and the front draw above it.
    void SetSortingOrder(int order);

    const std::vector<Ref<AnimationPlayer>>& Stars() const { return _starAnimList; }
    bool IsEnd() const { return _isEnd; }
    bool IsTouch() const { return _isTouch; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    void CreateTower(int32_t towerId);
    void CreateStar(int32_t awakeCount);
    void FirstAnimationPlay();
    void FirstAnimation6Play();
    void FrontAnimationPlay();
    void FrontAnimation6Play();
    /// The first play of either form: its clips and the time at which its front layer comes in.
    void PlayFirst(std::string_view back, std::string_view star, std::string_view gainedStar, int frontFrame,
                   void (AwakeAnimationScript::*front)());
    void PlayFront(std::string_view clip);
    void EndAnimationPlay();

    std::vector<Ref<AnimationPlayer>> _starAnimList;
    Ref<AnimationPlayer> _towerAnimation;
    int _endCallback = 0;
    bool _isEnd = false;
    bool _isTouch = false;
    Tween _frontTimer;
    Tween _soundTimer;
};

}  // namespace Vesk
