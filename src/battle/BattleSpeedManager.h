#pragma once

// The battle's time scale: 0 under any pause, 0.5 while a tower is dragged or selected, else the chosen speed.
// The simulation counts fixed steps, so this one number pauses or speeds up all of it.

#include <set>

#include "engine/Component.h"

namespace Vesk {

class BattleSpeedManager : public Component {
public:
    enum class PauseType { PausePopup = 0, CutIn = 1, Tutorial = 2, GameOver = 3 };

    /// One step that applies the time scale.
    Routine<> Init();
    /// Pause kinds form a set: pausing twice with one kind and resuming once leaves it resumed.
    void Pause(PauseType kind);
    void Resume(PauseType kind);
    void SetDrag(bool isDrag);
    void SetSelectedTower(bool isSelected);
    void SetBattleSpeed(float speed);
    bool IsPaused(PauseType kind) const { return _pauseSet.contains(kind); }
    float BaseSpeed() const { return _baseSpeed; }
    void UpdateTimeScale();

protected:
    void OnDestroy() override;

private:
    float _baseSpeed = 1.0F;
    bool _isDragging = false;
    bool _isSelectedTower = false;
    std::set<PauseType> _pauseSet;
};

}  // namespace Vesk
