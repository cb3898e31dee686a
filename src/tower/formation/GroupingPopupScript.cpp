/*
 * Runs the formation editor popup and the small popup that confirms buying another formation. At
 * start it clones the user's formations twice, one set as the baseline and one to work on, and
 * makes the icons for the tower list and the slots. While a page is on show its slot icons and
 * name field hold the live state; moving to another page or pressing OK writes them to the working
 * copy. OK then compares the two sets, sends the differences with the chosen page, and closes once
 * the call succeeds. The server and popup steps are routines that hold a Ref to the editor and
 * test it after a wait before using it again.
 */
#include "tower/formation/GroupingPopupScript.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "api/FormationApiService.h"
#include "core/Fault.h"
#include "data/master/SettingUtil.h"
#include "data/user/FormationSelection.h"
#include "data/user/PlayerLevel.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/UiButtonScript.h"
#include "tower/detail/TowerDetailPopup.h"
#include "tower/sort/SortArea.h"
#include "tower/sort/TowerListSort.h"
#include "widgets/TowerIcon.h"

namespace Vesk {

VESK_SCRIPT(GroupingPopupScript);
VESK_SCRIPT(UnlockFrameConfirmPopupScript);

namespace {

using TowerDataLogic::OrderType;
using TowerDataLogic::SortType;
using FormationUpdateInfo = Api::FormationUpdateApiReq::FormationUpdateInfo;

/// The touch area of a slot is a little larger than its picture, so a drop near a slot still lands on it.
constexpr float SLOT_TOUCH_SCALE = 1.145F;
/// The tutorial's highlight hugs a list icon and leaves room around the OK button.
constexpr float TUTORIAL_ICON_GROW = -8.0F;
constexpr float TUTORIAL_OK_GROW = 10.0F;
/// The list icon the tutorial points at, in the order the icons were made (the order the towers were owned).
constexpr size_t TUTORIAL_ICON_INDEX = 4;

void PlaySe(ISoundManager::Se se) {
    UiManagers::PlaySe(static_cast<int>(se));
}

// Zero counts as empty along with the negative ids, so a slot that was never filled and one that
// was cleared are treated alike.
bool IsEmptyId(int towerId) {
    return towerId <= 0;
}

bool IsAllSlotEmpty(const GroupingInfo& info) {
    return std::ranges::all_of(info.towerIds, IsEmptyId);
}

/// Holds an input block with the wait indicator under `key` for as long as it lives.
class BlockScope {
public:
    // The key is never dereferenced here; it just pairs this block with its own release. The
    // manager is looked up again in the destructor, because it may be gone by the time a waiting
    // routine ends.
    explicit BlockScope(const void* key) : _key(key) {
        if (IBlockerManager* blockers = UiManagers::Current().blockers) {
            blockers->ShowBlocker(_key, true);
        }
    }
    // A copy would release the same key a second time, lifting the block while the other holder
    // still needs it.
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;
    ~BlockScope() {
        if (IBlockerManager* blockers = UiManagers::Current().blockers) {
            blockers->HideBlocker(_key);
        }
    }

private:
    const void* _key;
};

/// Runs a server call to its outcome. The call runs on the shared runner: a failed call never ends (the error screen
/// takes over), and the waiting routine must not hang on it.
Routine<bool> Settle(NetworkService::ApiCall<> call) {
    // The result is taken out before the routine is moved to the runner, and it is the result that
    // is awaited. The caller's wait therefore depends on the outcome alone, not on who runs the
    // call.
    auto result = call.result;
    StaticRoutineRunner::StartStaticRoutine(std::move(call.routine));
    co_await result;
    co_return result->IsSuccess();
}

// Gives null when there is no game manager, so callers test it before they make a request.
INetworkManager* Network() {
    IGameManager* root = GameManager::Instance();
    return root != nullptr ? root->networkManager() : nullptr;
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------------------------

void GroupingPopupScript::Bind(Binder& bind) {
    bind.Child("name", _groupName);
    // Sized before the loop so that every index used below exists. The frames are looked up as
    // frame0, frame1 and so on, in slot order.
    _selectingTowerFrame.assign(SLOT_COUNT, {});
    for (int i = 0; i < SLOT_COUNT; ++i) {
        bind.Child(fmt::format("frame{}", i), _selectingTowerFrame[static_cast<size_t>(i)]);
    }
    bind.Child("towers", _towersGrid);
    bind.Child("startEnergy", _initialEnergyText);
    bind.Child("shield", _hpSkillText);
    bind.Child("energy", _energySkillText);
    bind.Child("critical", _criticalDamageUpText);
    bind.Child("arrows", _prevNextArrowButtons);
    bind.Child("ok", _okButton);
    bind.Child("lockLayer", _groupingFrameUnlockLayer);
    bind.Child("dragLayer", _dragMovingTowerIconLayer);
    bind.Child("sortArea", _sortArea);
    bind.Handler("OnRenameGroupButtonClicked", &GroupingPopupScript::OnRenameGroupButtonClicked);
    bind.Handler("OnRevertButtonClicked", &GroupingPopupScript::OnRevertButtonClicked);
    bind.Handler("OnCloseButtonClicked", &GroupingPopupScript::OnCloseButtonClicked);
    bind.Handler("OnOkButtonClicked", &GroupingPopupScript::OnOkButtonClicked);
    bind.Handler("OnUnlockGroupingFrameButtonClicked", &GroupingPopupScript::OnUnlockGroupingFrameButtonClicked);
}

void GroupingPopupScript::OnCreate() {
    // The editor's bar remembers its own sort, apart from the tower page's.
    if (SortAreaScript* sortArea = _sortArea.Get()) {
        sortArea->SetSaveType(SortAreaScript::SortSaveType::FormationPopup);
        // A change in the bar comes back through this callback and rearranges the existing icons.
        // Should it fire before the list is built, SetSortedList has no icons to place.
        sortArea->Init([this](SortType sortType, OrderType orderType, Constants::ChallengeMode filterType) {
            SetSortedList(sortType, orderType, filterType);
        });
    }
    // The arrows are a kit piece of their own: their clicks are wired here.
    if (PrevNextArrowButtonsScript* arrows = _prevNextArrowButtons.Get()) {
        if (Button* prev = arrows->prevArrowButton.Get()) {
            prev->onClick.AddListener(*this, [this] { OnLeftArrowButtonClicked(); });
        }
        if (Button* next = arrows->nextArrowButton.Get()) {
            next->onClick.AddListener(*this, [this] { OnRightArrowButtonClicked(); });
        }
    }
}

void GroupingPopupScript::OnStart() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    for (const auto& [index, info] : user->groupings) {
        if (info != nullptr) {
            // Two separate clones: edits go to the current one, while the initial one stays as the
            // baseline for Revert and for finding what changed at OK. Sharing one object would
            // make every comparison come out equal.
            _initialGroupingInfos[index] = info->CreateClone();
            _currentGroupingInfos[index] = info->CreateClone();
        }
    }
    // The tutorial handler is made here, with its phase callback already set, so that it starts after the editor
    // and hears the phase the editor opens in.
    auto& handler = GetNode().AddComponent<TutorialHandlerScript>();
    handler.OnEnterTutorialPhase = [this](TutorialPhase phase) { OnEnterTutorialPhase(phase); };
    _tutorialHandleScript = handler;
    // Kept so that OK can tell a mere change of the chosen formation from no change at all.
    _initialBattleSelectingIndex = UserDataLogic::GetBattleSelectingGroupingIndex(*user);
    // The icons must exist before Show, which fills the slot icons and then sets the used marks on
    // the list icons. Called earlier, it would find nothing to fill.
    BuildTowerList();
    BuildSlots();
    Show(_initialBattleSelectingIndex);
}

void GroupingPopupScript::OnDestroy() {
    // The editor has left the popup stack by now: the page below shows the next step in front.
    if (_proceedTutorialOnDestroy) {
        _proceedTutorialOnDestroy = false;
        if (const std::shared_ptr<UserData> user = UserData::Instance()) {
            TutorialManager::ProceedTutorialPhase(*user);
        }
    }
}

void GroupingPopupScript::BuildTowerList() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    Node* grid = _towersGrid.Get();
    if (grid == nullptr) {
        return;
    }
    // These marks are a first state. Show works them out again from the slots, and from then on
    // they follow the page on show.
    const auto selected = UserDataLogic::GetBattleSelectingGroupingInfo(*user);
    for (const auto& [towerId, owned] : user->tower) {
        auto& icon = Instantiate<TowerIconCanvasScript>(towerIconTemplate, grid);
        icon.Init(towerId, true, false, Constants::ChallengeMode::OFF);
        const Ref<TowerIconCanvasScript> ref(icon);
        if (LongPressAndClickEvent* press = icon.GetLongPressAndClickEventComponent()) {
            // The listener holds a Ref to the icon, not the loop's reference, so a click that
            // comes after the icon is gone can be recognised and dropped.
            press->onClickEvent.AddListener(*this, [this, ref] { OnListIconClick(ref); });
            press->onPressEvent.AddListener(*this, [this, ref] { OnIconLongPress(ref); });
        }
        icon.used(selected != nullptr && selected->GetGroupIndex(towerId) >= 0);
        // The vector keeps the order of creation. Sorting moves the nodes among their siblings and
        // leaves these entries alone, so the tutorial's index means the same tower under any sort.
        _iconList.emplace_back(icon);
    }
    if (SortAreaScript* sortArea = _sortArea.Get()) {
        // The list opens with the sort and filter the bar currently holds. Without a bar it falls
        // back to id order with no tower filtered out.
        SetSortedList(sortArea->CurrentSortType(), sortArea->CurrentOrderType(), sortArea->CurrentCharacterType());
    } else {
        SetSortedList(SortType::ID, OrderType::Ascending, Constants::ChallengeMode::ALL);
    }
}

// Makes one icon inside each frame that was found and gives it tap, long press and drag. The
// position in _groupIconList is the slot number used by the rest of the editor, so the frames have
// to be walked in order.
void GroupingPopupScript::BuildSlots() {
    Node* dragLayer = _dragMovingTowerIconLayer.Get();
    for (const Ref<Node>& frameRef : _selectingTowerFrame) {
        Node* frame = frameRef.Get();
        if (frame == nullptr) {
            continue;
        }
        auto& icon = Instantiate<TowerIconCanvasScript>(towerIconTemplate, frame);
        // The frame's size, set with the template, is the slot's size.
        icon.SetSize(UiLayout::RectSize(*frame));
        const Ref<TowerIconCanvasScript> ref(icon);
        if (Image* touch = icon.GetTouchArea()) {
            // Only the touch node is scaled: a touch area 100 units wide takes drops over 114.5,
            // while the picture keeps its size.
            touch->GetNode().transform.scale = {SLOT_TOUCH_SCALE, SLOT_TOUCH_SCALE};
            // Without a layer to carry the floating copy the slot gets no drag handler, and
            // tapping still works.
            if (dragLayer != nullptr) {
                auto& drag = touch->GetNode().AddComponent<SelectingTowerDragHandler>();
                drag.moveTargetIcon = icon;
                drag.towerIconTemplate = towerIconTemplate;
                drag.movingIconParent = *dragLayer;
                // Both the editor and the slot icon are tested at the moment of the drop, since
                // the callback belongs to the drag handler and not to the editor.
                drag.onDroppedTowerIcon = [self = Ref<GroupingPopupScript>(this), ref](const PointerEvent& event) {
                    if (GroupingPopupScript* popup = self.Get(); popup != nullptr && ref) {
                        popup->OnDropSelectingTower(*ref.Get(), event);
                    }
                };
            }
        }
        if (LongPressAndClickEvent* press = icon.GetLongPressAndClickEventComponent()) {
            press->onClickEvent.AddListener(*this, [this, ref] { OnSlotIconClick(ref); });
            press->onPressEvent.AddListener(*this, [this, ref] { OnIconLongPress(ref); });
        }
        _groupIconList.emplace_back(icon);
    }
}

// --- Showing a formation -----------------------------------------------------------------------------------------

int GroupingPopupScript::HighestFormationIndex() const {
    const std::shared_ptr<UserData> user = UserData::Instance();
    // Relies on the map being ordered by index, so its last key is the highest. With formations 0
    // to 2 this gives 2 and page 3 is the locked one; with none it gives -1, which makes page 0
    // the locked one.
    return user->groupings.empty() ? -1 : user->groupings.rbegin()->first;
}

bool GroupingPopupScript::IsLockedPage() const {
    return _showingGroupingInfoIndex > HighestFormationIndex();
}

const GroupingInfo* GroupingPopupScript::CurrentGroupingInfo(int index) const {
    const auto found = _currentGroupingInfos.find(index);
    return found != _currentGroupingInfos.end() ? found->second.get() : nullptr;
}

// Reads the formation off the slot icons, which are ahead of the stored copy while a page is being
// edited. An icon that is gone still adds an empty entry, so that an index in the result remains a
// slot number.
std::vector<int32_t> GroupingPopupScript::SlotTowerIds() const {
    std::vector<int32_t> ids;
    ids.reserve(_groupIconList.size());
    for (const Ref<TowerIconCanvasScript>& icon : _groupIconList) {
        ids.push_back(icon ? icon->towerId() : GroupingInfo::EMPTY_SLOT);
    }
    return ids;
}

// Writes the name field and the slots into the working copy of the page on show. The locked page
// has no working copy, so it ends here without storing its blank contents.
void GroupingPopupScript::UpdateCurrentGroupInfoByCurrentSetting() {
    const auto found = _currentGroupingInfos.find(_showingGroupingInfoIndex);
    if (found == _currentGroupingInfos.end()) {
        return;
    }
    GroupingInfo& info = *found->second;
    if (TextInput* field = _groupName.Get()) {
        info.groupName.SetValue(field->Text());
    }
    const std::vector<int32_t> ids = SlotTowerIds();
    // Stops at the shorter of the two lists, so a stored formation keeps its own length.
    for (size_t i = 0; i < info.towerIds.size() && i < ids.size(); ++i) {
        info.towerIds[i] = ids[i];
    }
}

// Switches the editor to a page: stores the page being left, picks the data for the new one, then
// redraws the name, slots, totals, marks and arrows from it. The index may be one past the highest
// formation, which shows the locked page.
void GroupingPopupScript::Show(int groupingIndex) {
    // Nothing is stored when the index is -1 or the same page is shown again. Revert and the
    // unlock set -1 first for just this reason: what is on screen must not overwrite the copy they
    // have put in place.
    if (_showingGroupingInfoIndex != -1 && groupingIndex != _showingGroupingInfoIndex) {
        UpdateCurrentGroupInfoByCurrentSetting();
    }
    _showingGroupingInfoIndex = groupingIndex;
    const GroupingInfo* shown = nullptr;
    const bool locked = groupingIndex > HighestFormationIndex();
    if (locked) {
        // A fresh blank formation stands in for the one not yet bought. The member owns it, so the
        // plain pointer taken next stays valid while the page is drawn.
        _lockedPage = std::make_shared<GroupingInfo>();
        shown = _lockedPage.get();
    } else {
        shown = CurrentGroupingInfo(groupingIndex);
    }
    if (Node* lock = _groupingFrameUnlockLayer.Get()) {
        lock->SetActive(locked);
    }
    if (shown == nullptr) {
        ReportFault(fmt::format("the formation editor has no formation {}", groupingIndex));
        return;
    }
    if (TextInput* field = _groupName.Get()) {
        const std::string& name = shown->groupName.value();
        // Indexes start at 0 and the shown numbers at 1: an unnamed formation 0 gets the default
        // name with the number 1.
        field->SetText(name.empty() ? LocalizeUtil::GetText("tower_formation_default_name", groupingIndex + 1) : name);
        field->interactable = !locked;
    }
    for (size_t i = 0; i < _groupIconList.size(); ++i) {
        if (TowerIconCanvasScript* icon = _groupIconList[i].Get()) {
            const int towerId = i < shown->towerIds.size() ? shown->towerIds[i] : GroupingInfo::EMPTY_SLOT;
            icon->Init(towerId, false, false, Constants::ChallengeMode::OFF);
        }
    }
    // These read the slot icons and the page index, so they have to follow the loop that fills the
    // slots; before it they would describe the page just left.
    RefreshUsedMarks();
    RefreshHpEnergy();
    RefreshPrevNextButtonVisibles();
    if (Button* ok = _okButton.Get()) {
        ok->interactable = !locked;
    }
}

void GroupingPopupScript::RefreshUsedMarks() {
    const std::vector<int32_t> ids = SlotTowerIds();
    for (const Ref<TowerIconCanvasScript>& icon : _iconList) {
        if (TowerIconCanvasScript* each = icon.Get()) {
            // Compares with the slots on screen and not with the stored copies, so a tower used in
            // another formation is not marked here.
            each->used(std::ranges::find(ids, each->towerId()) != ids.end());
        }
    }
}

void GroupingPopupScript::RefreshHpEnergy() {
    const std::vector<int32_t> ids = SlotTowerIds();
    const std::shared_ptr<UserData> user = UserData::Instance();
    // The starting energy is the sum of what the towers' skills give and what the player's level
    // gives: 20 from skills and 100 from the level show as 120.
    const int32_t energy = TowerDataLogic::GetSkillEnergy(ids) + UserDataLogic::GetStartEnergy(user->playerLv.value());
    SetText(_initialEnergyText, std::to_string(energy));
    const TowerDataLogic::FormationAbilityTexts texts = TowerDataLogic::GetFormationAbilityText(ids);
    constexpr std::string_view KEYS[] = {"tower_formation_shield", "tower_formation_energy",
                                         "tower_formation_critical"};
    const Ref<Label>* labels[] = {&_hpSkillText, &_energySkillText, &_criticalDamageUpText};
    // The keys, the labels and the returned texts are matched by position: shield, energy,
    // critical. A new ability needs an entry at the same place in both arrays, since the loop runs
    // to the size of the returned texts.
    for (size_t i = 0; i < texts.size(); ++i) {
        // A total of 0 still names its ability, so the row never stands blank.
        SetText(*labels[i],
                texts[i] ? *texts[i] : LocalizeUtil::GetText(KEYS[i], LocalizeUtil::GetText("common_plus", 0)));
    }
}

void GroupingPopupScript::RefreshPrevNextButtonVisibles() {
    PrevNextArrowButtonsScript* arrows = _prevNextArrowButtons.Get();
    if (arrows == nullptr) {
        return;
    }
    const int countMax = SettingUtil::Find("formation_count_max").int_value;
    if (Button* prev = arrows->prevArrowButton.Get()) {
        prev->GetNode().SetActive(_showingGroupingInfoIndex > 0);
    }
    if (Button* next = arrows->nextArrowButton.Get()) {
        // Lets the player go one page past the last owned formation, and no further than the
        // maximum. With highest index 2 and a maximum of 5, page 2 still leads to locked page 3,
        // where the arrow is hidden. With highest index 4, page 4 hides it because 4 is not below
        // 5 - 1.
        const bool visible =
            _showingGroupingInfoIndex <= HighestFormationIndex() && _showingGroupingInfoIndex < countMax - 1;
        next->GetNode().SetActive(visible);
    }
}

void GroupingPopupScript::OnLeftArrowButtonClicked() {
    if (_showingGroupingInfoIndex > 0) {
        Show(_showingGroupingInfoIndex - 1);
    }
}

void GroupingPopupScript::OnRightArrowButtonClicked() {
    // There is no upper bound here: hiding the arrow is what stops the paging. Any other caller
    // would have to check the limit itself.
    Show(_showingGroupingInfoIndex + 1);
}

// --- The tower list ----------------------------------------------------------------------------------------------

void GroupingPopupScript::SetSortedList(SortType sortType, OrderType orderType, Constants::ChallengeMode filterType) {
    std::vector<int32_t> ids;
    for (const Ref<TowerIconCanvasScript>& icon : _iconList) {
        if (TowerIconCanvasScript* each = icon.Get()) {
            // Every icon is hidden first and only those in the sorted result are shown again,
            // which is how filtered towers disappear without being destroyed.
            each->GetNode().SetActive(false);
            ids.push_back(each->towerId());
        }
    }
    // Ties fall back to the tower id in both orders: the input is in id order before the stable sort.
    std::ranges::sort(ids);
    const std::vector<int32_t> sorted =
        TowerListSort::Sort(*UserData::Instance(), ids, sortType, orderType, filterType);
    // Places are handed out from the front, so putting in a later icon does not move the ones
    // already placed. For the result 7, 3 tower 7 goes to place 0 and then tower 3 to place 1,
    // with the hidden icons pushed behind them.
    for (size_t place = 0; place < sorted.size(); ++place) {
        for (const Ref<TowerIconCanvasScript>& icon : _iconList) {
            TowerIconCanvasScript* each = icon.Get();
            if (each == nullptr || each->towerId() != sorted[place]) {
                continue;
            }
            each->GetNode().SetSiblingIndex(static_cast<int>(place));
            each->GetNode().SetActive(true);
            each->SetSortType(sortType);
        }
    }
}

// --- Tap editing -------------------------------------------------------------------------------------------------

void GroupingPopupScript::OnListIconClick(Ref<TowerIconCanvasScript> icon) {
    // The releasing finger no longer counts: any finger still down makes this a multi-touch.
    if (!icon || Input::PressedPointerCount() > 0) {
        return;
    }
    // A tap toggles: a tower already in a slot is taken out, another is put in. On the locked page
    // the slots are empty, so the tap reaches OnUseGrouping, which refuses it there.
    const std::vector<int32_t> ids = SlotTowerIds();
    if (std::ranges::find(ids, icon->towerId()) != ids.end()) {
        OnRemoveGrouping(icon->towerId());
    } else {
        OnUseGrouping(*icon);
    }
}

void GroupingPopupScript::OnSlotIconClick(Ref<TowerIconCanvasScript> icon) {
    if (!icon || Input::PressedPointerCount() > 0 || IsLockedPage()) {
        return;
    }
    // A tap on an empty slot also gets here and is dropped by the id check in OnRemoveGrouping.
    OnRemoveGrouping(icon->towerId());
}

void GroupingPopupScript::OnIconLongPress(Ref<TowerIconCanvasScript> icon) {
    // The pressing finger is still down: one more makes two.
    if (!icon || Input::PressedPointerCount() >= 2 || icon->towerId() <= 0) {
        return;
    }
    OnTowerDetail(icon->towerId());
}

// Redraws one slot and nothing else; an empty id blanks it. A caller that changes which towers are
// in the formation must also update the used marks and the totals.
void GroupingPopupScript::SetSlot(int slot, int towerId) {
    if (slot < 0 || slot >= static_cast<int>(_groupIconList.size())) {
        return;
    }
    if (TowerIconCanvasScript* icon = _groupIconList[static_cast<size_t>(slot)].Get()) {
        icon->Init(towerId, false, false, Constants::ChallengeMode::OFF);
    }
}

// Compares icons by address, because empty slots share one id and could not be told apart by it.
// The result -1 means the icon is not one of the slots, such as a list icon.
int GroupingPopupScript::SlotOf(const TowerIconCanvasScript& icon) const {
    for (size_t i = 0; i < _groupIconList.size(); ++i) {
        if (_groupIconList[i].Get() == &icon) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GroupingPopupScript::OnUseGrouping(TowerIconCanvasScript& listIcon) {
    if (IsLockedPage()) {
        return;
    }
    const std::vector<int32_t> ids = SlotTowerIds();
    int freeSlot = -1;
    // The scan goes on after a free slot is found, because the same tower may stand further back.
    // With 5, empty, 9 and a tap on 9, slot 1 is noted as free, then 9 is met in slot 2 and
    // nothing is added.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == listIcon.towerId()) {
            return;
        }
        if (freeSlot < 0 && IsEmptyId(ids[i])) {
            freeSlot = static_cast<int>(i);
        }
    }
    // With a full formation the tap does nothing and makes no sound; no tower is pushed out to
    // make room.
    if (freeSlot < 0) {
        return;
    }
    PlaySe(ISoundManager::Se::Ok);
    SetSlot(freeSlot, listIcon.towerId());
    listIcon.used(true);
    RefreshHpEnergy();
    // In this tutorial phase the first tower that really joins is the step being waited for, so
    // refused taps, which return above, do not move the tutorial on.
    if (TutorialHandlerScript* handler = _tutorialHandleScript.Get();
        handler != nullptr && handler->CurrentPhase == TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN) {
        TutorialManager::ProceedTutorialPhase(*UserData::Instance());
    }
}

void GroupingPopupScript::OnRemoveGrouping(int towerId) {
    if (towerId <= 0) {
        return;
    }
    PlaySe(ISoundManager::Se::Cancel);
    for (const Ref<TowerIconCanvasScript>& icon : _iconList) {
        if (TowerIconCanvasScript* each = icon.Get(); each != nullptr && each->towerId() == towerId) {
            each->used(false);
        }
    }
    std::vector<int32_t> ids = SlotTowerIds();
    const auto found = std::ranges::find(ids, towerId);
    if (found == ids.end()) {
        return;
    }
    // The towers behind the removed one move up a place, up to the first empty slot.
    for (auto s = static_cast<size_t>(found - ids.begin()); s + 1 < ids.size(); ++s) {
        const int32_t next = ids[s + 1];
        ids[s] = next;
        if (next == GroupingInfo::EMPTY_SLOT) {
            break;
        }
    }
    // Needed when the formation was full: 1, 2, 3, 4 without 2 is 1, 3, 4, 4 after the shift, and
    // this clears the doubled last entry. It counts on the towers standing without gaps from the
    // front, which the edits in this editor preserve.
    ids.back() = GroupingInfo::EMPTY_SLOT;
    for (size_t i = 0; i < ids.size(); ++i) {
        SetSlot(static_cast<int>(i), ids[i]);
    }
    RefreshHpEnergy();
}

void GroupingPopupScript::OnTowerDetail(int towerId) {
    PlaySe(ISoundManager::Se::Ok);
    // The routine gets the editor as a Ref and uses it only before it waits on the detail popup,
    // so it needs no further check if the editor goes away meanwhile.
    StartRoutine(TowerDetailRoutine(this, towerId));
}

Routine<> GroupingPopupScript::TowerDetailRoutine(Ref<GroupingPopupScript> self, int towerId) {
    IPopupManager* popups = UiManagers::Current().popups;
    if (!self || popups == nullptr) {
        co_return;
    }
    auto& detail = Instantiate<TowerDetailPopupScript>(self->towerDetailPopupTemplate);
    detail.Init(towerId, false);
    co_await popups->ShowPopup(detail.GetComponent<PopupScript>());
}

// --- Drag editing ------------------------------------------------------------------------------------------------

void GroupingPopupScript::OnDropSelectingTower(TowerIconCanvasScript& dragged, const PointerEvent& event) {
    // Only the mouse or the first finger drops.
    if (dragged.towerId() < 0 || !IsFirstPointer(event)) {
        return;
    }
    // Takes the first hit that is some slot's touch area and passes over everything else under the
    // pointer. If there is none, no slot changes and the tower remains where it was.
    for (const SceneDrawing::Hit& hit : SceneDrawing::RaycastAll(event.position)) {
        const Node* node = hit.node.Get();
        if (node == nullptr) {
            continue;
        }
        for (const Ref<TowerIconCanvasScript>& slot : _groupIconList) {
            TowerIconCanvasScript* each = slot.Get();
            const Image* touch = each != nullptr ? each->GetTouchArea() : nullptr;
            if (touch != nullptr && node->GetComponent<Image>() == touch) {
                ReplaceSelectingTowerIcon(&dragged, each);
                return;
            }
        }
    }
}

// Decides what a drop means. Two towers change places; a tower and an empty slot send the tower
// behind the last one, whichever empty slot was hit, so no gap opens. Both cases keep the same set
// of towers, so the used marks still hold.
void GroupingPopupScript::ReplaceSelectingTowerIcon(TowerIconCanvasScript* icon1, TowerIconCanvasScript* icon2) {
    if (icon1 == nullptr || icon2 == nullptr || icon1 == icon2 || SlotOf(*icon1) < 0 || SlotOf(*icon2) < 0) {
        return;
    }
    const bool empty1 = icon1->towerId() < 0;
    const bool empty2 = icon2->towerId() < 0;
    if (empty1 && empty2) {
        return;
    }
    if (empty1 != empty2) {
        MoveSelectingTowerIconToLast(empty1 ? *icon2 : *icon1);
        return;
    }
    SwapSelectingTowerIcon(*icon1, *icon2);
}

void GroupingPopupScript::MoveSelectingTowerIconToLast(TowerIconCanvasScript& icon) {
    std::vector<int32_t> ids = SlotTowerIds();
    const int slot = SlotOf(icon);
    if (slot < 0) {
        return;
    }
    const int32_t moved = ids[static_cast<size_t>(slot)];
    // With 4, 7, 9, empty and slot 0 moved, 7 and 9 go forward and 4 is put down just before the
    // empty slot, giving 7, 9, 4, empty. The tower is only put down on meeting an empty slot, so
    // one must lie behind it. The last tower in the row stays in place.
    for (auto s = static_cast<size_t>(slot); s + 1 < ids.size(); ++s) {
        if (ids[s + 1] == GroupingInfo::EMPTY_SLOT) {
            ids[s] = moved;
            break;
        }
        ids[s] = ids[s + 1];
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        SetSlot(static_cast<int>(i), ids[i]);
    }
}

void GroupingPopupScript::SwapSelectingTowerIcon(TowerIconCanvasScript& icon1, TowerIconCanvasScript& icon2) {
    PlaySe(ISoundManager::Se::Ok);
    // Both ids are read before either icon is set; after the first Init the old id of icon1 is
    // gone.
    const int first = icon1.towerId();
    const int second = icon2.towerId();
    icon1.Init(second, false, false, Constants::ChallengeMode::OFF);
    icon2.Init(first, false, false, Constants::ChallengeMode::OFF);
}

using DragHandler = GroupingPopupScript::SelectingTowerDragHandler;

void DragHandler::OnBeginDrag(PointerEvent& event) {
    TowerIconCanvasScript* slot = moveTargetIcon.Get();
    Node* layer = movingIconParent.Get();
    // Decided once for the whole drag: the later drag events look only at this flag. An empty slot
    // can therefore be touched and dragged with no effect.
    _ignored = slot == nullptr || layer == nullptr || slot->towerId() < 0;
    if (_ignored) {
        return;
    }
    // Only the picture is hidden. The slot keeps its tower id, so the formation read from the
    // slots stays complete during the drag.
    slot->HideAll();
    // Clears a copy that an earlier drag may have left behind, so that at most one floats for this
    // slot.
    DropFloating();
    auto& copy = Instantiate<TowerIconCanvasScript>(towerIconTemplate, layer);
    copy.GetNode().SetName("DraggedTower");
    copy.GetNode().transform.scale = slot->GetNode().transform.scale;
    copy.Init(slot->towerId(), false, false, Constants::ChallengeMode::OFF);
    // The copy only shows where the tower goes; the drop is found under it.
    if (Image* touch = copy.GetTouchArea()) {
        touch->raycastTarget = false;
    }
    _movingIcon = copy;
    Follow(event);
}

void DragHandler::OnDrag(PointerEvent& event) {
    if (!_ignored) {
        Follow(event);
    }
}

// The slot's picture returns and the copy goes before the drop is reported, so the callback works
// on slots in their normal state. This also covers a drop outside the slots, where the tower
// simply reappears.
void DragHandler::OnEndDrag(PointerEvent& event) {
    if (_ignored) {
        return;
    }
    if (TowerIconCanvasScript* slot = moveTargetIcon.Get()) {
        slot->ShowAll();
    }
    DropFloating();
    if (onDroppedTowerIcon) {
        onDroppedTowerIcon(event);
    }
}

void DragHandler::OnDestroy() {
    // The copy hangs under the drag layer and not under this slot, so it would not go away
    // together with the slot.
    DropFloating();
}

void DragHandler::Follow(const PointerEvent& event) {
    TowerIconCanvasScript* copy = _movingIcon.Get();
    Node* layer = movingIconParent.Get();
    if (copy == nullptr || layer == nullptr) {
        return;
    }
    // The pointer is in screen coordinates and the copy is placed inside the layer, so the
    // position is converted to the layer's own space.
    copy->GetNode().Rect().anchoredPosition = UiLayout::ScreenToLocal(*layer, event.position);
}

void DragHandler::DropFloating() {
    if (TowerIconCanvasScript* copy = _movingIcon.Get()) {
        Destroy(copy->GetNode());
    }
    _movingIcon.Reset();
}

// --- Name, revert and close --------------------------------------------------------------------------------------

void GroupingPopupScript::OnRenameGroupButtonClicked() {
    // Show turns the field's interactable flag off on the locked page. The typed text is not
    // stored here; it is read when the page is left or OK is pressed.
    if (TextInput* field = _groupName.Get(); field != nullptr && field->interactable) {
        field->Focus();
    }
}

// Puts back the page on show and leaves edits made on other pages as they are. The locked page is
// in neither map, so nothing happens there.
void GroupingPopupScript::OnRevertButtonClicked() {
    const auto initial = _initialGroupingInfos.find(_showingGroupingInfoIndex);
    const auto current = _currentGroupingInfos.find(_showingGroupingInfoIndex);
    if (initial == _initialGroupingInfos.end() || current == _currentGroupingInfos.end()) {
        return;
    }
    current->second->OverwriteValues(*initial->second);
    // Shown again as it was opened; the screen's edits are dropped, not stored first.
    const int index = _showingGroupingInfoIndex;
    _showingGroupingInfoIndex = -1;
    Show(index);
}

void GroupingPopupScript::OnCloseButtonClicked() {
    // Stores nothing by itself: edits live in the editor's own copies, so what must outlast it has
    // to be written or sent beforehand, as OkRoutine does.
    ClosePopupOf(*this);
}

// --- Unlocking ---------------------------------------------------------------------------------------------------

void GroupingPopupScript::OnUnlockGroupingFrameButtonClicked() {
    // Accepts only the page directly after the last owned formation, and not while an unlock or an
    // OK is still running.
    if (_running || _showingGroupingInfoIndex != HighestFormationIndex() + 1) {
        return;
    }
    StartRoutine(UnlockRoutine(this));
}

// Asks for confirmation, buys the formation, takes it into both sets of copies and shows the page
// again. Each step that fails or is declined ends the routine, and the page stays locked.
Routine<> GroupingPopupScript::UnlockRoutine(Ref<GroupingPopupScript> self) {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        co_return;
    }
    // Lives in the routine's frame, so the running flag is cleared on every way out, including the
    // early returns below.
    const RunningScope running(self);

    auto& confirm = Instantiate<UnlockFrameConfirmPopupScript>(self->unlockPopupTemplate);
    // Keeps the confirm script alive past the closing of its popup, because the answer is read
    // from it after the wait.
    const std::shared_ptr<UnlockFrameConfirmPopupScript> kept = Ref<UnlockFrameConfirmPopupScript>(confirm).Keep();
    co_await popups->ShowPopup(confirm.GetComponent<PopupScript>());
    if (!self || !kept || !kept->result) {
        co_return;
    }
    INetworkManager* network = Network();
    if (network == nullptr) {
        co_return;
    }
    {
        // Blocks input during the purchase and the redraw. The inner scope ends before the closing
        // message, so the player can tap that message away.
        const BlockScope block(self.Get());
        if (!co_await Settle(NetworkService::FormationApiService::FormationBuy(*network))) {
            co_return;
        }
        if (!self) {
            co_return;
        }
        const std::shared_ptr<UserData> user = UserData::Instance();
        const int index = self->_showingGroupingInfoIndex;
        const auto bought = user->groupings.find(index);
        // If the user data has no entry for the page, the copies stay untouched and Show presents
        // it as locked again.
        if (bought != user->groupings.end() && bought->second != nullptr) {
            // The bought formation enters both sets, so it can be edited and reverted like the
            // others and the purchase itself does not count as an edit.
            self->_initialGroupingInfos[index] = bought->second->CreateClone();
            self->_currentGroupingInfos[index] = bought->second->CreateClone();
        }
        // The page is an ordinary one now: shown again without storing the blank locked page.
        self->_showingGroupingInfoIndex = -1;
        self->Show(index);
    }
    co_await popups->ShowMessagePopup(LocalizeUtil::GetText("tower_formation_unlocked_slot_title"),
                                      LocalizeUtil::GetText("tower_formation_unlocked_slot_message"), "OK");
}

void UnlockFrameConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("cost", _costText);
    bind.Child("message", _messageText);
    bind.Handler("OnConfirmButtonClicked", &UnlockFrameConfirmPopupScript::OnConfirmButtonClicked);
    bind.Handler("OnNotNotButtonClick", &UnlockFrameConfirmPopupScript::OnNotNotButtonClick);
}

void UnlockFrameConfirmPopupScript::OnStart() {
    const int32_t cost = SettingUtil::Find("formation_jewel_cost").int_value;
    SetText(_costText, std::to_string(cost));
    SetText(_messageText, LocalizeUtil::GetText("tower_formation_unlock_slot_confirmation_2", cost));
}

void UnlockFrameConfirmPopupScript::OnConfirmButtonClicked() {
    // Set while the popup about missing jewels is open, so that repeated taps do not stack a
    // second one.
    if (_confirming) {
        return;
    }
    StartRoutine(ConfirmRoutine(this));
}

Routine<> UnlockFrameConfirmPopupScript::ConfirmRoutine(Ref<UnlockFrameConfirmPopupScript> self) {
    const int32_t cost = SettingUtil::Find("formation_jewel_cost").int_value;
    // Having exactly the cost is enough: at a cost of 100, 100 jewels pass and 99 do not. When
    // they are short, this popup stays open behind the other one and can be confirmed again later.
    if (UserData::Instance()->jewel.value() < cost) {
        if (IPopupManager* popups = UiManagers::Current().popups) {
            self->_confirming = true;
            co_await popups->ShowJewelShortPopup();
            if (self) {
                self->_confirming = false;
            }
        }
        co_return;
    }
    // This popup only records the answer; the purchase is made by UnlockRoutine, which reads it
    // after the close. It must be set before closing.
    self->result = true;
    ClosePopupOf(*self);
}

void UnlockFrameConfirmPopupScript::OnNotNotButtonClick() {
    result = false;
    ClosePopupOf(*this);
}

// --- OK ----------------------------------------------------------------------------------------------------------

std::optional<FormationUpdateInfo> GroupingPopupScript::CreateFormationUpdateInfoFor(int index) const {
    // Gives nothing for a formation whose name and slots equal the baseline. A new name alone is
    // sent without slots; new slots alone are sent with the old name.
    const auto initial = _initialGroupingInfos.find(index);
    const auto current = _currentGroupingInfos.find(index);
    if (initial == _initialGroupingInfos.end() || current == _currentGroupingInfos.end()) {
        return std::nullopt;
    }
    const GroupingInfo& before = *initial->second;
    const GroupingInfo& now = *current->second;
    FormationUpdateInfo info;
    info.idx = index;
    if (now.groupName.value() != before.groupName.value()) {
        info.name = now.groupName.value();
    }
    if (!now.IsSameTowerIds(before)) {
        info.towerIds = now.towerIds;
    }
    if (!info.name && !info.towerIds) {
        return std::nullopt;
    }
    // The server keeps a name only where one is sent: a change of the slots alone sends the name it had.
    if (!info.name) {
        info.name = before.groupName.value();
    }
    return info;
}

// Looks for a formation that had towers when the editor opened and has none now. One that was
// empty from the start does not count, so an unused formation does not stop the player from saving
// the others.
bool GroupingPopupScript::ExistsAllSlotEmptyGroupingExceptForFromInitial() const {
    for (const auto& [index, initial] : _initialGroupingInfos) {
        const GroupingInfo* current = CurrentGroupingInfo(index);
        if (current != nullptr && !IsAllSlotEmpty(*initial) && IsAllSlotEmpty(*current)) {
            return true;
        }
    }
    return false;
}

void GroupingPopupScript::OnOkButtonClicked() {
    if (_running || IsLockedPage()) {
        return;
    }
    // Must run before the routine: the last edits of the page on show are still only on screen,
    // and the checks and comparisons in OkRoutine read the working copies.
    UpdateCurrentGroupInfoByCurrentSetting();
    StartRoutine(OkRoutine(this));
}

// Marks the editor as busy for the lifetime of the scope. It holds a Ref and tests it at both
// ends, because a routine can outlast the editor it was started from.
GroupingPopupScript::RunningScope::RunningScope(Ref<GroupingPopupScript> target) : popup(std::move(target)) {
    if (GroupingPopupScript* script = popup.Get()) {
        script->_running = true;
    }
}

GroupingPopupScript::RunningScope::~RunningScope() {
    if (popup) {
        popup->_running = false;
    }
}

// Goes through the cases in order: the tutorial's local save, a formation that was emptied, an
// empty page chosen for battle, nothing to send, and last the server call. The refusals come
// before any request, so they leave the editor open with its edits.
Routine<> GroupingPopupScript::OkRoutine(Ref<GroupingPopupScript> self) {
    IPopupManager* popups = UiManagers::Current().popups;
    const std::shared_ptr<UserData> user = UserData::Instance();
    const RunningScope running(self);

    TutorialHandlerScript* handler = self->_tutorialHandleScript.Get();
    if (handler != nullptr && handler->CurrentPhase == TutorialPhase::_94_PLAYER_CONFIRM_FORMATION) {
        // The tutorial's formation stays on this device: formation 0 as edited, nothing sent.
        if (const GroupingInfo* first = self->CurrentGroupingInfo(0)) {
            TowerDataLogic::SetGrouping(*user, 0, first->towerIds);
        }
        if (IBlockerManager* blockers = UiManagers::Current().blockers) {
            blockers->HideHighlight();
        }
        // The next tutorial step waits for OnDestroy, so this must be set before the close below.
        self->_proceedTutorialOnDestroy = true;
        self->OnCloseButtonClicked();
        co_return;
    }
    if (popups == nullptr) {
        co_return;
    }
    if (self->ExistsAllSlotEmptyGroupingExceptForFromInitial()) {
        co_await popups->ShowMessagePopup("", LocalizeUtil::GetText("tower_formation_no_tower_slot"), "OK");
        co_return;
    }
    const GroupingInfo* shown = self->CurrentGroupingInfo(self->_showingGroupingInfoIndex);
    if (shown == nullptr || IsAllSlotEmpty(*shown)) {
        co_await popups->ShowMessagePopup("", LocalizeUtil::GetText("tower_formation_cant_select_no_tower"), "OK");
        co_return;
    }
    std::vector<FormationUpdateInfo> entries;
    // Goes through every formation held at the start, not just the page on show, so edits on
    // several pages travel in one request.
    for (const auto& [index, initial] : self->_initialGroupingInfos) {
        if (auto entry = self->CreateFormationUpdateInfoFor(index)) {
            entries.push_back(std::move(*entry));
        }
    }
    const int selectIndex = self->_showingGroupingInfoIndex;
    // Pressing OK also chooses the page on show for battle. With no entries and the same page as
    // before the editor closes without a request; with another page the call is still made,
    // carrying an empty list and the new index.
    if (selectIndex == self->_initialBattleSelectingIndex && entries.empty()) {
        self->OnCloseButtonClicked();
        co_return;
    }
    INetworkManager* network = Network();
    if (network == nullptr) {
        co_return;
    }
    {
        // Released before the editor closes, while the pointer used as its key still stands for
        // this request.
        const BlockScope block(self.Get());
        if (!co_await Settle(NetworkService::FormationApiService::FormationUpdate(*network, entries, selectIndex))) {
            co_return;
        }
    }
    if (!self) {
        co_return;
    }
    // Set only after the server has accepted the update, and before the close. The path above that
    // had nothing to send leaves it alone.
    self->saved = true;
    self->OnCloseButtonClicked();
}

// --- Tutorial ----------------------------------------------------------------------------------------------------

void GroupingPopupScript::ShowHighlightOn(const Node& target, float grow) {
    IBlockerManager* blockers = UiManagers::Current().blockers;
    if (blockers == nullptr) {
        return;
    }
    // The layouts are brought up to date first, because the rectangle is read from the target's
    // present place, which may be out of date just after the icons were made or sorted.
    SceneDrawing::UpdateLayouts();
    const Rect rect = UiLayout::WorldRect(target);
    // The highlight is given by its centre and size. The growth is spread over both sides: -8
    // makes a 100 wide icon 92, which is 4 less on each side, and 10 adds 5 on each side of the OK
    // button.
    blockers->ShowHighlight(HighlightType::RECTANGLE, {rect.x + rect.width / 2, rect.y + rect.height / 2},
                            {rect.width + grow, rect.height + grow}, true, true);
}

// Shows the guidance for the phases that belong to this editor and ignores the rest. The phase
// that asks for a tower is left through OnUseGrouping, and the one that asks for OK through
// OkRoutine.
void GroupingPopupScript::OnEnterTutorialPhase(TutorialPhase phase) {
    TutorialHandlerScript* handler = _tutorialHandleScript.Get();
    if (handler == nullptr) {
        return;
    }
    const Ref<GroupingPopupScript> self(this);
    switch (phase) {
        case TutorialPhase::_91_GUIDE_CHOOSE_TOWER_TO_JOIN:
            handler->ShowSystemMessageWindow(
                false,
                [self] {
                    // This callback is handed to the message window, so the editor is tested again
                    // when it runs. With fewer than five towers in the list there is nothing at
                    // the index and no highlight is shown.
                    if (self && self->_iconList.size() > TUTORIAL_ICON_INDEX) {
                        if (TowerIconCanvasScript* icon = self->_iconList[TUTORIAL_ICON_INDEX].Get()) {
                            self->ShowHighlightOn(icon->GetNode(), TUTORIAL_ICON_GROW);
                        }
                    }
                },
                phase);
            break;
        case TutorialPhase::_92_GUIDE_CONFIRM_FORMATION:
            if (IBlockerManager* blockers = UiManagers::Current().blockers) {
                // Takes away the highlight on the list icon, which would otherwise still point at
                // a step already done.
                blockers->HideHighlight();
            }
            handler->ShowSystemMessageWindow(true, nullptr, phase);
            break;
        case TutorialPhase::_94_PLAYER_CONFIRM_FORMATION:
            if (Button* ok = _okButton.Get()) {
                ShowHighlightOn(ok->GetNode(), TUTORIAL_OK_GROW);
            }
            break;
        default:
            break;
    }
}

}  // namespace Vesk
