/*
 * Links clicks on a neighbouring Button to a sound effect, and finds an effect by its name with a
 * linear scan over the enum.
 */
#include "framework/ui/ButtonSePlayScript.h"

#include "core/Fault.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "framework/popup/UiManagers.h"

namespace Vesk {

std::optional<ISoundManager::Se> ButtonSePlayScript::FindSe(std::string_view name) {
    for (int32_t se = 0; se < ISoundManager::SE_COUNT; ++se) {
        if (ISoundManager::SeName(static_cast<ISoundManager::Se>(se)) == name) {
            return static_cast<ISoundManager::Se>(se);
        }
    }
    return std::nullopt;
}

void ButtonSePlayScript::OnCreate() {
    auto* button = GetNode().GetComponent<Button>();
    if (button == nullptr) {
        ReportFault("a button sound on '" + GetNode().Name() + "', which is no button");
        return;
    }
    // The sound is read at the click, not captured here, so a `_sound` set after creation still
    // counts.
    button->onClick.AddListener(*this, [this] { UiManagers::PlaySe(static_cast<int>(_sound)); });
}

}  // namespace Vesk
