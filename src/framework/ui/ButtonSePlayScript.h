#pragma once

// Plays an effect each time the button beside it is clicked. The listener is added when the component is created
// and ends with it.

#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class ButtonSePlayScript final : public Component {
public:
    ISoundManager::Se _sound = ISoundManager::Se::Ok;

    /// The effect of that name ("Ok", "Gacha_Open"); none for a name that is not an effect.
    static std::optional<ISoundManager::Se> FindSe(std::string_view name);

protected:
    void OnCreate() override;
};

}  // namespace Vesk
