#pragma once

// What the player sees of the battle field: the stage's ground (drawn from its own routes), the deploy slots, the
// road start buttons, the block-castle base, and a figure for every enemy, with its hit point bar. Towers and
// projectiles bring their figures in their own templates.
//
// The view only reads the simulation: it never changes a number of the battle, so a battle runs the same whether or
// not anything is drawn. An enemy gets its figure when it is created; the figure is a child of the enemy's node, so it
// lives and dies with it. The enemies' figures run on game time and freeze with the battle.
//
// Drawing order: the controller gives every battle object a depth from its height on the field each frame; after
// that the view turns the depth into sorting orders, nearest highest, so whole figures overlap as they stand and
// never interleave their parts. All of the field draws below the battle's screen canvases.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Vesk {

class AnimationPlayer;
class BattleManager;
class SpriteRenderer;

/// Sorting orders of the field, all below the battle's canvases.
namespace BattleSorting {
inline constexpr int GROUND = -60000;
inline constexpr int RANGE = -59000;
inline constexpr int SLOT = -58000;
/// The nearest battle object's first part; each object further back starts this many orders lower.
inline constexpr int NEAREST_FIGURE = -4000;
inline constexpr int FIGURE_STEP = 16;
/// Hit point bars and effects stand above every figure.
inline constexpr int STATUS_BAR = -3000;
inline constexpr int EFFECT = -2000;
/// The sorting layer of everything on the field.
inline constexpr int LAYER = 0;
}  // namespace BattleSorting

/// The range circles' radius at scale 1: a circle is scaled by the reach over this.
inline constexpr float RANGE_SPRITE_RADIUS = 170.0F;

/// The cast is drawn at the size the detail and awakening screens show it; the field shows every figure (tower,
/// enemy and projectile) at this share of it, so a toy stands on its slot and an enemy fits its road.
inline constexpr float FIELD_FIGURE_SCALE = 0.6F;

/// Whether the built content holds an animation at `address` ("Tower/3"), so a figure can be made for it.
bool HasAnimation(const std::string& address);
/// Whether the built content holds a template at `address` ("TowerAnimeRoot/TowerAnimeRoot_3").
bool HasTemplate(const std::string& address);

/// The field's drawings, on the controller's node.
class BattleFieldView : public Component {
public:
    /// The ground picture of a stage.
    static std::string GroundAddress(int32_t stageId);

protected:
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void BuildStage();
    void SortFigures();

    bool _built = false;
};

/// An enemy's figure: the walk (and, for a boss with one, the cast) animation on a root that spins when the enemy
/// falls, its shadow, its hit point bar and its shield bubble. The enemy manager dresses each enemy it creates at
/// once; the enemy plays the figure from then on.
class EnemyFigureView : public Component {
public:
    /// Makes the figure and hands its parts to the enemy (once; later calls do nothing).
    void Dress();
    AnimationPlayer* Player() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Node> _bar;
    bool _dressed = false;
};

}  // namespace Vesk
