#pragma once

// The main scene's header: the player's level, jewels and coins (`MainStatusScript`), the stamina against the level's
// cap with a countdown to the next recovered point (`StaminaBarScript`), and the experience still needed for the next
// level (`XpBarScript`). Each waits until the page host's start-up sequence has begun, then follows the user state's
// values, so a change from any screen or answer shows at once. Each removes its listeners when it is destroyed.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class IMainScript;
class ImageFilled;
class Label;
class UserData;

/// What the three share: the wait for the page host, and the user state they listen to.
class HeaderPart : public Component {
protected:
    void OnStart() override;
    void OnDestroy() override;
    virtual void Init(IMainScript& mainScript) = 0;
    bool HasMainScript() const { return _hasMainScript; }
    /// The user state the listeners were added to.
    std::shared_ptr<UserData> _user;

private:
    static Routine<> WaitForHost(Ref<HeaderPart> self);
    bool _hasMainScript = false;
};

class MainStatusScript final : public HeaderPart {
public:
    static constexpr std::string_view JEWEL_SHOP_POPUP_TEMPLATE = "Shop/JewelShopPopup";

    Ref<Label> _lvText;
    Ref<Label> _jewel;
    Ref<Label> _coin;
    bool _isLevelTextAppend = false;

    void RefreshPlayerLv(int lv);
    void RefreshJewel(int jewel);
    void RefreshCoin(int coin);
    /// Opens the jewel shop and waits until it closes.
    Routine<> OnJewelButtonClick();
    /// The coin button: does nothing.
    void OnCoinButtonClick();
    void Bind(Binder& bind) override;

protected:
    void Init(IMainScript& mainScript) override;
};

class StaminaBarScript final : public HeaderPart {
public:
    static constexpr std::string_view STAMINA_HEAL_POPUP_TEMPLATE = "Stage/StaminaHealPopup";

    Ref<Label> _stamina;
    Ref<Label> _nextAutoRecoverText;
    Ref<ImageFilled> _StaminaBar;
    bool _isStaminaResizeActive = true;

    void RefreshStamina(int stamina);
    void OnLvUp(int lv);
    void RefreshNextAutoRecoveryText();
    Routine<> OnStaminaButtonClick();
    void Bind(Binder& bind) override;
    /// The countdown's text for `milliseconds` to go: minutes, a colon and two-digit seconds.
    static std::string CountdownText(double milliseconds);

protected:
    void Init(IMainScript& mainScript) override;
    void OnStart() override;
    void OnFrame() override;
};

class XpBarScript final : public HeaderPart {
public:
    Ref<Label> _xp;
    Ref<ImageFilled> _XpBar;

    void RefreshXp(int xp);
    void OnPlayerLvChanged(int lv);
    void Bind(Binder& bind) override;

protected:
    void Init(IMainScript& mainScript) override;
};

}  // namespace Vesk
