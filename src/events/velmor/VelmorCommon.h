#pragma once

// What the collaboration's screens share: the finished message, the popup host, a held block, and showing a popup
// made from a template until it closes. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace Vesk {

class Component;
class IBlockerManager;
class INetworkManager;
class IPopupManager;
class PopupScript;

namespace VelmorScreens {

IPopupManager* Popups();
IBlockerManager* Blockers();
INetworkManager* Network();

/// The collaboration has ended: the message every action that needs it answers with.
Routine<> ShowFinishedEventMessage();

/// Shows the popup and waits until it has closed; ends at once without a popup manager.
Routine<> ShowAndWait(PopupScript* popup);

/// A schedule time on screen: local time as "MM/dd HH:mm".
std::string LocalDate(int64_t unixMilliseconds);

/// Blocks input and the back key, with the wait indicator, for as long as it lives; the key is its owner.
class HeldBlock {
public:
    explicit HeldBlock(const Component& owner);
    ~HeldBlock();
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;

private:
    const void* _key;
};

}  // namespace VelmorScreens
}  // namespace Vesk
