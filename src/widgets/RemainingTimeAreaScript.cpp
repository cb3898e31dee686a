/*
 * Keeps the end time and drives the refresh, while a subclass's `Init` does the actual drawing of
 * the time left.
 */
#include "widgets/RemainingTimeAreaScript.h"

#include "core/Time.h"
#include "data/user/GameDay.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/ui/Widgets.h"

namespace Vesk {

void RemainingTimeAreaScript::Bind(Binder& bind) {
    Ref<Label> time;
    bind.Child("time", time);
    if (Label* label = time.Get()) {
        _timeText = label->GetNode().AddComponent<UiTextTime>();
    }
    Ref<Node> marker;
    bind.Optional("refreshOnCreate", marker);
    // Only the marker's presence counts: a template with a "refreshOnCreate" child turns the flag
    // on.
    onAwake = static_cast<bool>(marker);
}

void RemainingTimeAreaScript::OnCreate() {
    if (onAwake) {
        Init();
    }
}

void RemainingTimeAreaScript::OnFrame() {
    Init();
}

void RemainingTimeAreaScript::UseDaily() {
    // Worked out once per call, so the end does not move on to the following day by itself.
    _endTime = UserDataLogic::GetChangeDateTimeOffset(Clock::Now()).ToUnixMilliseconds();
}

}  // namespace Vesk
