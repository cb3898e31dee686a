#pragma once

// The root object's managers as the stage screens reach them, and the block key a flow holds while it waits.
//
// The popup, blocker, balloon and sound managers are the ones the UI layer has installed (the root's, or a test's);
// the network manager is the root's. Each may be null when there is no root: a caller that needs one does nothing.
// A `BlockScope` holds its key with the wait indicator from its making to its end, however the routine holding it
// ends, so a flow never leaves the screen blocked. Main thread only.

#include <string_view>

#include "framework/IBlockerManager.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class IPopupManager;
class INetworkManager;

namespace StageServices {

IPopupManager* Popups();
IBlockerManager* Blocker();
INetworkManager* Network();
void PlaySe(ISoundManager::Se se);
void PlayBgm(ISoundManager::Bgm bgm);
/// Whether the package is a debug package (no root: not one), which is what shows the developers' shortcuts.
bool IsDebugPackage();
/// Whether the content holds the template at `address`. A screen that another part of the game builds is opened by
/// its address; until it is there, the control that would open it is not shown.
bool HasTemplate(std::string_view address);

}  // namespace StageServices

class BlockScope {
public:
    explicit BlockScope(const void* key, bool useWait = true);
    ~BlockScope();
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;
    /// Lets the key go before the scope ends; the end then does nothing.
    void Release();

private:
    const void* _key;
    bool _held = false;
};

}  // namespace Vesk
