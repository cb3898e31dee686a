#pragma once

// The row of the four lead modes' icons on a theme event's challenge stage: each lit when its mode is cleared there.

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class ChallengeIconScript;

class ChallengeIconListScript : public Component {
public:
    /// Wimbleroot, Cheddowick, Pomberlyn, Bramblenut.
    std::array<Ref<ChallengeIconScript>, 4> _challengeIcons;

    void Init(int32_t stageId);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
