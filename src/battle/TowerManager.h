#pragma once

// The towers on the field: deployment onto the stage's slots, selection and the tower menu's actions (power-up,
// skill, remove), refunds before the first wave, and the query of the towers that cover a point. Towers stand in
// placing order; removing one takes it out of the list and destroys it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleUnits.h"
#include "engine/Component.h"
#include "engine/Tween.h"

namespace Vesk {

class BattleManager;
class Image;
class Label;
class PowerUpButtonScript;
class SkillButtonScript;
class SpriteRenderer;
class TowerScript;

/// One deploy slot of the field. A free slot shows the picture of its area (plain or a character's colour) and its
/// free-slot marker; an occupied one shows the power-up count of the tower on it. The battle's state is the slot's
/// own fields; the pictures follow them as soon as the field's view has given the slot its sprite.
class TowerPositionButtonScript : public Component {
public:
    int32_t index = 0;
    /// 0 plain; 1 to 4 a character's area (1 pomb, 2 chdw, 3 wimb, 4 brnt).
    int32_t areaType = 0;
    bool _isShow = true;
    int32_t shownPowerUp = 0;

    /// The free-slot marker, shown exactly while the slot is free.
    Ref<Node> _child;
    /// The slot's picture.
    Ref<SpriteRenderer> _area;
    /// A free slot's picture by area type.
    std::array<std::string, 5> _areaTypeSprite{"Battle/slot_area_0", "Battle/slot_area_1", "Battle/slot_area_2",
                                               "Battle/slot_area_3", "Battle/slot_area_4"};
    /// An occupied slot's picture by the power-up count of its tower.
    std::array<std::string, 4> _areaSprite{"Battle/slot_power_0", "Battle/slot_power_1", "Battle/slot_power_2",
                                           "Battle/slot_power_3"};
    /// The marked slot's red blink, while it runs.
    Tween _seq;

    void SetShow(bool isShow);
    bool IsDeploy() const { return !_isShow; }
    void SetPowerUp(int32_t powerup);
    /// Starts or stops the blink that marks the slot.
    void SetSelectAnimation(bool isSelected);
    /// The picture the slot shows now.
    const std::string& ShownSprite() const { return _shownSprite; }
    /// Takes the picture and marker the view made for the slot, and brings them up to its state.
    void Attach(SpriteRenderer& area, Node& child);

protected:
    void OnDestroy() override;

private:
    void ShowSprite(const std::string& address);
    std::string _shownSprite;
};

class TowerManager : public Component {
public:
    Routine<> Init();
    /// A tower's battle template: its figure, range circles and launch points.
    static std::string TowerTemplateAddress(int32_t towerId);
    /// Places a tower of the formation on a slot; none when the energy does not cover its cost.
    TowerScript* DeployTower(int32_t towerId, glm::vec2 pos, TowerPositionButtonScript& slot);
    /// The drop of a formation icon onto a slot: refused when the slot's tower is out or the energy is short.
    bool OnNewTowerButtonClick(TowerPositionButtonScript& slot, int32_t index, int32_t towerId);
    void SelectTower(TowerScript* tower);
    TowerScript* GetSelectedTower() const { return _selectedTower.Get(); }
    void OnRemoveSelectedTower();
    void OnBgClick();
    void OnPowerUpTowerButtonClick();
    void OnSkillButtonClick();

    /// Towers whose range reaches a point (at most the range), in placing order, written into `out`.
    void FindRangeTower(glm::vec2 pos, std::vector<const TowerStatus*>& out) const;
    std::vector<const TowerStatus*> FindRangeTower(glm::vec2 pos) const;
    const std::vector<std::shared_ptr<TowerScript>>& allTower() const { return _allTower; }

    /// Where the tower menu stands for a tower at a world point: on it, kept on the screen, clear of the bottom
    /// 120 units where the formation icons are.
    static glm::vec2 MenuPosition(glm::vec2 towerWorld, glm::vec2 menuSize);

    /// Takes the scene's menu object: its button group, buttons and labels, found by their names.
    void AttachMenu(Node& menu);
    /// The menu's texts for a tower: its battle attack and range, then its power-up count.
    static std::string StatusText(int32_t attack, int32_t range);
    static std::string PowerUpText(int32_t count);

    Ref<Node> towerParent;
    Ref<Node> _BulletParent;
    bool dragging = false;  // a formation icon is being dragged

    // The tower menu: laid over the chosen tower, its button group grows open and follows the tower's status.
    Ref<Node> towerSelecetMenu;
    Ref<Node> _towerSelecetButtons;
    Ref<PowerUpButtonScript> _powerUpButton;
    Ref<SkillButtonScript> _skillButton;
    Ref<Node> _removeButton;
    Ref<Label> _status;
    Ref<Label> _powerup;
    Ref<Image> _selectedTowerIcon;

protected:
    void OnFrame() override;

private:
    void ShowSelectMenu(TowerScript* tower);
    void RefreshStatus(const TowerScript& tower);
    Routine<> GrowRoutine();

    std::vector<std::shared_ptr<TowerScript>> _allTower;
    RoutineHandle _grow;
    Ref<TowerScript> _selectedTower;
};

}  // namespace Vesk
