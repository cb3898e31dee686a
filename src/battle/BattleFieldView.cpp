#include "battle/BattleFieldView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BulletScript.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/world/WorldSprites.h"
#include "widgets/TowerAnimeRoot.h"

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
    AttachFigures();
    ShowRange();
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
    Node& range = Node::Create("Range", field);
    AddSprite(range, "Circle", "Battle/range", BattleSorting::RANGE);
    range.SetActive(false);
    _range = &range;
    Node& next = Node::Create("PowerUpRange", field);
    AddSprite(next, "Circle", "Battle/range_next", BattleSorting::RANGE - 1);
    next.SetActive(false);
    _powerupRange = &next;
}

void BattleFieldView::AttachFigures() {
    auto& battle = *GetComponent<BattleManager>();
    for (const auto& tower : battle.towerManager()->allTower()) {
        if (tower != nullptr && tower->GetComponent<TowerFigureView>() == nullptr) {
            tower->GetNode().AddComponent<TowerFigureView>();
        }
    }
    for (const auto& enemy : battle.enemyManager()->Enemies()) {
        if (enemy != nullptr && enemy->GetComponent<EnemyFigureView>() == nullptr) {
            enemy->GetNode().AddComponent<EnemyFigureView>();
        }
    }
    if (Node* bullets = battle.towerManager()->_BulletParent.Get()) {
        for (const auto& child : bullets->Children()) {
            if (child->GetComponent<BulletScript>() != nullptr && child->GetComponent<BulletFigureView>() == nullptr) {
                child->AddComponent<BulletFigureView>();
            }
        }
    }
}

void BattleFieldView::ShowRange() {
    // A held tower draws its own reach; this circle is the chosen tower's.
    Node* range = _range.Get();
    if (range == nullptr) {
        return;
    }
    auto& battle = *GetComponent<BattleManager>();
    TowerScript* selected = battle.towerManager()->GetSelectedTower();
    range->SetActive(selected != nullptr);
    if (selected != nullptr) {
        const float k = static_cast<float>(selected->BattleRange()) / RANGE_SPRITE_RADIUS;
        range->transform.position = {selected->localPos, 0.0F};
        range->transform.scale = {k, k};
    }
    // The reach after the next power-up, while the chosen tower can afford one.
    Node* next = _powerupRange.Get();
    const auto user = UserData::Instance();
    const bool affordable =
        selected != nullptr && user != nullptr && selected->powerUpCount() <= 2 &&
        battle.model.energy.value() >= BattleLogic::GetPowerupCost(battle.model, *user, *selected->towerData,
                                                                   selected->powerUpCount(), selected->bonusArea);
    if (next != nullptr) {
        next->SetActive(affordable);
        if (affordable) {
            const int32_t reach =
                BattleLogic::GetBattleTowerRange(battle.model, *user, *selected, selected->powerUpCount() + 1);
            const float k = static_cast<float>(reach) / RANGE_SPRITE_RADIUS;
            next->transform.position = {selected->localPos, 0.0F};
            next->transform.scale = {k, k};
        }
    }
}

void BattleFieldView::SortFigures() {
    // The controller spaced the objects' depths 2 apart from the nearest (0) backwards.
    auto& battle = *GetComponent<BattleManager>();
    auto orderOf = [](const Node& node) {
        const int rank = static_cast<int>(node.transform.position.z / 2.0F + 0.5F);
        return BattleSorting::NEAREST_FIGURE - rank * BattleSorting::FIGURE_STEP;
    };
    for (const auto& tower : battle.towerManager()->allTower()) {
        if (auto* view = tower != nullptr ? tower->GetComponent<TowerFigureView>() : nullptr) {
            if (AnimationPlayer* player = view->Player()) {
                player->sortingOrder = orderOf(tower->GetNode());
            }
        }
    }
    for (const auto& enemy : battle.enemyManager()->Enemies()) {
        if (auto* view = enemy != nullptr ? enemy->GetComponent<EnemyFigureView>() : nullptr) {
            if (AnimationPlayer* player = view->Player()) {
                player->sortingOrder = orderOf(enemy->GetNode());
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

// --- Towers ---

void TowerFigureView::OnStart() {
    auto* tower = GetComponent<TowerScript>();
    const std::string address = TowerAnimeRoot::TemplateAddress(tower->towerId);
    if (!HasTemplate(address)) {
        return;
    }
    TowerAnimeRoot* root = TowerAnimeRoot::Create(tower->towerId, GetNode());
    if (root == nullptr) {
        return;
    }
    root->GetNode().SetName("Figure");
    _root = root;
    root->GetNode().transform.scale = {FIELD_FIGURE_SCALE, FIELD_FIGURE_SCALE};
    _player = root->GetNode().GetComponentInChildren<AnimationPlayer>();
    tower->AttachMarks(Instantiate("Battle/TowerMarks", &GetNode()));
    if (tower->IsRankingBonusTower()) {
        SpriteRenderer& area =
            AddSprite(GetNode(), "RankingBonusArea", "Battle/ranking_area", BattleSorting::RANGE + 1);
        area.GetNode().SetActive(false);
        tower->_rankingBonusAreaImage = &area.GetNode();
    }
    // On the field a tower keeps the battle's time: it stands still under a pause, like everything it fights.
    if (AnimationPlayer* player = _player.Get()) {
        player->sortingLayer = BattleSorting::LAYER;
    }
}

void TowerFigureView::OnFrame() {
    auto* tower = GetComponent<TowerScript>();
    AnimationPlayer* player = _player.Get();
    if (tower == nullptr || player == nullptr) {
        return;
    }
    Node& figure = _root->GetNode();
    figure.SetActive(tower->towerVisible);
    figure.transform.position = {tower->rootOffset, 0.0F};
    if (tower->currentAnime != _clip) {
        _clip = tower->currentAnime;
        // The strike clips play once, timed to the attack; the idle breathing loops.
        player->Play(_clip, _clip == TowerScript::AnimeNameIdle);
    }
}

// --- Enemies ---

void EnemyFigureView::OnStart() {
    auto* enemy = GetComponent<EnemyScript>();
    const int32_t id = enemy->enemyData != nullptr ? enemy->enemyData->id : 0;
    _walkAddress = fmt::format("Enemy/{}", id);
    _skillAddress = fmt::format("EnemySkill/{}", id);
    _hasSkillAnimation = HasAnimation(_skillAddress);
    _clip = enemy->currentAnime.empty() ? EnemyScript::AnimeLeft : enemy->currentAnime;
    _player = AddFigure(GetNode(), _walkAddress, _clip.c_str());
    // The bar floats just over the figure's head (or its crown), however tall the enemy is drawn.
    Node& bar = Node::Create("HpBar", &GetNode());
    const float top = _player.Get() != nullptr ? FigureTop(*_player) * FIELD_FIGURE_SCALE : 0.0F;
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
    if (enemy == nullptr) {
        return;
    }
    // The meter draws its own numbers; a flying enemy is past needing them.
    if (Node* bar = _bar.Get(); bar != nullptr && enemy->IsFlyingOff()) {
        bar->SetActive(false);
    }
    AnimationPlayer* player = _player.Get();
    if (player == nullptr) {
        return;
    }
    const bool casting =
        enemy->state() == EnemyScript::State::SKILL || enemy->state() == EnemyScript::State::STOP_SKILL;
    if (casting != _casting && (!casting || _hasSkillAnimation)) {
        _casting = casting;
        player->Load(casting ? _skillAddress : _walkAddress);
        _clip.clear();
    }
    const std::string& wanted = _casting ? enemy->skillAnime : enemy->currentAnime;
    const std::string_view clip = wanted.empty() ? std::string_view(EnemyScript::AnimeLeft) : std::string_view(wanted);
    if (clip != _clip) {
        _clip = clip;
        player->Play(_clip, true);
    }
    player->rate = enemy->walkPlayRate;
    if (enemy->walkAnimePaused && !_casting) {
        player->Pause();
    } else {
        player->Resume();
    }
}

// --- Projectiles ---

void BulletFigureView::OnStart() {
    auto* bullet = GetComponent<BulletScript>();
    if (bullet == nullptr) {
        return;
    }
    AnimationPlayer* player = AddFigure(GetNode(), fmt::format("Bullet/{}", bullet->towerId()), "r");
    if (player != nullptr) {
        player->sortingOrder = BattleSorting::EFFECT;
    }
}

}  // namespace Vesk
