/*
 * Runs the bar that sets a tower list's sort, order and character filter, and the popup behind its
 * sort button. Load fills the bar's three current values from storage and SessionData and redraws
 * it; a click changes them, saves them and passes them to the host's callback. The popup gathers
 * its toggles at creation, then needs Init to mark the current choices before it is shown. The
 * toggles write into two result fields, which SortRoutine compares with the bar's values once the
 * popup has closed.
 */
#include "tower/sort/SortArea.h"

#include <string_view>

#include <fmt/format.h>

#include "data/user/SessionData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "tower/sort/TowerListSort.h"

namespace Vesk {

VESK_SCRIPT(SortAreaScript);
VESK_SCRIPT(TowerSortToggleScript);
VESK_SCRIPT(TowerSortPopupScript);

namespace {

using Constants::ChallengeMode;
using TowerDataLogic::OrderType;
using TowerDataLogic::SortType;

// Null while there is no GameManager; Load then falls back to 0 and SetLocalSortType saves
// nothing.
IStorageManager* Storage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->storageManager() : nullptr;
}

// A save type other than FormationPopup gets the tower page's key, and SessionFilterOf does
// likewise, so a new list kind needs a case in both.
IStorageManager::WriteKey StorageKeyOf(SortAreaScript::SortSaveType saveType) {
    return saveType == SortAreaScript::SortSaveType::FormationPopup ? IStorageManager::WriteKey::FORMATION_SORT_TYPE_INT
                                                                    : IStorageManager::WriteKey::TOWER_SORT_TYPE_INT;
}

ChallengeMode& SessionFilterOf(SortAreaScript::SortSaveType saveType) {
    auto& session = SessionData::Instance();
    return saveType == SortAreaScript::SortSaveType::FormationPopup ? session.formationFilterType
                                                                    : session.towerListFilterType;
}

// More than log text: TowerSortToggleScript::Setup compares these strings with the end of a
// choice's node name, so they must match names such as "filter_POMB" letter for letter.
std::string_view ModeName(ChallengeMode mode) {
    switch (mode) {
        case ChallengeMode::OFF:
            return "OFF";
        case ChallengeMode::ALL:
            return "ALL";
        case ChallengeMode::WIMB:
            return "WIMB";
        case ChallengeMode::CHDW:
            return "CHDW";
        case ChallengeMode::POMB:
            return "POMB";
        case ChallengeMode::BRNT:
            return "BRNT";
    }
    return "";
}

/// The picture of a filter choice: the towers tab's for every tower, else the character's keepsake.
std::string_view FilterIcon(ChallengeMode mode) {
    switch (mode) {
        case ChallengeMode::WIMB:
            return "Icons/awake_wimbleroot";
        case ChallengeMode::CHDW:
            return "Icons/awake_cheddowick";
        case ChallengeMode::POMB:
            return "Icons/awake_pomberlyn";
        case ChallengeMode::BRNT:
            return "Icons/awake_bramblenut";
        default:
            return "Icons/towers";
    }
}

void SetButtonText(const Ref<UiButtonScript>& button, const std::string& text) {
    if (Label* label = ButtonLabel(button.Get())) {
        label->SetText(text);
    }
}

}  // namespace

// --- The bar ---------------------------------------------------------------------------------------------------

void SortAreaScript::Bind(Binder& bind) {
    bind.Child("sortButton", _sortButton);
    bind.Child("orderButton", _orderButton);
    bind.Child("charaType", _charaTypeImage);
    // The slots follow the ChallengeMode order from WIMB on, because SetFilterImage finds a slot
    // by subtracting WIMB from the mode; swapping two would show the wrong character.
    bind.Child("charaWimb", _charaTypeSprites[0]);
    bind.Child("charaChdw", _charaTypeSprites[1]);
    bind.Child("charaPomb", _charaTypeSprites[2]);
    bind.Child("charaBrnt", _charaTypeSprites[3]);
    bind.Handler("OnSortButtonClick", &SortAreaScript::OnSortButtonClick);
    bind.Handler("OnOrderButtonClick", &SortAreaScript::OnOrderButtonClick);
}

void SortAreaScript::OnCreate() {
    Load();
}

// The kind must change before Load, which picks both the storage key and the session field by it.
// The host's action is not called, so the host has to sort its list itself afterwards.
void SortAreaScript::SetSaveType(SortSaveType saveType) {
    _saveType = saveType;
    Load();
}

void SortAreaScript::Load() {
    IStorageManager* storage = Storage();
    const int32_t stored = storage != nullptr ? storage->LoadInt(StorageKeyOf(_saveType), 0) : 0;
    // Must be read before SetFilterImage runs: that method writes _currentCharacterType back to
    // the session and would otherwise replace the remembered filter with the bar's old one.
    _currentCharacterType = SessionFilterOf(_saveType);
    const TowerListSort::SortChoice choice = TowerListSort::FromStored(stored);
    _currentSortType = choice.sortType;
    _currentOrderType = choice.orderType;
    SetSortButtonText();
    SetOrderButtonText();
    SetFilterImage();
}

// Keeps the action without calling it, so for its first sort the host reads the values from the
// getters.
void SortAreaScript::Init(SetSortAction setSortAction) {
    _setSortAction = std::move(setSortAction);
}

// Setup labels the popup's sort choices through this too, so a choice and the button read alike.
// ID has no case of its own and takes the default text.
std::string SortAreaScript::SortButtonText(SortType sortType) {
    switch (sortType) {
        case SortType::Rare:
            return LocalizeUtil::GetText("tower_status_rarity");
        case SortType::Level:
            return LocalizeUtil::GetText("tower_status_lv");
        case SortType::Cost:
            return LocalizeUtil::GetText("tower_status_cost");
        case SortType::Attack:
            return LocalizeUtil::GetText("tower_status_attack");
        case SortType::Speed:
            return LocalizeUtil::GetText("tower_status_hit_speed");
        case SortType::Range:
            return LocalizeUtil::GetText("tower_status_range");
        case SortType::Love:
            return LocalizeUtil::GetText("tower_status_love");
        // The bar names these as the sort popup's choices do, in the player's language.
        case SortType::CanAwake:
            return LocalizeUtil::GetText("tower_sort_can_awake");
        case SortType::Wimbleroot:
            return LocalizeUtil::GetText("tower_sort_wimbleroot");
        case SortType::Cheddowick:
            return LocalizeUtil::GetText("tower_sort_cheddowick");
        case SortType::Pomberlyn:
            return LocalizeUtil::GetText("tower_sort_pomberlyn");
        case SortType::Bramblenut:
            return LocalizeUtil::GetText("tower_sort_bramblenut");
        default:
            return LocalizeUtil::GetText("tower_view_sort_default");
    }
}

void SortAreaScript::SetSortButtonText() {
    SetButtonText(_sortButton, SortButtonText(_currentSortType));
}

void SortAreaScript::SetOrderButtonText() {
    switch (_currentOrderType) {
        case OrderType::Descending:
            SetButtonText(_orderButton, LocalizeUtil::GetText("tower_sort_descending_order"));
            break;
        case OrderType::Ascending:
            SetButtonText(_orderButton, LocalizeUtil::GetText("tower_sort_ascending_order"));
            break;
        default:
            SetButtonText(_orderButton, "");
            break;
    }
}

void SortAreaScript::SetFilterImage() {
    FrameworkDebug::Log("SetFilterImage:{0}", ModeName(_currentCharacterType));
    // Counts from WIMB, the first mode with a picture of its own: WIMB gives 0 and POMB 2, while
    // ALL, one before WIMB, gives -1 and hides the picture.
    const int shown = static_cast<int>(_currentCharacterType) - static_cast<int>(ChallengeMode::WIMB);
    const bool anyCharacter = shown >= 0 && shown < static_cast<int>(_charaTypeSprites.size());
    if (Node* picture = _charaTypeImage.Get()) {
        picture->SetActive(anyCharacter);
    }
    for (size_t i = 0; i < _charaTypeSprites.size(); ++i) {
        if (Image* image = _charaTypeSprites[i].Get()) {
            image->GetNode().SetActive(anyCharacter && static_cast<int>(i) == shown);
        }
    }
    // Besides drawing, this is where a new filter reaches the session, so a filter change must
    // pass through here to be remembered. When called from Load it writes back the value just
    // read.
    SessionFilterOf(_saveType) = _currentCharacterType;
}

void SortAreaScript::SetLocalSortType() {
    if (IStorageManager* storage = Storage()) {
        storage->SaveInt(StorageKeyOf(_saveType), TowerListSort::ToStored(_currentSortType, _currentOrderType));
    }
}

void SortAreaScript::CallSortAction() const {
    // Calling an empty std::function throws, and a button may be clicked before Init has set the
    // action.
    if (_setSortAction) {
        _setSortAction(_currentSortType, _currentOrderType, _currentCharacterType);
    }
}

// Flips the order. The field and the stored number change before the host is called, so a host
// that asks for the current order inside its action gets the new one.
void SortAreaScript::OnOrderButtonClick() {
    _currentOrderType = _currentOrderType == OrderType::Ascending ? OrderType::Descending : OrderType::Ascending;
    SetLocalSortType();
    CallSortAction();
    SetOrderButtonText();
}

void SortAreaScript::OnSortButtonClick() {
    StartRoutine(SortRoutine());
}

Routine<> SortAreaScript::SortRoutine() {
    GameManager* root = GameManager::Instance();
    IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
    // Checked before the popup is instantiated, so none is created that could not be shown.
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<TowerSortPopupScript>(_sortPopupTemplate);
    // Has to come before ShowPopup: it marks the current choices and sets the values that cancel
    // returns to.
    popup.Init(_currentSortType, _currentCharacterType);
    const std::shared_ptr<Component> keep = popup.shared_from_this();  // its results are read after it closed
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    const auto& result = static_cast<const TowerSortPopupScript&>(*keep);
    // The popup does not deal with the order, so a new sort is saved with the bar's own: picking
    // Cost while Descending stores the number of dCost. An unchanged or cancelled choice writes
    // nothing.
    if (result.SortType() != _currentSortType) {
        _currentSortType = result.SortType();
        SetLocalSortType();
        SetSortButtonText();
    }
    if (result.CharacterType() != _currentCharacterType) {
        _currentCharacterType = result.CharacterType();
        SetFilterImage();
    }
    CallSortAction();
}

// --- One choice ------------------------------------------------------------------------------------------------

void TowerSortToggleScript::Bind(Binder& bind) {
    bind.Child("check", _check);
    bind.Child("label", _label);
    bind.Optional("icon", _icon);
    // The popup collects its choices when it is created, before theirs run: a choice is set up while binding.
    Setup();
}

void TowerSortToggleScript::Setup() {
    _toggle = GetComponent<Toggle>();
    if (Toggle* toggle = _toggle.Get()) {
        toggle->checkmark = _check;
    }
    const std::string& name = GetNode().Name();
    constexpr std::string_view SORT_PREFIX = "sort_";
    constexpr std::string_view FILTER_PREFIX = "filter_";
    if (name.starts_with(SORT_PREFIX)) {
        // "sort_Level" loses its five-character prefix, and "Level" is looked up. Without a match
        // the choice stands for ID and carries the default label.
        const auto type = TowerDataLogic::FindSortType(std::string_view(name).substr(SORT_PREFIX.size()));
        if (!type) {
            ReportFault("a sort choice names no sort type: " + name);
        }
        _sortType = type.value_or(SortType::ID);
        _label->SetText(SortAreaScript::SortButtonText(_sortType));
        return;
    }
    // A name without the sort prefix is taken for a filter; if "filter_" is missing too, the whole
    // name serves as the mode.
    _isFilter = true;
    const std::string_view mode =
        std::string_view(name).substr(name.starts_with(FILTER_PREFIX) ? FILTER_PREFIX.size() : 0);
    // Stays ALL when no mode name matches. OFF is not in the list below, so "filter_OFF" would
    // also read as ALL.
    _characterType = ChallengeMode::ALL;
    for (const ChallengeMode each :
         {ChallengeMode::ALL, ChallengeMode::WIMB, ChallengeMode::CHDW, ChallengeMode::POMB, ChallengeMode::BRNT}) {
        if (ModeName(each) == mode) {
            _characterType = each;
        }
    }
    _label->SetText(LocalizeUtil::GetText(fmt::format("tower_filter_{}", mode)));
    if (Image* icon = _icon.Get()) {
        icon->SetSprite(FilterIcon(_characterType));
    }
}

// --- The popup -------------------------------------------------------------------------------------------------

void TowerSortPopupScript::Bind(Binder& bind) {
    bind.Child("sortGroup", _sortToggleGroup);
    bind.Child("filterGroup", _filterToggleGroup);
    bind.Child("cancel", _cancelButton);
    bind.Child("ok", _okButton);
    bind.Handler("OnCancelButtonClick", &TowerSortPopupScript::OnCancelButtonClick);
    bind.Handler("OnOKButtonClick", &TowerSortPopupScript::OnOKButtonClick);
}

void TowerSortPopupScript::OnCreate() {
    // The group a choice lies under decides which list it joins and which handler it gets; its own
    // IsFilter is not asked. This relies on _toggle, which Setup has filled during binding.
    const auto collect = [this](ToggleGroup& group, std::vector<Ref<TowerSortToggleScript>>& into, bool filter) {
        for (auto* choice : group.GetNode().GetComponentsInChildren<TowerSortToggleScript>(true)) {
            into.emplace_back(*choice);
            if (Toggle* toggle = choice->_toggle.Get()) {
                toggle->SetGroup(&group);
                if (filter) {
                    toggle->onValueChanged.AddListener(*this, &TowerSortPopupScript::OnFilterToggleChanged);
                } else {
                    toggle->onValueChanged.AddListener(*this, &TowerSortPopupScript::OnToggleChanged);
                }
            }
        }
    };
    collect(*_sortToggleGroup, _sortToggles, false);
    collect(*_filterToggleGroup, _filterToggles, true);
}

void TowerSortPopupScript::Init(TowerDataLogic::SortType defaultSortType, ChallengeMode defaultFilterType) {
    _defaultSortType = defaultSortType;
    _defaultFilterType = defaultFilterType;
    // The results start at the defaults: a default whose choice is already on, or is not offered, raises no change.
    _sortType = defaultSortType;
    _characterType = defaultFilterType;
    // Needs the lists that OnCreate filled, and switches on the first match only. Without a match
    // the result keeps the default: a current filter of OFF, which no choice carries, comes back
    // as OFF unless the player picks another, and the bar sees no change.
    for (const auto& choice : _sortToggles) {
        if (choice->SortType() == defaultSortType) {
            choice->_toggle->SetIsOn(true);
            break;
        }
    }
    for (const auto& choice : _filterToggles) {
        if (choice->CharacterType() == defaultFilterType) {
            choice->_toggle->SetIsOn(true);
            break;
        }
    }
}

// The value is ignored, since a change can also mean a choice going off. Looking for the one that
// is on gives the result whichever toggle reported; if none is on, the last result stays.
void TowerSortPopupScript::OnToggleChanged(bool /*value*/) {
    for (const auto& choice : _sortToggles) {
        if (choice->_toggle->IsOn()) {
            _sortType = choice->SortType();
            return;
        }
    }
}

void TowerSortPopupScript::OnFilterToggleChanged(bool /*value*/) {
    for (const auto& choice : _filterToggles) {
        if (choice->_toggle->IsOn()) {
            _characterType = choice->CharacterType();
            return;
        }
    }
}

// The toggles write into the results while the player is still trying them, so cancel puts the
// defaults back. This must happen before Close, after which SortRoutine reads them; it then finds
// no difference and saves nothing.
void TowerSortPopupScript::OnCancelButtonClick() {
    _sortType = _defaultSortType;
    _characterType = _defaultFilterType;
    Close();
}

// Nothing is left to copy, as the change handlers have kept both results current.
void TowerSortPopupScript::OnOKButtonClick() {
    Close();
}

void TowerSortPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
