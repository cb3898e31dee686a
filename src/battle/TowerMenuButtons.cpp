/*
 * Drives the tower menu's two action buttons. OnCreate caches the picture, the button and the
 * label's own colour. Init then points the button at a tower, and Refresh compares the battle's
 * energy with the cost, switching the tap, background and cost colour together. The last result is
 * kept in `_buttonEnabled`, so those pictures are touched only when the answer flips. The taps go
 * through Towers() to the tower manager, which carries out the action.
 */
#include "battle/TowerMenuButtons.h"

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "core/Log.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

VESK_SCRIPT(PowerUpButtonScript);
VESK_SCRIPT(SkillButtonScript);

namespace {

TowerManager* Towers() {
    auto* battle = BattleManager::Instance();
    return battle != nullptr ? battle->towerManager() : nullptr;
}

void Paint(const Ref<Label>& label, Colour colour) {
    if (Label* each = label.Get()) {
        each->style.colour = colour;
    }
}

}  // namespace

// --- The power-up button ---

void PowerUpButtonScript::Bind(Binder& bind) {
    bind.Child("cost", _costText);
    bind.Handler("OnClick", [] {
        if (auto* towers = Towers()) {
            towers->OnPowerUpTowerButtonClick();
        }
    });
}

void PowerUpButtonScript::OnCreate() {
    _bgImage = GetComponent<Image>();
    _collider = GetComponent<Button>();
    _defaultTextColor = _costText->style.colour;
}

// The cost is worked out here and nowhere else; Refresh only compares it with the energy. After a
// power-up changes the tower's count, Init has to run again or the button keeps showing and
// testing the old cost.
void PowerUpButtonScript::Init(TowerScript& targetTower) {
    Log::Debug(fmt::format("パワーアップボタン初期化{}", targetTower.towerId));
    _selectedTower = &targetTower;
    auto* battle = BattleManager::Instance();
    _powerUpCost = BattleLogic::GetPowerupCost(battle->model, *UserData::Instance(), *targetTower.towerData,
                                               targetTower.powerUpCount(), targetTower.bonusArea);
    _costText->SetText(std::to_string(_powerUpCost));
    Refresh();
}

void PowerUpButtonScript::Refresh() {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr) {
        return;
    }
    const bool enabled = battle->model.energy.value() >= _powerUpCost;
    // The flag starts as true, so a button that is affordable from the start keeps the look and
    // colour it was built with.
    if (enabled == _buttonEnabled) {
        return;
    }
    _collider->interactable = enabled;
    _bgImage->SetSprite(enabled ? _on_ja : _off_ja);
    Paint(_costText, enabled ? _defaultTextColor : _redColor);
    _buttonEnabled = enabled;
}

void PowerUpButtonScript::OnFrame() {
    Refresh();
}

// --- The skill button ---

void SkillButtonScript::Bind(Binder& bind) {
    bind.Child("cost", _costText);
    bind.Child("timer", _skillTimerText);
    bind.Handler("OnClick", [] {
        if (auto* towers = Towers()) {
            towers->OnSkillButtonClick();
        }
    });
}

void SkillButtonScript::OnCreate() {
    _bgImage = GetComponent<Image>();
    _collider = GetComponent<Button>();
    _defaultTextColor = _costText->style.colour;
}

// Until the language has picked the pictures here, ShowBackground does nothing, so a Refresh that
// comes earlier changes only the flag, the tap and the colour. The call at the end then shows the
// picture for whatever state was reached.
void SkillButtonScript::OnStart() {
    switch (LocalizeUtil::lang()) {
        case LocalizeUtil::Lang::Zh_hant:
            _on_image = _on_zh;
            _off_image = _off_zh;
            break;
        case LocalizeUtil::Lang::Ja:
            _on_image = _on_ja;
            _off_image = _off_ja;
            break;
        default:
            _on_image = _on_en;
            _off_image = _off_en;
            break;
    }
    ShowBackground();
}

void SkillButtonScript::ShowBackground() {
    if (!_on_image.empty()) {
        _bgImage->SetSprite(_buttonEnabled ? _on_image : _off_image);
    }
}

void SkillButtonScript::Init(TowerScript& targetTower) {
    Log::Debug(fmt::format("スキルボタン初期化{}", targetTower.towerId));
    _selectedTower = &targetTower;
    _skillData = BattleLogic::GetSkillData(targetTower.towerId);
    Refresh();
}

void SkillButtonScript::Refresh() {
    auto* battle = BattleManager::Instance();
    TowerScript* tower = _selectedTower.Get();
    if (battle == nullptr || tower == nullptr) {
        return;
    }
    // The towers covering this one enter into the skill's cost, so it is worked out anew on each
    // refresh, unlike the power-up's.
    const auto covering = battle->towerManager()->FindRangeTower(tower->localPos);
    const int32_t cost = BattleLogic::GetSkillCost(battle->model, *UserData::Instance(), *tower, covering);
    const bool enabled =
        battle->model.energy.value() >= cost && tower->skillInterval <= 0.0F && !tower->IsSkillActive();
    if (enabled != _buttonEnabled) {
        _collider->interactable = enabled;
        _buttonEnabled = enabled;
        ShowBackground();
        Paint(_costText, enabled ? _defaultTextColor : _redColor);
    }
    // Cost and timer stand outside the change test because both can move while the button stays
    // enabled or disabled.
    _costText->SetText(std::to_string(cost));
    _skillTimerText->SetText(tower->SkillTimerText(MasterText::Get("battle_skill_enabled")));
}

void SkillButtonScript::OnFrame() {
    Refresh();
}

}  // namespace Vesk
