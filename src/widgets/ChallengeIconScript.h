#pragma once

// The picture of a challenge mode: every tower, or the towers of one lead. The stage popup shows the selected mode's
// picture; a row of them (one for each lead) shows which modes of a stage are cleared.
//
// Guarantees: the icon draws on the image it stands on; a mode outside 1..5 and a status without both status
// pictures change nothing. The pictures are sprite addresses, copied, so a caller's text may go at once.

#include <array>
#include <string>
#include <string_view>

#include "data/Constants.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;

class ChallengeIconScript : public Component {
public:
    /// One picture for each mode, in the order ALL, WIMB, CHDW, POMB, BRNT.
    static constexpr std::array<std::string_view, 5> MODE_SPRITES = {
        "ChallengeIconAtlas/challenge_mode_all",  "ChallengeIconAtlas/challenge_mode_wimb",
        "ChallengeIconAtlas/challenge_mode_chdw", "ChallengeIconAtlas/challenge_mode_pomb",
        "ChallengeIconAtlas/challenge_mode_brnt",
    };

    Ref<Image> _iconImage;
    /// The cleared and not-cleared pictures; either may stay empty, and then the status shows nothing of its own.
    std::string _onIcon;
    std::string _offIcon;
    std::array<std::string, 5> sprites{std::string(MODE_SPRITES[0]), std::string(MODE_SPRITES[1]),
                                       std::string(MODE_SPRITES[2]), std::string(MODE_SPRITES[3]),
                                       std::string(MODE_SPRITES[4])};

    /// Shows the mode's picture (modes 1..5).
    void SetIcon(Constants::ChallengeMode mode);
    /// With both status pictures set, shows the cleared one or the other.
    void SetIconStatus(bool cleared);

protected:
    // The picture is found at binding, so an icon that is set while still hidden (its first activation comes later)
    // shows the right picture.
    void Bind(Binder& bind) override;
};

}  // namespace Vesk
