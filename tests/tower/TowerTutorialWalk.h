#pragma once

// The tutorial's steps on the tower screens, played as a new player plays them: by tapping what the highlight shows
// through its hole, and by tapping through each message and talk. The tests follow the whole walk; the gallery stops
// it at each highlight to picture it.
//
// The walk starts where the screens before it leave the player: the tutorial's stage won (its coins and the level it
// brings), tower 50001 drawn, and the phase at the tower tab's step. All of that lives on this device alone, as in the
// tutorial.

#include <optional>
#include <string>

#include "data/master/StageTables.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "framework/GameManager.h"
#include "framework/blocker/BlockerManager.h"
#include "framework/popup/StandardPopups.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"

namespace Vesk::Testing::TowerTutorial {

using Testing::Live;

inline constexpr int32_t TUTORIAL_TOWER = 50001;
inline constexpr int32_t TUTORIAL_STAGE = 1001;

inline TutorialPhase Phase() {
    return UserData::Instance()->tutorialPhase.value();
}

/// A new account standing at the tower tab's step, and the tower page opened as its tab opens it. Null when the
/// account could not be made.
inline Node* OpenAtTowerTab(GameSession& session) {
    if (!session.StartFromSplash() || !session.SignUp()) {
        return nullptr;
    }
    const auto user = UserData::Instance();
    if (!user->tower.contains(TUTORIAL_TOWER)) {
        user->tower[TUTORIAL_TOWER] = std::make_shared<UserDataTower>(TUTORIAL_TOWER, 1);
    }
    if (const auto stage = StageDataHolder::Instance().Find(TUTORIAL_STAGE, nullptr)) {
        user->coin.SetValue(user->coin.value() + stage->coin);
        user->xp.SetValue(user->xp.value() + stage->xp);
    }
    user->playerLv.SetValue(std::max(user->playerLv.value(), 2));
    user->tutorialPhase.SetValue(TutorialPhase::_81_PLAYER_GOTO_TOWER);
    // Where the main scene puts its pages: a canvas below the popups, in a scene of its own.
    session.OpenBareScene();
    Node& canvas = Node::Create("PageCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = -200;
    Node& page = Instantiate("Pages/TowerPage", &canvas);
    session.driver().StepSeconds(0.5);
    return &page;
}

/// Taps through every message window, talk and message popup that opens, until none has been open for a while. The
/// number of taps it took; -1 when a window would not go.
inline int TapThroughMessages(Driver& driver) {
    int taps = 0;
    for (int quiet = 0; quiet < 4;) {
        driver.StepSeconds(0.25);
        Node* target = nullptr;
        if (auto* window = Live<SystemMessageWindowScript>()) {
            target = window->GetNode().FindDeep("message");
        } else if (auto* talk = Live<CharaTalkPopupScript>()) {
            target = talk->GetNode().FindDeep("message");
        } else if (auto* message = Live<MessagePopupScript>()) {
            target = message->GetNode().FindDeep("ok");
        }
        if (target == nullptr) {
            ++quiet;
            continue;
        }
        quiet = 0;
        if (++taps > 40) {
            return -1;
        }
        driver.TapAt(Driver::ScreenPlace(*target));
    }
    return taps;
}

/// The highlight's hole on the screen while it shows.
inline std::optional<Rect> Hole() {
    const auto* mask = Live<HighlightMask>();
    if (mask == nullptr) {
        return std::nullopt;
    }
    const Affine toScreen = UiLayout::ToWorld(mask->GetNode());
    const glm::vec2 centre = toScreen.Apply(mask->holeCentre);
    const glm::vec2 size = mask->holeSize;
    return Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

/// How much of the target's rectangle the hole leaves uncovered, as a share of the target's area (0 when the hole
/// frames it wholly).
inline float UncoveredShare(const Rect& hole, const Node& target) {
    const Rect rect = UiLayout::WorldRect(target);
    const Rect common = hole.Intersect(rect);
    const float area = rect.width * rect.height;
    return area > 0 ? 1.0F - common.width * common.height / area : 1.0F;
}

}  // namespace Vesk::Testing::TowerTutorial
