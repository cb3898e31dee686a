#pragma once

// A new player who does what the tutorial asks, one move at a time, by taps and drags alone: the title's tap, the
// talks, messages and help read, each drag the tutorial's hand shows, and each tap into the highlight's hole; with no
// highlight, the front popup's own button that moves on. The journeys play the tutorial with it, and the gallery
// follows it picture by picture.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "BattleJourney.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TutorialHandScript.h"
#include "data/Constants.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "framework/popup/PopupScript.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Testing {

/// Frames to let pass after each move, so the next look sees what the move opened.
constexpr int SETTLE_FRAMES = 20;
/// Game seconds a phase may stand without the player's moves taking it on before the road counts as stranded.
constexpr double STRANDED_SECONDS = 240;

inline TutorialPhase Phase() {
    const auto user = UserData::Instance();
    return user != nullptr ? user->tutorialPhase.value() : TutorialPhase::_X_INVALID;
}

inline int32_t PhaseNumber() {
    return static_cast<int32_t>(Phase());
}

inline std::string ActiveSceneName() {
    return Engine::Instance().ActiveScene().Name();
}

/// The centre of the part of `node`'s rectangle that lies inside the hole, if any does.
inline std::optional<glm::vec2> InsideHole(const Node& node, glm::vec2 centre, glm::vec2 size) {
    const Rect rect = UiLayout::WorldRect(node);
    const float left = std::max(rect.x, centre.x - size.x / 2);
    const float right = std::min(rect.x + rect.width, centre.x + size.x / 2);
    const float bottom = std::max(rect.y, centre.y - size.y / 2);
    const float top = std::min(rect.y + rect.height, centre.y + size.y / 2);
    if (left >= right || bottom >= top) {
        return std::nullopt;
    }
    return glm::vec2{(left + right) / 2, (bottom + top) / 2};
}

inline bool Usable(const Node* node) {
    if (node == nullptr || !node->ActiveInHierarchy()) {
        return false;
    }
    const auto* button = node->GetComponent<Button>();
    return button == nullptr || button->IsInteractable();
}

/// Taps away what the tutorial gives to read: a system message, a help page (on to its next page) or a talk. What
/// was read ("message", "help", "talk"), or empty when nothing was shown.
inline std::string ReadTutorialText(Driver& d) {
    // A system message is tapped before any story in front of the tutorial.
    if (auto* message = FrontMost<SystemMessageWindowScript>()) {
        d.Tap(message->GetNode());
        return "message";
    }
    return TapStoryInFront(d);
}

/// The formation icon under the start of the tutorial hand's drag, or null.
inline DragTowerScript* IconUnderTheHand(const BattleManager& battle, const TutorialHandScript& hand) {
    for (const auto& icon : battle.formationIcons) {
        if (icon.Get() != nullptr &&
            glm::length(Driver::ScreenPlace(icon->GetNode()) - WorldOnScreen(hand.From())) < 30.0F) {
            return icon.Get();
        }
    }
    return nullptr;
}

/// With the boon choice open, taps the choice that the highlight's hole shows (the lesson's band cuts its hole over
/// one of them): "boon" once tapped, empty while none lies in the hole. Nothing when no boon choice is open.
inline std::optional<std::string> ChooseTheBoonInTheHole(Driver& d, glm::vec2 centre, glm::vec2 size) {
    auto* boons = FrontMost<PomberlynPopupScript>();
    if (boons == nullptr) {
        return std::nullopt;
    }
    for (const auto& choice : boons->_selectItem) {
        if (choice->GetNode().ActiveInHierarchy() && choice->_button->IsInteractable()) {
            if (const auto at = InsideHole(choice->_button->GetNode(), centre, size)) {
                const auto result = d.TapAt(*at);
                EXPECT_TRUE(result) << result.problem;
                return "boon";
            }
        }
    }
    return std::string();
}

/// A player who does what the screen asks, one move at a time.
class Player {
public:
    explicit Player(GameSession& session) : _session(session) {}

    /// One move; what it did, or empty when there was nothing to do.
    std::string Move() {
        Driver& d = _session.driver();
        if (ActiveSceneName() == Constants::Scenes::TitleScene) {
            if (Node* area = d.Find("tapArea"); Usable(area)) {
                (void)d.Tap(*area);
                return "title";
            }
        }
        if (std::string read = ReadTutorialText(d); !read.empty()) {
            return read;
        }
        if (auto* hand = FrontMost<TutorialHandScript>()) {
            if (auto* battle = BattleManager::Instance()) {
                if (DragTowerScript* icon = IconUnderTheHand(*battle, *hand)) {
                    const auto result = d.Drag(icon->GetNode(), WorldOnScreen(hand->To()));
                    EXPECT_TRUE(result) << result.problem << " at phase " << PhaseNumber();
                    return "drag";
                }
            }
        }
        if (const auto hole = HighlightHole()) {
            const auto [centre, size] = *hole;
            if (auto boon = ChooseTheBoonInTheHole(d, centre, size)) {
                return *boon;
            }
            const auto result = d.TapAt(centre);
            return fmt::format("hole {:.0f},{:.0f}{}", centre.x, centre.y, result ? "" : "(" + result.problem + ")") +
                   result.receiver;
        }
        // No highlight: the front popup's own button that moves on.
        for (const char* name : {"next", "okButton", "ok", "OK", "closeButton", "close", "skip", "screen"}) {
            if (Node* button = d.Find(name); Usable(button)) {
                if (d.Tap(*button)) {
                    return name;
                }
            }
        }
        return {};
    }

    /// Moves until the phase reaches `until` (or passes it); false, with the trail in the failure, when it stands
    /// still too long. `stray` is called between the moves.
    bool PlayUntil(TutorialPhase until, const std::function<void()>& stray = {}) {
        Driver& d = _session.driver();
        TutorialPhase last = Phase();
        double still = 0;
        while (Phase() == TutorialPhase::_X_INVALID || TutorialManager::IsBefore(Phase(), until)) {
            const std::string move = Move();
            if (!move.empty()) {
                Remember(fmt::format("{}@{}", move, PhaseNumber()));
                d.Step(SETTLE_FRAMES);
                still += SETTLE_FRAMES * d.FrameSeconds();
                if (stray) {
                    stray();
                }
            } else {
                d.Step(2);
                still += 2 * d.FrameSeconds();
            }
            if (Phase() != last) {
                last = Phase();
                still = 0;
            }
            if (still > STRANDED_SECONDS) {
                ADD_FAILURE() << "stranded at phase " << PhaseNumber() << " in " << ActiveSceneName() << ", popup "
                              << (FrontMost<PopupScript>() ? FrontMost<PopupScript>()->GetNode().Name() : "none")
                              << " (" << Buttons() << "); last moves: " << Trail();
                return false;
            }
        }
        return true;
    }

    /// The names of the live buttons in the front popup, for a stranded road's report.
    static std::string Buttons() {
        std::string names;
        if (const auto* popup = FrontMost<PopupScript>()) {
            for (const Button* button : popup->GetNode().GetComponentsInChildren<Button>()) {
                if (button->GetNode().ActiveInHierarchy()) {
                    const glm::vec2 at = Driver::ScreenPlace(button->GetNode());
                    names += fmt::format("{}@{:.0f},{:.0f}{} ", button->GetNode().Name(), at.x, at.y,
                                         button->IsInteractable() ? "" : "(off)");
                }
            }
        }
        return names;
    }

    /// Taps through the title until the main scene's host is live: the login chain has applied the server's user
    /// state by then. False after `limitSeconds`.
    bool PlayIntoMainScene(double limitSeconds = 60) {
        Driver& d = _session.driver();
        double waited = 0;
        while (!InMainScene()) {
            if (waited > limitSeconds) {
                ADD_FAILURE() << "the main scene did not open after a restart; in " << ActiveSceneName();
                return false;
            }
            if (ActiveSceneName() == Constants::Scenes::TitleScene) {
                if (Node* area = d.Find("tapArea"); Usable(area)) {
                    (void)d.Tap(*area);
                }
            }
            d.Step(SETTLE_FRAMES);
            waited += SETTLE_FRAMES * d.FrameSeconds();
        }
        return true;
    }

    static bool InMainScene() {
        const IMainScript* host = IMainScript::GetCurrentMainScript();
        return ActiveSceneName() == Constants::Scenes::MainScene && host != nullptr && host->isMainSceneLoaded();
    }

    std::string Trail() const {
        std::string text;
        for (const auto& move : _moves) {
            text += move + " ";
        }
        return text;
    }

private:
    void Remember(std::string move) {
        _moves.push_back(std::move(move));
        if (_moves.size() > 40) {
            _moves.erase(_moves.begin());
        }
    }

    GameSession& _session;
    std::vector<std::string> _moves;
};

}  // namespace Vesk::Testing
