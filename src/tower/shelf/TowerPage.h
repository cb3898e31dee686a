#pragma once

// The tower page: every owned tower as a figure on shelves, seven to a shelf, in the order of the sort bar above
// them. A tap on a figure opens the tower's detail popup, which pages over the order shown; a button opens the
// formation editor. The page drives the tutorial's tower-page steps.
//
// Lifetimes: the page lives while its tab is shown. The shelves are rebuilt from nothing on every sort, filter,
// awakening and level-up; the list hears awakenings and level-ups while it is enabled, and each figure hears
// awakenings while it is. A figure holds its tower's table row by a shared pointer, so a table refresh cannot pull it
// away.

#include <functional>
#include <memory>
#include <vector>

#include "data/Constants.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Button;
class Image;
class Label;
class SortAreaScript;
class ShelfTowerStatusAreaScript;
class TowerAwakeCountScript;
class TowerLoveIconScript;
class TutorialHandlerScript;
class UiButtonScript;
class UserDataTower;
struct Sprite;
struct TowerData;

using TowerClick = std::function<void(int32_t towerId)>;

class ShelfTowerLevelScript : public Component {
public:
    Ref<Label> _levelText;
    void Init(const UserDataTower& tower);
    void Bind(Binder& bind) override;
};

class ShelfTowerLoveScript : public Component {
public:
    Ref<TowerLoveIconScript> _heartIcon;
    void Init(const UserDataTower& tower);
    void Bind(Binder& bind) override;
};

/// The medals held against the medals the next awakening needs: the tower's own in one bar, with the happy medals
/// that can stand in for them in a second bar behind it.
class ShelfTowerAwakeGaugeScript : public Component {
public:
    Ref<Image> _haveTowerMedalGauge;
    Ref<Image> _haveHappyMedalGauge;
    Ref<Label> _haveMedalText;
    Ref<Label> _haveMedalNotEnoughText;
    Ref<Label> _needMedalText;

    void Init(const UserDataTower& tower);
    /// The two bars' fills for these amounts; both full when nothing is needed (the highest rarity).
    static std::pair<float, float> Fills(int32_t medals, int32_t happy, int32_t need);

    void Bind(Binder& bind) override;
};

/// A tower's figure on its pedestal. On a shelf the pedestal follows the owned rarity; in a shop it shows the base one.
class ShelfTowerIconScript : public Component {
public:
    Ref<Image> _pedestalImage;
    std::vector<std::shared_ptr<const Sprite>> _pedestalSprites;
    Ref<Image> _towerIconImage;
    Ref<Button> _button;
    Ref<Node> _infoArea;
    Ref<ShelfTowerLevelScript> _shelfTowerLevel;
    Ref<TowerAwakeCountScript> _shelfTowerAwakeCount;
    Ref<ShelfTowerStatusAreaScript> _shelfTowerStatus;
    Ref<ShelfTowerAwakeGaugeScript> _shelfTowerAwakeGauge;
    Ref<ShelfTowerLoveScript> _shelfTowerLove;

    void Init(int32_t towerId, bool isShelf, TowerClick onClick);
    void SetRarity();
    void SetSortType(TowerDataLogic::SortType sortType);
    void OnAwake(int32_t awakeTowerId);
    void OnClick();

    int32_t towerId() const { return _towerId; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t _towerId = 0;
    bool _isShelf = false;
    int32_t _pedestalRarity = 0;
    std::shared_ptr<const TowerData> _data;
    TowerClick _onClick;
};

class ShelfScript : public Component {
public:
    static constexpr std::string_view ICON_TEMPLATE = "Tower/ShelfTowerIcon";

    Ref<Node> _iconParent;

    std::vector<Ref<ShelfTowerIconScript>> Init(const std::vector<int32_t>& towerIds, std::string_view iconTemplate,
                                                const TowerClick& onClick);
    void Bind(Binder& bind) override;
};

class ShelfListScript : public Component {
public:
    static constexpr int SHELF_ICON_MAX_COUNT = 7;
    static constexpr std::string_view SHELF_TEMPLATE = "Tower/Shelf";

    Ref<SortAreaScript> _sortArea;
    /// Where the shelves are built.
    Ref<Node> _shelfParent;
    std::string _shelfTemplate{SHELF_TEMPLATE};
    std::string _iconTemplate{ShelfScript::ICON_TEMPLATE};

    /// Filters, sorts and rebuilds; `sortType` is the ascending member.
    void SetSortedList(TowerDataLogic::SortType sortType, TowerDataLogic::OrderType orderType,
                       Constants::ChallengeMode filterType);
    void CreateIcon(TowerDataLogic::SortType sortType, TowerClick onClick);
    void CreateIcon(TowerDataLogic::SortType sortType);
    ShelfTowerIconScript* GetTowerIcon(int32_t towerId) const;
    const std::vector<int32_t>& TowerIds() const { return _towerIds; }
    const std::vector<Ref<ShelfTowerIconScript>>& Icons() const { return _iconList; }
    /// Destroys every shelf.
    void Refresh();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rebuild();

    std::vector<Ref<ShelfTowerIconScript>> _iconList;
    std::vector<int32_t> _towerIds;
    /// Whether the list has been given its ids once; an empty list after a filter that matched nothing is not the
    /// first call.
    bool _hasIds = false;
    TowerClick _onClick;
};

class TowerPageScript : public Component {
public:
    static constexpr std::string_view DETAIL_POPUP_TEMPLATE = "Tower/TowerDetailPopup";
    static constexpr std::string_view GROUPING_POPUP_TEMPLATE = "Tower/FormationEditPopup";
    static constexpr int32_t TUTORIAL_TOWER_ID = 50001;

    Ref<UiButtonScript> _showGroupButton;
    /// Absent until the tower view exists.
    Ref<UiButtonScript> _showTowerViewButton;
    Ref<Node> _groupingButton;
    Ref<ShelfListScript> _shelfParent;
    std::string _detailPopupTemplate{DETAIL_POPUP_TEMPLATE};
    std::string _groupingPopupTemplate{GROUPING_POPUP_TEMPLATE};
    Ref<TutorialHandlerScript> _tutorialHandleScript;

    void OnTowerDetail(int32_t towerId);
    void OnSelectGroup();
    void OnTowerView();
    void OnEnterTutorialPhase(TutorialPhase phase);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> DetailRoutine(int32_t towerId);
    Routine<> GroupRoutine();
    Routine<> TowerViewRoutine();
};

}  // namespace Vesk
