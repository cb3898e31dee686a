/*
 * Turns a stage's JSON text into a shared layout and tells where an enemy stands after walking a
 * given distance. Parse reads routes, then slots, then waves into one StageLayout and throws at
 * the first malformed piece, so a caller never holds a half-filled layout. Each sub-route is kept
 * twice, as raw points and as an EnemyRoute. The route measures its sections once, when it is
 * built, and GetEnemyPos then only adds up those stored lengths.
 */
#include "battle/StageData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Vesk {

namespace {

// The tests run left to right, so the elements are indexed only once the value is known to be an
// array of two. A third coordinate is refused rather than dropped.
glm::vec2 Point(const nlohmann::json& value, std::string_view what) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw std::runtime_error(fmt::format("{} is not a point [x, y]", what));
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

template <class T>
T Value(const nlohmann::json& object, const char* key, T fallback) {
    // A missing key and an explicit null both give the fallback, while a value of an unconvertible
    // type still throws from get.
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? fallback : found->get<T>();
}

NewWaveEnemyGroup Group(const nlohmann::json& value) {
    NewWaveEnemyGroup group;
    // Each fallback is the field's own initial value, so the defaults stay in the struct alone: a
    // group without "interval" keeps 0.5.
    group.routeIndex = Value(value, "routeIndex", group.routeIndex);
    group.enemyId0 = Value(value, "enemyId0", group.enemyId0);
    group.enemyId1 = Value(value, "enemyId1", group.enemyId1);
    group.enemyId2 = Value(value, "enemyId2", group.enemyId2);
    group.enemyLv = Value(value, "enemyLv", group.enemyLv);
    group.startTime = Value(value, "startTime", group.startTime);
    group.count = Value(value, "count", group.count);
    group.interval = Value(value, "interval", group.interval);
    // Read as a plain number and checked before the cast, so no value but 0 or 1 reaches the enum.
    const int32_t buff = Value(value, "buffType", 0);
    if (buff != 0 && buff != 1) {
        throw std::runtime_error(fmt::format("buffType {} is neither 0 nor 1", buff));
    }
    group.buffType = static_cast<EnemyStatus::BuffType>(buff);
    // Without the key, or with null, the optional stays empty; an empty object still fills it,
    // with zeros.
    if (const auto summon = value.find("enemySummonData"); summon != value.end() && !summon->is_null()) {
        EnemySummonData data;
        data.skillAnime = Value(*summon, "skillAnime", 0.0F);
        data.summonEnemyId = Value(*summon, "summonEnemyId", 0);
        data.summonCount = Value(*summon, "summonCount", 0);
        data.summonInterval = Value(*summon, "summonInterval", 0.0F);
        group.enemySummonData = data;
    }
    return group;
}

}  // namespace

std::vector<float> CalcStageSectionDistance(const std::vector<glm::vec2>& points) {
    std::vector<float> sections;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. The points
    // (0,0), (3,4), (3,10) give the sections 5 and 6; fewer than two points give none.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 d = points[i + 1] - points[i];
        sections.push_back(std::sqrt(d.x * d.x + d.y * d.y));
    }
    return sections;
}

EnemyRoute::EnemyRoute(std::vector<glm::vec2> linePoints) : routePoints(std::move(linePoints)) {
    // Measured from the member, since linePoints has already been moved from.
    sectionDistance = CalcStageSectionDistance(routePoints);
    for (const float section : sectionDistance) {
        maxDistance += section;
    }
}

glm::vec2 EnemyRoute::GetEnemyPos(float distance) const {
    if (routePoints.empty()) {
        return glm::vec2(0.0F);
    }
    // With sections 5 and 6, a distance of 8 passes the first section and lies 3 into the second:
    // t is 0.5, halfway from (3,4) to (3,10), so the result is (3,7).
    const float d = std::clamp(distance, 0.0F, maxDistance);
    float start = 0.0F;
    for (size_t i = 0; i < sectionDistance.size(); ++i) {
        const float end = start + sectionDistance[i];
        if (end >= d) {
            // Two equal neighbouring points make a section of length 0; taking t as 1 avoids the
            // division by zero and gives that same place.
            const float t = sectionDistance[i] > 0.0F ? std::clamp((d - start) / sectionDistance[i], 0.0F, 1.0F) : 1.0F;
            return routePoints[i] + (routePoints[i + 1] - routePoints[i]) * t;
        }
        start = end;
    }
    // Reached by a route of a single point, which has no sections.
    return routePoints.back();
}

std::string StageLayout::Address(int32_t stageId) {
    // The integer division picks the folder: stage 3012 lies in W3, and ids below 1000 in W0.
    return fmt::format("Local/StageDataVariant/W{0}/StageData_{1}", stageId / 1000, stageId);
}

std::shared_ptr<const StageLayout> StageLayout::Parse(std::string_view json) {
    // With exceptions switched off, bad syntax comes back as a discarded value, so it ends in the
    // same error as a root that is no object.
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        throw std::runtime_error("a stage layout is a JSON object");
    }
    auto layout = std::make_shared<StageLayout>();
    layout->stageId = Value(root, "stageId", 0);
    for (const auto& routeValue : root.value("routes", nlohmann::json::array())) {
        NewWaveRoute route;
        for (const auto& lineValue : routeValue.at("lines")) {
            std::vector<glm::vec2> points;
            for (const auto& point : lineValue) {
                points.push_back(Point(point, "a route point"));
            }
            if (points.size() < 2) {
                throw std::runtime_error("a sub-route needs two points or more");
            }
            // The raw copy comes first because the next line moves the points away.
            route.routeLines.push_back(points);
            route.enemyRoutes.emplace_back(std::move(points));
        }
        if (route.routeLines.empty() || route.routeLines.size() > 3) {
            throw std::runtime_error("a route has one to three sub-routes");
        }
        const auto& button = routeValue.at("startButton");
        route.startButton.position = Point(button.at("position"), "a start button's position");
        route.startButton.targetPoint = Point(button.at("target"), "a start button's target");
        layout->routes.push_back(std::move(route));
    }
    for (const auto& slotValue : root.value("slots", nlohmann::json::array())) {
        TowerPositionData slot;
        slot.position = Point(slotValue.at("position"), "a slot's position");
        slot.areaType = Value(slotValue, "areaType", 0);
        layout->slots.push_back(slot);
    }
    for (const auto& waveValue : root.value("waves", nlohmann::json::array())) {
        NewWaveData wave;
        wave.pomberlyn = Value(waveValue, "pomberlyn", false);
        for (const auto& groupValue : waveValue.value("enemy", nlohmann::json::array())) {
            wave.enemy.push_back(Group(groupValue));
        }
        layout->wave.push_back(std::move(wave));
    }
    return layout;
}

}  // namespace Vesk
