#pragma once

// The sort bar above a tower list and the sort popup it opens. The bar remembers its list's choice: the sort and its
// order on the device (one key for each kind of list), the character filter in the session only. Its three current
// values change only through its two buttons; the host re-reads them whenever it sorts for another reason. After the
// popup closes, OK or cancel, the bar always hands the host its values again. The popup lives for one choice.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/user/TowerDataLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class Toggle;
class ToggleGroup;
class UiButtonScript;

class SortAreaScript : public Component {
public:
    enum class SortSaveType : int32_t { TowerPage = 0, FormationPopup = 1 };
    using SetSortAction =
        std::function<void(TowerDataLogic::SortType, TowerDataLogic::OrderType, Constants::ChallengeMode)>;

    static constexpr std::string_view SORT_POPUP_TEMPLATE = "Tower/SortPopup";

    Ref<UiButtonScript> _sortButton;
    Ref<UiButtonScript> _orderButton;
    /// The filter's picture: hidden for every tower, else the one of the character.
    Ref<Node> _charaTypeImage;
    /// The characters' pictures under it: Wimbleroot, Cheddowick, Pomberlyn, Bramblenut.
    std::array<Ref<Image>, 4> _charaTypeSprites;
    std::string _sortPopupTemplate{SORT_POPUP_TEMPLATE};

    /// The list kind; the bar reads that kind's stored sort and session filter again.
    void SetSaveType(SortSaveType saveType);
    SortSaveType SaveType() const { return _saveType; }
    void Init(SetSortAction setSortAction);

    TowerDataLogic::SortType CurrentSortType() const { return _currentSortType; }
    TowerDataLogic::OrderType CurrentOrderType() const { return _currentOrderType; }
    Constants::ChallengeMode CurrentCharacterType() const { return _currentCharacterType; }

    void OnSortButtonClick();
    void OnOrderButtonClick();

    /// The sort button's text for a sort type.
    static std::string SortButtonText(TowerDataLogic::SortType sortType);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    Routine<> SortRoutine();
    void Load();
    void SetSortButtonText();
    void SetOrderButtonText();
    void SetFilterImage();
    void SetLocalSortType();
    void CallSortAction() const;

    SortSaveType _saveType = SortSaveType::TowerPage;
    TowerDataLogic::SortType _currentSortType = TowerDataLogic::SortType::ID;
    TowerDataLogic::OrderType _currentOrderType = TowerDataLogic::OrderType::Ascending;
    Constants::ChallengeMode _currentCharacterType = Constants::ChallengeMode::ALL;
    SetSortAction _setSortAction;
};

/// One choice of the sort popup. Its value comes from its name: "sort_<type>" ("sort_Level") or "filter_<mode>"
/// ("filter_POMB"); its label shows the choice.
class TowerSortToggleScript : public Component {
public:
    Ref<Toggle> _toggle;
    Ref<Node> _check;
    Ref<Label> _label;
    Ref<Image> _icon;

    TowerDataLogic::SortType SortType() const { return _sortType; }
    Constants::ChallengeMode CharacterType() const { return _characterType; }
    bool IsFilter() const { return _isFilter; }

    void Bind(Binder& bind) override;

private:
    void Setup();

    TowerDataLogic::SortType _sortType = TowerDataLogic::SortType::ID;
    Constants::ChallengeMode _characterType = Constants::ChallengeMode::ALL;
    bool _isFilter = false;
};

class TowerSortPopupScript : public Component {
public:
    Ref<ToggleGroup> _sortToggleGroup;
    Ref<ToggleGroup> _filterToggleGroup;
    Ref<UiButtonScript> _cancelButton;
    Ref<UiButtonScript> _okButton;

    void Init(TowerDataLogic::SortType defaultSortType, Constants::ChallengeMode defaultFilterType);
    TowerDataLogic::SortType SortType() const { return _sortType; }
    Constants::ChallengeMode CharacterType() const { return _characterType; }

    void OnToggleChanged(bool value);
    void OnFilterToggleChanged(bool value);
    void OnCancelButtonClick();
    void OnOKButtonClick();
    void Close();

    const std::vector<Ref<TowerSortToggleScript>>& SortToggles() const { return _sortToggles; }
    const std::vector<Ref<TowerSortToggleScript>>& FilterToggles() const { return _filterToggles; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    std::vector<Ref<TowerSortToggleScript>> _sortToggles;
    std::vector<Ref<TowerSortToggleScript>> _filterToggles;
    TowerDataLogic::SortType _defaultSortType = TowerDataLogic::SortType::ID;
    Constants::ChallengeMode _defaultFilterType = Constants::ChallengeMode::ALL;
    TowerDataLogic::SortType _sortType = TowerDataLogic::SortType::ID;
    Constants::ChallengeMode _characterType = Constants::ChallengeMode::ALL;
};

}  // namespace Vesk
