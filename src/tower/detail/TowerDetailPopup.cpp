/*
 * Fills the tower detail popup and its tabs with one tower's values, either as the player owns it
 * or as a preview at the highest love and player level. Init picks the mode and the tower,
 * SetDetail sets the name, marks and figure, and Refresh hands the tower, mode and rarity choice
 * down to the panels, which read the master tables and the user data. A change made in a panel
 * comes back through the refresh callback and runs Refresh again. The tab bar is built in
 * OnCreate, so Init has to come after it.
 */
#include "tower/detail/TowerDetailPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Format.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "tower/awake/TowerAwake.h"
#include "tower/common/TowerScreens.h"
#include "tower/detail/TowerLevelUpPopup.h"
#include "widgets/TowerAnimeRoot.h"
#include "widgets/TowerIcon.h"

namespace Vesk {

VESK_SCRIPT(AwakeCountScript);
VESK_SCRIPT(TowerDetailStatusScript);
VESK_SCRIPT(TowerDetailSkillScript);
VESK_SCRIPT(TowerDetailFeatureScript);
VESK_SCRIPT(TowerDetailPopupScript);

namespace {

/// A tower type below this attacks; the others support.
constexpr int32_t FIRST_SUPPORT_TYPE = 10;
/// The strongest a tower's attack and range grow in battle, in percent.
constexpr int32_t MAX_ATTACK_PERCENT = 160;
constexpr int32_t MAX_RANGE_PERCENT = 130;
constexpr std::string_view LOVE_COLOUR = "#F65A73";

// This helper and the two below take the last row as the highest, so they rely on FindAll giving
// the rows in rising order. An empty table falls back to level 1, or to 0 for the points, which
// keeps the level sum loveLv + cap - 1 at 1 or more.
int32_t LastLoveLevel() {
    const auto rows = TowerLoveDataHolder::Instance().FindAll();
    return rows.empty() ? 1 : rows.back()->id;
}

int32_t LastLovePoints() {
    const auto rows = TowerLoveDataHolder::Instance().FindAll();
    return rows.empty() ? 0 : rows.back()->love;
}

int32_t LastPlayerLevel() {
    const auto rows = LevelDataHolder::Instance().FindAll();
    return rows.empty() ? 1 : rows.back()->id;
}

// The rarity that picks the values out of the per-rarity tables. The preview reads it from the
// master row alone: the tower's highest, or the one it starts with. Otherwise it is the owned
// rarity, which needs the user data to be loaded.
int32_t ShownRarity(const TowerData& row, bool isMaxStatus, RarityStatus status) {
    if (isMaxStatus) {
        return status == RarityStatus::MAX ? row.rarity_max : row.rarity;
    }
    return TowerDataLogic::GetUserTower(*UserData::Instance(), row.id).rarity.value();
}

}  // namespace

// --- Shared texts ----------------------------------------------------------------------------------------------

namespace TowerDetailTexts {

// Dividing by 1000.0 keeps the fraction: an interval of 1500 becomes 1.5 and is shown with one
// decimal. A support type gets a dash, and its interval is not read.
std::string SpeedText(int32_t towerId) {
    const auto row = TowerDataHolder::Instance().Find(towerId);
    if (row->type >= FIRST_SUPPORT_TYPE) {
        return "-";
    }
    return LocalizeUtil::GetText("tower_status_sec", Format::Number(row->interval / 1000.0, "F1"));
}

std::string FullPowerTarget(const TowerFullPowerData& fullPower) {
    return LocalizeUtil::GetText(fmt::format("tower_full_target_{}", fullPower.target), std::string());
}

// The type picks both the text key and the per-rarity arrays that fill it, so a new type needs a
// case here as well as its text; without a case the note is empty. The caller's valueText turns an
// array into words, such as the number at one rarity. It receives null when the row has no such
// array and has to cope with that.
std::string FullPowerNote(const TowerFullPowerData& fullPower,
                          const std::function<std::string(const std::vector<int32_t>*)>& valueText) {
    const auto value = [&](const RarityArray& values) { return valueText(values ? &*values : nullptr); };
    const std::string key = fmt::format("tower_full_type_{}", fullPower.type);
    switch (fullPower.type) {
        case 10:
        case 15:
            return LocalizeUtil::GetText(key, value(fullPower.attack));
        case 11:
        case 16:
            return LocalizeUtil::GetText(key, value(fullPower.range));
        case 12:
            // This type fills two placeholders, attack first and range second, so its text has to
            // expect them in that order.
            return LocalizeUtil::GetText(key, value(fullPower.attack), value(fullPower.range));
        case 13:
            return LocalizeUtil::GetText(key, value(fullPower.multi));
        case 14:
        case 60:
            return LocalizeUtil::GetText(key, value(fullPower.energy));
        case 17:
            return LocalizeUtil::GetText(key, value(fullPower.skill_time_addition));
        case 18:
        case 19:
            return LocalizeUtil::GetText(key, value(fullPower.energy_up_auto));
        default:
            return {};
    }
}

// Absent entries are skipped, and the separator is added only when something already stands before
// it: A, absent, C reads as A、C. With nothing to join, the common text for no ability is shown.
std::string FormationAbilityNote(int32_t towerId) {
    const auto texts = TowerDataLogic::GetFormationAbilityText(towerId);
    std::string joined;
    for (const auto& text : texts) {
        if (text) {
            joined += (joined.empty() ? "" : "、") + *text;
        }
    }
    return joined.empty() ? LocalizeUtil::GetText("tower_formation_none") : joined;
}

// Only the highest rarity has a note of its own; the others share the text used for a tower
// without a formation ability.
std::string PossessionNote(int32_t rarity) {
    return LocalizeUtil::GetText(rarity == Constants::TOWER_MAX_RARITY ? "tower_note_rare_6" : "tower_formation_none");
}

// The cap is the player's level, and the levels gained through love stand beside it as a coloured
// addition. Level 12 with player level 30 and love level 3 reads 12/30 +2, so the tower can reach
// 32. Love level 1 adds nothing and shows no addition.
std::string LevelOverCap(int32_t level, int32_t cap, int32_t loveLv) {
    std::string text = Format::String("{0}/<size=90%>{1}</size>", level, cap);
    if (loveLv > 1) {
        text += Format::String("<color={0}><size=80%>+{1}</size></color>", LOVE_COLOUR, loveLv - 1);
    }
    return text;
}

}  // namespace TowerDetailTexts

// --- The stars -------------------------------------------------------------------------------------------------

void AwakeCountScript::Bind(Binder& bind) {
    bind.Child("stars", awakeImageParent);
    // The two lit stars of the template only lend their sprites. Those are read here, then the
    // nodes are hidden so that they do not appear as extra stars.
    Ref<Image> lit;
    Ref<Image> lit6;
    bind.Child("litStar", lit);
    bind.Child("litStar6", lit6);
    awakedSprite = lit->sprite;
    awaked6Sprite = lit6->sprite;
    lit->GetNode().SetActive(false);
    lit6->GetNode().SetActive(false);
}

// Lights the first `count` stars and sets the others back to plain, so it can be called again for
// another tower. Outside the preview, addAwakeCount goes on top of the owned rarity: rarity 3 with
// 1 added lights four stars. The preview ignores it.
void AwakeCountScript::Init(int32_t towerId, int32_t addAwakeCount, bool isMaxStatus, RarityStatus rarityStatus) {
    const auto row = TowerDataHolder::Instance().Find(towerId);
    int32_t count = 0;
    if (isMaxStatus) {
        // The last row of the rarity table sets the count here; the tower's own rarity_max stands
        // in only when that table is empty. A sixth star that the tower cannot reach is hidden
        // further down and does not count in _lit.
        const auto rarities = RarityDataHolder::Instance().FindAll();
        count = rarityStatus == RarityStatus::MAX ? (rarities.empty() ? row->rarity_max : rarities.back()->id)
                                                  : row->rarity;
    } else {
        count = TowerDataLogic::GetUserTower(*UserData::Instance(), towerId).rarity.value() + addAwakeCount;
    }
    // The plain sprites have to be read before the loop below overwrites them for the first time.
    // Read on a later call, a lit sprite could be taken for the default one.
    if (!_collected) {
        _collected = true;
        for (auto* image : awakeImageParent->GetComponentsInChildren<Image>(true)) {
            _awakeImages.emplace_back(*image);
        }
        if (!_awakeImages.empty()) {
            _defaultSprite = _awakeImages.front()->sprite;
        }
        if (_awakeImages.size() > 5) {
            _default6Sprite = _awakeImages[5]->sprite;
        }
    }
    // The sixth star shows only for a tower that can reach the highest rarity. This comes before
    // the loop because the loop reads ActiveSelf to count the lit stars.
    if (_awakeImages.size() == static_cast<size_t>(Constants::TOWER_MAX_RARITY)) {
        _awakeImages[5]->GetNode().SetActive(row->rarity_max == Constants::TOWER_MAX_RARITY);
    }
    _lit = 0;
    for (size_t i = 0; i < _awakeImages.size(); ++i) {
        const bool sixth = i == 5;
        const bool lit = static_cast<int32_t>(i) < count;
        _awakeImages[i]->sprite =
            lit ? (sixth ? awaked6Sprite : awakedSprite) : (sixth ? _default6Sprite : _defaultSprite);
        if (lit && _awakeImages[i]->GetNode().ActiveSelf()) {
            ++_lit;
        }
    }
}

// --- Status tab ------------------------------------------------------------------------------------------------

void TowerDetailStatusScript::Bind(Binder& bind) {
    bind.Child("level", _levelText);
    bind.Child("awakeCount", _awakeCount);
    bind.Child("heart", _heartIcon);
    bind.Child("cost", _cost);
    bind.Child("attack", _attack);
    bind.Child("range", _range);
    bind.Child("maxAttack", _maxAttack);
    bind.Child("maxRange", _maxRange);
    bind.Child("speed", _speed);
    bind.Child("levelCapNote", _levelUpAttenstionText);
    bind.Child("levelUpButton", _levelUpButton);
    bind.Child("levelUpBadge", _levelUpBadge);
    bind.Routine("OnClickLevelUpButton", &TowerDetailStatusScript::LevelUpRoutine);
}

// The arguments are kept so that LevelUpRoutine can fill the tab again through Refresh alone.
void TowerDetailStatusScript::Init(int32_t towerId, std::function<void(bool)> refreshAction, bool isMaxStatus,
                                   RarityStatus rarityStatus) {
    _towerId = towerId;
    _refreshAction = std::move(refreshAction);
    _isMaxStatus = isMaxStatus;
    _rarityStatus = rarityStatus;
    Refresh();
}

// The mode first decides level, cap, love and rarity; the labels are then filled the same way for
// both modes. The user data is needed in the preview too, since the range is worked out from it.
void TowerDetailStatusScript::Refresh() {
    const auto user = UserData::Instance();
    const auto row = TowerDataHolder::Instance().Find(_towerId);
    int32_t loveLv = 0;
    int32_t cap = 0;
    int32_t level = 0;
    int32_t lovePoints = 0;
    const int32_t rarity = ShownRarity(*row, _isMaxStatus, _rarityStatus);
    if (_isMaxStatus) {
        loveLv = LastLoveLevel();
        cap = LastPlayerLevel();
        // The highest level a tower can reach: the first love level is worth nothing and each
        // further one adds a level. Love level 10 with player level 50 gives 59.
        level = loveLv + cap - 1;
        lovePoints = LastLovePoints();
    } else {
        const UserDataTower& owned = TowerDataLogic::GetUserTower(*user, _towerId);
        loveLv = TowerDataLogic::GetLoveLv(*user, _towerId);
        level = owned.towerLv.value();
        cap = user->playerLv.value();
        lovePoints = owned.love.value();
    }
    _levelText->SetText(TowerDetailTexts::LevelOverCap(level, cap, loveLv));
    _awakeCount->Init(_towerId, 0, _isMaxStatus, _rarityStatus);
    _heartIcon->lovePoint(lovePoints);
    const int32_t attack = TowerDataLogic::GetTowerAttack(*row, level, rarity);
    const int32_t range = TowerDataLogic::GetTowerRange(*user, *row, rarity);
    _attack->SetText(fmt::format("{}", attack));
    _range->SetText(fmt::format("{}", range));
    // Multiplying first keeps the integer arithmetic useful: attack 33 gives 5280 / 100 = 52, cut
    // off and not rounded. Dividing first would turn 33 / 100 into 0.
    _maxAttack->SetText(fmt::format("{}", attack * MAX_ATTACK_PERCENT / 100));
    _maxRange->SetText(fmt::format("{}", range * MAX_RANGE_PERCENT / 100));
    _speed->SetText(TowerDetailTexts::SpeedText(_towerId));
    _cost->SetText(fmt::format("{}", TowerDataLogic::GetCost(_towerId, rarity)));
    // The rest prices and offers the next level of the owned tower, which the preview does not
    // have, so it hides the button and the note and stops here.
    if (_isMaxStatus) {
        _levelUpButton->GetNode().SetActive(false);
        _levelUpAttenstionText->GetNode().SetActive(false);
        return;
    }
    _levelUpButton->GetNode().SetActive(true);
    // With player level 30 and love level 3 the limit is 32: at level 31 the button still works,
    // at 32 it is disabled and the note appears in its place.
    const bool belowCap = level < loveLv + cap - 1;
    _levelUpButton->interactable = belowCap;
    _levelUpAttenstionText->GetNode().SetActive(!belowCap);
    _levelUpBadge->SetActive(belowCap);
    // The badge needs both a level to gain and the coins for it. Too few coins take away the badge
    // alone; the button stays usable, so the level-up popup can still be opened.
    if (user->coin.value() < TowerDataLogic::GetTowerLvUpCoin(*user, _towerId)) {
        _levelUpBadge->SetActive(false);
    }
}

void TowerDetailStatusScript::OnClickLevelUpButton() {
    StartRoutine(LevelUpRoutine());
}

// Waits for the level-up popup to close, then asks it whether a level was gained; if not, nothing
// is refreshed. After a gain the owner's callback runs first, so the other panels follow, and then
// this tab fills itself.
Routine<> TowerDetailStatusScript::LevelUpRoutine() {
    auto& popup = Instantiate<TowerLevelUpPopupScript>(_levelUpPopupTemplate);
    popup.Init(_towerId);
    const std::shared_ptr<Component> keep = popup.shared_from_this();  // read once it has closed
    co_await TowerScreens::ShowAndWait(popup.GetComponent<PopupScript>());
    if (static_cast<const TowerLevelUpPopupScript&>(*keep).IsLevelUp()) {
        if (_refreshAction) {
            _refreshAction(true);
        }
        Refresh();
    }
}

// --- Skill tab -------------------------------------------------------------------------------------------------

void TowerDetailSkillScript::Bind(Binder& bind) {
    bind.Child("skillCost", _battleSkillCost);
    bind.Child("skillRecast", _battleSkillRecast);
    bind.Child("skillNote", _battleSkillNote);
    bind.Child("fullPowerTarget", _fullPowerAbilityTarget);
    bind.Child("fullPowerNote", _fullPowerAbilityNote);
    bind.Child("groupingNote", _groupingAbilityNote);
    bind.Child("haveNote", _haveAbilityNote);
    bind.Optional("possessionInfo", _possessionInfoButton);
}

void TowerDetailSkillScript::OnCreate() {
    // The button is bound as optional, so a template without it just has no listener to add.
    if (UiButtonScript* info = _possessionInfoButton.Get()) {
        info->onClick.AddListener(*this, [] {
            UserDataLogic::RunStory(*UserData::Instance(), StoryId::TOWER_POSSESSION_EFFECT_DESCRIPTION, false);
        });
    }
}

void TowerDetailSkillScript::Init(int32_t towerId, bool isMaxStatus, RarityStatus rarityStatus) {
    _towerId = towerId;
    _isMaxStatus = isMaxStatus;
    _rarityStatus = rarityStatus;
    SkillRefresh();
}

// Skill and full power are found through the ids in the tower's row. Both lookups are given null
// as their default, so each result is tested before its labels are filled.
void TowerDetailSkillScript::SkillRefresh() {
    const auto row = TowerDataHolder::Instance().Find(_towerId);
    const int32_t rarity = ShownRarity(*row, _isMaxStatus, _rarityStatus);
    const auto skill = TowerBattleSkillDataHolder::Instance().Find(row->skill_id, nullptr);
    if (skill != nullptr) {
        _battleSkillCost->SetText(fmt::format("{}", AtRarity(skill->cost, rarity)));
        _battleSkillNote->SetText(skill->GetNoteText(rarity));
        _battleSkillRecast->SetText(LocalizeUtil::GetText("tower_status_sec", skill->GetInterval(rarity)));
    }
    const auto fullPower = TowerFullPowerDataHolder::Instance().Find(row->full_power_id, nullptr);
    if (fullPower != nullptr) {
        _fullPowerAbilityTarget->SetText(TowerDetailTexts::FullPowerTarget(*fullPower));
        _fullPowerAbilityNote->SetText(
            TowerDetailTexts::FullPowerNote(*fullPower, [rarity](const std::vector<int32_t>* values) {
                // The arrays begin at rarity 1, so rarity 3 reads element 2. A missing array, or
                // one too short for the rarity, shows 0 instead of reading past its end. Rarity 0
                // would become a huge unsigned index and end in the same 0.
                const auto index = static_cast<size_t>(rarity - 1);
                return fmt::format("{}", values != nullptr && index < values->size() ? (*values)[index] : 0);
            }));
    }
    _groupingAbilityNote->SetText(TowerDetailTexts::FormationAbilityNote(_towerId));
    _haveAbilityNote->SetText(TowerDetailTexts::PossessionNote(rarity));
}

// --- Feature tab -----------------------------------------------------------------------------------------------

void TowerDetailFeatureScript::Bind(Binder& bind) {
    bind.Child("towerName", _towerName);
    bind.Child("themeName", _themeName);
    bind.Child("featureDesc", _featureDesc);
}

void TowerDetailFeatureScript::Init(int32_t towerId, bool isMaxStatus) {
    _towerId = towerId;
    _isMaxStatus = isMaxStatus;
    FeatureRefresh();
}

// Both texts are keyed by the tower's id alone, so the owned view and the preview show the same
// words.
void TowerDetailFeatureScript::FeatureRefresh() {
    _towerName->SetText(LocalizeUtil::GetText(fmt::format("tower_{}", _towerId)));
    _featureDesc->SetText(LocalizeUtil::GetText(fmt::format("tower_note_{}", _towerId)));
}

// --- The popup -------------------------------------------------------------------------------------------------

void TowerDetailPopupScript::Bind(Binder& bind) {
    bind.Child("statusPanel", _statusPanel);
    bind.Child("skillPanel", _skillPanel);
    bind.Child("awakePanel", _awakePanel);
    bind.Child("featurePanel", _featurePanel);
    bind.Child("name", _name);
    bind.Child("animParent", _animParent);
    bind.Child("happyMedal", _happyMedal);
    bind.Child("coin", _coin);
    bind.Child("currency", _currencyRow);
    bind.Child("markPomb", _pombIconImage);
    bind.Child("markChdw", _chdwIconImage);
    bind.Child("markWimb", _wimbIconImage);
    bind.Child("markBrnt", _brntIconImage);
    bind.Child("closeRange", _closeRangeImage);
    bind.Child("longRange", _longRangeImage);
    bind.Child("right", _rightButton);
    bind.Child("left", _leftButton);
    bind.Child("arrows", _arrows);
    bind.Child("closeButton", _closeButton);
    bind.Child("maxText", _maxText);
    bind.Child("rarityChange", _rarityChangeButton);
    bind.Child("animLayer", _animSortingGroup);
    bind.Child("frontLayer", _towerFrontCanvas);
    bind.Child("awakeLayer", _awakeAnimSortingGroup);
    bind.Child("awakeCanvas", _awakeAnimCanvas);
    // Both lists get their full length first, because the loop binds into their elements by index.
    // The template has to hold a tabOn and a tabOff child for each number from 0 to TAB_COUNT - 1.
    _tabOn.assign(TAB_COUNT, {});
    _tabOff.assign(TAB_COUNT, {});
    for (int i = 0; i < TAB_COUNT; ++i) {
        bind.Child(fmt::format("tabOn{}", i), _tabOn[static_cast<size_t>(i)]);
        bind.Child(fmt::format("tabOff{}", i), _tabOff[static_cast<size_t>(i)]);
    }
    bind.Handler("OnClose", &TowerDetailPopupScript::OnClose);
}

void TowerDetailPopupScript::OnCreate() {
    // The tab bar is the template's pairs of on and off buttons.
    Node& bar = _tabOn.front()->GetNode().Parent() != nullptr ? *_tabOn.front()->GetNode().Parent() : GetNode();
    // One index ties a pair of buttons to its label text and, in OnTabClick, to its panel, so the
    // order of the tabs cannot change in one place alone. The off button gets the listener, as it
    // is the one shown on a tab that can be switched to.
    auto& tabs = bar.AddComponent<TabScript>();
    for (int i = 0; i < TAB_COUNT; ++i) {
        TabScript::TabButton tab;
        tab.onButton = Ref<Selectable>(_tabOn[static_cast<size_t>(i)].Get());
        tab.offButton = Ref<Selectable>(_tabOff[static_cast<size_t>(i)].Get());
        tab.localizeKey = fmt::format("tower_detail_tab_{}", i);
        tab.onLabel = _tabOn[static_cast<size_t>(i)]->GetNode().GetComponentInChildren<Label>(true);
        tab.offLabel = _tabOff[static_cast<size_t>(i)]->GetNode().GetComponentInChildren<Label>(true);
        tabs._TabButtons.push_back(tab);
        const Ref<TabScript> tabBar(tabs);
        _tabOff[static_cast<size_t>(i)]->onClick.AddListener(*this, [tabBar, i] {
            if (TabScript* each = tabBar.Get()) {
                each->selectedIndex(i);
            }
        });
    }
    // Both members refer to the same tab bar: one is used to listen for selections, the other to
    // select and hide tabs.
    _towerDetailTab = tabs;
    _tabScript = tabs;
    // The callback goes through a Ref that is tested first, so a phase arriving after the popup
    // has gone is dropped.
    const Ref<TowerDetailPopupScript> self(this);
    _tutorialHandleScript = TowerScreens::AddTutorialHandler(GetNode(), [self](TutorialPhase phase) {
        if (TowerDetailPopupScript* popup = self.Get()) {
            popup->OnEnterTutorialPhase(phase);
        }
    });
}

// The preview spends nothing, so the currencies give way to the rarity switch and the note about
// the levels it assumes.
void TowerDetailPopupScript::ApplyMode() {
    _currencyRow->SetActive(!_isMaxStatus);
    _rarityChangeButton->GetNode().SetActive(_isMaxStatus);
    _maxText->GetNode().SetActive(_isMaxStatus);
}

// A single tower is stored as a list of one, so the arrow handlers have the same data to work on
// even though the arrows are hidden. The mode is stored before SetDetail, which branches on it.
void TowerDetailPopupScript::Init(int32_t towerId, bool isMaxStatus) {
    _towerIds = {towerId};
    _isMaxStatus = isMaxStatus;
    _arrows->SetActive(false);
    ApplyMode();
    SetDetail(towerId);
}

// Opens on one entry of a list that the arrows then step through; they show from two towers up. An
// index outside the list selects no tower.
void TowerDetailPopupScript::Init(std::vector<int32_t> towerIds, bool isMaxStatus, int index) {
    _towerIds = std::move(towerIds);
    _isMaxStatus = isMaxStatus;
    _arrows->SetActive(_towerIds.size() > 1);
    ApplyMode();
    if (index >= 0 && static_cast<size_t>(index) < _towerIds.size()) {
        SetDetail(_towerIds[static_cast<size_t>(index)]);
    }
}

void TowerDetailPopupScript::OnStart() {
    const auto user = UserData::Instance();
    user->happyMedal.AddListener(*this, [this](const int32_t& count) { RefreshHappyMedal(count); });
    user->coin.AddListener(*this, [this](const int32_t& count) { RefreshCoin(count); });
    _towerDetailTab->onSelectedEvent.AddListener(*this, &TowerDetailPopupScript::OnTabClick);
    _rightButton->onClick.AddListener(*this, &TowerDetailPopupScript::OnRightbuttonClick);
    _leftButton->onClick.AddListener(*this, &TowerDetailPopupScript::OnLeftButtonClick);
    _rarityChangeButton->onClick.AddListener(*this, &TowerDetailPopupScript::OnRarityChangeButton);
    // The layers keep their template order above the popup, at whatever depth of the stack it stands.
    const Node* parent = GetNode().Parent();
    const Canvas* canvas = parent != nullptr ? Canvas::SortingCanvasOf(*parent) : nullptr;
    // All four layers move by the same amount, so their order among themselves is kept: a canvas
    // at order 10 shifts them by 0, one at 30 by 20. The shift is added to the current values, so
    // running this twice would move them twice.
    const int offset = canvas != nullptr ? canvas->sortingOrder - 10 : 0;
    for (const Ref<Canvas>* layer :
         {&_animSortingGroup, &_towerFrontCanvas, &_awakeAnimSortingGroup, &_awakeAnimCanvas}) {
        (*layer)->sortingOrder += offset;
    }
    // A figure made by Init before this point copied the layer's order from before the shift, so
    // it is given the new one. Figures made later read the shifted order themselves.
    if (AnimationPlayer* figure = _towerAnim.Get()) {
        figure->sortingOrder = _animSortingGroup->sortingOrder;
    }
    // Selected only after OnTabClick has been attached, so that a selection event raised here
    // finds its listener.
    _tabScript->selectedIndex(_currentTabIndex);
}

void TowerDetailPopupScript::OnDestroy() {
    // The user data can outlive the popup, so the popup's listeners are taken off it. It may also
    // be gone already, hence the test.
    if (const auto user = UserData::Instance()) {
        user->happyMedal.RemoveListeners(*this);
        user->coin.RemoveListeners(*this);
    }
    // Closing the popup is the step the tutorial waits for.
    if (TowerScreens::InPhase(_tutorialHandleScript.Get(), TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP)) {
        TowerScreens::ProceedTutorial();
        TowerScreens::HideHighlight();
    }
}

// Switches the popup to another tower, for Init and for both arrows. What depends on the tower
// alone is set here; what also depends on the rarity choice is left to Refresh, so that switching
// the rarity does not rebuild the figure.
void TowerDetailPopupScript::SetDetail(int32_t towerId) {
    _towerId = towerId;
    _name->SetText(LocalizeUtil::GetText(fmt::format("tower_{}", towerId)));
    SetTowerAnimation();
    const auto row = TowerDataHolder::Instance().Find(towerId);
    _pombIconImage->GetNode().SetActive(row->pomb);
    _chdwIconImage->GetNode().SetActive(row->chdw);
    _wimbIconImage->GetNode().SetActive(row->wimb);
    _brntIconImage->GetNode().SetActive(row->brnt);
    // Type 1 shows the close-range mark and every higher type the long-range one, the support
    // types included.
    _closeRangeImage->SetActive(row->type == 1);
    _longRangeImage->SetActive(row->type > 1);
    // Awakening belongs to an owned tower, so the preview hides its tab, and Refresh leaves that
    // panel unfilled.
    if (_isMaxStatus) {
        _tabScript->HideTab(AWAKE_TAB);
        _maxText->GetNode().SetActive(true);
    }
    Refresh(false);
}

void TowerDetailPopupScript::SetTowerAnimation() {
    // The old figure has to go before the new one is made: both hang under the same parent, and
    // the clearing takes all its children. _towerAnim is emptied before the null test, so a tower
    // without a figure does not leave it pointing at the last one.
    SceneObjectExtensions::DestroyAllChildren(*_animParent);
    TowerAnimeRoot* root = TowerAnimeRoot::Create(_towerId, *_animParent);
    _towerAnim = {};
    if (root == nullptr) {
        return;
    }
    root->Init(_animSortingGroup->sortingLayer);
    if (auto* player = root->GetNode().GetComponentInChildren<AnimationPlayer>(true)) {
        player->sortingOrder = _animSortingGroup->sortingOrder;
        _towerAnim = *player;
    }
}

// Fills the panels again for the current tower, after a switch of tower or rarity or a change
// reported by a panel. The panels keep the callback, so it holds a tested Ref instead of a bare
// pointer to the popup.
void TowerDetailPopupScript::Refresh(bool /*isListRefresh*/) {
    const Ref<TowerDetailPopupScript> self(this);
    const auto refresh = [self](bool isListRefresh) {
        if (TowerDetailPopupScript* popup = self.Get()) {
            popup->Refresh(isListRefresh);
        }
    };
    _statusPanel->Init(_towerId, refresh, _isMaxStatus, _rarityStatus);
    _skillPanel->Init(_towerId, _isMaxStatus, _rarityStatus);
    if (!_isMaxStatus) {
        _awakePanel->Init(_towerId, &_awakeAnimSortingGroup->GetNode(), refresh);
    }
    _featurePanel->Init(_towerId, _isMaxStatus);
    // The open tab is selected again, so stepping through towers with the arrows stays on the same
    // tab.
    _tabScript->selectedIndex(_currentTabIndex);
    if (_isMaxStatus) {
        const int32_t maxLove = LastLoveLevel();
        // The same sum as the preview level in the status tab, so the note and the level shown
        // there agree.
        const int32_t maxLevel = maxLove + LastPlayerLevel() - 1;
        // This can be null for a button without a label, so the button text is guarded while the
        // note is set in either case.
        Label* button = ButtonLabel(_rarityChangeButton.Get());
        if (_rarityStatus == RarityStatus::MAX) {
            if (button != nullptr) {
                button->SetText(LocalizeUtil::GetText("tower_detail_btn_rarity_change_max"));
            }
            _maxText->SetText(LocalizeUtil::GetText("tower_detail_status_max_note", maxLevel, maxLove));
        } else {
            if (button != nullptr) {
                button->SetText(LocalizeUtil::GetText("tower_detail_btn_rarity_change_default",
                                                      TowerDataHolder::Instance().Find(_towerId)->rarity));
            }
            _maxText->SetText(LocalizeUtil::GetText("tower_detail_status_max_note_default", maxLevel, maxLove));
        }
    }
}

// Shows the panel that belongs to the index and hides the other three. The index is remembered so
// that OnStart and Refresh can return to this tab.
void TowerDetailPopupScript::OnTabClick(int index) {
    _statusPanel->GetNode().SetActive(index == 0);
    _skillPanel->GetNode().SetActive(index == 1);
    _awakePanel->GetNode().SetActive(index == 2);
    _featurePanel->GetNode().SetActive(index == 3);
    _currentTabIndex = index;
}

// Steps forward and wraps round: with three towers, index 2 leads to 3, which becomes 0. A current
// tower that is not in the list leads to the first entry.
void TowerDetailPopupScript::OnRightbuttonClick() {
    const auto found = std::ranges::find(_towerIds, _towerId);
    size_t next = found != _towerIds.end() ? static_cast<size_t>(found - _towerIds.begin()) + 1 : 0;
    if (next >= _towerIds.size()) {
        next = 0;
    }
    if (!_towerIds.empty()) {
        SetDetail(_towerIds[next]);
    }
}

// Steps back and wraps round: with three towers, index 0 leads to 2. A current tower that is not
// in the list counts as index 0 and so leads to the last entry. The empty list has to leave first,
// since size() - 1 would wrap to a huge index.
void TowerDetailPopupScript::OnLeftButtonClick() {
    if (_towerIds.empty()) {
        return;
    }
    const auto found = std::ranges::find(_towerIds, _towerId);
    const size_t at = found != _towerIds.end() ? static_cast<size_t>(found - _towerIds.begin()) : 0;
    SetDetail(_towerIds[at == 0 ? _towerIds.size() - 1 : at - 1]);
}

// Only the rarity changes between the two states; love and player level stay at their highest in
// both. Refresh is enough, since the panels receive _rarityStatus through it.
void TowerDetailPopupScript::OnRarityChangeButton() {
    _rarityStatus = _rarityStatus == RarityStatus::MAX ? RarityStatus::DEFAULT : RarityStatus::MAX;
    Refresh(false);
}

// The digits are grouped, so 12345 reads 12,345; the coins below use the same form.
void TowerDetailPopupScript::RefreshHappyMedal(int32_t count) {
    _happyMedal->SetText(Format::String("{0:N0}", count));
}

void TowerDetailPopupScript::RefreshCoin(int32_t count) {
    _coin->SetText(Format::String("{0:N0}", count));
}

void TowerDetailPopupScript::OnClose() {
    ClosePopupOf(*this);
}

// Plays this popup's part in the tutorial; phases without a case do nothing here. Phase 83 is
// passed as soon as it is heard, because the popup is already there. Phase 89 only points at the
// close button: the step itself is completed in OnDestroy, so it counts whichever way the popup is
// closed.
void TowerDetailPopupScript::OnEnterTutorialPhase(TutorialPhase phase) {
    FrameworkDebug::Log("TowerDetailPopupScript#OnEnterTutorialPhase:{0}", static_cast<int>(phase));
    TutorialHandlerScript* handler = _tutorialHandleScript.Get();
    switch (phase) {
        case TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK:
            TowerScreens::ProceedTutorial();
            TowerScreens::HideHighlight();
            break;
        case TutorialPhase::_84_GUIDE_OPEN_TOWER_DETAIL:
        case TutorialPhase::_88_GUIDE_LEVELUP_DONE:
            handler->ShowSystemMessageWindow(true, nullptr, phase);
            break;
        case TutorialPhase::_85_PLAYER_OPEN_TOWER_DETAIL:
            // The button sits inside a popup, so the highlight has to be drawn in front of popups
            // to be seen over it.
            TowerScreens::HighlightNode(_statusPanel->GetLevelupButton()->GetNode(), true);
            break;
        case TutorialPhase::_89_PLAYER_CLOSE_TOWER_POPUP:
            if (Node* close = _closeButton.Get()) {
                TowerScreens::HighlightNode(*close, true);
            }
            break;
        default:
            break;
    }
}

}  // namespace Vesk
