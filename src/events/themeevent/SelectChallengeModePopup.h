#pragma once

// The popup in which the player picks the challenge mode of a challenge stage: all towers, or only the towers of one
// of the four leads. The four lead modes open once the all-towers mode is cleared on the stage; each row shows
// whether its own mode is cleared. The opener reads `IsSelect` and `SelectChallengeMode` once the popup has closed
// (it keeps the script alive through a shared pointer for that).

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "data/Constants.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class ChallengeIconScript;
class Label;
class Node;
class Selectable;

class SelectChallengeModeListItemScript : public Component {
public:
    /// The mode index of the row, 0 (all towers) to 4; the popup sets it from the row's place.
    int32_t _challengeModeNum = 0;
    Ref<Node> _clearImage;
    Ref<Node> _lockObj;
    Ref<Selectable> _button;
    Ref<Label> _label;
    Ref<ChallengeIconScript> _icon;

    /// Shows the lock and the cleared mark; the callback is kept only when the row may be picked.
    void Init(int32_t stageId, std::function<void(int32_t)> clickAction);
    void OnClick();

    void Bind(Binder& bind) override;

private:
    std::function<void(int32_t)> _clickAction;
    bool _locked = false;
};

class SelectChallengeModePopupScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/SelectChallengeModePopup";
    static constexpr size_t MODE_COUNT = 5;

    std::array<Ref<SelectChallengeModeListItemScript>, MODE_COUNT> _listItems;
    Constants::ChallengeMode SelectChallengeMode = Constants::ChallengeMode::OFF;
    bool IsSelect = false;

    void Init(int32_t stageId);
    /// A row was picked: its index becomes the mode (index + 1) and the popup closes.
    void OnListItemClick(int32_t challengeMode);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
