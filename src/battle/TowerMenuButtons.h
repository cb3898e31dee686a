#pragma once

// The tower menu's two action buttons: the power-up with its cost, and the skill with its cost, note and timer.
// Each refreshes itself every frame from the tower it was given, and its tap calls the tower manager's action. The
// menu itself (where it stands, what it shows) belongs to `TowerManager`. They live with the battle scene.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/render/Colour.h"

namespace Vesk {

class Button;
class Image;
class Label;
class TowerScript;
struct TowerBattleSkillData;

/// The power-up button: the next power-up's cost, coloured while the energy covers it.
class PowerUpButtonScript : public Component {
public:
    Ref<Label> _costText;
    Ref<Image> _bgImage;
    Ref<Button> _collider;
    std::string _on_ja = "Battle/menu_powerup_on";
    std::string _off_ja = "Battle/menu_powerup_off";
    Colour _redColor{0xE0, 0x4A, 0x4A, 0xFF};

    void Bind(Binder& bind) override;
    void Init(TowerScript& targetTower);
    void Refresh();
    bool ButtonEnabled() const { return _buttonEnabled; }
    int32_t Cost() const { return _powerUpCost; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Colour _defaultTextColor;
    bool _buttonEnabled = true;
    Ref<TowerScript> _selectedTower;
    int32_t _powerUpCost = 0;
};

/// The skill button: the skill's cost and note, and its timer while the skill runs or cools down.
class SkillButtonScript : public Component {
public:
    Ref<Label> _costText;
    Ref<Label> _skillnoteText;
    Ref<Label> _skillTimerText;
    Ref<Image> _bgImage;
    Ref<Button> _collider;
    std::string _on_ja = "Battle/menu_skill_on";
    std::string _off_ja = "Battle/menu_skill_off";
    std::string _on_en = "Battle/menu_skill_on";
    std::string _off_en = "Battle/menu_skill_off";
    std::string _on_zh = "Battle/menu_skill_on";
    std::string _off_zh = "Battle/menu_skill_off";
    Colour _redColor{0xE0, 0x4A, 0x4A, 0xFF};

    void Bind(Binder& bind) override;
    void Init(TowerScript& targetTower);
    void Refresh();
    bool ButtonEnabled() const { return _buttonEnabled; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void ShowBackground();

    Colour _defaultTextColor;
    bool _buttonEnabled = true;
    std::string _on_image;
    std::string _off_image;
    Ref<TowerScript> _selectedTower;
    std::shared_ptr<const TowerBattleSkillData> _skillData;
};

}  // namespace Vesk
