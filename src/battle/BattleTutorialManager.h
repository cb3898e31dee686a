#pragma once

// The player's first battle as a scripted lesson: one routine that shows system messages, help pages and a talk,
// points with a hand, cuts holes in the dark overlay around the control to use next, seeds the battle energy, pauses
// and resumes the battle, and waits for the player's moves. Progress is the user's tutorial phase: the routine
// moves it on after each message, and the battle's own parts move it when the player does what a phase asks.
//
// The controller owns the manager and runs its routine on itself, so the routine ends with the battle scene at the
// latest. It never fails: every step waits for a popup to close, a phase to pass or a time to elapse. Input blocks it
// holds are keyed by the manager.

#include <cstdint>

#include <glm/vec2.hpp>

#include "data/user/TutorialPhase.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class BattleManager;
class TutorialHandScript;

class BattleTutorialManager {
public:
    /// Where the lesson points, in world positions: the formation's first two icons, the two slots it fills and the
    /// wave start button; the boon choice's buttons lie in a band around `BOON_BAND_CENTRE`.
    static constexpr glm::vec2 FIRST_ICON{272.0F, -255.0F};
    static constexpr glm::vec2 SECOND_ICON{374.0F, -255.0F};
    static constexpr glm::vec2 FIRST_SLOT{-84.0F, -107.0F};
    static constexpr glm::vec2 SECOND_SLOT{-329.0F, -39.0F};
    static constexpr glm::vec2 START_BUTTON{-566.0F, -103.0F};
    static constexpr glm::vec2 BOON_BAND_CENTRE{320.0F, 80.0F};
    static constexpr glm::vec2 BOON_BAND_SIZE{640.0F, 150.0F};
    static constexpr glm::vec2 CIRCLE_SIZE{110.0F, 110.0F};

    /// The lesson, from the phase it finds on.
    Routine<> TutorialRoutine(Ref<BattleManager> battle);

    /// Opens the system message of `phase`, waits until it has closed, then moves the phase on.
    Routine<> ShowSystemMessage(TutorialPhase phase);
    /// Opens the help pages of `phase`'s group, waits until they have closed, then moves the phase on.
    Routine<> ShowUserHelp(TutorialPhase phase);
    /// Waits, frame by frame, until the phase has passed `phase`.
    static Routine<> WaitPhase(TutorialPhase phase);

private:
    void Proceed();
    void Pause(BattleManager& battle);
    void Resume(BattleManager& battle);
    void ShowBlocker();
    void HideBlocker();
    static void ShowCircle(glm::vec2 at);
    static void HideHighlight();
    static void RaiseEnergy(BattleManager& battle, int32_t below, int32_t to);
    /// The battle runs on for `seconds` of game time with input blocked; then the lesson moves on and the battle
    /// waits again.
    Routine<> RunBlocked(Ref<BattleManager> battle, double seconds);
};

}  // namespace Vesk
