#pragma once

// The coin-bank button of the main scene. It stays hidden until the page host's start-up sequence has begun; from
// then on it shows, with a bobbing coin above it while the bank holds coins and a bobbing glow while a boost runs.
// A tap opens the coin bank's popup (by its template address) and waits until it closes. Its tweens end with it.

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace Vesk {

class IMainScript;

class IdleTreasureButtonScript : public Component {
public:
    static constexpr std::string_view POPUP_TEMPLATE = "Events/IdleTreasurePopup";

    Ref<Node> _childCoin;
    Ref<Node> _boostEffect;
    Ref<Node> _button;

    Routine<> OnClick();
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Tween _seq;
    Tween _boostEffectSeq;
    bool _hasMainScript = false;
};

}  // namespace Vesk
