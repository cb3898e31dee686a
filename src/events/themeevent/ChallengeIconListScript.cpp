#include "events/themeevent/ChallengeIconListScript.h"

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
            const int32_t mode = static_cast<int32_t>(i) + 2;
            icon->_onIcon = fmt::format("ChallengeIcon/mode_{}_on", mode);
            icon->_offIcon = fmt::format("ChallengeIcon/mode_{}_off", mode);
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
