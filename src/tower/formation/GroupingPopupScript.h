#pragma once

// The formation editor: the popup in which the player fills the eight slots of every formation, names them, unlocks
// one more formation for jewels, and on OK makes the formation on screen the one that goes into battle.
//
// Guarantees:
// - Every edit is made on copies taken when the popup starts. Nothing reaches the user state or the server before
//   OK, and OK sends only the formations that changed, each with its name; the slots go only when they changed.
//   Closing without OK leaves the user state as it was. Unlocking is the one exception: it is its own call and holds
//   at once.
// - In the tutorial, OK writes formation 0 into the user state and sends nothing; the tutorial moves on once the
//   editor has left the popup stack, so the next step is shown on the page and not under the editor.
// - `saved` is the only result: true once the server accepted an update, read by the opener after the close.
// - The editor's routines, listeners and floating drag copy end with it. Main thread only; while a call runs, input
//   is blocked under the editor as key.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/api/ProgressApi.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/Pointer.h"

namespace Vesk {

class Button;
class GroupingInfo;
class Image;
class Label;
class PrevNextArrowButtonsScript;
class SortAreaScript;
class TextInput;
class TowerIconCanvasScript;
class TutorialHandlerScript;
class GroupingPopupScript;

class GroupingPopupScript : public Component {
public:
    static constexpr int SLOT_COUNT = 8;

    class SelectingTowerDragHandler;

    // --- Set with the template ---
    Ref<TextInput> _groupName;
    std::vector<Ref<Node>> _selectingTowerFrame;
    Ref<Node> _towersGrid;
    Ref<Label> _initialEnergyText;
    Ref<Label> _hpSkillText;
    Ref<Label> _energySkillText;
    Ref<Label> _criticalDamageUpText;
    Ref<PrevNextArrowButtonsScript> _prevNextArrowButtons;
    Ref<Button> _okButton;
    Ref<Node> _groupingFrameUnlockLayer;
    Ref<Node> _dragMovingTowerIconLayer;
    Ref<SortAreaScript> _sortArea;
    Ref<TutorialHandlerScript> _tutorialHandleScript;
    std::string towerIconTemplate = "Widget/TowerIcon";
    std::string towerDetailPopupTemplate = "Tower/TowerDetailPopup";
    std::string unlockPopupTemplate = "Tower/FormationUnlockPopup";

    /// True once the server accepted an update; the stage popup refreshes its formation then.
    bool saved = false;

    // --- What the opener and the controls reach ---
    /// Shows a formation; an index one past the last is the locked page.
    void Show(int groupingIndex);
    /// Re-sorts the tower list; the sort bar calls it with a base type and an order.
    void SetSortedList(TowerDataLogic::SortType sortType, TowerDataLogic::OrderType orderType,
                       Constants::ChallengeMode filterType);
    void OnUseGrouping(TowerIconCanvasScript& listIcon);
    void OnRemoveGrouping(int towerId);
    void OnTowerDetail(int towerId);
    void ReplaceSelectingTowerIcon(TowerIconCanvasScript* icon1, TowerIconCanvasScript* icon2);
    void MoveSelectingTowerIconToLast(TowerIconCanvasScript& icon);
    void SwapSelectingTowerIcon(TowerIconCanvasScript& icon1, TowerIconCanvasScript& icon2);
    /// The drop of a slot's drag: the slot under the pointer, if any, takes the dragged tower.
    void OnDropSelectingTower(TowerIconCanvasScript& dragged, const PointerEvent& event);

    void OnRenameGroupButtonClicked();
    void OnRevertButtonClicked();
    /// The arrows: the formation before and after the one shown.
    void OnLeftArrowButtonClicked();
    void OnRightArrowButtonClicked();
    void OnCloseButtonClicked();
    void OnOkButtonClicked();
    void OnUnlockGroupingFrameButtonClicked();

    // --- Read by tests and by the tutorial's highlights ---
    int ShowingIndex() const { return _showingGroupingInfoIndex; }
    const std::vector<Ref<TowerIconCanvasScript>>& GroupIcons() const { return _groupIconList; }
    const std::vector<Ref<TowerIconCanvasScript>>& ListIcons() const { return _iconList; }
    /// The tower ids the slots show, in slot order.
    std::vector<int32_t> SlotTowerIds() const;
    /// The working copy of a formation, or null.
    const GroupingInfo* CurrentGroupingInfo(int index) const;
    bool IsLockedPage() const;
    /// The update entry OK would send for a formation; none when it is unchanged.
    std::optional<Api::FormationUpdateApiReq::FormationUpdateInfo> CreateFormationUpdateInfoFor(int index) const;
    /// Some formation that held a tower at the opening now holds none.
    bool ExistsAllSlotEmptyGroupingExceptForFromInitial() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BuildTowerList();
    void BuildSlots();
    void UpdateCurrentGroupInfoByCurrentSetting();
    void RefreshUsedMarks();
    void RefreshHpEnergy();
    void RefreshPrevNextButtonVisibles();
    int HighestFormationIndex() const;
    void OnListIconClick(Ref<TowerIconCanvasScript> icon);
    void OnSlotIconClick(Ref<TowerIconCanvasScript> icon);
    void OnIconLongPress(Ref<TowerIconCanvasScript> icon);
    void OnEnterTutorialPhase(TutorialPhase phase);
    void ShowHighlightOn(const Node& target, float grow);
    void SetSlot(int slot, int towerId);
    int SlotOf(const TowerIconCanvasScript& icon) const;

    static Routine<> OkRoutine(Ref<GroupingPopupScript> self);
    static Routine<> UnlockRoutine(Ref<GroupingPopupScript> self);
    static Routine<> TowerDetailRoutine(Ref<GroupingPopupScript> self, int towerId);

    /// Marks the editor busy for as long as it lives, and idle again when it ends, however the routine ends.
    struct RunningScope {
        explicit RunningScope(Ref<GroupingPopupScript> popup);
        ~RunningScope();
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;
        Ref<GroupingPopupScript> popup;
    };

    std::vector<Ref<TowerIconCanvasScript>> _groupIconList;
    std::vector<Ref<TowerIconCanvasScript>> _iconList;
    int _showingGroupingInfoIndex = -1;
    std::map<int, std::shared_ptr<GroupingInfo>> _initialGroupingInfos;
    std::map<int, std::shared_ptr<GroupingInfo>> _currentGroupingInfos;
    int _initialBattleSelectingIndex = 0;
    /// The blank formation the locked page shows; never stored.
    std::shared_ptr<GroupingInfo> _lockedPage;
    /// Set when OK applied the tutorial's formation: the tutorial moves on once the editor has gone.
    bool _proceedTutorialOnDestroy = false;
    bool _running = false;
};

/// Drags a slot's tower to another slot: sits on the touch image of a slot icon. A floating copy of the icon follows
/// the pointer on the drag layer; the drop is handed to the editor with the pointer's event.
class GroupingPopupScript::SelectingTowerDragHandler : public Component,
                                                       public IBeginDragHandler,
                                                       public IDragHandler,
                                                       public IEndDragHandler {
public:
    /// The slot icon it drags.
    Ref<TowerIconCanvasScript> moveTargetIcon;
    std::string towerIconTemplate;
    /// The layer that carries the floating copy.
    Ref<Node> movingIconParent;
    /// Called at the end of a drag of a filled slot.
    std::function<void(const PointerEvent&)> onDroppedTowerIcon;

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnDestroy() override;

private:
    void Follow(const PointerEvent& event);
    void DropFloating();

    Ref<TowerIconCanvasScript> _movingIcon;
    /// Set when the drag began on an empty slot: nothing happens for the rest of it.
    bool _ignored = false;
};

/// Asks before spending jewels on one more formation.
class UnlockFrameConfirmPopupScript : public Component {
public:
    Ref<Label> _costText;
    Ref<Label> _messageText;

    /// True when the player confirmed with jewels enough; read after the popup has closed.
    bool result = false;

    void OnConfirmButtonClicked();
    void OnNotNotButtonClick();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    static Routine<> ConfirmRoutine(Ref<UnlockFrameConfirmPopupScript> self);
    bool _confirming = false;
};

}  // namespace Vesk
