/*
 * Runs the client and a server process of its own inside one test, and lets the test drive both.
 * The constructor starts the server on a data folder and then the client against it. The server
 * follows the driver's clock, so both sides share one time. Client state lives largely in
 * process-wide singletons, so stopping and starting a client goes through one fixed teardown and
 * one fixed setup. Server accounts are changed in its database while it is down, after which the
 * client logs in again. Steps that go wrong mostly leave a line in `faults` and return false or an
 * empty value.
 */
#include "harness/GameSession.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "api/LoginApiService.h"
#include "api/TutorialApiService.h"
#include "app/GameStart.h"
#include "data/Constants.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioAssets.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"
#include "framework/PackageSetting.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "platform/PlatformIapManager.h"
#include "platform/PlatformServices.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Testing {

using NetworkService::ApiCall;

namespace {

/// How long one server step of the login chain may take, in game seconds.
constexpr double STEP_LIMIT_SECONDS = 20;

}  // namespace

// A constructor has no result to return, so trouble with the keys or the server goes into `faults`
// and the setup carries on; a test learns of it there.
GameSession::GameSession(GameSessionOptions options) : _options(std::move(options)) {
    _content = Assets::ContentFolderOfProgram();
    // The master tables fall back on their packaged copies, as the game's own start sets them up.
    MasterContent::SetRoot(_content);
    std::string error;
    if (!GameStart::InstallKeys(_content, error)) {
        faults.push_back("the built content's keys: " + error);
    }
    _server = std::make_unique<ServerProcess>(_data.Path() / "server", _content);
    if (!_server->Listening()) {
        faults.push_back("the server did not start: " + _server->Errors());
    }
    // Time and seed reach the server before the client exists, so the first request already meets
    // the chosen clock and random sequence.
    _server->Control("time " + std::to_string(_options.startUnixMilliseconds));
    _server->Control("seed " + std::to_string(_options.seed));
    StartClient(_options.startUnixMilliseconds);
}

// Builds a whole client whose clock begins at `unixMilliseconds`. It expects `_server` to be set,
// since it asks for the port, and no earlier client to be standing. The constructor calls it once,
// and every restart calls it again after `StopClient`.
void GameSession::StartClient(std::int64_t unixMilliseconds) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The lambda holds its own copy of the language, so the provider doesn't depend on the options
    // staying unchanged.
    LocalizeUtil::SetSystemLanguageProvider([language = _options.deviceLanguage] { return language; });
    _http = std::make_unique<HttpClient>();
    _assets = std::make_unique<Assets>(_content, _http.get());
    // Each device number has its own folder: 0 gives "device", 2 gives "device2". Returning to a
    // number therefore finds the files that device left behind.
    _store = std::make_unique<KeyValueStore>(
        _data.Path() / (_device == 0 ? std::string("device") : "device" + std::to_string(_device)));
    _audio = std::make_unique<Audio>();
    RegisterAudioLoaders(*_assets, *_audio);
    // The services are handed over as plain pointers and stay owned by this session, which is why
    // `StopClient` uninstalls them before it destroys them.
    FrameworkServices::Install(
        {.http = _http.get(), .assets = _assets.get(), .store = _store.get(), .audio = _audio.get()});
    GameStart::UseContent(_content);
    GameStart::WireLayers();
    // A new client must not inherit a login: the session, the user and the key are static and
    // would otherwise survive from the client before it.
    SessionData::Clear();
    UserData::ResetInstance();
    NetworkManager::CRYPT_KEY = {};
    PointAtServer();

    DriverOptions driverOptions;
    driverOptions.startUnixMilliseconds = unixMilliseconds;
    driverOptions.seed = _options.seed;
    // The bare scene gets no content at all; every other name is built as the game builds it.
    driverOptions.buildScene = [](std::string_view sceneName) {
        if (sceneName != BARE_SCENE) {
            GameStart::BuildScene(sceneName);
        }
    };
    driverOptions.http = _http.get();
    driverOptions.assets = _assets.get();
    driverOptions.contentRoot = _content.string();
    driverOptions.drawEveryFrame = _options.drawEveryFrame;
    // Passes the driver's time on to the server. While the server is down there is no process to
    // tell, and the restart sends the current time itself.
    driverOptions.onClock = [this](std::int64_t now) {
        if (!_serverStopped) {
            _server->Control("time " + std::to_string(now));
        }
    };
    GameManager::ResetForTesting();
    // Sprites cached by an earlier session belong to its renderer; this driver draws with a new one.
    UiResourceUtil::ClearSpriteCache();
    _driver = std::make_unique<Driver>(std::move(driverOptions));
}

// Needed after each server start, because the port belongs to the process. The `serverAddress`
// option may turn the port into another address; without it the loopback address is used.
void GameSession::PointAtServer() {
    PackageSetting::SetLocalServerUrl(_options.serverAddress ? _options.serverAddress(_server->Port())
                                                             : "http://127.0.0.1:" + std::to_string(_server->Port()));
    Constants::SERVER_NAME = PackageSetting::LocalServerUrl();
}

// The client goes first, because its clock callback still reaches for `_server`.
GameSession::~GameSession() {
    StopClient();
    _server.reset();
}

// Undoes `StartClient` roughly in reverse. The server, the data folder and the device number stay,
// so a following `StartClient` carries on with the same accounts and device files.
void GameSession::StopClient() {
    // The scenes and the root go first, then the services they stand on.
    _driver.reset();
    GameManager::ResetForTesting();
    // The cached pictures stand on this session's assets and textures; the next session loads its own.
    UiResourceUtil::ClearSpriteCache();
    // Uninstalled before the objects are destroyed, so no installed pointer outlives its service.
    // The assets then go before the HTTP client they were built with.
    FrameworkServices::Install({});
    _audio.reset();
    _store.reset();
    _assets.reset();
    _http.reset();
    UserData::ResetInstance();
    SessionData::Clear();
    // Missions waiting for the toast, and the store with the purchases it was in the middle of, die with the process
    // they lived in; the next session is a new start, whose store keeps its purchases beside its own device files.
    MissionAnnouncementQueue::Clear();
    NetworkService::PlatformIapManager::ResetInstance();
    PlatformServices::ForgetStore();
    // The tables came from this session's server; the next test brings its own.
    MasterTables::ClearAll();
    MasterContent::SetReader(nullptr);
    MasterText::SetProvider({});
    LocalizeUtil::SetSystemLanguageProvider({});
}

// Restarts only the client, as if the player closed and reopened the game; the server runs on.
// True once the title scene is reached.
bool GameSession::RestartGame(double limitSeconds) {
    // Read before `StopClient` destroys the driver. A session begun at T and played for 5 seconds
    // goes on at T + 5000 rather than at T.
    const std::int64_t now = _driver->UnixMilliseconds();
    StopClient();
    StartClient(now);
    return StartFromSplash(limitSeconds);
}

bool GameSession::SwitchDevice(int device, double limitSeconds) {
    const std::int64_t now = _driver->UnixMilliseconds();
    StopClient();
    // Set between stop and start, because `StartClient` picks the storage folder by this number.
    _device = device;
    StartClient(now);
    return StartFromSplash(limitSeconds);
}

// Restarts both sides on the same server folder, so the accounts remain. When the new server
// doesn't listen, it returns false with no client standing, and the driver must not be used.
bool GameSession::RestartGameAndServer(double limitSeconds) {
    const std::int64_t now = _driver->UnixMilliseconds();
    StopClient();
    _server->Stop();
    _server = std::make_unique<ServerProcess>(_data.Path() / "server", _content);
    if (!_server->Listening()) {
        faults.push_back("the server did not start again: " + _server->Errors());
        return false;
    }
    // Cleared before the client starts, or its clock callback would keep holding back the time.
    _serverStopped = false;
    _server->Control("time " + std::to_string(now));
    _server->Control("seed " + std::to_string(_options.seed));
    StartClient(now);
    return StartFromSplash(limitSeconds);
}

// Returns the "show" part of the account as the server has stored it, not as the client holds it.
// The database is opened read-only. An unknown id gives an empty string and a fault.
std::string GameSession::StoredShow(std::int32_t userId) {
    SQLite::Database db((_data.Path() / "server" / "vesk.db").string(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT state FROM accounts WHERE user_id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) {
        faults.push_back("the server has no account " + std::to_string(userId));
        return {};
    }
    return nlohmann::json::parse(query.getColumn(0).getString())["show"].dump();
}

nlohmann::json GameSession::StoredPlayerShow() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    if (user == nullptr) {
        faults.emplace_back("no signed-in account to read");
        return {};
    }
    const std::string stored = StoredShow(user->userId);
    // An empty text is no valid JSON and parsing it would throw, so a missing account becomes a
    // null value here.
    return stored.empty() ? nlohmann::json() : nlohmann::json::parse(stored);
}

bool GameSession::StartFromSplash(double limitSeconds) {
    GameStart::LoadFirstScene();
    return _driver->StepUntil([] { return Engine::Instance().ActiveScene().Name() == Constants::Scenes::TitleScene; },
                              limitSeconds);
}

// Starts the routine on the root object and steps the game until `settled` holds. True means only
// that the call has ended; callers look at its result for success. `step` names the call in the
// fault.
bool GameSession::RunOnRoot(Routine<> routine, const std::function<bool()>& settled, const std::string& step) {
    GameManager* root = GameManager::Instance();
    if (root == nullptr) {
        faults.push_back(step + ": there is no root object");
        return false;
    }
    (void)root->StartRoutine(std::move(routine));
    if (!_driver->StepUntil(settled, STEP_LIMIT_SECONDS)) {
        faults.push_back(step + ": no answer within " + std::to_string(STEP_LIMIT_SECONDS) + " s");
        return false;
    }
    return true;
}

bool GameSession::SignUp() {
    // Signing up also works without a scene loaded first: the root is created here and given one
    // frame before its network manager is used.
    if (GameManager::Instance() == nullptr) {
        GameManager::InstantiateRootTemplate(StandardRootWithUi);
        _driver->Step();
    }
    INetworkManager& network = *GameManager::Instance()->networkManager();
    const Ref<Component> host(GameManager::Instance());
    using namespace NetworkService::LoginApiService;
    // The calls run in this order, and the first that fails ends the chain with its name in
    // `faults`.
    const std::pair<const char*, ApiCall<> (*)(INetworkManager&, Ref<Component>)> steps[] = {
        {"users/create", &CreateUser},
        {"login", &Login},
        {"master files", &GetMasterJsons},
        {"users/show", &UsersShow},
    };
    for (const auto& [name, make] : steps) {
        ApiCall<> call = make(network, host);
        // Taken out before the routine is moved away, since the result is what tells when the call
        // has ended and how.
        const auto outcome = call.result;
        if (!RunOnRoot(std::move(call.routine), [&] { return !outcome->IsRunning(); }, name)) {
            return false;
        }
        if (!outcome->IsSuccess()) {
            faults.push_back(std::string(name) + " failed");
            return false;
        }
    }
    return true;
}

bool GameSession::FinishTutorial() {
    INetworkManager& network = *GameManager::Instance()->networkManager();
    ApiCall<> call = NetworkService::TutorialApiService::TutorialComplete(network);
    const auto outcome = call.result;
    // The result is read only if the call ended in time. A timeout leaves two faults, one from
    // `RunOnRoot` and this one.
    if (!RunOnRoot(
            std::move(call.routine), [&] { return !outcome->IsRunning(); }, "tutorial/complete") ||
        !outcome->IsSuccess()) {
        faults.emplace_back("tutorial/complete failed");
        return false;
    }
    // The server replays the tutorial's grants; the client takes them from the user state.
    ApiCall<> show = NetworkService::LoginApiService::UsersShow(network, Ref<Component>(GameManager::Instance()));
    const auto shown = show.result;
    return RunOnRoot(std::move(show.routine), [&] { return !shown->IsRunning(); }, "users/show") && shown->IsSuccess();
}

// Hands `edit` the parsed "show" object to change in place; the rest of the account's state is
// written back with it.
bool GameSession::EditShow(const std::function<void(nlohmann::json& show)>& edit) {
    return EditAccount([&edit](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        edit(state["show"]);
        return state.dump();
    });
}

// `edit` gets the account's whole state as text and must return the whole new state, not just the
// changed part. The client stays up throughout and keeps its scene. It needs a signed-in user,
// whose id selects the row.
bool GameSession::EditAccount(const std::function<std::string(const std::string& state)>& edit) {
    const std::shared_ptr<UserData> user = UserData::Instance();
    if (user == nullptr) {
        faults.emplace_back("no account to edit");
        return false;
    }
    // The server keeps the state in its database; it is edited while no server runs.
    StopServer();
    {
        // The inner block closes the database before the server is started on the same file.
        SQLite::Database db((_data.Path() / "server" / "vesk.db").string(), SQLite::OPEN_READWRITE);
        SQLite::Statement query(db, "SELECT state FROM accounts WHERE user_id = ?");
        query.bind(1, user->userId);
        if (!query.executeStep()) {
            faults.push_back("the server has no account " + std::to_string(user->userId));
            return false;
        }
        const std::string edited = edit(query.getColumn(0).getString());
        SQLite::Statement update(db, "UPDATE accounts SET state = ? WHERE user_id = ?");
        update.bind(1, edited);
        update.bind(2, user->userId);
        update.exec();
    }
    // The restarted server reads the edited state, and the login brings it to the client, which
    // still holds the old one.
    return RestartServer() && LogIn();
}

// Repeats only the login and the user state: the account exists and the running client still has
// its master tables. An answer without success gives false and adds no fault; a timeout does add
// one.
bool GameSession::LogIn() {
    INetworkManager& network = *GameManager::Instance()->networkManager();
    const Ref<Component> host(GameManager::Instance());
    for (auto make : {&NetworkService::LoginApiService::Login, &NetworkService::LoginApiService::UsersShow}) {
        ApiCall<> call = make(network, host);
        const auto outcome = call.result;
        if (!RunOnRoot(
                std::move(call.routine), [&] { return !outcome->IsRunning(); }, "login again") ||
            !outcome->IsSuccess()) {
            return false;
        }
    }
    return true;
}

void GameSession::StopServer() {
    _server->Stop();
    _serverStopped = true;
}

// Replaces the server under a running client, which must then be given the new port.
bool GameSession::RestartServer() {
    // The assignment below creates the new process before it destroys the old one, so the old one
    // has to be stopped first. After `StopServer` this is a second stop.
    _server->Stop();
    _server = std::make_unique<ServerProcess>(_data.Path() / "server", _content);
    if (!_server->Listening()) {
        faults.push_back("the server did not start again: " + _server->Errors());
        return false;
    }
    _serverStopped = false;
    // The clock may have moved while the server was down and its callback was silent, so the
    // driver's present time is sent.
    _server->Control("time " + std::to_string(_driver->UnixMilliseconds()));
    _server->Control("seed " + std::to_string(_options.seed));
    PointAtServer();
    return true;
}

// Sets the amounts rather than adding to them: with 500 coins, `Grow(100, 0, 0)` leaves 100 coins,
// no free jewels and no medals.
bool GameSession::Grow(std::int32_t coin, std::int32_t jewel, std::int32_t happyMedal) {
    return EditAccount([&](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& core = state["show"]["coreData"];
        core["coin"] = coin;
        core["jewelFree"] = jewel;
        core["happyMedal"] = happyMedal;
        return state.dump();
    });
}

void GameSession::OpenBareScene() {
    Engine::Instance().LoadScene(BARE_SCENE);
    // The first frame ends with the load; the second runs in the new scene.
    _driver->Step(2);
}

// Watches only requests already under way in this session's HTTP client, not those a later frame
// would send.
bool GameSession::StepUntilNetworkIdle(double limitSeconds) {
    return _driver->StepUntil([this] { return _http->InFlight() == 0; }, limitSeconds);
}

bool GameSession::OpenMainScene(const std::string& fromScene, double limitSeconds) {
    // Set before the load, so that the main scene finds it there when it is built.
    SessionData::Instance().prevScene = fromScene;
    Engine::Instance().LoadScene(std::string(Constants::Scenes::MainScene));
    // The load happens at the end of the next frame; until then a main scene already open would answer below.
    _driver->Step();
    return _driver->StepUntil(
        [] {
            const IMainScript* host = IMainScript::GetCurrentMainScript();
            return host != nullptr && host->isMainSceneLoaded();
        },
        limitSeconds);
}

// Looks for a node by name, and by shown text only if no node has that name. A hidden node of that
// name is waited for until it is active, even if the same text is visible elsewhere.
bool GameSession::StepUntilFound(std::string_view nameOrText, double limitSeconds) {
    return _driver->StepUntil(
        [&] {
            const Node* node = _driver->Find(nameOrText);
            if (node == nullptr) {
                node = _driver->FindText(nameOrText);
            }
            return node != nullptr && node->ActiveInHierarchy();
        },
        limitSeconds);
}

}  // namespace Vesk::Testing
