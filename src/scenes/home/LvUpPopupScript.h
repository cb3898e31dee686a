#pragma once

// The player level-up popup: what the next level brings (stamina cap, battle start energy, base hit points), and the
// level-up itself when the player taps OK: on the server once the tutorial is over, on the device during it. It lives
// from its opener's `Init` to its own close; its OK button stays disabled after the first tap.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class TutorialHandlerScript;
class UiButtonScript;

class LvUpPopupScript final : public Component {
public:
    Ref<Label> _playerLvOld;
    Ref<Label> _playerLvNew;
    Ref<Label> _staminaOld;
    Ref<Label> _staminaNew;
    Ref<Label> _energyOld;
    Ref<Label> _energyNew;
    Ref<Label> _hpOld;
    Ref<Label> _hpNew;
    Ref<Node> _hpRow;
    Ref<Node> _okButton;
    Ref<TutorialHandlerScript> _tutorialHandleScript;

    /// Fills the popup for a level-up from `oldLv` to the next level.
    void Init(int32_t oldLv);
    void OnOkClick();
    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine<> LevelUpOnServer();
    void Close();
    bool _tapped = false;
};

}  // namespace Vesk
