#pragma once

// A player who wants to win a battle, by drags and taps only: the stage's talks and help are read, each tower the
// energy pays for goes onto the free slot that covers most of the road, the energy left goes into power-ups, and
// each waiting wave is started.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "BattleJourney.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerIconScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerMenuButtons.h"
#include "battle/TowerScript.h"
#include "data/master/TowerTables.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk::Testing {

/// Every node under the loaded scenes that carries a T, active or not.
template <class T>
std::vector<T*> AllOf() {
    std::vector<T*> found;
    for (Scene* scene : {&Engine::Instance().PersistentScene(), &Engine::Instance().ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            if (root->IsAlive()) {
                for (T* each : root->GetComponentsInChildren<T>(true)) {
                    found.push_back(each);
                }
            }
        }
    }
    return found;
}

class BattlePlayer {
public:
    /// The energy a player keeps before spending it on a power-up.
    static constexpr int32_t POWER_UP_SAVINGS = 150;
    /// How far from a slot the road counts as covered when a slot is chosen.
    static constexpr float ROAD_REACH = 220.0F;
    /// The boon type that adds to the base's hit points.
    static constexpr int32_t MENDING_BOON_TYPE = 1;

    explicit BattlePlayer(Driver& driver) : _driver(driver) {}

    /// One move of a player who wants to win: drag the first tower the energy pays for onto the nearest free slot,
    /// or start the waiting wave. Empty when there was nothing to do.
    std::string Play(BattleManager& battle, bool place) {
        // What the battle shows first is read and tapped away: the stage's talk and help, and the boons.
        if (std::string read = TapStoryInFront(_driver); !read.empty()) {
            return read;
        }
        if (auto* boons = FrontMost<PomberlynPopupScript>()) {
            // One who wants to win takes the first boon. One who places nothing takes none that mends the base: the
            // base alone would then outlast a short stage's waves, and the battle would be won after all.
            for (const auto& choice : boons->_selectItem) {
                const bool mends = choice->senninData != nullptr && choice->senninData->type == MENDING_BOON_TYPE;
                if (!choice->GetNode().ActiveInHierarchy() || (!place && mends)) {
                    continue;
                }
                if (choice->_button->IsInteractable() && _driver.Tap(choice->_button->GetNode())) {
                    return "boon";
                }
                break;  // the choices are still sliding in
            }
            return {};
        }
        if (place) {
            for (const auto& icon : battle.formationIcons) {
                const auto* look = icon.Get() != nullptr ? icon->GetComponent<TowerIconScript>() : nullptr;
                if (look == nullptr || !look->GetNode().ActiveInHierarchy() || !look->IsEnabled()) {
                    continue;
                }
                // The free slot that covers most of the road: the one with the most road points near it.
                Node* best = nullptr;
                int bestScore = -1;
                for (const auto& slot : battle.stageDataScript()->towerButtons) {
                    auto* button = slot->GetComponent<TowerPositionButtonScript>();
                    if (button == nullptr || button->IsDeploy()) {
                        continue;
                    }
                    const glm::vec3 world = slot->WorldPosition();
                    const glm::vec2 field = glm::vec2(world.x, world.y) - BattleScene::FIELD_ORIGIN;
                    int score = 0;
                    for (const auto& route : battle.newWaveRoute()) {
                        for (const auto& line : route.routeLines) {
                            for (size_t i = 1; i < line.size(); ++i) {
                                for (int step = 0; step <= 20; ++step) {
                                    const glm::vec2 point = glm::mix(line[i - 1], line[i], step / 20.0F);
                                    score += glm::length(point - field) < ROAD_REACH ? 1 : 0;
                                }
                            }
                        }
                    }
                    if (score > bestScore) {
                        bestScore = score;
                        best = slot.Get();
                    }
                }
                if (best != nullptr) {
                    const glm::vec3 at = best->WorldPosition();
                    const auto dragged = _driver.Drag(icon->GetNode(), Testing::WorldOnScreen({at.x, at.y}));
                    EXPECT_TRUE(dragged) << dragged.problem;
                    return fmt::format("drag {}", icon->towerId());
                }
            }
        }
        if (place && battle.mode == BattleManager::WaveRunning) {
            // Everything placed that the energy pays for: the energy goes into power-ups, through the tower's menu.
            if (auto* menu = FrontMost<PowerUpButtonScript>(); menu != nullptr && menu->ButtonEnabled()) {
                const auto tapped = _driver.Tap(menu->GetNode());
                EXPECT_TRUE(tapped) << tapped.problem;
                return "power-up";
            }
            if (battle.model.energy.value() >= POWER_UP_SAVINGS &&
                battle.towerManager()->GetSelectedTower() == nullptr) {
                TowerScript* weakest = nullptr;
                for (const auto& tower : battle.towerManager()->allTower()) {
                    if (tower->powerUpCount() < 3 &&
                        (weakest == nullptr || tower->powerUpCount() < weakest->powerUpCount())) {
                        weakest = tower.get();
                    }
                }
                if (weakest != nullptr) {
                    const glm::vec3 at = weakest->GetNode().WorldPosition();
                    const auto tapped = _driver.TapAt(Testing::WorldOnScreen({at.x, at.y}));
                    EXPECT_TRUE(tapped) << tapped.problem;
                    return "select";
                }
            }
        }
        if (battle.mode == BattleManager::WaveWait) {
            for (auto* start : AllOf<WaveStartButtonScript>()) {
                const auto& shown = battle.stageDataScript()->startButtonShown;
                if (start->routeIndex < static_cast<int32_t>(shown.size()) &&
                    shown[static_cast<size_t>(start->routeIndex)]) {
                    const glm::vec3 at = start->GetNode().WorldPosition();
                    const auto tapped = _driver.TapAt(Testing::WorldOnScreen({at.x, at.y}));
                    EXPECT_TRUE(tapped) << tapped.problem;
                    return "start";
                }
            }
        }
        return {};
    }

    /// Plays until the battle's end flow has shown its result popup; the moves made.
    std::vector<std::string> PlayToTheEnd(bool place, double limitSeconds) {
        std::vector<std::string> moves;
        double spent = 0;
        while (spent < limitSeconds) {
            BattleManager* battle = BattleManager::Instance();
            if (battle == nullptr || battle->mode == BattleManager::Finishing) {
                break;
            }
            const std::string move = Play(*battle, place);
            if (!move.empty()) {
                moves.push_back(move);
            }
            _driver.Step(10);
            spent += 10 * _driver.FrameSeconds();
        }
        EXPECT_LT(spent, limitSeconds) << "the battle did not end";
        return moves;
    }

private:
    Driver& _driver;
};

}  // namespace Vesk::Testing
