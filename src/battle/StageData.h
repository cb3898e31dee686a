#pragma once

// A stage's layout: the routes that enemies walk, the deploy slots for towers and the waves, each a list of spawn
// groups. Layouts are JSON data (see docs/stages.md), loaded by stage id from
// "Local/StageDataVariant/W{world}/StageData_{stageId}.json". All positions are in the battle field's own space: its
// origin is the field's bottom-left corner, y up, one unit a pixel of the 1280 x 720 screen.
//
// A parsed layout is immutable and shared; the battle and the stage popup may hold it at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleUnits.h"

namespace Vesk {

/// The buffed-summon boss skill's parameters, given to a group's enemies.
struct EnemySummonData {
    float skillAnime = 0.0F;  // seconds
    int32_t summonEnemyId = 0;
    int32_t summonCount = 0;
    float summonInterval = 0.0F;  // seconds
};

/// One spawn group of a wave.
struct NewWaveEnemyGroup {
    bool summonFoldout = false;  // authoring state only
    int32_t routeIndex = 0;
    int32_t enemyId0 = 1;
    int32_t enemyId1 = 0;
    int32_t enemyId2 = 0;
    int32_t enemyLv = 1;
    float startTime = 0.0F;
    int32_t count = 1;
    float interval = 0.5F;
    EnemyStatus::BuffType buffType = EnemyStatus::BuffType::NONE;
    std::optional<EnemySummonData> enemySummonData;
};

struct NewWaveData {
    bool pomberlyn = false;
    std::vector<NewWaveEnemyGroup> enemy;
};

/// The geometry of one sub-route: its points from the entry to the base.
class EnemyRoute {
public:
    explicit EnemyRoute(std::vector<glm::vec2> linePoints);

    std::vector<glm::vec2> routePoints;
    std::vector<float> sectionDistance;
    float maxDistance = 0.0F;

    /// The point at a distance along the route, clamped to its ends.
    glm::vec2 GetEnemyPos(float distance) const;
};

struct WaveStartButtonData {
    glm::vec2 position{0.0F};
    glm::vec2 targetPoint{0.0F};  // where its arrow points
};

/// One route: one to three sub-routes and the button that starts a wave on it.
struct NewWaveRoute {
    std::vector<std::vector<glm::vec2>> routeLines;
    WaveStartButtonData startButton;
    std::vector<EnemyRoute> enemyRoutes;  // built at load, one per line
};

/// One deploy slot.
struct TowerPositionData {
    glm::vec2 position{0.0F};
    int32_t areaType = 0;  // 0 plain; 1 pomb, 2 chdw, 3 wimb, 4 brnt
};

struct StageLayout {
    int32_t stageId = 0;
    std::vector<NewWaveRoute> routes;
    std::vector<TowerPositionData> slots;
    std::vector<NewWaveData> wave;

    /// Parses a layout; throws std::runtime_error naming what is wrong.
    static std::shared_ptr<const StageLayout> Parse(std::string_view json);
    /// The address of a stage's layout, without the file suffix.
    static std::string Address(int32_t stageId);
    inline static constexpr std::string_view SUFFIX = ".json";
};

/// The section lengths of a route's points.
std::vector<float> CalcStageSectionDistance(const std::vector<glm::vec2>& points);

}  // namespace Vesk
