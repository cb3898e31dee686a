#include "widgets/ChallengeIconScript.h"

#include "engine/Template.h"
#include "engine/ui/Graphic.h"

namespace Vesk {

VESK_SCRIPT(ChallengeIconScript);

void ChallengeIconScript::Bind(Binder& bind) {
    bind.Child("icon", _iconImage);
    sprites = {"ChallengeIcon/mode_1_on", "ChallengeIcon/mode_2_on", "ChallengeIcon/mode_3_on",
               "ChallengeIcon/mode_4_on", "ChallengeIcon/mode_5_on"};
}

void ChallengeIconScript::SetIcon(Constants::ChallengeMode mode) {
    const int index = static_cast<int>(mode) - 1;
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        return;
    }
    _iconImage->SetSprite(sprites[static_cast<size_t>(index)]);
}

void ChallengeIconScript::SetIconStatus(bool cleared) {
    if (_onIcon.empty() || _offIcon.empty()) {
        return;
    }
    _iconImage->SetSprite(cleared ? _onIcon : _offIcon);
}

}  // namespace Vesk
