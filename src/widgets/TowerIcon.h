#pragma once

// The square tower icon that every screen outside battle shows a tower with, and the three small widgets of its info
// line (the affection heart, one status value, the row of rarity stars), which the tower shelf and the shops share.
//
// Guarantees: an icon starts with tower id 0, following nothing, looking as its template does. In the owned mode it
// follows the player's record of the tower: the level and cost labels and, through an awakening, the frame and
// background change as the record does, until the next set-up or the icon's end, which drop both subscriptions.
// While enabled it hears every awakening. Hiding only changes the icon's transparency, so it keeps its place in its
// layout. A tower missing from the table, or not owned in the owned mode, is the caller's mistake and is reported.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "data/Constants.h"
#include "data/user/TowerDataLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk {

class Image;
class Label;
class LongPressAndClickEvent;
class UserDataTower;
struct TowerData;

/// The affection meter: the love level as a number and a heart filled by the way to the next level.
class TowerLoveIconScript : public Component {
public:
    Ref<Image> _meter;
    Ref<Label> _text;

    int lovePoint() const { return _lovePoint; }
    /// Stores the points and shows them.
    void lovePoint(int points);
    void Refresh(int lovePoint);
    /// The share of the way from the level reached to the next one (1 at the last level).
    float FillAmount() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    int _lovePoint = 0;
};

/// One status value with its icon: the cost, attack, speed or range the list is sorted by.
class ShelfTowerStatusAreaScript : public Component {
public:
    Ref<Image> _attackIcon;
    Ref<Image> _speedIcon;
    Ref<Image> _rangeIcon;
    Ref<Image> _costIcon;
    Ref<Label> _text;

    void Init(TowerDataLogic::SortType sortType, const UserDataTower& tower);

    void Bind(Binder& bind) override;
};

/// The rarity stars, one for each rarity step.
class TowerAwakeCountScript : public Component {
public:
    std::vector<Ref<Image>> _starIcons;

    /// The owned rarity.
    void Init(const UserDataTower& tower);
    /// The master row's base rarity.
    void Init(int towerId);
    void SetRarity(int rarity);

    void Bind(Binder& bind) override;
};

class TowerIconCanvasScript : public TowerIconView {
public:
    /// The page on which icons show the ranking-bonus mark.
    static constexpr std::string_view RANKING_PAGE = "RankingPage";

    Ref<Image> _image;
    Ref<Image> _frame;
    Ref<Image> _bg;
    Ref<Label> _lvText;
    Ref<Node> _costBg;
    Ref<Label> _cost;
    Ref<Node> _check;
    /// Draws the tower's picture again, in gray, over the picture.
    Ref<Image> _grayTowerImage;
    Ref<Node> _grayCostImage;
    Ref<Node> _grayBonusImage;
    Ref<Label> _challengeModeLockText;
    Ref<Node> _rankingBonus;
    Ref<Image> _touchArea;
    Ref<LongPressAndClickEvent> _longPressAndClickEvent;
    Ref<Node> _infoArea;
    Ref<TowerAwakeCountScript> _awakeCount;
    Ref<ShelfTowerStatusAreaScript> _towerStatus;
    Ref<TowerLoveIconScript> _towerLove;

    /// Shows a tower: as the table defines it (`showDefaultData`) or as the player owns it. Set up again with the
    /// same tower, only the used flag is taken: the tower's look and lock stay as the first call made them.
    void Init(int towerId, bool showFlagAndGrayIfUsed, bool showDefaultData, Constants::ChallengeMode challengeMode);
    void Init(int32_t towerId, bool showFlagAndGrayIfUsed, bool showDefaultData) override;
    /// The tower-view picker's icon: the owned rarity's frame, grayed when placed, and `onClick` on each click.
    void TowerViewInit(int towerId, bool isUsed, std::function<void(TowerIconCanvasScript&)> onClick);
    /// Shows the info line of a list sorted by `sortType`; only the ascending keys show one.
    void SetSortType(TowerDataLogic::SortType sortType);

    int towerId() const { return _towerId; }
    bool used() const { return _isUsed; }
    void used(bool isUsed);
    void RefreshUsed(bool isUsed);

    void SetRankingBonusEnabled(bool enabled);
    void SetCostEnabled(bool enabled) override;
    void SetLvEnabled(bool enabled);
    void SetSize(glm::vec2 size);
    void HideAll();
    void ShowAll();

    LongPressAndClickEvent* GetLongPressAndClickEventComponent() const { return _longPressAndClickEvent.Get(); }
    Image* GetTowerImage() const { return _image.Get(); }
    Image* GetTouchArea() const { return _touchArea.Get(); }

    void Bind(Binder& bind) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InitTowerInfo(int towerId, bool showDefaultRarity, Constants::ChallengeMode challengeMode);
    void SetChallengeModeState(Constants::ChallengeMode challengeMode);
    void RefreshLv(int lv);
    void RefreshCost(int rarity);
    void OnAwake(int awakeTowerId);
    void Unfollow();
    void SetFrameSprites(int rarity);
    void SetPicture(int towerId);
    void Tint(float shade);

    int _towerId = 0;
    bool _showFlagAndGrayIfUsed = false;
    bool _isUsed = false;
    std::shared_ptr<const TowerData> _data;
    std::shared_ptr<UserDataTower> _userData;
};

}  // namespace Vesk
