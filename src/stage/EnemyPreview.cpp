/*
 * Turns a stage's wave layout into (enemy id, level) pairs, and a pair into an icon and its
 * balloon. The pairs carry the finished level, with the mode's bonuses already added, so the icon
 * and the balloon only format it. A press hands the icon's stored id and level to a newly
 * instantiated balloon, which looks the enemy row up again for its stats, features and skill; the
 * release hides it. An id of 0 or less stands for no enemy throughout, and a negative level for
 * one that is not shown.
 */
#include "stage/EnemyPreview.h"

#include <map>

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/StageData.h"
#include "core/Fault.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/world/WorldSprites.h"
#include "framework/IBalloonTipManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(EnemyFeaturesListItem);
VESK_SCRIPT(EnemyIconBallonTip);
VESK_SCRIPT(EnemyIconScript);

namespace {

/// Levels show the level key at this percentage of the number's size.
constexpr int LEVEL_KEY_SIZE = 60;

}  // namespace

namespace EnemyPreview {

std::shared_ptr<const StageLayout> GetStageDataTemplate(const StageData& stage) {
    // The layout is the battle's own asset, read through the battle's own source, so the two never disagree.
    try {
        return BattleManager::StageLayoutSource()(StageLayout::Address(stage.id));
    } catch (const std::exception&) {
        // A failed load becomes null here, so the pair list ends as nullopt instead of an
        // exception reaching the popup.
        return nullptr;
    }
}

// Nullopt means the layout could not be had, while an empty vector means a layout whose groups
// name no enemy. Bonuses add up: a group at level 10 on a stage with ex_enemy_lv 5 and a challenge
// row of 20 lists its enemies at 35 when both modes are on.
std::optional<std::vector<std::pair<int32_t, int32_t>>> GetEnemyIdLevelArray(const StageData& stage, bool exMode,
                                                                             Constants::ChallengeMode challengeMode) {
    const auto waveDataScript = GetStageDataTemplate(stage);
    if (waveDataScript == nullptr) {
        return std::nullopt;
    }
    int32_t challengeBonus = 0;
    if (challengeMode != Constants::ChallengeMode::OFF) {
        // The challenge row is keyed by stage_no, not by the stage id used for the layout. Without
        // a row the bonus stays 0.
        const auto row = EventChallengeHolder::Instance().Find(stage.stage_no, nullptr);
        challengeBonus = row != nullptr ? row->challenge_enemy_lv : 0;
    }
    std::map<int32_t, int32_t> levels;
    for (const auto& wave : waveDataScript->wave) {
        for (const auto& group : wave.enemy) {
            int32_t level = stage.IsRankingStage() ? -1 : group.enemyLv;
            if (exMode) {
                level += stage.ex_enemy_lv;
            }
            level += challengeBonus;
            // A summoned enemy is listed at the level of the group that summons it. Without summon
            // data the id is 0, which the check below drops together with the unused enemy slots.
            const int32_t summoned = group.enemySummonData ? group.enemySummonData->summonEnemyId : 0;
            for (const int32_t id : {group.enemyId0, group.enemyId1, group.enemyId2, summoned}) {
                if (id > 0) {
                    levels[id] = level;  // a later group wins
                }
            }
        }
    }
    // The map is sorted by ascending id, so copying it in reverse puts the highest id first.
    std::vector<std::pair<int32_t, int32_t>> pairs(levels.rbegin(), levels.rend());
    return pairs;
}

std::string LevelText(int32_t level) {
    // Level 0 still gets a text; only negative levels are blank.
    if (level < 0) {
        return {};
    }
    std::vector<std::string> args{std::to_string(level)};
    return LocalizeUtil::GetTextWithTextSize("common_lv", LEVEL_KEY_SIZE, args);
}

// Speed, armour and each resistance add at most one key, so an enemy has five at most. Speeds 31
// to 89, armour 0 and a resistance of 0 add nothing. For example, speed 95, armour 9999 and
// resist_slow -10 with the rest at 0 give fast, stalwart and weak_slow, in that order.
std::vector<std::string> FeatureKeys(int32_t enemyId) {
    std::vector<std::string> keys;
    const auto row = EnemyDataHolder::Instance().Find(enemyId, nullptr);
    if (row == nullptr) {
        return keys;
    }
    const auto add = [&keys](bool test, const char* key) {
        if (test) {
            keys.emplace_back(key);
        }
    };
    add(row->speed >= 90, "enemy_detail_fast");
    add(row->speed <= 30, "enemy_detail_slow");
    add(row->armour >= 9999, "enemy_detail_stalwart");
    add(row->armour >= 1 && row->armour <= 9998, "enemy_detail_tough");
    add(row->resist_slow > 0, "enemy_detail_resist_slow");
    add(row->resist_slow < 0, "enemy_detail_weak_slow");
    add(row->resist_stop > 0, "enemy_detail_resist_freeze");
    add(row->resist_stop < 0, "enemy_detail_weak_freeze");
    add(row->resist_kb > 0, "enemy_detail_resist_knockback");
    add(row->resist_kb < 0, "enemy_detail_weak_knockback");
    return keys;
}

}  // namespace EnemyPreview

// --- One feature line ---

void EnemyFeaturesListItem::Bind(Binder& bind) {
    bind.Child("text", _text);
}

void EnemyFeaturesListItem::SetText(const std::string& text) {
    _text->SetText(text);
}

// --- The balloon ---

void EnemyIconBallonTip::Bind(Binder& bind) {
    bind.Child("icon", _iconImage);
    bind.Child("lv", _lvText);
    bind.Child("name", _nameText);
    bind.Child("attack", _attackText);
    bind.Child("energy", _energyText);
    bind.Child("skill", _skillText);
    bind.Child("features", featuresParent);
}

void EnemyIconBallonTip::Init(int32_t enemyId, int32_t enemyLv) {
    const auto row = EnemyDataHolder::Instance().Find(enemyId, nullptr);
    if (row == nullptr) {
        ReportFault(fmt::format("the enemy balloon has no enemy row {}", enemyId));
        return;
    }
    _iconImage->sprite = UiResourceUtil::GetEnemyIconSprite(enemyId);
    _lvText->SetText(EnemyPreview::LevelText(enemyLv));
    _nameText->SetText(LocalizeUtil::GetText(fmt::format("enemy_{}", enemyId)));
    _attackText->SetText(std::to_string(row->attack));
    _energyText->SetText(std::to_string(row->energy));

    std::vector<std::string> features;
    for (const auto& key : EnemyPreview::FeatureKeys(enemyId)) {
        features.push_back(LocalizeUtil::GetText(key));
    }
    if (features.empty()) {
        features.push_back(LocalizeUtil::GetText("tower_formation_none"));
    }
    // The lines are the item components already among the parent's children; other children are
    // skipped without using up a feature. Items past the last feature are blanked, so no
    // placeholder text from the template shows.
    size_t line = 0;
    for (const auto& child : featuresParent->Children()) {
        if (auto* item = child->GetComponent<EnemyFeaturesListItem>()) {
            item->SetText(line < features.size() ? features[line] : std::string());
            ++line;
        }
    }
    // A skill_type of 3 reads the key enemy_detail_skill_3; 0 or less shows the same "none" text
    // as an empty feature list.
    _skillText->SetText(row->skill_type > 0
                            ? LocalizeUtil::GetText(fmt::format("enemy_detail_skill_{}", row->skill_type))
                            : LocalizeUtil::GetText("tower_formation_none"));
}

// --- One icon ---

void EnemyIconScript::Bind(Binder& bind) {
    bind.Child("enemy", _enemyImage);
    bind.Child("lv", _enemyLvText);
    bind.Child("press", _longTapButton);
}

void EnemyIconScript::OnCreate() {
    // The handlers hold a Ref and resolve it at each event, so a press that arrives once the icon
    // is gone does nothing.
    const Ref<EnemyIconScript> self(this);
    _longTapButton->onPointerDown = [self](PointerEvent& event) {
        if (auto* icon = self.Get()) {
            icon->OnPressStart(event);
        }
    };
    _longTapButton->onPointerUp = [self](PointerEvent& event) {
        if (auto* icon = self.Get()) {
            icon->OnPressEnd(event);
        }
    };
}

void EnemyIconScript::Init(int32_t enemyId, int32_t enemyLv) {
    _enemyId = enemyId;
    _enemyLv = enemyLv;
    _enemyImage->sprite = UiResourceUtil::GetEnemyIconSprite(enemyId);
    _enemyLvText->SetText(EnemyPreview::LevelText(enemyLv));
}

void EnemyIconScript::Init() {
    // The press handlers stay connected after a reset; the id of -1 is what makes OnPressStart
    // ignore the press until the icon is filled again.
    _enemyId = -1;
    _enemyLv = -1;
    _enemyImage->sprite = nullptr;
    _enemyLvText->SetText("");
}

void EnemyIconScript::OnPressStart(PointerEvent& event) {
    if (_enemyId <= 0) {
        return;
    }
    IBalloonTipManager* balloons = UiManagers::Current().balloons;
    // Checked before the content is instantiated, so none is created without a manager to take it.
    if (balloons == nullptr) {
        return;
    }
    const glm::vec2 world = Camera::MainScreenToWorld(event.position);
    auto& content = Instantiate<EnemyIconBallonTip>(_enemyInfoBallonTemplate);
    content.Init(_enemyId, _enemyLv);
    auto* tip = content.GetComponent<BalloonTipContent>();
    if (tip == nullptr) {
        // Show takes a BalloonTipContent, so one is added when the template's root does not carry
        // it.
        tip = &content.GetNode().AddComponent<BalloonTipContent>();
    }
    balloons->Show(tip, {world.x, world.y, 0.0F});
}

void EnemyIconScript::OnPressEnd(PointerEvent& /*event*/) {
    // Runs for a reset icon too, since the release does not look at the id.
    if (IBalloonTipManager* balloons = UiManagers::Current().balloons) {
        balloons->HideBallonTip();
    }
}

}  // namespace Vesk
