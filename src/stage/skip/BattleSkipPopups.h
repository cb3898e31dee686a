#pragma once

// The two popups of a battle skip. The confirm popup names the stage and the runs, shows the stamina before and after
// (following the user's stamina while it is open) and sets `confirmed` only when the stamina covers the runs. The
// result popup makes the skip call itself once it starts, under its own block key, and shows the summed rewards on
// its first page and the formation's affection on its second; its OK button turns the page, then closes.
//
// Both sit beside the `PopupScript` of their template and live until the popup has closed; their listeners, tweens
// and routines end with them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/BattleReward.h"
#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Vesk {

class BattleModel;
class Button;
class CanvasGroup;
class ClearTowerScript;
class Label;
class Node;
struct StageData;

class BattleSkipConfirmPopupScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Stage/BattleSkipConfirmPopup";
    static constexpr const char* STAMINA_HEAL_POPUP_TEMPLATE = "Stage/StaminaHealPopup";

    Ref<Label> _confirmationLabel;
    Ref<Label> _staminaLabel;

    /// True once the player has confirmed with enough stamina; read after the popup has closed.
    bool confirmed = false;

    void Init(int32_t stageId, int32_t skipCount);
    void Refresh(int32_t stamina);
    Routine<> OnSkip();
    Routine<> OnHealStamina();
    void OnClose();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> ShowStaminaHeal(bool calledWhenStaminaShort);

    std::shared_ptr<const StageData> _stageData;
    int32_t _skipCount = 0;
    int32_t _currentStamina = 0;
};

class BattleSkipResultPopupScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Stage/BattleSkipResultPopup";
    static constexpr int32_t REWARD_SLOTS = 6;

    Ref<CanvasGroup> _rewardGroup;
    Ref<Label> _xp;
    Ref<Label> _coin;
    std::vector<Ref<Node>> _rewardItemImages;
    /// The caption over the icons, shown only when there are icons.
    Ref<Node> _rewardCaption;
    Ref<Label> _skipCountLabel;
    Ref<CanvasGroup> _towerHeartGroup;
    std::vector<Ref<ClearTowerScript>> _clearTowers;
    Ref<Label> _okButtonText;
    Ref<Button> _okButton;
    std::string _iconTextTemplate = "Common/ItemIcon";

    BattleSkipResultPopupScript();
    ~BattleSkipResultPopupScript() override;

    void Init(int32_t stageId, int32_t skipCount);
    void OnOkClick();
    void ShowTowerHearts();
    bool IsLoaded() const { return _isLoaded; }

    /// The icons that a skip's rewards fill the slots with: one tower medal for each medal won while slots last,
    /// the surplus counted on the last medal icon, and the event points in a slot kept for them.
    static std::vector<ItemCountData> RewardIcons(int32_t towerMedalId, int32_t medals, int32_t eventPoints,
                                                  size_t slots);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> LoadResult();

    bool _isLoaded = false;
    int32_t _stageId = 0;
    int32_t _skipCount = 0;
    /// Holds the formation and each tower's affection from before the runs, for the rows of the second page.
    std::unique_ptr<BattleModel> _dummyBattleModel;
    Tween _fade;
};

}  // namespace Vesk
