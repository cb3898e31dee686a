#pragma once

// The note shown while a formation icon is held: the tower's name, level, rarity, cost, attack, range and speed
// outside battle, its note, its skill with cost and cool-down, and its full power. It reads the master rows and the
// user's tower each time it is filled; it lives with the battle scene and is hidden while nothing is held.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;

class TowerDeployNote : public Component {
public:
    static constexpr int RARITY_STARS = 6;

    Ref<Node> _child;
    Ref<Image> _icon;
    Ref<Label> _name;
    Ref<Label> _level;
    Ref<Label> _cost;
    Ref<Label> _attack;
    Ref<Label> _range;
    Ref<Label> _speed;
    Ref<Label> _note;
    Ref<Label> _skillNote;
    Ref<Label> _skillCost;
    Ref<Label> _fullNote;
    Ref<Label> _fullTarget;
    Ref<Image> _windowBg;
    std::vector<Ref<Node>> _awakeSprites;
    Ref<Node> _pombIcon;
    Ref<Node> _chdwIcon;
    Ref<Node> _wimbIcon;
    Ref<Node> _brntIcon;
    Ref<Node> _closeRangeSprite;
    Ref<Node> _longRangeSprite;

    void Init(int32_t towerId);
    void SetVisible(bool isVisible);
    bool IsVisible() const;

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
