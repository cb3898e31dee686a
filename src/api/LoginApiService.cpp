/*
 * Runs the title scene's login steps and the account transfer as coroutines. CreateUser installs a
 * UserData with the new id and uuid; the later login steps pick up the installed user, so one must
 * exist before they start. Login sets the session id and key, GetMasterJsons loads the tables, and
 * UsersShow writes the server's state into the user. Their gauge ranges join, each starting at the
 * constant where the one before ended. Login steps fail through FailChain, which also stops the
 * title scene, while the transfer routines leave that scene alone.
 */
#include "api/LoginApiService.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "api/ServiceSupport.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "data/api/AccountApi.h"
#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/IAbstractDataHolder.h"
#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"
#include "data/user/LoginSync.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "engine/Component.h"
#include "engine/net/HttpClient.h"
#include "framework/DownloadFile.h"
#include "framework/GameManager.h"
#include "framework/ILoadingProgressBlockerManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"
#include "platform/ButtonOpenUrlScript.h"

namespace Vesk::NetworkService::LoginApiService {

namespace {

// Counts hexadecimal digits, two for each of the key's 16 bytes. Login cuts the answer to this
// length and SessionKey insists on it.
constexpr size_t SESSION_ID_LENGTH = 32;

ILoadingProgressBlockerManager* Gauge() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->loadingProgressBlockerManager() : nullptr;
}

void SetGauge(int32_t percent) {
    if (ILoadingProgressBlockerManager* gauge = Gauge()) {
        gauge->SetProgressPercent(percent);
    }
}

IStorageManager* Storage() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->storageManager() : nullptr;
}

/// The failure of a chain step: the caller learns of it, the error screen opens, and the title scene's chain goes
/// no further.
Routine<> FailChain(std::shared_ptr<ApiOutcome> result, Ref<Component> titleScene) {
    // The outcome is settled before the scene's routines are stopped, because the chain that waits
    // for this step may be among them and could end without a result.
    co_await Detail::Fail(result);
    // Looked up after the wait, since the scene may have gone in the meantime; then there is
    // nothing left to stop.
    if (Component* scene = titleScene.Get()) {
        scene->StopAllRoutines();
    }
}

// Returns the wait object for a failed exchange too, so the caller has to check IsError before it
// reads the result.
template <ApiRequest R>
Routine<std::shared_ptr<NetworkYield<typename R::Response>>> SendWithGauge(INetworkManager* network, R request,
                                                                           int32_t startProgress,
                                                                           int32_t progressDiff) {
    Detail::LogLine("通信開始");
    std::shared_ptr<NetworkYield<typename R::Response>> api = network->Send(std::move(request));
    co_await WaitForWebRequest(api, startProgress, progressDiff);
    Detail::LogLine("通信終了");
    co_return api;
}

/// The session's body key from the login's session id: 32 hexadecimal digits read as 16 bytes.
std::optional<std::array<uint8_t, 16>> SessionKey(std::string_view sessionId) {
    if (sessionId.size() != SESSION_ID_LENGTH) {
        return std::nullopt;
    }
    std::optional<Bytes> bytes = StringExtension::FromHexString(sessionId);
    // Sixteen bytes are copied below whatever the decoder returned, so a shorter result must be
    // stopped here.
    if (!bytes || bytes->size() != 16) {
        return std::nullopt;
    }
    std::array<uint8_t, 16> key{};
    std::memcpy(key.data(), bytes->data(), key.size());
    return key;
}

// The one login step that needs no installed user. It builds a state from the answer's id and uuid
// and installs it, so that Login can hash them next; the server's full state arrives with
// UsersShow.
Routine<> CreateUserRoutine(INetworkManager* network, Ref<Component> titleScene, std::shared_ptr<ApiOutcome> result) {
    SetGauge(0);
    auto api = co_await SendWithGauge(network, Api::UsersCreateApiReq{}, 0, Constants::LoadProgressPercent::Login);
    if (api->IsError()) {
        co_await FailChain(result, titleScene);
        co_return;
    }
    const Api::UsersCreateApiRes answer = api->GetResult();
    if (IStorageManager* storage = Storage()) {
        storage->SaveUserData(std::to_string(answer.userId), answer.uuid);
    }
    auto user = std::make_shared<UserData>();
    user->userId = answer.userId;
    user->uuid = answer.uuid;
    UserData::Load(user);
    result->SetSuccess();
}

// Uses TakeUser and not TakeUserOrFail, because a missing user must also stop the title scene,
// which FailChain does. The session changes only at the end, so a failure on the way leaves the
// earlier session id and key in place.
Routine<> LoginRoutine(INetworkManager* network, Ref<Component> titleScene, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = Detail::TakeUser();
    if (!user) {
        co_await FailChain(result, titleScene);
        co_return;
    }
    SetGauge(Constants::LoadProgressPercent::Login);
    Api::LoginApiReq request;
    request.userId = user->userId;
    request.lang = LocalizeUtil::GetLangAsZuboqxIntValue();
    request.hash = Api::LoginApiReq::CreateHash(user->userId, user->uuid);
    request.deviceDetail = ButtonOpenUrlScript::Device().deviceModel;
    auto api =
        co_await SendWithGauge(network, std::move(request), Constants::LoadProgressPercent::Login,
                               Constants::LoadProgressPercent::GetMasterJsons - Constants::LoadProgressPercent::Login);
    if (api->IsError()) {
        co_await FailChain(result, titleScene);
        co_return;
    }
    // A longer id is cut to its first 32 characters, so an answer of 40 can still pass. A shorter
    // one stays as it is, and SessionKey then refuses it.
    const std::string sessionId = api->GetResult().sessionId.substr(0, SESSION_ID_LENGTH);
    const std::optional<std::array<uint8_t, 16>> key = SessionKey(sessionId);
    if (!key) {
        // The server never sends such an id; no request could be framed with it.
        Detail::LogLine("login answered without a usable session id");
        co_await FailChain(result, titleScene);
        co_return;
    }
    // Id and key come from the same cut string and are set with no co_await between them, so this
    // routine is never suspended with just one of them new.
    SessionData::Instance().sessionId = sessionId;
    NetworkManager::CRYPT_KEY = *key;
    result->SetSuccess();
}

/// The table a listed file is loaded into; none when the file matches none still waiting.
IAbstractDataHolder* TakeTable(std::vector<IAbstractDataHolder*>& candidates, const std::string& fileName) {
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        if ((*it)->GetJsonFileName() == fileName) {
            IAbstractDataHolder* table = *it;
            // The pointer is copied out first because erase invalidates the iterator. Taking the
            // table off the list means that a second file with the same name finds no table and is
            // skipped.
            candidates.erase(it);
            return table;
        }
    }
    return nullptr;
}

// Works in two stages: the metadata request gives the list of files, then each known file is
// downloaded and loaded before the next begins. A failed download ends the loop, and tables loaded
// before it keep their new content.
Routine<> MasterJsonsRoutine(INetworkManager* network, Ref<Component> titleScene, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = Detail::TakeUser();
    if (!user) {
        co_await FailChain(result, titleScene);
        co_return;
    }
    Api::MasterJsonMetadataApiReq request;
    request.userId = user->userId;
    auto api = co_await SendWithGauge(
        network, std::move(request), Constants::LoadProgressPercent::GetMasterJsons,
        Constants::LoadProgressPercent::JsonDownloadFileRun - Constants::LoadProgressPercent::GetMasterJsons);
    if (api->IsError()) {
        Detail::LogLine("Failed to get json metadatas");
        co_await FailChain(result, titleScene);
        co_return;
    }
    SessionData::Instance().networkStatus.MasterJsonVersion = api->GetMasterJsonVersion();
    const std::vector<Api::MasterJsonMetadataApiRes::MasterJson> files = api->GetResult().masterJsonList;

    std::vector<IAbstractDataHolder*> candidates = MasterTables::All();
    // Each listed file gets an equal share of the gauge. A span of 40 with 16 files gives 2.5
    // points each; an empty list gives 0, which avoids a division by zero.
    const double step = files.empty() ? 0.0
                                      : static_cast<double>(Constants::LoadProgressPercent::UsersShow -
                                                            Constants::LoadProgressPercent::JsonDownloadFileRun) /
                                            static_cast<double>(files.size());
    // Kept as a fraction so that the cut-off parts do not add up: with a step of 2.5 the files
    // start at offsets 0, 2, 5 and 7, where a whole step of 2 would fall behind.
    double position = Constants::LoadProgressPercent::JsonDownloadFileRun;
    for (const auto& file : files) {
        const std::string fileName = file.name + ".json";
        const bool isLocalize = fileName == "localize.json";
        const bool isSetting = fileName == SettingUtil::JSON_FILE_NAME;
        IAbstractDataHolder* table = (isLocalize || isSetting) ? nullptr : TakeTable(candidates, fileName);
        if (!isLocalize && !isSetting && table == nullptr) {
            Detail::LogLine(fileName + " was not loaded.");
            // An unknown file is no failure. Its share of the gauge is not added, so the bar may
            // stay short of UsersShow until the next step moves it.
            continue;
        }
        DownloadFile download(file.url, true, true, static_cast<int32_t>(std::trunc(position)),
                              static_cast<int32_t>(std::trunc(step)));
        co_await download.Run();
        position += step;
        if (download.IsError()) {
            Detail::LogLine("Failed to download " + fileName);
            co_await FailChain(result, titleScene);
            co_return;
        }
        if (isLocalize) {
            LocalizeUtil::Load(download.resultText());
        } else if (isSetting) {
            SettingUtil::Load(download.resultText());
        } else {
            table->Load(download.resultText());
        }
    }
    result->SetSuccess();
}

Routine<> UsersShowRoutine(INetworkManager* network, Ref<Component> titleScene, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = Detail::TakeUser();
    if (!user) {
        co_await FailChain(result, titleScene);
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    Api::UsersShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await SendWithGauge(
        network, std::move(request), Constants::LoadProgressPercent::UsersShow,
        Constants::LoadProgressPercent::SetAttributionUserId - Constants::LoadProgressPercent::UsersShow);
    if (api->IsError()) {
        co_await FailChain(result, titleScene);
        co_return;
    }
    UserDataLogic::ApplyUserShowApiRes(*user, api->GetResult(), now);
    UserData::Load(user);
    result->SetSuccess();
}

double TransferProgress(const NetworkYieldBase& api) {
    const std::shared_ptr<HttpTransfer>& transfer = api.asyncOperation();
    return transfer ? transfer->Progress() : 0.0;
}

}  // namespace

// While waiting, moves the gauge in whole points and only when the point changes. From 10 over a
// width of 20, progress 0.37 gives 7.4, cut to 7, so the gauge shows 17; at 0.39 it is still 7 and
// no call is made. The wait object is held by value so that it lives through each suspension.
Routine<> WaitForWebRequest(std::shared_ptr<NetworkYieldBase> api, int32_t startProgress, int32_t progressDiff) {
    int32_t shown = 0;
    while (api->KeepWaiting()) {
        if (api->asyncOperation()) {
            const auto step = static_cast<int32_t>(std::trunc(TransferProgress(*api) * progressDiff));
            if (step != shown) {
                SetGauge(startProgress + step);
                shown = step;
            }
        }
        co_await NextFrame{};
    }
    // A finished exchange is gone from the wait object; it ended complete, so the gauge takes the whole span.
    const double progress = api->asyncOperation() ? TransferProgress(*api) : 1.0;
    SetGauge(startProgress + static_cast<int32_t>(std::trunc(progress * progressDiff)));
}

ApiCall<> CreateUser(INetworkManager& networkManager, Ref<Component> titleScene) {
    return ApiCall<>::Make([&](auto result) { return CreateUserRoutine(&networkManager, titleScene, result); });
}

ApiCall<> Login(INetworkManager& networkManager, Ref<Component> titleScene) {
    return ApiCall<>::Make([&](auto result) { return LoginRoutine(&networkManager, titleScene, result); });
}

ApiCall<> GetMasterJsons(INetworkManager& networkManager, Ref<Component> titleScene) {
    return ApiCall<>::Make([&](auto result) { return MasterJsonsRoutine(&networkManager, titleScene, result); });
}

ApiCall<> UsersShow(INetworkManager& networkManager, Ref<Component> titleScene) {
    return ApiCall<>::Make([&](auto result) { return UsersShowRoutine(&networkManager, titleScene, result); });
}

}  // namespace Vesk::NetworkService::LoginApiService

namespace Vesk::NetworkService::TransferApiService {

namespace {

using Detail::Exchange;

// Serves both the show and the reset request; R must have a userId and an answer with a
// transferCode. The code is queued before SetSuccess, so a caller that sees success finds it
// there.
template <ApiRequest R>
Routine<> CodeRoutine(INetworkManager* network, std::shared_ptr<ApiResult<int64_t>> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    R request;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    result->queue.push_back(api->GetResult().transferCode);
    result->SetSuccess();
}

// Takes no installed user, as the account id comes from the caller. Each path queues one bool
// before it settles the outcome, so the queue can be read after a failure too.
Routine<> DeviceRoutine(INetworkManager* network, int32_t userId, int64_t transferCode,
                        std::shared_ptr<ApiResult<bool>> result) {
    Api::TransferApiReq request;
    request.userId = userId;
    request.transferCode = transferCode;
    auto api = co_await Exchange(network, std::move(request));
    if (api->IsError()) {
        // The transfer screen tells the player; the stored account stays.
        result->queue.push_back(false);
        result->SetFailure();
        co_return;
    }
    GameManager* game = GameManager::Instance();
    IStorageManager* storage = game != nullptr ? game->storageManager() : nullptr;
    // Without storage the account cannot be kept on the device, so this counts as a failure even
    // though the server has accepted the transfer.
    if (storage == nullptr) {
        result->queue.push_back(false);
        result->SetFailure();
        co_return;
    }
    // Changes the stored account alone; the UserData in memory is left as it was.
    storage->SaveUserData(std::to_string(userId), api->GetResult().uuid);
    result->queue.push_back(true);
    result->SetSuccess();
}

}  // namespace

ApiCall<int64_t> TransferCodeShow(INetworkManager& networkManager) {
    return ApiCall<int64_t>::Make(
        [&](auto result) { return CodeRoutine<Api::TransferCodeShowApiReq>(&networkManager, result); });
}

ApiCall<int64_t> TransferCodeReset(INetworkManager& networkManager) {
    return ApiCall<int64_t>::Make(
        [&](auto result) { return CodeRoutine<Api::TransferCodeResetApiReq>(&networkManager, result); });
}

ApiCall<bool> TransferDevice(INetworkManager& networkManager, int32_t userId, int64_t transferCode) {
    return ApiCall<bool>::Make(
        [&](auto result) { return DeviceRoutine(&networkManager, userId, transferCode, result); });
}

}  // namespace Vesk::NetworkService::TransferApiService
