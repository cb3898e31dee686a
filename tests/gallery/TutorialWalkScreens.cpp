// The tutorial followed picture by picture, as a new player meets it: each phase is reached from the splash by the
// player's own taps and drags (the journeys' player, who taps what the highlight shows and drags where the hand
// points), then pictured once what the phase shows (its hand, highlight, talk or message) has come up. Looking at
// them in order shows whether each hand and highlight sits on its target and no talk covers it.

#include <fmt/format.h>

#include "data/user/TutorialManager.h"
#include "engine/driver/Driver.h"
#include "gallery/GalleryScreen.h"
#include "harness/GameSession.h"
#include "journeys/TutorialPlayer.h"

namespace Vesk {
namespace {

/// Time for what a phase shows to come up: a talk's slide, a highlight's fade, a hand's first stroke, and the boons'
/// entrance, the longest of them.
constexpr double SETTLE_SECONDS = 3.0;

const bool REGISTERED = [] {
    for (int32_t number = 1; number < static_cast<int32_t>(TutorialPhase::_100_COMPLETE); ++number) {
        const TutorialPhase phase = TutorialManager::GetTutorialPhase(number);
        if (static_cast<int32_t>(phase) != number) {
            continue;  // no phase has this number
        }
        RegisterGalleryGameScreen(fmt::format("tutorial_walk_{:02}", number), [phase](Testing::GameSession& session) {
            if (!session.StartFromSplash()) {
                return;
            }
            Testing::Player player(session);
            if (player.PlayUntil(phase)) {
                session.driver().StepSeconds(SETTLE_SECONDS);
            }
        });
    }
    return true;
}();

}  // namespace
}  // namespace Vesk
