/*
 * Runs the battle's short-lived visuals and holds the BattleManager methods that spawn them. A
 * spawner instantiates a template, places the node and, where the effect needs data, calls its
 * Init; the effect then moves through a routine, a tween or an animation and destroys its own node
 * at the end. Init has to come straight after instantiation, because OnStart and the routines read
 * what it stored. Callbacks that may fire late hold a Ref to the node and check it, since the node
 * can already be gone by then.
 */
#include "battle/BattleEffects.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "battle/BattleFieldView.h"
#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "core/Fault.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Label.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

VESK_SCRIPT(HitEffectScript);
VESK_SCRIPT(DamageTextScript);
VESK_SCRIPT(PlayerDamageEffectScript);
VESK_SCRIPT(BossEntryEffectScript);
VESK_SCRIPT(CoinEffectScript);
VESK_SCRIPT(EnemyBuffEffectScript);
VESK_SCRIPT(EnemyDebuffEffectScript);

namespace {

// Radians in one degree; the arcs below are written in degrees and multiplied by this before
// std::sin and std::cos.
constexpr float DEGREES = std::numbers::pi_v<float> / 180.0F;
constexpr int COIN_FRAMES = 4;
// Tied to the 30 degree step in CreateCoinEffectBoss: 12 coins times 30 degrees make one full
// circle, so the two numbers have to change together.
constexpr int BOSS_COINS = 12;
/// Where the buff and debuff marks stand above an enemy's feet.
constexpr float DEBUFF_MARK_HEIGHT = 40.0F;
// (0, 1, 1) and (1, 0.92156863, 0.015686275) in eight-bit channels.
constexpr Colour SKILL_COLOUR{0, 255, 255, 255};
constexpr Colour CRITICAL_COLOUR{255, 235, 4, 255};

// No enemy counts as not fallen, so a mark made without one, as ShowEnergyStopDebuff does, is left
// to end with its animation.
bool EnemyFallen(const std::shared_ptr<EnemyScript>& enemy) {
    return enemy != nullptr && enemy->hp <= 0;
}

}  // namespace

// The three names share one sorting layer and differ only in their order within it.
void BattleSorting::PutOnLayer(AnimationPlayer& player, std::string_view layerName) {
    player.sortingLayer = LAYER;
    if (layerName == "BattleGround") {
        player.sortingOrder = NEAREST_FIGURE;
    } else if (layerName == "BattleEffect") {
        player.sortingOrder = EFFECT;
    } else if (layerName == "BattleStatusBar") {
        player.sortingOrder = STATUS_BAR;
    } else {
        ReportFault(fmt::format("no drawing layer named \"{}\"", layerName));
    }
}

// --- Hit ---

void HitEffectScript::Bind(Binder& bind) {
    bind.Child("effect", _effect);
}

// The lifetime comes from the first clip: 12 frames give 17 fixed steps. With no animation data or
// no clips the count is 0 and the node still goes after 5 steps, while a missing player removes it
// at once.
void HitEffectScript::OnStart() {
    AnimationPlayer* effect = _effect.Get();
    if (effect == nullptr) {
        Destroy(GetNode());
        return;
    }
    BattleSorting::PutOnLayer(*effect, _sortingLayername);
    const auto* data = effect->Data();
    const int32_t frames = data != nullptr && !data->clips.empty() ? data->clips.front().frames : 0;
    StartRoutine(Run(frames + 5));
}

Routine<> HitEffectScript::Run(int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    Destroy(GetNode());
}

// --- Damage number ---

void DamageTextScript::OnCreate() {
    // Init uses this handle right after the template is instantiated, so waiting until OnStart to
    // look it up would be too late.
    _label = GetComponent<Label>();
}

// Grows the number by one step for a plain hit and by two for a skill or critical one: from a
// scale of 1.0 that gives 1.15 or 1.30. The skill case returns early, so exactly one of the two
// move routines is started. A missing label only costs the text and colour; the node still moves
// and removes itself.
void DamageTextScript::Init(int32_t damage, bool isCritical, bool isSkill) {
    Label* label = _label.Get();
    if (label != nullptr) {
        label->SetText(std::to_string(damage));
    }
    auto& scale = GetNode().transform.scale;
    scale.x += SCALE_STEP;
    scale.y += SCALE_STEP;
    // A skill's number looks like a skill's even when it is also critical: one more step, not two.
    if (isSkill) {
        if (label != nullptr) {
            label->style.colour = SKILL_COLOUR;
        }
        scale.x += SCALE_STEP;
        scale.y += SCALE_STEP;
        StartRoutine(SkillMove());
        return;
    }
    if (isCritical) {
        if (label != nullptr) {
            label->style.colour = CRITICAL_COLOUR;
        }
        scale.x += SCALE_STEP;
        scale.y += SCALE_STEP;
    }
    StartRoutine(NormalMove());
}

// Follows an ellipse through 135 degrees in one second. The base lies VX to the right of the
// start, so at t = 0 the cosine term cancels it and the number does not jump. The top, 80 units
// up, comes at t = 2/3; at t = 1 the number is about 68 units right of its start and has sunk back
// to about 57 up.
Routine<> DamageTextScript::NormalMove() {
    UiRect& rect = GetNode().Rect();
    const glm::vec2 base = rect.anchoredPosition + glm::vec2(VX, 0.0F);
    float t = 0.0F;
    while (t < 1.0F) {
        co_await NextFrame{};
        t += static_cast<float>(Time::DeltaTime());
        const float a = t * 135.0F * DEGREES;
        rect.anchoredPosition = {base.x - std::cos(a) * VX, base.y + std::sin(a) * VY};
    }
    Destroy(GetNode());
}

// Rises 260 units a second for 0.2 seconds, about 52 units, then stands still for 0.8 seconds
// before it goes. The height is added frame by frame, so a long last frame carries it slightly
// further.
Routine<> DamageTextScript::SkillMove() {
    UiRect& rect = GetNode().Rect();
    float t = 0.0F;
    while (t < MOVE_TIME) {
        co_await NextFrame{};
        const auto dt = static_cast<float>(Time::DeltaTime());
        t += dt;
        rect.anchoredPosition.y += SKILL_RISE * dt;
    }
    co_await WaitSeconds{WAIT_TIME};
    Destroy(GetNode());
}

// --- The base hit ---

void PlayerDamageEffectScript::Bind(Binder& bind) {
    bind.Child("image", _image);
}

// Swells the node from nothing to five times its size in half a second while the image fades to
// 0.3. The scale tween's completion is what removes the node, so the effect still ends when there
// is no image to fade.
void PlayerDamageEffectScript::OnStart() {
    Node& node = GetNode();
    node.transform.scale = {0.0F, 0.0F};
    SpriteRenderer* image = _image.Get();
    Tween::Scale(node, {5.0F, 5.0F}, 0.5).SetOwner(*this).OnComplete([ref = Ref<Node>(node)] {
        if (Node* n = ref.Get()) {
            Destroy(*n);
        }
    });
    if (image != nullptr) {
        image->colour.a = 255;
        // The tween works in 0 to 1 while the colour holds eight-bit alpha, so the value is
        // divided by 255 on reading and rounded back on writing; an end value of 0.3 is stored as
        // about 77.
        Tween::To(
            *image, [image] { return static_cast<float>(image->colour.a) / 255.0F; },
            [image](float a) { image->colour.a = static_cast<uint8_t>(std::lround(a * 255.0F)); }, 0.3F, 0.5)
            .SetOwner(*this);
    }
}

// --- A boss arrives ---

void BossEntryEffectScript::Bind(Binder& bind) {
    bind.Child("image", _image);
}

// Plays two pulses in one sequence, a small one to scale 5 and a larger one to scale 10, and then
// destroys the node.
void BossEntryEffectScript::OnStart() {
    Node& node = GetNode();
    SpriteRenderer* image = _image.Get();
    // Used both before the first pulse and between the two. Without the second call the larger
    // ring would start from scale 5 and an already faded image.
    auto reset = [ref = Ref<Node>(node), image] {
        if (Node* n = ref.Get()) {
            n->transform.scale = {0.0F, 0.0F};
        }
        if (image != nullptr) {
            image->colour.a = 255;
        }
    };
    reset();
    // Dereferences the image without a check, so call it only where the image is known to be
    // present, as both joins below do.
    auto fade = [image](float to, double seconds) {
        return Tween::To(
            *image, [image] { return static_cast<float>(image->colour.a) / 255.0F; },
            [image](float a) { image->colour.a = static_cast<uint8_t>(std::lround(a * 255.0F)); }, to, seconds);
    };
    _seq = Tween::Sequence();
    _seq.Append(Tween::Scale(node, {5.0F, 5.0F}, 0.25));
    if (image != nullptr) {
        _seq.Join(fade(0.3F, 0.3));
    }
    _seq.AppendCallback(reset);
    _seq.Append(Tween::Scale(node, {10.0F, 10.0F}, 0.5));
    if (image != nullptr) {
        _seq.Join(fade(0.2F, 0.5));
    }
    _seq.AppendCallback([ref = Ref<Node>(node)] {
        if (Node* n = ref.Get()) {
            Destroy(*n);
        }
    });
    _seq.SetOwner(*this);
}

// The fades capture a raw image pointer, so the sequence must not go on running after the node has
// been destroyed.
void BossEntryEffectScript::OnDestroy() {
    _seq.Kill();
}

// --- Coins ---

void CoinEffectScript::Bind(Binder& bind) {
    bind.Child("image", _image);
}

// Fills in the names coin_0 to coin_3 only when no pictures were set beforehand. The picture stays
// hidden until Flight switches it on, so a delayed coin is not seen waiting at its start.
void CoinEffectScript::OnCreate() {
    if (_coinSprite.empty()) {
        for (int i = 0; i < COIN_FRAMES; ++i) {
            _coinSprite.push_back(fmt::format("Battle/coin_{}", i));
        }
    }
    if (SpriteRenderer* image = _image.Get()) {
        image->GetNode().SetActive(false);
    }
}

// Picks the picture from the running time: at 0.25 seconds it is number 2, and at 0.45 seconds the
// count of 4 wraps to number 0. The sprite is set only when the number changes, and _shownSprite
// starts at -1 so that the first call sets it. This clock also runs during the delay, so a delayed
// coin can appear in mid-turn.
void CoinEffectScript::OnFrame() {
    SpriteRenderer* image = _image.Get();
    if (image == nullptr || _coinSprite.empty()) {
        return;
    }
    const int frame =
        static_cast<int>(std::floor(_coinAnimeTime / _COIN_FLIP_TIME)) % static_cast<int>(_coinSprite.size());
    if (frame != _shownSprite) {
        _shownSprite = frame;
        image->SetSprite(_coinSprite[static_cast<size_t>(frame)]);
    }
    _coinAnimeTime += static_cast<float>(Time::DeltaTime());
}

// An ordinary coin flies for 0.75 seconds, in which p in Flight reaches 1.5, so the sideways drift
// is at most 96 units either way.
void CoinEffectScript::Init(float delay) {
    _vx = Random::Range(-64.0F, 64.0F);
    StartRoutine(Flight(delay));
}

// A boss coin has no sideways speed of its own; it is carried along the given angle at up to 150
// units a second across and 120 up or down. Its full second takes p to 2, a complete arc that ends
// at the height where it began.
void CoinEffectScript::InitBoss(float angle) {
    _vx = 0.0F;
    _showTime = 1.0F;
    _moveVec = {std::cos(angle * DEGREES) * 150.0F, std::sin(angle * DEGREES) * 120.0F, 0.0F};
    StartRoutine(Flight(0.0F));
}

// Two motions add up here: the child picture follows the arc while the effect's own node is
// carried by _moveVec. Timing starts after the delay, so waiting does not shorten the flight.
Routine<> CoinEffectScript::Flight(float delay) {
    if (delay > 0.0F) {
        co_await WaitSeconds{delay};
    }
    SpriteRenderer* image = _image.Get();
    if (image == nullptr) {
        Destroy(GetNode());
        co_return;
    }
    Node& coin = image->GetNode();
    coin.SetActive(true);
    const double start = Time::GameTime();
    while (true) {
        const auto elapsed = static_cast<float>(Time::GameTime() - start);
        // Clamping to _showTime keeps a late last frame from running past the end of the arc. The
        // top comes at p = 1, half a second in, at 100 + 50 = 150 units.
        const float p = 2.0F * std::max(0.0F, std::min(elapsed, _showTime));
        coin.transform.position = {p * _vx, std::sin(p * 90.0F * DEGREES) * _vy + 50.0F, coin.transform.position.z};
        GetNode().transform.position += _moveVec * static_cast<float>(Time::DeltaTime());
        if (elapsed >= _showTime) {
            break;
        }
        co_await NextFrame{};
    }
    Destroy(GetNode());
}

// --- Buff and debuff marks ---

void EnemyBuffEffectScript::Bind(Binder& bind) {
    bind.Child("anim", _effectAnimRoot);
}

// Only the HP_UP buff has an animation here; for another buff, or no enemy, the player is stopped.
// The node stays in either case and leaves through OnFrame once the enemy has fallen.
void EnemyBuffEffectScript::OnStart() {
    AnimationPlayer* player = _effectAnimRoot.Get();
    if (player == nullptr) {
        return;
    }
    BattleSorting::PutOnLayer(*player, _sortingLayerName);
    if (_enemy != nullptr && _enemy->buffType == EnemyStatus::BuffType::HP_UP) {
        player->Play(HP_UP_ANIM_NAME, true);
    } else {
        player->Stop();
    }
}

// The mark shares ownership of the enemy, so hp can still be read here after others have let the
// enemy go.
void EnemyBuffEffectScript::OnFrame() {
    if (EnemyFallen(_enemy)) {
        Destroy(GetNode());
    }
}

void EnemyDebuffEffectScript::Bind(Binder& bind) {
    bind.Child("anim", _effectAnimRoot);
}

// The animation's end is what normally removes this mark, so without a player it is destroyed at
// once.
void EnemyDebuffEffectScript::OnStart() {
    AnimationPlayer* player = _effectAnimRoot.Get();
    if (player == nullptr) {
        Destroy(GetNode());
        return;
    }
    BattleSorting::PutOnLayer(*player, _sortingLayerName);
    player->AddEndCallback([ref = Ref<Node>(GetNode())] {
        if (Node* node = ref.Get()) {
            Destroy(*node);
        }
    });
}

// Ends the mark early when the enemy falls before the animation is over; the end callback then
// finds its Ref empty.
void EnemyDebuffEffectScript::OnFrame() {
    if (EnemyFallen(_enemy)) {
        Destroy(GetNode());
    }
}

void ShowEnemyBuffEffect(const std::shared_ptr<EnemyScript>& enemy, Node& parent) {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr || enemy == nullptr) {
        return;
    }
    auto& effect = Instantiate<EnemyBuffEffectScript>(enemy->_enemyBuffEffectTemplate, &parent);
    effect.Init(enemy);
}

void ShowEnemyDebuffEffect(EnemyScript& enemy) {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr) {
        return;
    }
    auto& effect = Instantiate<EnemyDebuffEffectScript>(enemy._enemyDebuffEffectTemplate, &enemy.GetNode());
    effect.GetNode().transform.position = {0.0F, DEBUFF_MARK_HEIGHT, 0.0F};
    // The enemy must already be held by a shared_ptr for shared_from_this to work, so this cannot
    // be called on one still under construction.
    effect.Init(std::static_pointer_cast<EnemyScript>(enemy.shared_from_this()));
}

// --- The controller's spawners ---

void BattleManager::CreateHitEffect(Node& target) {
    Node* parent = towerManager()->_BulletParent.Get();
    if (parent == nullptr) {
        return;
    }
    Node& effect = Instantiate(templates.hitEffectTemplate, parent);
    // Keeps the target's x and y from transform.position and flattens z to 0.
    effect.transform.position = {glm::vec2(target.transform.position), 0.0F};
}

// Expects the animation player on the effect's first child, with clips named "l" and "r". Its end
// callback is the only thing that removes the node, so an effect without a player is destroyed
// immediately instead of being left on the field.
void BattleManager::ShowHitEffect(glm::vec3 pos, const std::string& impactTemplate, bool isLeft) {
    Node& effect = Instantiate(impactTemplate, _effectParent.Get());
    effect.transform.position = pos;
    const auto children = effect.Children();
    AnimationPlayer* player = children.empty() ? nullptr : children.front()->GetComponent<AnimationPlayer>();
    if (player == nullptr) {
        DestroyNow(effect);
        return;
    }
    player->Play(isLeft ? "l" : "r", false);
    BattleSorting::PutOnLayer(*player, "BattleEffect");
    player->AddEndCallback([ref = Ref<Node>(effect)] {
        if (Node* node = ref.Get()) {
            Destroy(*node);
        }
    });
}

void BattleManager::CreateDamageText(Node& target, int32_t damage, bool isCritical, bool isSkill) {
    if (!ShowDamage || _damageTextParent.Get() == nullptr) {
        return;
    }
    auto& text = Instantiate<DamageTextScript>(templates.damageTextTemplate, _damageTextParent.Get());
    const glm::vec2 world = target.WorldPosition() + glm::vec3(0.0F, 30.0F, 0.0F);
    // The text lives in a UI rect, so the point 30 units above the target is converted from world
    // to screen. It is set before Init because NormalMove takes its base from this position.
    text.GetNode().Rect().anchoredPosition = Camera::MainWorldToScreen(world);
    text.Init(damage, isCritical, isSkill);
}

void BattleManager::ShowPlayerDamageEffect(glm::vec3 localPosition) {
    Node& effect = Instantiate(templates.playerDamageEffectTemplate, _effectParent.Get());
    effect.transform.position = localPosition;
}

void BattleManager::ShowBossEntryEffect(glm::vec3 localPosition) {
    Node& effect = Instantiate(templates.bossEntryEffectTemplate, _effectParent.Get());
    effect.transform.position = localPosition;
    BattleServices::PlaySe(ISoundManager::Se::Battle_BOSS);
    // Started on the manager and not on the effect, so the music change does not depend on the
    // ring's short life.
    StartRoutine(BossBgmRoutine());
}

// Leaves the music alone when the boss theme is already the current one, so a further boss does
// not restart it.
Routine<> BattleManager::BossBgmRoutine() {
    ISoundManager* sound = BattleServices::Sound();
    if (sound == nullptr || sound->GetBgm() == ISoundManager::Bgm::BattleBoss) {
        co_return;
    }
    sound->StopBgm();
    co_await WaitSeconds{1.0};
    // The service is fetched again because the pointer taken before the one second wait may no
    // longer be valid.
    if (ISoundManager* again = BattleServices::Sound()) {
        again->ResetBgmPosition(ISoundManager::Bgm::BattleBoss);
        again->PlayBgm(ISoundManager::Bgm::BattleBoss);
    }
}

void BattleManager::CreateCoinEffect(glm::vec3 worldPos, float delay) {
    if (!model.isCoinRush) {
        return;
    }
    auto& coin = Instantiate<CoinEffectScript>(templates.coinEffectTemplate, _effectParent.Get());
    coin.GetNode().SetWorldPosition(worldPos);
    coin.GetNode().transform.rotation = 0.0F;
    coin.Init(delay);
}

void BattleManager::CreateCoinEffectBoss(glm::vec3 worldPos) {
    if (!model.isCoinRush) {
        return;
    }
    for (int i = 0; i < BOSS_COINS; ++i) {
        auto& coin = Instantiate<CoinEffectScript>(templates.coinEffectTemplate, _effectParent.Get());
        coin.GetNode().SetWorldPosition(worldPos);
        // Coin 0 leaves to the right, coin 3 at 90 degrees goes straight up, and the twelfth
        // leaves at 330 degrees.
        coin.InitBoss(static_cast<float>(i) * 30.0F);
    }
}

void BattleManager::ShowEnergyStopDebuff() {
    Node* mark = _energyStop.Get();
    if (mark == nullptr) {
        return;
    }
    auto& effect = Instantiate<EnemyDebuffEffectScript>(templates.enemyDebuffEffectTemplate, mark);
    // No enemy is given, so only the animation's end removes this mark. The layer name has to be
    // set before OnStart reads it.
    effect.Init(std::string("BattleStatusBar"));
    Node& node = effect.GetNode();
    if (mark->rect.has_value()) {
        // The negated x cancels the parent's own offset: a mark at x = 120 gets its effect at -120
        // beneath it. The same is done with the plain transform when the mark has no rect.
        node.Rect().anchoredPosition = {-mark->rect->anchoredPosition.x, -15.0F};
    } else {
        node.transform.position = {-mark->transform.position.x, -15.0F, node.transform.position.z};
    }
}

}  // namespace Vesk
