/*
 * Fills the row in two steps: binding gives each icon its sprites and its mode, and Init then sets
 * each icon's status from the user's clears on one stage. With no user, the icons are all unlit.
 */
#include "events/themeevent/ChallengeIconListScript.h"

#include <string>

#include <fmt/format.h>

#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "widgets/ChallengeIconScript.h"

namespace Vesk {

VESK_SCRIPT(ChallengeIconListScript);

void ChallengeIconListScript::Bind(Binder& bind) {
    for (size_t i = 0; i < _challengeIcons.size(); ++i) {
        bind.Child(fmt::format("icon{}", i), _challengeIcons[i]);
    }
    // Each icon shows its lead's mode, lit or not. Set here, as the row may be filled before it is first active.
    for (size_t i = 0; i < _challengeIcons.size(); ++i) {
        if (ChallengeIconScript* icon = _challengeIcons[i].Get()) {
            const std::string lit(ChallengeIconScript::MODE_SPRITES[i + 1]);
            icon->_onIcon = lit;
            icon->_offIcon = lit + "_off";
            // The numbering shifts by one between uses: icon0 takes MODE_SPRITES[1] and mode value
            // 2, while Init asks for its clear under index 1, because index 0 stands for the
            // all-towers mode.
            icon->SetIcon(static_cast<Constants::ChallengeMode>(i + 2));
        }
    }
}

void ChallengeIconListScript::Init(int32_t stageId) {
    const auto user = UserData::Instance();
    for (size_t i = 0; i < _challengeIcons.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i) + 1;
        _challengeIcons[i]->SetIconStatus(user != nullptr &&
                                          UserDataLogic::HasChallengeStageCleared(*user, stageId, index));
    }
}

}  // namespace Vesk
