/*
 * Builds rows of tappable tower figures from the user's data and answers taps and tutorial phases
 * with popups and highlights. The list takes its ids in OnCreate, the page's OnStart hands it the
 * tap callback and builds the first shelves, and later sorts reuse that callback. A tap runs from
 * the figure through the callback to the page, which opens the detail popup on the list's current
 * order. Both start-up steps read the same stored sort choice; after that the sort bar holds the
 * current one. Each rebuild replaces all figures, so a pointer to one holds only until the next.
 */
#include "tower/shelf/TowerPage.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/UiButtonScript.h"
#include "tower/common/TowerScreens.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/sort/SortArea.h"
#include "tower/sort/TowerListSort.h"
#include "widgets/TowerIcon.h"
#include "widgets/main/BottomMenuScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(ShelfTowerLevelScript);
VESK_SCRIPT(ShelfTowerLoveScript);
VESK_SCRIPT(ShelfTowerAwakeGaugeScript);
VESK_SCRIPT(ShelfTowerIconScript);
VESK_SCRIPT(ShelfScript);
VESK_SCRIPT(ShelfListScript);
VESK_SCRIPT(TowerPageScript);

namespace {

using TowerDataLogic::OrderType;
using TowerDataLogic::SortType;

// The sort type and the order are stored together as one integer, which FromStored splits again.
// Without a game manager or a storage manager the value is 0, the same as when nothing has been
// saved, so callers get a usable choice in every case.
TowerListSort::SortChoice StoredTowerPageSort() {
    GameManager* root = GameManager::Instance();
    IStorageManager* storage = root != nullptr ? root->storageManager() : nullptr;
    const int32_t stored = storage != nullptr ? storage->LoadInt(IStorageManager::WriteKey::TOWER_SORT_TYPE_INT, 0) : 0;
    return TowerListSort::FromStored(stored);
}

}  // namespace

// --- The info line's parts -------------------------------------------------------------------------------------

void ShelfTowerLevelScript::Bind(Binder& bind) {
    bind.Child("level", _levelText);
}

void ShelfTowerLevelScript::Init(const UserDataTower& tower) {
    _levelText->SetText(fmt::format("Lv.{}", tower.towerLv.value()));
    // SetSortType hides all the info parts before it fills one, so the part has to switch itself
    // on again here.
    GetNode().SetActive(true);
}

void ShelfTowerLoveScript::Bind(Binder& bind) {
    bind.Child("heart", _heartIcon);
}

void ShelfTowerLoveScript::Init(const UserDataTower& tower) {
    GetNode().SetActive(true);
    _heartIcon->lovePoint(tower.love.value());
}

void ShelfTowerAwakeGaugeScript::Bind(Binder& bind) {
    bind.Child("medalBar", _haveTowerMedalGauge);
    bind.Child("happyBar", _haveHappyMedalGauge);
    bind.Child("have", _haveMedalText);
    bind.Child("haveShort", _haveMedalNotEnoughText);
    bind.Child("need", _needMedalText);
}

// Returns the fills as fractions of the need, the tower's own medals first and the sum with the
// happy medals second. With 30 medals, 20 happy medals and a need of 100 this gives 0.3 and 0.5,
// so the second bar shows past the first by the happy medals' share. The values are not capped
// here: 150 medals for a need of 100 give 1.5.
std::pair<float, float> ShelfTowerAwakeGaugeScript::Fills(int32_t medals, int32_t happy, int32_t need) {
    // At the highest rarity nothing is needed: both bars show full rather than a division by nothing.
    if (need <= 0) {
        return {1.0F, 1.0F};
    }
    const auto needed = static_cast<float>(need);
    return {static_cast<float>(medals) / needed, static_cast<float>(medals + happy) / needed};
}

void ShelfTowerAwakeGaugeScript::Init(const UserDataTower& tower) {
    const auto user = UserData::Instance();
    const int32_t towerId = tower.towerId.value();
    const int32_t need = TowerDataLogic::GetTowerAwakeMedal(*user, towerId);
    const int32_t medals = UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, towerId);
    // Happy medals are not tied to a tower, so they are counted under id 0, while the tower medals
    // above are counted under the tower's own id.
    const int32_t happy = UserDataLogic::GetItemCount(*user, ItemType::HappyMedal, 0);
    const auto [medalFill, happyFill] = Fills(medals, happy, need);
    TowerScreens::SetFill(*_haveTowerMedalGauge, medalFill);
    TowerScreens::SetFill(*_haveHappyMedalGauge, happyFill);
    const std::string have = fmt::format("{}", medals + happy);
    _haveMedalText->SetText(have);
    _haveMedalNotEnoughText->SetText(have);
    _needMedalText->SetText(fmt::format("{}", need));
    // The same total is written to both labels and only one of them is shown, depending on whether
    // it covers the need. Exactly the needed amount counts as enough: 60 and 40 against 100 shows
    // the normal label.
    const bool enough = medals + happy >= need;
    _haveMedalText->GetNode().SetActive(enough);
    _haveMedalNotEnoughText->GetNode().SetActive(!enough);
    GetNode().SetActive(true);
}

// --- A figure --------------------------------------------------------------------------------------------------

void ShelfTowerIconScript::Bind(Binder& bind) {
    bind.Child("pedestal", _pedestalImage);
    bind.Child("figure", _towerIconImage);
    bind.Child("button", _button);
    bind.Child("info", _infoArea);
    bind.Child("level", _shelfTowerLevel);
    bind.Child("stars", _shelfTowerAwakeCount);
    bind.Child("status", _shelfTowerStatus);
    bind.Child("gauge", _shelfTowerAwakeGauge);
    bind.Child("love", _shelfTowerLove);
    Ref<Node> sprites;
    bind.Child("pedestalSprites", sprites);
    // The pedestals by rarity are the template's own pictures, kept hidden.
    for (const auto& child : sprites->Children()) {
        // Children without an Image are skipped, so the list index follows the order of the
        // pictures and not of all children. That order must run from the lowest rarity up, because
        // SetRarity picks by position.
        if (const auto* image = child->GetComponent<Image>()) {
            _pedestalSprites.push_back(image->sprite);
        }
    }
    sprites->SetActive(false);
}

void ShelfTowerIconScript::OnCreate() {
    _button->onClick.AddListener(*this, &ShelfTowerIconScript::OnClick);
}

// Paired with OnDisable, so a figure that is switched off and on again is registered once and a
// hidden one does no work. An awakening missed while disabled is not caught up here.
void ShelfTowerIconScript::OnEnable() {
    UserDataLogic::OnAwakeTower.AddListener(*this, &ShelfTowerIconScript::OnAwake);
}

void ShelfTowerIconScript::OnDisable() {
    UserDataLogic::OnAwakeTower.RemoveListeners(*this);
}

// The id, the shelf flag and the table row must be set before SetRarity, which reads all three.
// For an id without a table row the pedestal keeps its picture and OnClick does nothing.
void ShelfTowerIconScript::Init(int32_t towerId, bool isShelf, TowerClick onClick) {
    _towerId = towerId;
    _isShelf = isShelf;
    _onClick = std::move(onClick);
    _data = TowerDataHolder::Instance().Find(towerId);
    SetRarity();
    _towerIconImage->sprite = UiResourceUtil::GetShelfTowerIconSprite(towerId);
    // Comes after the sprite is assigned, because the native size is taken from the sprite now
    // shown.
    _towerIconImage->SetNativeSize();
    _towerIconImage->GetNode().SetActive(true);
}

void ShelfTowerIconScript::SetRarity() {
    if (_data == nullptr) {
        return;
    }
    const auto user = UserData::Instance();
    // The rarity is remembered even when the template has no pedestal pictures; only the picture
    // change below is skipped then.
    _pedestalRarity = _isShelf ? TowerDataLogic::GetUserTower(*user, _towerId).rarity.value() : _data->rarity;
    if (_pedestalSprites.empty()) {
        return;
    }
    const auto last = static_cast<int32_t>(_pedestalSprites.size()) - 1;
    // Rarity counts from 1 and the pictures from 0. With five pictures, rarity 3 takes index 2,
    // while rarity 0 is held at index 0 and rarity 7 at index 4, so a rarity outside the pictures
    // never reads past the list.
    _pedestalImage->sprite = _pedestalSprites[static_cast<size_t>(std::clamp(_pedestalRarity - 1, 0, last))];
}

// Shows the one info part that belongs to the sort type. All parts are hidden first, since the
// previous sort may have left another one on; a type without a case leaves the area empty. The
// values come from the user's own record of the tower, so Init must have set the id before.
void ShelfTowerIconScript::SetSortType(SortType sortType) {
    for (const auto& child : _infoArea->Children()) {
        child->SetActive(false);
    }
    const auto user = UserData::Instance();
    const UserDataTower& tower = TowerDataLogic::GetUserTower(*user, _towerId);
    switch (sortType) {
        // Sorting by id has no figure of its own to show, so it shares the level display.
        case SortType::ID:
        case SortType::Level:
            _shelfTowerLevel->Init(tower);
            break;
        case SortType::Rare:
            _shelfTowerAwakeCount->Init(tower);
            break;
        case SortType::Cost:
        case SortType::Attack:
        case SortType::Speed:
        case SortType::Range:
            _shelfTowerStatus->Init(sortType, tower);
            break;
        case SortType::CanAwake:
            _shelfTowerAwakeGauge->Init(tower);
            break;
        case SortType::Love:
            _shelfTowerLove->Init(tower);
            break;
        default:
            break;
    }
}

void ShelfTowerIconScript::OnAwake(int32_t awakeTowerId) {
    // The event reaches every enabled figure, so each one filters by its own id. A figure off the
    // shelf shows the table's rarity, which an awakening does not change.
    if (_isShelf && awakeTowerId == _towerId) {
        SetRarity();
    }
}

void ShelfTowerIconScript::OnClick() {
    if (_onClick && _data != nullptr) {
        _onClick(_data->id);
    }
}

// --- A shelf ---------------------------------------------------------------------------------------------------

void ShelfScript::Bind(Binder& bind) {
    bind.Child("icons", _iconParent);
}

// Builds one figure per id, in the given order, under this shelf. The references go back to the
// list, which keeps the figures of all shelves together for lookup and for setting the info part.
// The caller limits the number of ids; nothing here does.
std::vector<Ref<ShelfTowerIconScript>> ShelfScript::Init(const std::vector<int32_t>& towerIds,
                                                         std::string_view iconTemplate, const TowerClick& onClick) {
    std::vector<Ref<ShelfTowerIconScript>> icons;
    for (const int32_t towerId : towerIds) {
        auto& icon = Instantiate<ShelfTowerIconScript>(iconTemplate, _iconParent.Get());
        icon.Init(towerId, true, onClick);
        icons.emplace_back(icon);
    }
    return icons;
}

// --- The list --------------------------------------------------------------------------------------------------

void ShelfListScript::Bind(Binder& bind) {
    bind.Child("sortArea", _sortArea);
    bind.Child("shelves", _shelfParent);
}

void ShelfListScript::OnCreate() {
    const TowerListSort::SortChoice stored = StoredTowerPageSort();
    // This is the first call of SetSortedList, the one that only stores ids, so the sort arguments
    // have no effect yet. It must stay ahead of the bar's callback below: otherwise a choice made
    // on the bar would be the call that builds nothing.
    SetSortedList(stored.sortType, stored.orderType, SessionData::Instance().towerListFilterType);
    _sortArea->SetSaveType(SortAreaScript::SortSaveType::TowerPage);
    // The callback holds a reference that is checked on each call instead of a bare pointer,
    // because the bar may still call after the list has gone.
    const Ref<ShelfListScript> self(this);
    _sortArea->Init([self](SortType sortType, OrderType orderType, Constants::ChallengeMode filter) {
        if (ShelfListScript* list = self.Get()) {
            list->SetSortedList(sortType, orderType, filter);
        }
    });
}

void ShelfListScript::OnEnable() {
    UserDataLogic::OnAwakeTower.AddListener(*this, [this](int32_t) { Rebuild(); });
    TowerDataLogic::OnLevelupTower.AddListener(*this, [this] { Rebuild(); });
}

void ShelfListScript::OnDisable() {
    UserDataLogic::OnAwakeTower.RemoveListeners(*this);
    TowerDataLogic::OnLevelupTower.RemoveListeners(*this);
}

// Sorts again with whatever the bar shows now, so an awakening or level-up keeps the player's
// choice while the order and the figures' values are brought up to date.
void ShelfListScript::Rebuild() {
    if (SortAreaScript* bar = _sortArea.Get()) {
        SetSortedList(bar->CurrentSortType(), bar->CurrentOrderType(), bar->CurrentCharacterType());
    }
}

// Starts from all owned towers each time and not from the previous result, so a wider filter
// brings back towers that a narrower one had dropped.
void ShelfListScript::SetSortedList(SortType sortType, OrderType orderType, Constants::ChallengeMode filterType) {
    const auto user = UserData::Instance();
    std::vector<int32_t> owned;
    for (const auto& [towerId, tower] : user->tower) {
        owned.push_back(towerId);
    }
    // The first call only takes the ids: the page builds the shelves once it has started. It is told by a flag, not
    // by an empty list, so that a change after a filter that matched nothing still builds.
    if (!_hasIds) {
        _hasIds = true;
        _towerIds = std::move(owned);
        return;
    }
    _towerIds = TowerListSort::Sort(*user, owned, sortType, orderType, filterType);
    CreateIcon(sortType);
}

// Keeps the callback for every later rebuild. It has to be stored before the first figures are
// built, as each figure is given the callback at its creation.
void ShelfListScript::CreateIcon(SortType sortType, TowerClick onClick) {
    _onClick = std::move(onClick);
    CreateIcon(sortType);
}

void ShelfListScript::CreateIcon(SortType sortType) {
    Refresh();
    // Cuts the ids into runs of at most seven. Sixteen towers give the ranges 0 to 7, 7 to 14 and
    // 14 to 16, the end not included, so the last shelf holds two. With no ids the loop does not
    // run and no shelf is made.
    for (size_t first = 0; first < _towerIds.size(); first += SHELF_ICON_MAX_COUNT) {
        const size_t end = std::min(_towerIds.size(), first + SHELF_ICON_MAX_COUNT);
        const std::vector<int32_t> group(_towerIds.begin() + static_cast<std::ptrdiff_t>(first),
                                         _towerIds.begin() + static_cast<std::ptrdiff_t>(end));
        auto& shelf = Instantiate<ShelfScript>(_shelfTemplate, _shelfParent.Get());
        for (auto& icon : shelf.Init(group, _iconTemplate, _onClick)) {
            _iconList.push_back(icon);
        }
    }
    for (const auto& icon : _iconList) {
        icon->SetSortType(sortType);
    }
}

// Returns null when the tower has no figure, for instance because the filter left it out, so
// callers must check. The pointer is good until the next rebuild.
ShelfTowerIconScript* ShelfListScript::GetTowerIcon(int32_t towerId) const {
    for (const auto& icon : _iconList) {
        if (ShelfTowerIconScript* each = icon.Get(); each != nullptr && each->towerId() == towerId) {
            return each;
        }
    }
    return nullptr;
}

void ShelfListScript::Refresh() {
    // Dropped first, so the list holds no references to figures that are about to be destroyed
    // with their shelves.
    _iconList.clear();
    // Detached at once, so the new shelves are laid out alone in this very frame.
    std::vector<Node*> old;
    // The children are gathered before any is detached, because detaching changes the very list
    // this loop walks.
    for (const auto& child : _shelfParent->Children()) {
        old.push_back(child.get());
    }
    for (Node* child : old) {
        child->SetParent(nullptr);
        Destroy(*child);
    }
}

// --- The page --------------------------------------------------------------------------------------------------

void TowerPageScript::Bind(Binder& bind) {
    bind.Child("showGroupButton", _showGroupButton);
    bind.Optional("showTowerViewButton", _showTowerViewButton);
    // The same node is bound a second time as a plain Node: the first binding serves the click,
    // this one gives the tutorial highlight its position and size.
    bind.Child("showGroupButton", _groupingButton);
    bind.Child("shelfList", _shelfParent);
}

void TowerPageScript::OnCreate() {
    _showGroupButton->onClick.AddListener(*this, &TowerPageScript::OnSelectGroup);
    if (UiButtonScript* view = _showTowerViewButton.Get()) {
        view->onClick.AddListener(*this, &TowerPageScript::OnTowerView);
    }
    const Ref<TowerPageScript> self(this);
    _tutorialHandleScript = TowerScreens::AddTutorialHandler(GetNode(), [self](TutorialPhase phase) {
        if (TowerPageScript* page = self.Get()) {
            page->OnEnterTutorialPhase(phase);
        }
    });
}

// CreateIcon comes first to hand over the tap callback, and builds the shelves from the ids in
// their unsorted order. SetSortedList then replaces them with the filtered and sorted ones, which
// get the same callback.
void TowerPageScript::OnStart() {
    const TowerListSort::SortChoice stored = StoredTowerPageSort();
    const Ref<TowerPageScript> self(this);
    _shelfParent->CreateIcon(stored.sortType, [self](int32_t towerId) {
        if (TowerPageScript* page = self.Get()) {
            page->OnTowerDetail(towerId);
        }
    });
    _shelfParent->SetSortedList(stored.sortType, stored.orderType, SessionData::Instance().towerListFilterType);
}

void TowerPageScript::OnDestroy() {
    // Leaving the page for the home tab is the step the tutorial waits for.
    if (TowerScreens::InPhase(_tutorialHandleScript.Get(), TutorialPhase::_97_PLAYER_GOTO_HOME)) {
        TowerScreens::ProceedTutorial();
        TowerScreens::HideHighlight();
    }
}

void TowerPageScript::OnTowerDetail(int32_t towerId) {
    StartRoutine(DetailRoutine(towerId));
}

Routine<> TowerPageScript::DetailRoutine(int32_t towerId) {
    FrameworkDebug::Log("詳細表示{0}", towerId);
    TowerScreens::PlaySe(ISoundManager::Se::Ok);
    // A copy, since the list may be sorted and rebuilt while the popup is open and this routine
    // waits.
    const std::vector<int32_t> ids = _shelfParent->TowerIds();
    const auto found = std::ranges::find(ids, towerId);
    // The popup opens at the tapped tower's place in the order shown: with ids 3, 8, 5 a tap on 8
    // gives index 1. An id no longer in the list falls back to the first entry.
    const int index = found != ids.end() ? static_cast<int>(found - ids.begin()) : 0;
    auto& popup = Instantiate<TowerDetailPopupScript>(_detailPopupTemplate);
    popup.Init(ids, false, index);
    co_await TowerScreens::ShowAndWait(popup.GetComponent<PopupScript>());
}

void TowerPageScript::OnSelectGroup() {
    StartRoutine(GroupRoutine());
}

Routine<> TowerPageScript::GroupRoutine() {
    // The highlight on the formation button was put up in an earlier phase. It is taken down only
    // in this phase, so that opening the editor at other times leaves highlights alone.
    if (TowerScreens::InPhase(_tutorialHandleScript.Get(), TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN)) {
        TowerScreens::HideHighlight();
    }
    // The formation editor is a screen of its own, opened by its address.
    Node& editor = Instantiate(_groupingPopupTemplate);
    auto* popup = editor.GetComponent<PopupScript>();
    // Without a popup script there is nothing to show or wait for, so the new node is destroyed
    // again and not left in the scene.
    if (popup == nullptr) {
        Destroy(editor);
        co_return;
    }
    co_await TowerScreens::ShowAndWait(popup);
}

void TowerPageScript::OnTowerView() {
    StartRoutine(TowerViewRoutine());
}

Routine<> TowerPageScript::TowerViewRoutine() {
    if (IBlockerManager* blockers = TowerScreens::Blockers()) {
        // The fade to black is awaited before the scene changes, so the switch happens behind it.
        // Without a blocker manager the scene loads at once.
        co_await blockers->BlackOut(true);
    }
    Engine::Instance().LoadScene("TowerViewScene");
}

// Called by the tutorial handler with each phase entered. Phases with a message window pass the
// phase along to it; phases in which the player must tap something put a highlight on the target.
// Phases that are not listed belong to other screens and are ignored apart from the log line.
void TowerPageScript::OnEnterTutorialPhase(TutorialPhase phase) {
    FrameworkDebug::Log("TowerPageScript#OnEnterTutorialPhase:{0}", static_cast<int>(phase));
    TutorialHandlerScript* handler = _tutorialHandleScript.Get();
    IBlockerManager* blockers = TowerScreens::Blockers();
    switch (phase) {
        case TutorialPhase::_81_PLAYER_GOTO_TOWER:
            // Reaching the tower page is all this step asks for, so it is completed on entry and
            // the highlight that led here is removed.
            TowerScreens::ProceedTutorial();
            TowerScreens::HideHighlight();
            break;
        case TutorialPhase::_82_GUIDE_TOUCH_WIMB_DROVIK:
        case TutorialPhase::_96_GUIDE_GOTO_HOME:
            handler->ShowSystemMessageWindow(true, nullptr, phase);
            break;
        case TutorialPhase::_83_PLAYER_TOUCH_WIMB_DROVIK:
            // The figure may be absent under the current filter, and then no highlight is shown.
            // Its centre is converted from screen coordinates into the page's own, and the circle
            // takes the figure's size.
            if (ShelfTowerIconScript* icon = _shelfParent->GetTowerIcon(TUTORIAL_TOWER_ID);
                icon != nullptr && blockers != nullptr) {
                const glm::vec2 centre =
                    UiLayout::ScreenToLocal(GetNode(), TowerScreens::ScreenCentre(icon->GetNode()));
                blockers->ShowHighlight(HighlightType::CIRCLE, centre, UiLayout::RectSize(icon->GetNode()), false,
                                        false);
            }
            break;
        case TutorialPhase::_90_GUIDE_TOWER_FORMATION: {
            const Ref<TowerPageScript> self(this);
            handler->ShowSystemMessageWindow(
                true,
                [self] {
                    TowerPageScript* page = self.Get();
                    IBlockerManager* blockers = TowerScreens::Blockers();
                    if (page == nullptr || blockers == nullptr) {
                        return;
                    }
                    const Node& button = *page->_groupingButton;
                    // The frame is 20 units wider and higher than the button, 10 on each side,
                    // with its centre moved by 5 on the vertical axis.
                    blockers->ShowHighlight(HighlightType::RECTANGLE,
                                            TowerScreens::ScreenCentre(button) + glm::vec2{0.0F, -5.0F},
                                            TowerScreens::ScreenSize(button) + glm::vec2{20.0F, 20.0F}, true, false);
                },
                phase);
            break;
        }
        case TutorialPhase::_95_TUTORIAL_END_CHARA_TALK:
            handler->ShowCharaTalk(true, nullptr, 3, ISoundManager::Bgm::Main, true);
            break;
        case TutorialPhase::_97_PLAYER_GOTO_HOME:
            if (IMainScript* host = IMainScript::GetCurrentMainScript(); host != nullptr && blockers != nullptr) {
                if (BottomMenuScript* menu = host->GetBottomMenuScript()) {
                    const auto& buttons = menu->GetButtons();
                    if (!buttons.empty()) {
                        // The first button of the bottom menu is taken as the home tab, so the
                        // menu's order matters here. The step itself is completed in OnDestroy,
                        // when the page is left.
                        const Node& home = buttons.front()->GetNode();
                        blockers->ShowHighlight(HighlightType::RECTANGLE, TowerScreens::ScreenCentre(home),
                                                TowerScreens::ScreenSize(home), true, false);
                    }
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace Vesk
