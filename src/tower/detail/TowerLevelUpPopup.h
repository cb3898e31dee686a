#pragma once

// The level-up popup: raises one owned tower by one or more levels for coins. The count runs from 1 to the level
// just below the tower's bound (player level plus love level); the max button aims at what the coins pay for. The
// level-up is sent to the server and applied once accepted; the tutorial's first level-up is applied here alone and
// sends nothing. At most one level-up per opening: the popup closes after it, and `IsLevelUp` tells the opener.

#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class PurchaseCountSelectArea;
class TextCount;
class TutorialHandlerScript;
class UiButtonScript;

class TowerLevelUpPopupScript : public Component {
public:
    Ref<Label> _currentLevelText;
    Ref<Label> _newLevelText;
    Ref<Label> _currentAttackText;
    Ref<Label> _newAttackText;
    Ref<Label> _currentCoinText;
    Ref<Label> _needCoinText;
    Ref<TextCount> _newCoinText;
    Ref<PurchaseCountSelectArea> _countSelectArea;
    Ref<UiButtonScript> _levelupButton;
    Ref<UiButtonScript> _cancelButton;
    Ref<TutorialHandlerScript> _tutorialHandleScript;

    void Init(int32_t towerId);
    bool IsLevelUp() const { return _isLevelUp; }
    void Refresh(int count);
    void OnLevelUpButton();
    void Close();
    void OnEnterTutorialPhase(TutorialPhase phase);

    int Count() const { return _count; }
    /// The highest count the selector allows for a tower now.
    static int32_t UpperLimit(int32_t towerId);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine<> LevelUpRoutine();
    Routine<> TutorialLevelup();
    /// The coin check; false (after the message) when short.
    Routine<> CheckCoins(std::shared_ptr<bool> enough);
    Routine<> ShowComplete();

    int32_t _towerId = 0;
    int _count = 1;
    bool _isLevelUp = false;
};

}  // namespace Vesk
