/*
 * Each setter records one input and calls UpdateTimeScale, which works the scale out afresh from
 * the pause set, the two tower flags and the base speed, so no input overwrites another.
 */
#include "battle/BattleSpeedManager.h"

#include "engine/Engine.h"

namespace Vesk {

Routine<> BattleSpeedManager::Init() {
    UpdateTimeScale();
    co_return;
}

void BattleSpeedManager::Pause(PauseType kind) {
    _pauseSet.insert(kind);
    UpdateTimeScale();
}

// Other kinds still in the set keep the battle paused.
void BattleSpeedManager::Resume(PauseType kind) {
    _pauseSet.erase(kind);
    UpdateTimeScale();
}

void BattleSpeedManager::SetDrag(bool isDrag) {
    _isDragging = isDrag;
    UpdateTimeScale();
}

void BattleSpeedManager::SetSelectedTower(bool isSelected) {
    _isSelectedTower = isSelected;
    UpdateTimeScale();
}

// A speed chosen during a pause is kept and applies once nothing pauses or slows the battle.
void BattleSpeedManager::SetBattleSpeed(float speed) {
    _baseSpeed = speed;
    UpdateTimeScale();
}

void BattleSpeedManager::UpdateTimeScale() {
    if (!_pauseSet.empty()) {
        Time::SetTimeScale(0.0);
    } else if (_isDragging || _isSelectedTower) {
        Time::SetTimeScale(0.5);
    } else {
        Time::SetTimeScale(_baseSpeed);
    }
}

void BattleSpeedManager::OnDestroy() {
    // The scale must not outlive the battle: the next scene would run paused or fast.
    Time::SetTimeScale(1.0);
}

}  // namespace Vesk
