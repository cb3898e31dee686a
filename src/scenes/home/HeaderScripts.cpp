/*
 * Keeps the header's level, jewels, coins, stamina and experience in step with the user data. The
 * shared base waits until the page host reports the main scene as loaded, stores the user data and
 * then calls the part's Init, which registers listeners that redraw on a change. Stamina and
 * experience are also redrawn when the level changes, since their limits depend on it. The
 * recovery countdown has no listener and is recomputed every frame. On destruction the base
 * removes the listeners.
 */
#include "scenes/home/HeaderScripts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Format.h"
#include "data/user/PlayerLevel.h"
#include "data/user/Stamina.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/Widgets.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

// The name belongs to the gauge's root, and the fill image is searched for beneath it. The result
// is null if either is absent, so the redraws test it before setting the fill.
ImageFilled* FillOf(Binder& bind, std::string_view name) {
    Ref<Node> gauge;
    bind.Child(name, gauge);
    return gauge ? gauge->GetComponentInChildren<ImageFilled>(true) : nullptr;
}

/// The fraction `part / whole`, held to 0..1.
float Fraction(double part, double whole) {
    // A whole of zero or less gives a full gauge and avoids the division. Larger parts stop at
    // full: 150 of 120 is 1.25 and becomes 1.
    if (whole <= 0) {
        return 1.0F;
    }
    return std::clamp(static_cast<float>(part / whole), 0.0F, 1.0F);
}

}  // namespace

// --- The wait for the page host ---

void HeaderPart::OnStart() {
    // The routine is given a Ref because the part can be destroyed while it waits for the host.
    StartRoutine(WaitForHost(Ref<HeaderPart>(this)));
}

Routine<> HeaderPart::WaitForHost(Ref<HeaderPart> self) {
    co_await WaitUntil{[] {
        IMainScript* host = IMainScript::GetCurrentMainScript();
        return host != nullptr && host->isMainSceneLoaded();
    }};
    HeaderPart* part = self.Get();
    IMainScript* host = IMainScript::GetCurrentMainScript();
    // Both are checked again after the wait, before anything in the part is touched.
    if (part == nullptr || host == nullptr) {
        co_return;
    }
    part->_user = UserData::Instance();
    if (part->_user == nullptr) {
        co_return;
    }
    // The user data and this flag are set before Init, which uses `_user` without a test. Until
    // then the countdown stays hidden.
    part->_hasMainScript = true;
    part->Init(*host);
}

// The listeners capture the part's raw pointer, so they must be gone before it is. All five values
// are cleared here, whichever of them the part listens to; a part destroyed during its wait has no
// user data and nothing to remove.
void HeaderPart::OnDestroy() {
    if (_user != nullptr) {
        _user->playerLv.RemoveListeners(*this);
        _user->jewel.RemoveListeners(*this);
        _user->coin.RemoveListeners(*this);
        _user->stamina.RemoveListeners(*this);
        _user->xp.RemoveListeners(*this);
    }
}

// --- Level, jewels and coins ---

void MainStatusScript::Bind(Binder& bind) {
    bind.Child("lv", _lvText);
    bind.Child("jewel", _jewel);
    bind.Child("coin", _coin);
    bind.Routine("OnJewelButtonClick", &MainStatusScript::OnJewelButtonClick);
    bind.Handler("OnCoinButtonClick", &MainStatusScript::OnCoinButtonClick);
}

void MainStatusScript::OnCoinButtonClick() {
    // Coins are earned in play and have no shop of their own: the tap is only held here.
}

Routine<> MainStatusScript::OnJewelButtonClick() {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        co_return;
    }
    auto& shop = Instantiate<PopupScript>(JEWEL_SHOP_POPUP_TEMPLATE);
    co_await popups->ShowPopup(shop);
}

void MainStatusScript::Init(IMainScript& /*mainScript*/) {
    _user->playerLv.AddListener(*this, [this](const int& lv) { RefreshPlayerLv(lv); });
    _user->jewel.AddListener(*this, [this](const int& jewel) { RefreshJewel(jewel); });
    _user->coin.AddListener(*this, [this](const int& coin) { RefreshCoin(coin); });
}

void MainStatusScript::RefreshPlayerLv(int lv) {
    _lvText->SetText(Format::String(_isLevelTextAppend ? "Lv.{0:N0}" : "{0:N0}", lv));
}

void MainStatusScript::RefreshJewel(int jewel) {
    _jewel->SetText(Format::String("{0:N0}", jewel));
}

void MainStatusScript::RefreshCoin(int coin) {
    _coin->SetText(Format::String("{0:N0}", coin));
}

// --- Stamina ---

void StaminaBarScript::Bind(Binder& bind) {
    bind.Child("stamina", _stamina);
    bind.Child("nextAutoRecover", _nextAutoRecoverText);
    _StaminaBar = FillOf(bind, "staminaBar");
    bind.Routine("OnStaminaButtonClick", &StaminaBarScript::OnStaminaButtonClick);
}

void StaminaBarScript::OnStart() {
    // The base call starts the wait for the host; without it Init would never run. The refresh
    // after it hides the countdown if the host is not ready yet.
    HeaderPart::OnStart();
    RefreshNextAutoRecoveryText();
}

void StaminaBarScript::OnFrame() {
    RefreshNextAutoRecoveryText();
}

void StaminaBarScript::Init(IMainScript& /*mainScript*/) {
    _user->stamina.AddListener(*this, [this](const int& stamina) { RefreshStamina(stamina); });
    _user->playerLv.AddListener(*this, [this](const int& lv) { OnLvUp(lv); });
    RefreshStamina(_user->stamina.value());
}

void StaminaBarScript::OnLvUp(int /*lv*/) {
    if (_user != nullptr) {
        RefreshStamina(_user->stamina.value());
    }
}

void StaminaBarScript::RefreshStamina(int stamina) {
    if (_user == nullptr) {
        return;
    }
    // The limit comes from the level, which is why OnLvUp redraws even though the stamina itself
    // is unchanged.
    const int32_t cap = UserDataLogic::GetAutoHealMaxStamina(_user->playerLv.value());
    std::string text = LocalizeUtil::GetText("common_ratio_thousands_separator", stamina, cap);
    if (_isStaminaResizeActive) {
        // With 120/150 the 120 keeps its size, and the slash and 150 are wrapped in the smaller
        // size.
        const size_t slash = text.find('/');
        // Only a text with exactly one slash is split; any other stays as it is.
        if (slash != std::string::npos && text.find('/', slash + 1) == std::string::npos) {
            text = text.substr(0, slash) + "<size=80%>/" + text.substr(slash + 1) + "</size>";
        }
    }
    // Stamina above the limit is written as it is, while the bar stops at full.
    _stamina->SetText(text);
    if (ImageFilled* bar = _StaminaBar.Get()) {
        bar->FillAmount(Fraction(stamina, cap));
    }
}

std::string StaminaBarScript::CountdownText(double milliseconds) {
    // Whole minutes are cut off first and the seconds come from the rest: 125000 gives 2 minutes,
    // then 5000 / 1000 = 5, so 2:05. Minutes do not roll over into hours, so 3600000 reads 60:00,
    // and a last part of a second reads 0:00.
    const auto minutes = static_cast<int64_t>(milliseconds / 1000 / 60);
    const auto seconds = static_cast<int64_t>((milliseconds - static_cast<double>(minutes) * 60000) / 1000);
    return Format::String("{0}:{1:D2}", minutes, seconds);
}

void StaminaBarScript::RefreshNextAutoRecoveryText() {
    Node& label = _nextAutoRecoverText->GetNode();
    // This runs every frame, including those before the host is ready, when `_user` is still null.
    if (!HasMainScript() || _user == nullptr) {
        label.SetActive(false);
        return;
    }
    const double milliseconds = UserDataLogic::GetMilliSecsToNextStaminaAutoRecover(*_user);
    // Zero means that no recovery is pending, so the label is hidden instead of showing 0:00.
    label.SetActive(milliseconds != 0);
    if (milliseconds == 0) {
        return;
    }
    _nextAutoRecoverText->SetText(CountdownText(milliseconds));
}

Routine<> StaminaBarScript::OnStaminaButtonClick() {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(STAMINA_HEAL_POPUP_TEMPLATE);
    co_await popups->ShowPopup(popup);
}

// --- Experience ---

void XpBarScript::Bind(Binder& bind) {
    bind.Child("xp", _xp);
    _XpBar = FillOf(bind, "xpBar");
}

void XpBarScript::Init(IMainScript& /*mainScript*/) {
    _user->xp.AddListener(*this, [this](const int& xp) { RefreshXp(xp); });
    // The experience needed depends on the level, so a level change redraws the bar even if the
    // experience stays the same.
    _user->playerLv.AddListener(*this, [this](const int& lv) { OnPlayerLvChanged(lv); });
    RefreshXp(_user->xp.value());
}

void XpBarScript::OnPlayerLvChanged(int /*lv*/) {
    if (_user != nullptr) {
        RefreshXp(_user->xp.value());
    }
}

void XpBarScript::RefreshXp(int xp) {
    if (_user == nullptr) {
        return;
    }
    const int32_t next = UserDataLogic::GetNextXp(_user->playerLv.value());
    // A negative requirement marks the highest level: the text shows the maximum and the bar is
    // full.
    if (next < 0) {
        _xp->SetText(LocalizeUtil::GetText("common_max"));
        if (ImageFilled* bar = _XpBar.Get()) {
            bar->FillAmount(1.0F);
        }
        return;
    }
    // Held at zero so that experience past the requirement shows no negative remainder: 130
    // against 100 leaves 0, with the bar full.
    std::vector<std::string> args{std::to_string(std::max(next - xp, 0))};
    _xp->SetText(LocalizeUtil::GetTextWithTextSize("common_remaining", 75, args));
    if (ImageFilled* bar = _XpBar.Get()) {
        bar->FillAmount(Fraction(xp, next));
    }
}

VESK_SCRIPT(MainStatusScript);
VESK_SCRIPT(StaminaBarScript);
VESK_SCRIPT(XpBarScript);

}  // namespace Vesk
