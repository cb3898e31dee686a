#pragma once

// The effects that stand on a tower: the sparkle while its skill runs, and the burst of a power-up. Both are children
// of the tower's node and go with it; the burst also goes by itself once its animation has played.

#include <string>

#include "engine/Component.h"

namespace Vesk {

class AnimationPlayer;
class TowerScript;

class TowerSkillEffectScript : public Component {
public:
    Ref<AnimationPlayer> _animRoot;
    Ref<AnimationPlayer> _animMesh;
    std::string _sortingLayerName = "BattleStatusBar";

    void Bind(Binder& bind) override;
    void Show(bool isShow);

protected:
    void OnStart() override;
};

class TowerBuffEffectScript : public Component {
public:
    Ref<AnimationPlayer> _animRoot;
    Ref<AnimationPlayer> _animMesh;
    std::string _sortingLayerName = "BattleStatusBar";
    Ref<TowerScript> _tower;

    void Bind(Binder& bind) override;
    void Init(TowerScript& tower);

protected:
    void OnStart() override;
};

}  // namespace Vesk
