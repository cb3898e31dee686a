#pragma once

// The title scene's four server steps, and account transfer.
//
// The login chain creates a user when the device holds none, logs in (which sets the session id and the body key of
// every later request), reloads the master tables the server lists, and fetches the whole user state. Each step
// drives the loading gauge while it waits. A step that fails reports Failure, shows the network-error screen and
// stops the title scene's routines, so no later step runs on a half-made state. A login answer whose session id is
// not 32 hexadecimal digits is such a failure. The session id and key are never logged.

#include <cstdint>
#include <memory>

#include "api/ApiCall.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {
class Component;
class INetworkManager;
class NetworkYieldBase;
}  // namespace Vesk

namespace Vesk::NetworkService::LoginApiService {

/// Creates an account, keeps its id and uuid on the device and installs a new user state for it.
ApiCall<> CreateUser(INetworkManager& networkManager, Ref<Component> titleScene);
/// Logs the installed user in: sets the session id and the body key.
ApiCall<> Login(INetworkManager& networkManager, Ref<Component> titleScene);
/// Fetches the listed master files, in order, over their tables.
ApiCall<> GetMasterJsons(INetworkManager& networkManager, Ref<Component> titleScene);
/// Fills the installed user state from users/show.
ApiCall<> UsersShow(INetworkManager& networkManager, Ref<Component> titleScene);

/// Waits for the request, moving the gauge from `startProgress` over `progressDiff` as the transfer advances.
Routine<> WaitForWebRequest(std::shared_ptr<NetworkYieldBase> api, int32_t startProgress, int32_t progressDiff);

}  // namespace Vesk::NetworkService::LoginApiService

namespace Vesk::NetworkService::TransferApiService {

/// The account's transfer code.
ApiCall<int64_t> TransferCodeShow(INetworkManager& networkManager);
/// A new transfer code for the account.
ApiCall<int64_t> TransferCodeReset(INetworkManager& networkManager);
/// Takes the account `userId` over on this device: the queue holds true after the device keeps the new account, and
/// false when the server refused (no error screen; the stored account and the user state stay as they were).
ApiCall<bool> TransferDevice(INetworkManager& networkManager, int32_t userId, int64_t transferCode);

}  // namespace Vesk::NetworkService::TransferApiService
