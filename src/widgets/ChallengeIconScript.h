#pragma once

// The icon of a challenge mode (all towers, or one lead's towers). The stage popup shows the mode it plays; the
// theme event's challenge rows show one per lead, lit when that mode is cleared. It keeps nothing beyond its image.

#include <array>
#include <string>

#include "data/Constants.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;

class ChallengeIconScript : public Component {
public:
    Ref<Image> _iconImage;
    /// Cleared and not-cleared pictures; either may be empty, and then the status changes nothing.
    std::string _onIcon;
    std::string _offIcon;
    /// The modes' pictures in mode order: all towers, then Wimbleroot, Cheddowick, Pomberlyn, Bramblenut.
    std::array<std::string, 5> sprites{};

    /// Shows the picture of `mode`, one of the modes 1 to 5; any other changes nothing.
    void SetIcon(Constants::ChallengeMode mode);
    void SetIconStatus(bool cleared);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
