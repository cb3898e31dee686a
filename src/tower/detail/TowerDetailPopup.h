#pragma once

// The tower detail popup: one tower in full, with its animated figure and four tabs (status, skill, awakening,
// feature). In the owned mode it shows the player's tower and offers level-up and awakening; in the max-status mode it
// shows what a tower can become (base or highest rarity, at the highest level), for towers the player may not own.
// A list of towers can be paged with the arrows, wrapping at both ends; the chosen tab and rarity view stay while
// paging. The currency labels follow the player's coins and happy medals while the popup is open. After a level-up
// or an awakening made from it every tab is drawn again. The popup lives from `Init` until it closes.

#include <functional>
#include <string>
#include <vector>

#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class AnimationPlayer;
class Button;
class Canvas;
class Image;
class Label;
class TabScript;
class TowerDetailAwakeScript;
class TowerLoveIconScript;
class TutorialHandlerScript;
class UiButtonScript;
struct Sprite;
struct TowerBattleSkillData;
struct TowerFullPowerData;

enum class RarityStatus : int32_t { DEFAULT = 0, MAX = 1 };

/// The texts the detail and awakening screens share.
namespace TowerDetailTexts {
/// "tower_status_sec" with the seconds between attacks, or "-" for a tower that does not attack.
std::string SpeedText(int32_t towerId);
/// The full-power target's text.
std::string FullPowerTarget(const TowerFullPowerData& fullPower);
/// The full-power effect's text, its values made by `valueText` from the named array's index.
std::string FullPowerNote(const TowerFullPowerData& fullPower,
                          const std::function<std::string(const std::vector<int32_t>*)>& valueText);
/// The formation abilities joined, or "tower_formation_none".
std::string FormationAbilityNote(int32_t towerId);
/// The possession line at a rarity.
std::string PossessionNote(int32_t rarity);
/// "{0}/<size=90%>{1}</size>" of the level and the cap, with the love bonus when the love level is above 1.
std::string LevelOverCap(int32_t level, int32_t cap, int32_t loveLv);
}  // namespace TowerDetailTexts

/// A row of rarity stars, the sixth in its own look.
class AwakeCountScript : public Component {
public:
    static constexpr std::string_view LIT_SPRITE = "Kit/star_on";
    Ref<Node> awakeImageParent;
    std::shared_ptr<const Sprite> awakedSprite;
    std::shared_ptr<const Sprite> awaked6Sprite;

    /// Owned rarity plus `addAwakeCount`; in max-status mode the highest rarity or the base one.
    void Init(int32_t towerId, int32_t addAwakeCount, bool isMaxStatus, RarityStatus rarityStatus);
    /// How many stars are lit.
    int32_t LitCount() const { return _lit; }

    void Bind(Binder& bind) override;

private:
    std::vector<Ref<Image>> _awakeImages;
    std::shared_ptr<const Sprite> _defaultSprite;
    std::shared_ptr<const Sprite> _default6Sprite;
    bool _collected = false;
    int32_t _lit = 0;
};

class TowerDetailStatusScript : public Component {
public:
    static constexpr std::string_view LEVEL_UP_POPUP_TEMPLATE = "Tower/TowerLvUpPopup";

    Ref<Label> _levelText;
    Ref<AwakeCountScript> _awakeCount;
    Ref<TowerLoveIconScript> _heartIcon;
    Ref<Label> _cost;
    Ref<Label> _attack;
    Ref<Label> _range;
    Ref<Label> _maxAttack;
    Ref<Label> _maxRange;
    Ref<Label> _speed;
    Ref<Label> _levelUpAttenstionText;
    Ref<UiButtonScript> _levelUpButton;
    Ref<Node> _levelUpBadge;
    std::string _levelUpPopupTemplate{LEVEL_UP_POPUP_TEMPLATE};

    void Init(int32_t towerId, std::function<void(bool)> refreshAction, bool isMaxStatus, RarityStatus rarityStatus);
    void Refresh();
    void OnClickLevelUpButton();
    UiButtonScript* GetLevelupButton() const { return _levelUpButton.Get(); }

    void Bind(Binder& bind) override;

private:
    Routine<> LevelUpRoutine();

    int32_t _towerId = 0;
    std::function<void(bool)> _refreshAction;
    bool _isMaxStatus = false;
    RarityStatus _rarityStatus = RarityStatus::MAX;
};

class TowerDetailSkillScript : public Component {
public:
    Ref<Label> _battleSkillCost;
    Ref<Label> _battleSkillRecast;
    Ref<Label> _battleSkillNote;
    Ref<Label> _fullPowerAbilityTarget;
    Ref<Label> _fullPowerAbilityNote;
    Ref<Label> _groupingAbilityNote;
    Ref<Label> _haveAbilityNote;
    Ref<UiButtonScript> _possessionInfoButton;

    void Init(int32_t towerId, bool isMaxStatus, RarityStatus rarityStatus);
    void SkillRefresh();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    int32_t _towerId = 0;
    bool _isMaxStatus = false;
    RarityStatus _rarityStatus = RarityStatus::MAX;
};

class TowerDetailFeatureScript : public Component {
public:
    Ref<Label> _towerName;
    Ref<Label> _themeName;
    Ref<Label> _featureDesc;

    void Init(int32_t towerId, bool isMaxStatus);
    void FeatureRefresh();

    void Bind(Binder& bind) override;

private:
    int32_t _towerId = 0;
    bool _isMaxStatus = false;
};

class TowerDetailPopupScript : public Component {
public:
    static constexpr int TAB_COUNT = 4;
    static constexpr int AWAKE_TAB = 2;

    Ref<TowerDetailStatusScript> _statusPanel;
    Ref<TowerDetailSkillScript> _skillPanel;
    Ref<TowerDetailAwakeScript> _awakePanel;
    Ref<TowerDetailFeatureScript> _featurePanel;
    Ref<Label> _name;
    Ref<Node> _animParent;
    /// The tab bar, twice as its two users see it: its selection event, and its hiding and selecting of tabs.
    Ref<TabScript> _towerDetailTab;
    Ref<TabScript> _tabScript;
    Ref<Label> _happyMedal;
    Ref<Label> _coin;
    Ref<Node> _currencyRow;
    Ref<Image> _pombIconImage;
    Ref<Image> _chdwIconImage;
    Ref<Image> _wimbIconImage;
    Ref<Image> _brntIconImage;
    Ref<Node> _closeRangeImage;
    Ref<Node> _longRangeImage;
    /// Closes the popup itself rather than acting as the back key, which the tutorial's highlight holds back while
    /// it frames this very button.
    Ref<Node> _closeButton;
    Ref<Button> _rightButton;
    Ref<Button> _leftButton;
    Ref<Node> _arrows;
    Ref<Label> _maxText;
    Ref<UiButtonScript> _rarityChangeButton;
    Ref<Canvas> _animSortingGroup;
    Ref<Canvas> _towerFrontCanvas;
    Ref<Canvas> _awakeAnimSortingGroup;
    Ref<Canvas> _awakeAnimCanvas;
    Ref<TutorialHandlerScript> _tutorialHandleScript;

    void Init(int32_t towerId, bool isMaxStatus);
    void Init(std::vector<int32_t> towerIds, bool isMaxStatus, int index);
    void SetDetail(int32_t towerId);
    void Refresh(bool isListRefresh);
    void SetTowerAnimation();
    void OnTabClick(int index);
    void OnRightbuttonClick();
    void OnLeftButtonClick();
    void OnRarityChangeButton();
    void RefreshHappyMedal(int32_t count);
    void RefreshCoin(int32_t count);
    void OnClose();
    void OnEnterTutorialPhase(TutorialPhase phase);

    int32_t TowerId() const { return _towerId; }
    const std::vector<int32_t>& TowerIds() const { return _towerIds; }
    int CurrentTabIndex() const { return _currentTabIndex; }
    RarityStatus GetRarityStatus() const { return _rarityStatus; }
    AnimationPlayer* TowerAnim() const { return _towerAnim.Get(); }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ApplyMode();

    std::vector<int32_t> _towerIds;
    int32_t _towerId = 0;
    bool _isMaxStatus = false;
    RarityStatus _rarityStatus = RarityStatus::MAX;
    int _currentTabIndex = 0;
    Ref<AnimationPlayer> _towerAnim;
    std::vector<Ref<Button>> _tabOn;
    std::vector<Ref<Button>> _tabOff;
};

}  // namespace Vesk
