#pragma once

// The battle scene's controls: the speed button, the pause (its button, the back key and the app going to the
// background), the pause popup with its give-up, and the formation bar's icons. It sits on the controller's node and
// lives with the scene. The head-up display's look is a template; `BattleHudScript` binds its parts and hands them
// to the controller, whose listeners keep the texts in step with the battle's model.
//
// A pause request raised in a frame opens the popup once, at that frame's end, and only while no blocker key is held;
// refused requests are dropped. While the popup is open the battle's time scale is 0; closing it lifts that pause
// alone, so a cut-in, tutorial or game-over pause still holds.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Vesk {

class BattleManager;
class TowerIconScript;
class TowerPositionButtonScript;
class TowerDeployNote;
class Image;
class Label;
class PopupScript;

class BattleSceneScript : public Component {
public:
    Ref<Image> _speedButton;
    Ref<Label> _speedText;
    std::array<std::string, 4> _speedButtonSprite{"Battle/speed_0", "Battle/speed_1", "Battle/speed_2",
                                                  "Battle/speed_3"};
    Ref<Node> _pauseButton;
    std::string _pausePopupTemplate = "Battle/PausePopup";
    /// The formation icons, in slot order.
    std::vector<Ref<TowerIconScript>> _dragTowerButtons;
    /// The note shown while a formation icon is held.
    Ref<TowerDeployNote> _towerDeployNote;
    /// The slot marked as where a new tower would go, if any.
    Ref<TowerPositionButtonScript> _towerPos;
    bool _pauseShowFlag = false;

    /// One step, run by the controller's set-up once the stage's layout is in place.
    Routine<> Init();
    /// Hides the pause and speed buttons for the battle tutorial.
    void InitTutorial();
    /// The pause request: the scene's back key and the pause button.
    void OnBack();
    void OnSpeedButtonClick();
    /// Shows the held tower's note, once the lesson has explained the towers' properties.
    void ShowTowerDetailNote(int32_t towerId);
    void HideTowerDetailNote();
    /// Shows or hides every formation icon: they step aside while a tower is dragged or chosen.
    void ShowTowerIconArea(bool isShow);
    /// Moves the blinking mark to a slot, or clears it (none).
    void ShowNewTowerArea(bool isShow, TowerPositionButtonScript* towerPos);
    void RefreshSpeed(int32_t speed);
    Routine<> PauseCoro();
    /// The speed cycle's length for the battle's user: 4 with the monthly pass, 3 for a paid user, else 2.
    static int32_t SpeedCount(BattleManager& battle);
    static std::string SpeedCaption(int32_t speed);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void OnAppPause(bool paused);
    bool _tutorial = false;
    bool _speedListened = false;
};

/// The head-up display's template: binds its parts by name and gives them to the controller and the scene script.
class BattleHudScript : public Component {
public:
    Ref<Label> energyText;
    Ref<Label> lifeText;
    Ref<Node> lifeArea;
    Ref<Label> waveText;
    Ref<Label> scoreText;
    Ref<Node> scoreLabel;
    Ref<Node> scoreArea;
    Ref<Node> coinCountIcon;
    Ref<Label> timerText;
    Ref<Node> rankingArea;
    Ref<Node> energyStop;
    Ref<Image> speedButton;
    Ref<Label> speedText;
    Ref<Node> pauseButton;

    void Bind(Binder& bind) override;
    /// Hands the parts over; the controller's listeners start when it starts.
    void Attach(BattleManager& battle, BattleSceneScript& scene);
};

/// The pause popup: the stage's name, resume, give up, and the development controls.
class PausePopupScript : public Component {
public:
    Ref<Label> stageText;
    int32_t _stageId = 0;
    /// The player confirmed the give-up.
    bool result = false;

    void Bind(Binder& bind) override;
    void Init(int32_t stageId);
    Routine<> ReturnMainMenu();
    void OnCancel();
    void DebugClear(int32_t clearRank);
    void DebugRecoverLife();
    void DebugTowerLevelChange(const std::string& text);

protected:
    void OnDestroy() override;
};

}  // namespace Vesk
