#pragma once

// The network-error screen, a canvas of the root object: it explains the last failure from the session's network
// status, and the player closes it with its one button. The root's error flow shows it and waits for it to close.

namespace Vesk {

class INetworkErrorScreen {
public:
    virtual ~INetworkErrorScreen() = default;

    /// Shows the screen, its texts filled from the session's network status.
    virtual void Init() = 0;
    /// True from Init until the player has closed it.
    virtual bool IsShow() const = 0;
};

}  // namespace Vesk
