#pragma once

// What the battle's play-throughs share: a battle started the way the stage popup starts one (the stage, the run
// record, the scene), a walk over the loaded scenes for the front-most live component of a kind, and the screen
// places of battle field points and of the tutorial's highlight hole, so that a test acts where a player would, and
// the closing of a battle's result popup.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "data/api/BattleStageInfo.h"
#include "data/user/SessionData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/world/WorldSprites.h"
#include "framework/blocker/BlockerManager.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk::Testing {

/// Walks the active nodes of the kept scene, then of the active one, in the order they are drawn, parent before child.
/// `enter(node)` is called on each and returns whether the walk goes on into its children.
template <class Enter>
void WalkActiveNodes(Enter&& enter) {
    auto walk = [&enter](auto& self, Node& node) -> void {
        if (!node.ActiveInHierarchy() || !enter(node)) {
            return;
        }
        for (const auto& child : node.Children()) {
            self(self, *child);
        }
    };
    Engine& engine = Engine::Instance();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            if (root->IsAlive()) {
                walk(walk, *root);
            }
        }
    }
}

/// The front-most active component of type T in the kept scene and the active one (the walk draws in this order).
template <class T>
T* FrontMost() {
    T* found = nullptr;
    WalkActiveNodes([&found](Node& node) {
        if (T* each = node.GetComponent<T>()) {
            found = each;
        }
        return true;
    });
    return found;
}

/// Taps on the story in front as a reader does: a help on to its next page, a talk, a system message. What was
/// tapped ("help", "talk", "message"), or empty when no story is in front.
inline std::string TapStoryInFront(Driver& driver) {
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
    return {};
}

/// Taps the front result popup's button named `name` until no popup of type T is left, reading first a story the
/// result brings (the first three-star clear's help).
template <class T>
void CloseResult(Driver& driver, std::string_view name = "close") {
    ASSERT_TRUE(driver.StepUntil([] { return FrontMost<T>() != nullptr; }, 30)) << "no result popup";
    for (int i = 0; i < 20 && FrontMost<T>() != nullptr; ++i) {
        driver.StepSeconds(2.0);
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

/// Starts a battle on `stageId` as the stage popup does: the selection and a fresh run record in the session, then
/// the battle scene. Steps until the first wave waits; the controller, or null when it never got there.
inline BattleManager* StartBattle(Driver& driver, int32_t stageId, double limitSeconds = 20) {
    auto& session = SessionData::Instance();
    session.selectedStageId = stageId;
    session.selectedExLevel = 0;
    session.selectedChallengeMode = Constants::ChallengeMode::OFF;
    auto info = std::make_shared<BattleStageInfo>();
    info->stageId = stageId;
    info->startTime = driver.UnixMilliseconds();
    session.battleStageInfo = info;
    Engine::Instance().LoadScene("BattleScene");
    const bool ready = driver.StepUntil(
        [] {
            auto* battle = BattleManager::Instance();
            return battle != nullptr && battle->mode == BattleManager::WaveWait;
        },
        limitSeconds);
    return ready ? BattleManager::Instance() : nullptr;
}

/// A point of the world (the battle field stands at its fixed place) on the screen.
inline glm::vec2 WorldOnScreen(glm::vec2 world) {
    return Camera::MainWorldToScreen(world);
}

/// The tutorial highlight's hole on the screen, and its size; nothing while no highlight shows.
inline std::optional<std::pair<glm::vec2, glm::vec2>> HighlightHole() {
    auto* mask = FrontMost<HighlightMask>();
    if (mask == nullptr || mask->holeSize.x <= 0.0F) {
        return std::nullopt;
    }
    const glm::vec2 origin = Driver::ScreenPlace(mask->GetNode());
    const glm::vec2 centreLocal = UiLayout::ScreenToLocal(mask->GetNode(), origin);
    return std::make_pair(origin + (mask->holeCentre - centreLocal), mask->holeSize);
}

}  // namespace Vesk::Testing
