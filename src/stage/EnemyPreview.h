#pragma once

// The enemy preview of the stage popup: one icon for every kind of enemy that a stage's waves send, with the level it
// comes at, and the balloon that a half-second hold on an icon opens (name, level, attack, energy, features, skill).
//
// Guarantees: the (enemy, level) pairs come from the stage's own layout, the one the battle loads, so the preview
// never lists an enemy the battle does not send. Each enemy is listed once, with the level of its last group in wave
// order, highest id first. A stage without a layout lists nothing. Icons are pooled by the popup and only reset,
// never destroyed; a reset icon (id -1) opens no balloon. The balloon lives from the press to its release and is
// owned by the balloon manager.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Constants.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class LongTapButton;
struct PointerEvent;
struct StageData;
struct StageLayout;

namespace EnemyPreview {

/// The stage's layout, or null when it cannot be loaded.
std::shared_ptr<const StageLayout> GetStageDataTemplate(const StageData& stage);
/// The pairs of a stage in a mode: none when its layout is missing. `exMode` adds the stage's extra enemy level,
/// a challenge mode other than OFF adds the challenge row's; a ranking stage shows no level (-1).
std::optional<std::vector<std::pair<int32_t, int32_t>>> GetEnemyIdLevelArray(const StageData& stage, bool exMode,
                                                                             Constants::ChallengeMode challengeMode);
/// The level's text: the level key at 60 % with the number at full size; empty for a negative level.
std::string LevelText(int32_t level);
/// The feature lines of an enemy row, in the order the balloon shows them.
std::vector<std::string> FeatureKeys(int32_t enemyId);

}  // namespace EnemyPreview

/// One line of the balloon's feature list.
class EnemyFeaturesListItem : public Component {
public:
    Ref<Label> _text;
    void SetText(const std::string& text);
    void Bind(Binder& bind) override;
};

/// The balloon's content.
class EnemyIconBallonTip : public Component {
public:
    Ref<Image> _iconImage;
    Ref<Label> _lvText;
    Ref<Label> _nameText;
    Ref<Label> _attackText;
    Ref<Label> _energyText;
    Ref<Label> _skillText;
    Ref<Node> featuresParent;

    void Init(int32_t enemyId, int32_t enemyLv);
    void Bind(Binder& bind) override;
};

/// One icon of the preview list.
class EnemyIconScript : public Component {
public:
    static constexpr const char* BALLOON_TEMPLATE = "Stage/EnemyBalloon";

    Ref<Image> _enemyImage;
    Ref<Label> _enemyLvText;
    Ref<LongTapButton> _longTapButton;
    /// The balloon's content, made afresh for every hold.
    std::string _enemyInfoBallonTemplate = BALLOON_TEMPLATE;

    void Init(int32_t enemyId, int32_t enemyLv);
    /// Resets the icon: no enemy, no picture, no level.
    void Init();
    int32_t enemyId() const { return _enemyId; }
    int32_t enemyLv() const { return _enemyLv; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    void OnPressStart(PointerEvent& event);
    void OnPressEnd(PointerEvent& event);

    int32_t _enemyId = -1;
    int32_t _enemyLv = -1;
};

}  // namespace Vesk
