#include "battle/BattleFieldView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "data/master/TowerTables.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

namespace {

/// How far an enemy's hit point bar stands above the top of its figure, and its fill's full width.
constexpr float HP_BAR_GAP = 12.0F;
/// The widths the two bars are drawn at, and the gap left of a bar for its debuff icon.
constexpr float HP_BAR_UNIT = 52.0F;
constexpr float HP_BOSS_BAR_UNIT = 108.0F;
constexpr float HP_ICON_GAP = 12.0F;
/// The shield bubble's height against the figure's.
constexpr float SHIELD_SIZE = 1.3F;

SpriteRenderer& AddSprite(Node& parent, std::string name, std::string_view address, int order) {
    Node& node = Node::Create(std::move(name), &parent);
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.SetSprite(address);
    sprite.sortingLayer = BattleSorting::LAYER;
    sprite.sortingOrder = order;
    return sprite;
}

AnimationPlayer* AddFigure(Node& parent, const std::string& address, const char* clip) {
    if (!HasAnimation(address)) {
        return nullptr;
    }
    Node& node = Node::Create("Figure", &parent);
    node.transform.scale = {FIELD_FIGURE_SCALE, FIELD_FIGURE_SCALE};
    auto& player = node.AddComponent<AnimationPlayer>();
    player.Load(address);
    player.sortingLayer = BattleSorting::LAYER;
    player.Play(clip, true);
    return &player;
}

/// How far above its feet a figure reaches as it stands now, in its own units: the top of its highest sprite.
float FigureTop(const AnimationPlayer& player) {
    float top = 0.0F;
    for (const auto& child : player.GetNode().Children()) {
        const auto* renderer = child->GetComponent<SpriteRenderer>();
        if (renderer == nullptr || renderer->sprite == nullptr) {
            continue;
        }
        const Sprite& sprite = *renderer->sprite;
        const float above = (1.0F - sprite.pivot.y) * sprite.size.y * std::abs(child->transform.scale.y);
        top = std::max(top, child->transform.position.y + above);
    }
    return top;
}

}  // namespace

bool HasTemplate(const std::string& address) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(ContentRoot()) / "Templates" / (address + ".xml"), error);
}

bool HasAnimation(const std::string& address) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(ContentRoot()) / "Animations" / (address + ".json"), error);
}

std::string BattleFieldView::GroundAddress(int32_t stageId) {
    return fmt::format("Local/BattleGround/ground_{}.png", stageId);
}

void BattleFieldView::OnFrame() {
    auto* battle = GetComponent<BattleManager>();
    if (battle == nullptr || battle->stageDataScript() == nullptr) {
        return;
    }
    if (!_built) {
        BuildStage();
    }
}

void BattleFieldView::OnAfterFrame() {
    if (_built) {
        SortFigures();
    }
}

void BattleFieldView::BuildStage() {
    _built = true;
    auto& battle = *GetComponent<BattleManager>();
    auto& stage = *battle.stageDataScript();
    Node* field = battle.gameArea.Get();
    if (Node* background = field->Find("Background")) {
        // The picture covers the screen; the background node stands at the field's centre.
        AddSprite(*background, "Ground", GroundAddress(stage.layout->stageId), BattleSorting::GROUND);
    }
    for (const Ref<Node>& slot : stage.towerButtons) {
        if (Node* node = slot.Get()) {
            auto* button = node->GetComponent<TowerPositionButtonScript>();
            SpriteRenderer& area = AddSprite(*node, "SlotButton", button->ShownSprite(), BattleSorting::SLOT);
            SpriteRenderer& mark = AddSprite(*node, "SlotMark", "Battle/slot_dimples", BattleSorting::SLOT + 1);
            button->Attach(area, mark.GetNode());
        }
    }
    for (const auto& child : stage.GetNode().Children()) {
        if (auto* button = child->GetComponent<WaveStartButtonScript>()) {
            SpriteRenderer& face =
                AddSprite(*child, "StartButtonFace", "Battle/start_button", BattleSorting::STATUS_BAR);
            SpriteRenderer& arrow =
                AddSprite(face.GetNode(), "Arrow", "Battle/start_arrow", BattleSorting::STATUS_BAR + 1);
            button->Attach(face, arrow.GetNode());
        }
    }
    // The base stands where the first road leaves the screen, kept fully on the field.
    if (!stage.layout->routes.empty() && !stage.layout->routes.front().enemyRoutes.empty()) {
        const auto& points = stage.layout->routes.front().enemyRoutes.front().routePoints;
        if (!points.empty()) {
            const glm::vec2 end = points.back();
            Node& base = Node::Create("Base", field);
            base.tag = "BattleObject";
            base.transform.position = {std::clamp(end.x, 110.0F, 1170.0F), std::clamp(end.y - 20.0F, 20.0F, 540.0F),
                                       0.0F};
            AddSprite(base, "Castle", "Battle/castle", BattleSorting::NEAREST_FIGURE);
        }
    }
}

void BattleFieldView::SortFigures() {
    // The controller spaced the objects' depths 2 apart from the nearest (0) backwards.
    auto& battle = *GetComponent<BattleManager>();
    auto orderOf = [](const Node& node) {
        const auto rank = static_cast<int>(std::lround(node.transform.position.z / 2.0F));
        return BattleSorting::NEAREST_FIGURE - rank * BattleSorting::FIGURE_STEP;
    };
    for (const auto& tower : battle.towerManager()->allTower()) {
        if (tower == nullptr) {
            continue;
        }
        for (AnimationPlayer* player : {tower->_idleAnimRoot.Get(), tower->_attackAnimRoot.Get()}) {
            if (player != nullptr) {
                player->sortingOrder = orderOf(tower->GetNode());
            }
        }
    }
    for (const auto& enemy : battle.enemyManager()->Enemies()) {
        if (enemy != nullptr) {
            for (AnimationPlayer* player : {enemy->_animRoot.Get(), enemy->_skillAnimRoot.Get()}) {
                if (player != nullptr) {
                    player->sortingOrder = orderOf(enemy->GetNode());
                }
            }
        }
    }
    if (Node* field = battle.gameArea.Get()) {
        if (Node* base = field->Find("Base")) {
            if (auto* castle = base->GetComponentInChildren<SpriteRenderer>()) {
                castle->sortingOrder = orderOf(*base);
            }
        }
    }
}

// --- Enemies ---

void EnemyFigureView::OnStart() {
    Dress();
}

AnimationPlayer* EnemyFigureView::Player() const {
    const auto* enemy = GetComponent<EnemyScript>();
    return enemy != nullptr ? enemy->_animRoot.Get() : nullptr;
}

void EnemyFigureView::Dress() {
    auto* enemy = GetComponent<EnemyScript>();
    if (_dressed || enemy == nullptr) {
        return;
    }
    _dressed = true;
    const int32_t id = enemy->enemyData != nullptr ? enemy->enemyData->id : 0;
    // The figure stands on its feet; it spins about its middle, so the root sits half its height up and carries
    // the figure back down.
    Node& spin = Node::Create("RotationRoot", &GetNode());
    AnimationPlayer* walk = AddFigure(spin, fmt::format("Enemy/{}", id), EnemyScript::AnimeLeft);
    const float top = walk != nullptr ? FigureTop(*walk) * FIELD_FIGURE_SCALE : 0.0F;
    spin.transform.position = {0.0F, top / 2.0F, 0.0F};
    const std::string skillAddress = fmt::format("EnemySkill/{}", id);
    AnimationPlayer* skill = walk != nullptr ? AddFigure(spin, skillAddress, EnemyScript::AnimeLeft) : nullptr;
    for (AnimationPlayer* player : {walk, skill}) {
        if (player != nullptr) {
            player->GetNode().transform.position = {0.0F, -top / 2.0F, 0.0F};
        }
    }
    if (skill != nullptr) {
        skill->GetNode().SetName("SkillFigure");
    }
    enemy->_rotationRoot = &spin;
    enemy->_shadow = walk != nullptr ? walk->PartNode("shadow") : nullptr;
    enemy->SetAnimRoot(walk);
    enemy->SetSkillAnimRoot(skill);

    // The bar floats just over the figure's head (or its crown), however tall the enemy is drawn.
    Node& bar = Node::Create("HpBar", &GetNode());
    bar.transform.position = {0.0F, top + HP_BAR_GAP, 0.0F};
    // Two frames, the small one and the boss's; the meter shows the one its enemy needs.
    for (const auto& [root, back, fill, width] :
         {std::tuple{"NormalRoot", "Battle/hp_back", "Battle/hp_green", HP_BAR_UNIT},
          std::tuple{"BossRoot", "Battle/hp_boss_back", "Battle/hp_boss_green", HP_BOSS_BAR_UNIT}}) {
        Node& frame = Node::Create(root, &bar);
        AddSprite(frame, "Back", back, BattleSorting::STATUS_BAR);
        const std::string kind = std::string_view(root) == "BossRoot" ? "Boss" : "Normal";
        AddSprite(frame, kind + "Fill", fill, BattleSorting::STATUS_BAR + 1);
        SpriteRenderer& icon = AddSprite(frame, kind + "DebuffIcon", "", BattleSorting::STATUS_BAR + 2);
        icon.GetNode().transform.position = {-(width / 2.0F + HP_ICON_GAP), 0.0F, 0.0F};
        icon.GetNode().SetActive(false);
    }
    _bar = &bar;
    if (auto* meter = GetComponent<EnemyHpMeterScript>()) {
        meter->Attach(bar);
    }
    // A boss's shell, shown while its shield holds.
    Node& shield = Node::Create("Shield", &GetNode());
    shield.transform.position = {0.0F, top / 2.0F, 0.0F};
    SpriteRenderer& bubble = AddSprite(shield, "Bubble", "Battle/shield", BattleSorting::STATUS_BAR - 1);
    const float drawn = bubble.sprite != nullptr && bubble.sprite->size.y > 0.0F ? bubble.sprite->size.y : 1.0F;
    const float across = std::max(top, 60.0F) * SHIELD_SIZE / drawn;
    bubble.GetNode().transform.scale = {across, across};
    shield.AddComponent<EnemyShield>()._image = &bubble;
    enemy->_shieldEffectObject = &shield;
    enemy->UpdateShield();
}

void EnemyFigureView::OnFrame() {
    auto* enemy = GetComponent<EnemyScript>();
    if (enemy == nullptr || !enemy->IsFlyingOff()) {
        return;
    }
    // The meter draws its own numbers; a flying enemy is past needing them, and leaves its shadows on no ground.
    if (Node* bar = _bar.Get()) {
        bar->SetActive(false);
    }
    if (AnimationPlayer* skill = enemy->_skillAnimRoot.Get()) {
        if (Node* shadow = skill->PartNode("shadow")) {
            shadow->SetActive(false);
        }
    }
}

}  // namespace Vesk
