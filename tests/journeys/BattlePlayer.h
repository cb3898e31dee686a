#pragma once

// A player who plays a battle to win, by drags and taps only: reads away what the battle shows first, drags the
// first tower the energy pays for onto the free slot that covers most of the road, spends what is left on power-ups
// and starts the waiting waves; then closes the result popup.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "BattleJourney.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerMenuButtons.h"
#include "battle/TowerScript.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "framework/popup/StandardPopups.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk::Testing::BattlePlayer {

/// The energy a player keeps before spending it on a power-up.
inline constexpr int32_t POWER_UP_SAVINGS = 150;
/// How far from a slot the road counts as covered when a slot is chosen.
inline constexpr float ROAD_REACH = 220.0F;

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

/// One move of a player who wants to win: drag the first tower the energy pays for onto the nearest free slot,
/// or start the waiting wave. Empty when there was nothing to do.
inline std::string Play(Driver& driver, BattleManager& battle, bool place) {
    // What the battle shows first is read and tapped away: the stage's talk and help, and the boons.
    if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
        driver.Tap(help->_proceedButton->GetNode());
        return "help";
    }
    if (auto* talk = FrontMost<CharaTalkPopupScript>()) {
        driver.Tap(talk->GetNode());
        return "talk";
    }
    if (auto* talk = FrontMost<TalkPopupScript>()) {
        driver.Tap(talk->GetNode());
        return "talk";
    }
    if (auto* message = FrontMost<SystemMessageWindowScript>()) {
        driver.Tap(message->GetNode());
        return "message";
    }
    if (auto* boons = FrontMost<PomberlynPopupScript>()) {
        auto& first = *boons->_selectItem[0];
        if (first._button->IsInteractable() && driver.Tap(first._button->GetNode())) {
            return "boon";
        }
        return {};
    }
    if (place) {
        for (const auto& icon : battle.formationIcons) {
            if (icon.Get() == nullptr || !icon->iconShown || !icon->iconEnabled) {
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
                const auto dragged = driver.Drag(icon->GetNode(), Testing::WorldOnScreen({at.x, at.y}));
                EXPECT_TRUE(dragged) << dragged.problem;
                return fmt::format("drag {}", icon->towerId());
            }
        }
    }
    if (place && battle.mode == BattleManager::WaveRunning) {
        // Everything placed that the energy pays for: the energy goes into power-ups, through the tower's menu.
        if (auto* menu = FrontMost<PowerUpButtonScript>(); menu != nullptr && menu->ButtonEnabled()) {
            const auto tapped = driver.Tap(menu->GetNode());
            EXPECT_TRUE(tapped) << tapped.problem;
            return "power-up";
        }
        if (battle.model.energy.value() >= POWER_UP_SAVINGS && battle.towerManager()->GetSelectedTower() == nullptr) {
            TowerScript* weakest = nullptr;
            for (const auto& tower : battle.towerManager()->allTower()) {
                if (tower->powerUpCount() < 3 &&
                    (weakest == nullptr || tower->powerUpCount() < weakest->powerUpCount())) {
                    weakest = tower.get();
                }
            }
            if (weakest != nullptr) {
                const glm::vec3 at = weakest->GetNode().WorldPosition();
                const auto tapped = driver.TapAt(Testing::WorldOnScreen({at.x, at.y}));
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
                const auto tapped = driver.TapAt(Testing::WorldOnScreen({at.x, at.y}));
                EXPECT_TRUE(tapped) << tapped.problem;
                return "start";
            }
        }
    }
    return {};
}

/// Plays until the battle's end flow has shown its result popup; the moves made.
inline std::vector<std::string> PlayToTheEnd(Driver& driver, bool place, double limitSeconds) {
    std::vector<std::string> moves;
    double spent = 0;
    while (spent < limitSeconds) {
        BattleManager* battle = BattleManager::Instance();
        if (battle == nullptr || battle->mode == BattleManager::Finishing) {
            break;
        }
        const std::string move = Play(driver, *battle, place);
        if (!move.empty()) {
            moves.push_back(move);
        }
        driver.Step(10);
        spent += 10 * driver.FrameSeconds();
    }
    EXPECT_LT(spent, limitSeconds) << "the battle did not end";
    return moves;
}

/// Taps the front popup's button named `name` until no popup of type T is left.
template <class T>
void CloseResult(Driver& driver, std::string_view name = "close") {
    ASSERT_TRUE(driver.StepUntil([] { return FrontMost<T>() != nullptr; }, 30)) << "no result popup";
    for (int i = 0; i < 20 && FrontMost<T>() != nullptr; ++i) {
        driver.StepSeconds(2.0);
        // A story the result brings (the first three-star clear's help) is read first.
        if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
            driver.Tap(help->_proceedButton->GetNode());
            continue;
        }
        T* popup = FrontMost<T>();
        if (popup == nullptr) {
            break;
        }
        Node* button = popup->GetNode().FindDeep(name);
        ASSERT_NE(button, nullptr) << name;
        const auto tapped = driver.Tap(*button);
        EXPECT_TRUE(tapped) << tapped.problem;
    }
    EXPECT_EQ(FrontMost<T>(), nullptr);
}

}  // namespace Vesk::Testing::BattlePlayer
