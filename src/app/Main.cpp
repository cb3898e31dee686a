// The game. It finds its content beside its own folder, starts its local server when the package names none, opens
// the window and runs the frame loop until the window closes. What cannot start (no content, no display) is one line
// on standard error and a failed exit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <SDL_video.h>
#include <malloc.h>

#include "app/GameStart.h"
#include "app/LocalServerProcess.h"
#include "data/Constants.h"
#include "data/master/MasterText.h"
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
#include "framework/PackageSetting.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view APPLICATION = "vesk";
/// A frame longer than this (a stall, a debugger) counts as this long, so the game does not leap ahead.
constexpr double LONGEST_FRAME = 0.25;
using Vesk::GameStart::NO_DISPLAY;
/// Blocks at least this large are mapped on their own and given back to the system when freed.
constexpr int OWN_MAPPING_BYTES = 256 * 1024;

int Fail(const std::string& line) {
    std::fprintf(stderr, "vesk: %s\n", line.c_str());
    return 1;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Whether the window reached a display. Without one the platform quietly falls back to drawing nowhere, which a
/// player would take for a hang; a driver asked for by name is taken as meant.
bool HasDisplay() {
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    return chosen || (driver != "offscreen" && driver != "dummy");
}

/// Runs frames until the window closes, paced to the root's frame rate once it has set one.
void RunFrames(Vesk::Window& window) {
    Vesk::Engine& engine = Vesk::Engine::Instance();
    Clock::time_point last = Clock::now();
    while (true) {
        bool quit = false;
        while (auto event = window.PollEvent()) {
            if (event->type == Vesk::InputEventType::Quit) {
                quit = true;
                break;
            }
            engine.PushInput(*event);
        }
        if (quit || Vesk::GameStart::QuitRequested()) {
            return;
        }
        engine.SetPaused(window.IsMinimised());
        const Clock::time_point now = Clock::now();
        const double seconds = std::min(std::chrono::duration<double>(now - last).count(), LONGEST_FRAME);
        last = now;
        engine.Step(seconds);

        const int rate = Vesk::GameManager::TargetFrameRate();
        if (rate > 0) {
            std::this_thread::sleep_until(
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate)));
        }
    }
}

}  // namespace

int main() {
    using namespace Vesk;
    // The game's large blocks are pictures: pages decoded and freed once on the renderer, and the renderer's own
    // copies, freed when a screen is left. Left to itself the allocator soon serves such blocks from its heap, where
    // the space a freed one leaves is kept for later small ones and seldom goes back, so the game's memory grew with
    // every screen visited. A fixed threshold keeps each large block a mapping of its own.
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
    const std::filesystem::path content = Assets::ContentFolderOfProgram();
    if (const auto problem = GameStart::OpenContent(content)) {
        return Fail("the game's content is " + *problem);
    }
    std::string error;
    const std::optional<std::string> settingText = ReadFile(content / PackageSetting::ADDRESS);
    std::optional<PackageSetting> setting =
        settingText ? PackageSetting::Parse(*settingText, &error) : std::optional<PackageSetting>{};
    if (!setting) {
        return Fail("the game's content is broken: " + std::string(PackageSetting::ADDRESS) + ": " +
                    (settingText ? error : "missing"));
    }
    if (!GameStart::DisplayNamed()) {
        return Fail(NO_DISPLAY);
    }
    GameManager::BeforeSceneLoad();

    // The server is forked before any thread exists.
    const std::filesystem::path dataFolder = GameStart::PrivateDataFolder(APPLICATION);
    std::optional<LocalServerProcess> server =
        setting->no_debug_mode_server_url.empty()
            ? LocalServerProcess::Start(content.parent_path() / "bin" / "vesk-server", dataFolder / "server", error)
            : std::nullopt;
    if (server) {
        PackageSetting::SetLocalServerUrl(server->Url());
    } else if (setting->no_debug_mode_server_url.empty()) {
        // The game still runs: every request then fails and ends on the network-error screen.
        std::fprintf(stderr, "vesk: %s; playing without a server\n", error.c_str());
    }
    Constants::SERVER_NAME = setting->ReleaseServerUrl();

    std::optional<Window> window;
    try {
        window.emplace(WindowOptions{});
    } catch (const PlatformError& failure) {
        return Fail(failure.what());
    }
    if (!HasDisplay()) {
        window.reset();
        return Fail(NO_DISPLAY);
    }

    {
        HttpClient http;
        Assets assets(content, &http);
        KeyValueStore store(dataFolder);
        Audio audio;
        RegisterAudioLoaders(assets, audio);
        FrameworkServices::Install({.http = &http, .assets = &assets, .store = &store, .audio = &audio});
        GameStart::UseContent(content);
        UiContext::SetRenderer(&window->Renderer());
        GameStart::WireLayers();

        Engine::Options options;
        options.renderer = &window->Renderer();
        options.buildScene = &GameStart::BuildScene;
        SceneDrawing::Wire(options);
        Engine::Instance().Reset(options);
        GameStart::LoadFirstScene();

        RunFrames(*window);

        // Everything the scenes hold goes before the services they stand on.
        Engine::Instance().Reset({});
        MasterText::SetProvider({});
        FrameworkServices::Install({});
        UiContext::Reset();
    }
    window.reset();
    return 0;
}
