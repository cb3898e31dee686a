#pragma once

// The player's own calls: level-up, the two stamina heals, a story read, and deleting the account. Each operation
// returns its call (ApiCall.h); the user state changes only after the server accepted, except the story mark, which
// is made before sending and stays when the call fails.

#include <cstdint>

#include "api/ApiCall.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::UserApiService {

/// One level up at now; the level-up popup opens only when a next level exists.
ApiCall<> UserLevelUp(INetworkManager& networkManager);
/// The settings' heal amount for the settings' jewel cost, free jewels first.
ApiCall<> StaminaHealByJewel(INetworkManager& networkManager);
/// The video heal; `videoSkipped` when the monthly pass skipped the video.
ApiCall<> StaminaHealByVideo(INetworkManager& networkManager, bool videoSkipped);
/// Marks the story read in the story log at once, then tells the server.
ApiCall<> StoryComplete(INetworkManager& networkManager, int32_t storyId);
/// Deletes the account on the server; the caller forgets the stored account afterwards.
ApiCall<> UserDelete(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::UserApiService
