// The developers' API test scenes. It finds the content beside its own folder, starts a local server on a data
// folder of its own (never the player's save), switches the debug log on (to standard output and beside the open
// scene), and opens the list of scenes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <SDL_timer.h>

#include "app/GameStart.h"
#include "app/LocalServerProcess.h"
#include "data/Constants.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "devtools/ApiTestForm.h"
#include "devtools/DevtoolsScenes.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioAssets.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Window.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/popup/SplashScreenSceneScript.h"

namespace {

constexpr std::string_view APPLICATION = "vesk-devtools";

int Fail(const std::string& line) {
    std::fprintf(stderr, "vesk-devtools: %s\n", line.c_str());
    return 1;
}

}  // namespace

int main() {
    using namespace Vesk;
    const std::filesystem::path content = Assets::ContentFolderOfProgram();
    if (const auto problem = GameStart::OpenContent(content)) {
        return Fail("the content is " + *problem);
    }
    std::string error;
    // Tested before the server is started, so a run without a display ends with no server
    // launched.
    if (!GameStart::DisplayNamed()) {
        return Fail(GameStart::NO_DISPLAY);
    }
    GameManager::BeforeSceneLoad();
    DevtoolsLog::Install();

    // The server is forked before any thread exists; its data folder is this program's own.
    const std::filesystem::path dataFolder = GameStart::PrivateDataFolder(APPLICATION);
    std::optional<LocalServerProcess> server =
        LocalServerProcess::Start(content.parent_path() / "bin" / "vesk-server", dataFolder / "server", error);
    // A server that does not start is not fatal: the scenes still open, with an empty address.
    if (!server) {
        std::fprintf(stderr, "vesk-devtools: %s; the server field starts empty\n", error.c_str());
    }
    // Has to come before the first frame, since a scene reads the address while it is being built.
    SetDevtoolsServerUrl(server ? server->Url() : std::string());
    MasterContent::SetRoot(content);

    // Declared outside the block below so that it outlives the engine options and services that
    // use its renderer.
    std::optional<Window> window;
    try {
        window.emplace(WindowOptions{});
    } catch (const PlatformError& failure) {
        return Fail(failure.what());
    }
    {
        // Locals are destroyed in reverse order, so the client, declared first, outlives the
        // assets that were given its address.
        HttpClient http;
        Assets assets(content, &http);
        KeyValueStore store(dataFolder);
        Audio audio;
        RegisterAudioLoaders(assets, audio);
        // Only the addresses of these locals are handed over, which is why the empty Install below
        // has to run before the block ends.
        FrameworkServices::Install({.http = &http, .assets = &assets, .store = &store, .audio = &audio});
        SetContentRoot(content.string());
        UiContext::SetRenderer(&window->Renderer());
        GameStart::WireLayers();

        Engine::Options options;
        options.renderer = &window->Renderer();
        options.buildScene = &BuildDevtoolsScene;
        SceneDrawing::Wire(options);
        Engine::Instance().Reset(options);
        GameManager::InstantiateRootTemplate(StandardRootWithUi);
        // This only records the request. The first Step carries it out by calling
        // BuildDevtoolsScene, which shows the list for the title scene's name.
        Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));

        Engine& engine = Engine::Instance();
        bool quit = false;
        while (!quit) {
            while (auto event = window->PollEvent()) {
                if (event->type == InputEventType::Quit) {
                    // The break leaves just the event loop, so one last frame is stepped before
                    // the outer loop ends.
                    quit = true;
                    break;
                }
                engine.PushInput(*event);
            }
            // While paused, Step adds no game time and draws nothing, but it still counts frames
            // and passes input on.
            engine.SetPaused(window->IsMinimised());
            // Each pass advances the engine by the same amount, however long the pass really took.
            engine.Step(1.0 / GameManager::TARGET_FRAME_RATE);
            SDL_Delay(1000 / GameManager::TARGET_FRAME_RATE);
        }
        // Torn down while the services still exist: the world and the engine's options go first,
        // then the pointers to the block's locals, so nothing keeps an address that dies with the
        // block.
        Engine::Instance().Reset({});
        MasterText::SetProvider({});
        FrameworkServices::Install({});
        UiContext::Reset();
    }
    window.reset();
    return 0;
}
