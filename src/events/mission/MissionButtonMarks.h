#pragma once

// The small marks that sit on mission buttons and tabs.
//
// `MissionBadgeScript` shows a count of receivable missions, hidden at 0. `MissionButtonScript` keeps the first theme
// event it finds held and, from then on, shows its limited-missions mark while that event's shop period lasts and the
// event's type has limited missions; the kept event is never dropped. `MissionCanReceiveBadgeScript` waits for the
// user state and then, once, shows itself exactly when some mission of any category can be received. Each lives as
// long as the page that holds it; main thread only.

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

namespace Api {
struct EventData;
}

class Label;
class Node;

class MissionBadgeScript : public Component {
public:
    Ref<Label> _countText;

    /// At 0 or below the badge (the count label's parent) is hidden, else it shows the count.
    void SetCount(int32_t count);

    void Bind(Binder& bind) override;
};

class MissionButtonScript : public Component {
public:
    Ref<Node> _limitedImage;

    void ShowLimitedImage();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::shared_ptr<Api::EventData> _eventData;
};

class MissionCanReceiveBadgeScript : public Component {
public:
    void Init();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool _done = false;
};

}  // namespace Vesk
