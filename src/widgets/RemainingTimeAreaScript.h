#pragma once

// An area that counts down to an end time on a duration label: the daily shop's reset, the missions' end. The page
// that shows it sets the end; the area refreshes every frame, and once when it is created if its template asks.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class UiTextTime;

class RemainingTimeAreaScript : public Component {
public:
    Ref<UiTextTime> _timeText;
    /// Set in the template: refresh once when created.
    bool onAwake = false;

    /// Ends at the next change of the game day.
    void UseDaily();
    void SetEndTime(int64_t endTime) { _endTime = endTime; }
    int64_t EndTime() const { return _endTime; }
    /// Shows the time left now.
    virtual void Init() = 0;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

    /// Unix ms.
    int64_t _endTime = 0;
};

}  // namespace Vesk
