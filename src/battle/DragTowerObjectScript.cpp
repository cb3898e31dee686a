/*
 * Builds and tints the marker that is shown during a drag. Bind collects the circle, the lines and
 * the two tints; Init then sizes the circle, adds the figure and starts in the refusing tint,
 * which SetSnapColor can change afterwards. The circle is central: the figure takes its sorting
 * layer and the lines take its colour, so without it no figure is made and no tint is applied.
 */
#include "battle/DragTowerObjectScript.h"

#include <fmt/format.h>

#include "battle/BattleFieldView.h"
#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/world/WorldSprites.h"
#include "widgets/TowerAnimeRoot.h"

namespace Vesk {

VESK_SCRIPT(DragTowerObjectScript);

namespace {

/// The held toy shows at this share of its size on the field.
constexpr float DRAG_TOWER_SCALE = 0.85F;

}  // namespace

void DragTowerObjectScript::Bind(Binder& bind) {
    bind.Child("range", _range);
    // Both entries have to exist before Child is given a reference to them.
    _line.assign(2, {});
    bind.Child("line0", _line[0]);
    bind.Child("line1", _line[1]);
    // The tints are the template's; their swatches only carry them.
    Ref<SpriteRenderer> ok;
    Ref<SpriteRenderer> ng;
    bind.Child("okColor", ok);
    bind.Child("ngColor", ng);
    if (ok) {
        _dragOkColor = ok->colour;
    }
    if (ng) {
        _dragNgColor = ng->colour;
    }
}

void DragTowerObjectScript::Init(int32_t id, const TowerData& data) {
    towerId = id;
    const auto user = UserData::Instance();
    const int32_t range = user != nullptr ? TowerDataLogic::GetTowerRange(*user, data) : 0;
    Log::Debug(fmt::format("ドラッグ射程：{}", range));
    if (SpriteRenderer* circle = _range.Get()) {
        // The range is a radius, so it is doubled before it is divided by the sprite's 340 units:
        // 170 gives scale 1, 255 gives 1.5. Without user data the range is 0 and the circle
        // shrinks to nothing.
        const float scale = static_cast<float>(range) * 2.0F / RANGE_SPRITE_DIAMETER;
        circle->GetNode().transform.scale = {scale, scale};
        CreateDragTower(id, GetNode(), circle->sortingLayer);
    }
    SetSnapColor(false);
}

void DragTowerObjectScript::SetSnapColor(bool isOk) {
    SpriteRenderer* circle = _range.Get();
    if (circle == nullptr) {
        return;
    }
    circle->colour = isOk ? _dragOkColor : _dragNgColor;
    for (const Ref<SpriteRenderer>& line : _line) {
        if (SpriteRenderer* each = line.Get()) {
            each->colour = circle->colour;
            // Integer half, so an alpha of 255 becomes 127.
            each->colour.a = static_cast<uint8_t>(circle->colour.a / 2);
        }
    }
}

void DragTowerObjectScript::CreateDragTower(int32_t id, Node& parent, int sortingLayerId) {
    // A tower without a figure template is still dragged, with the circle and lines alone.
    if (!HasTemplate(TowerAnimeRoot::TemplateAddress(id))) {
        return;
    }
    TowerAnimeRoot* root = TowerAnimeRoot::Create(id, parent);
    if (root == nullptr) {
        return;
    }
    root->GetNode().SetName("DragFigure");
    root->Init(sortingLayerId);
    // Held above every figure of the field, moving on real time while the battle runs slowed.
    if (auto* player = root->GetNode().GetComponentInChildren<AnimationPlayer>()) {
        player->sortingOrder = BattleSorting::EFFECT;
    }
    root->GetNode().transform.position = {0.0F, 0.0F, -2.0F};
    const float scale = DRAG_TOWER_SCALE * FIELD_FIGURE_SCALE;
    root->GetNode().transform.scale = {scale, scale};
    // Clears the first child's own offset, so that the figure stands on the drag point.
    if (!root->GetNode().Children().empty()) {
        root->GetNode().Children().front()->transform.position = {0.0F, 0.0F, 0.0F};
    }
}

}  // namespace Vesk
