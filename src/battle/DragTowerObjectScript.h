#pragma once

// The tower that follows the finger while a formation icon is dragged: the toy itself, a little smaller than on the
// field, with its reach outside battle drawn around it and two guide lines through it, all tinted by whether the drop
// would deploy it. It lives on the battle field from the drag's start to its end.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Colour.h"

namespace Vesk {

class Node;
class SpriteRenderer;
struct TowerData;

class DragTowerObjectScript : public Component {
public:
    int32_t towerId = 0;
    /// The range circle: its sprite is this many units across at scale 1.
    static constexpr float RANGE_SPRITE_DIAMETER = 340.0F;
    Ref<SpriteRenderer> _range;
    std::vector<Ref<SpriteRenderer>> _line;
    Colour _dragOkColor;
    Colour _dragNgColor;

    void Bind(Binder& bind) override;
    void Init(int32_t id, const TowerData& data);
    /// Tints the circle for a drop that would deploy (ok) or not; the guide lines take its colour at half alpha.
    void SetSnapColor(bool isOk);
    /// The toy's animation root under `parent`, drawn on the given sorting layer.
    void CreateDragTower(int32_t id, Node& parent, int sortingLayerId);
};

}  // namespace Vesk
