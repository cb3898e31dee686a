/*
 * Puts a tower's two effects on their sorting layer when they start; the skill effect is then
 * switched on and off through Show, while the buff effect plays once and destroys its own node.
 */
#include "battle/TowerEffects.h"

#include "battle/BattleEffects.h"
#include "battle/TowerScript.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"

namespace Vesk {

VESK_SCRIPT(TowerSkillEffectScript);
VESK_SCRIPT(TowerBuffEffectScript);

void TowerSkillEffectScript::Bind(Binder& bind) {
    bind.Child("anim", _animRoot);
    _animMesh = _animRoot;
}

void TowerSkillEffectScript::OnStart() {
    if (AnimationPlayer* mesh = _animMesh.Get()) {
        BattleSorting::PutOnLayer(*mesh, _sortingLayerName);
    }
}

void TowerSkillEffectScript::Show(bool isShow) {
    if (AnimationPlayer* anim = _animRoot.Get()) {
        anim->GetNode().SetActive(isShow);
    }
}

void TowerBuffEffectScript::Bind(Binder& bind) {
    bind.Child("anim", _animRoot);
    _animMesh = _animRoot;
}

void TowerBuffEffectScript::Init(TowerScript& tower) {
    _tower = tower;
}

void TowerBuffEffectScript::OnStart() {
    AnimationPlayer* anim = _animRoot.Get();
    if (anim == nullptr) {
        Destroy(GetNode());
        return;
    }
    BattleSorting::PutOnLayer(*anim, _sortingLayerName);
    // The callback holds a Ref instead of a bare this: the tower may take the effect with it
    // before the animation ends, and the test then skips the destroy.
    anim->AddEndCallback([self = Ref<TowerBuffEffectScript>(this)] {
        if (self) {
            Destroy(self->GetNode());
        }
    });
}

}  // namespace Vesk
