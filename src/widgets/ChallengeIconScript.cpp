/*
 * Swaps the sprite of the image on its own node, either by challenge mode or by cleared status;
 * the later call wins, as both draw on the same image.
 */
#include "widgets/ChallengeIconScript.h"

#include "engine/Template.h"
#include "engine/ui/Graphic.h"

namespace Vesk {

void ChallengeIconScript::Bind(Binder& /*bind*/) {
    _iconImage = GetComponent<Image>();
}

void ChallengeIconScript::SetIcon(Constants::ChallengeMode mode) {
    // ALL, mode 1, takes sprite 0 and BRNT, mode 5, sprite 4; a mode of 0 gives -1 and is turned
    // away below.
    const auto index = static_cast<int32_t>(mode) - 1;
    Image* image = _iconImage.Get();
    if (image == nullptr || index < 0 || index >= static_cast<int32_t>(sprites.size())) {
        return;
    }
    image->SetSprite(sprites.at(static_cast<size_t>(index)));
}

void ChallengeIconScript::SetIconStatus(bool cleared) {
    Image* image = _iconImage.Get();
    if (image == nullptr || _onIcon.empty() || _offIcon.empty()) {
        return;
    }
    image->SetSprite(cleared ? _onIcon : _offIcon);
}

VESK_SCRIPT(ChallengeIconScript);

}  // namespace Vesk
