#pragma once

// How the game's scenes are made and which comes first. A scene is the template "Scenes/<name>". The first scene is
// the splash, which makes the root object and hands over to the title; content without a splash starts from the
// root and the title at once.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::GameStart {

inline constexpr std::string_view SPLASH_SCENE = "SplashScene";

/// Said when no window can be opened.
inline constexpr const char* NO_DISPLAY = "cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)";

/// Whether the environment names a display to open a window on, or the video driver to use instead.
bool DisplayNamed();
/// The program's folder in the user's data folder, made when it is missing and open to the user alone: it holds the
/// player's files, the local server's among them.
std::filesystem::path PrivateDataFolder(std::string_view application);
/// Reads and installs the build's keys from the content; false, with the reason, when they are missing or wrong.
bool InstallKeys(const std::filesystem::path& content, std::string& error);
/// Checks that the content folder is there and installs its keys: none when both went well, else what is wrong
/// ("missing: ..." or "broken: ...").
std::optional<std::string> OpenContent(const std::filesystem::path& content);
/// Reads everything from the built content folder: the templates and assets, and the master tables' packaged copies.
void UseContent(const std::filesystem::path& content);
/// Ties what the lower layers ask for to who answers it: the tables' texts come from the localisation; the mission
/// rules' toast reaches the root's popup manager; the tutorial's progress mark is kept in the root's device storage
/// and its events go to the attribution service; stories are shown on the popups and their completion told to the
/// server; the network-error screen opens pages in the browser (absolute http and https only); the root's start-up
/// sets the offerwall service's debug mode; the coin rush asks the ad rules whether a reward video can be shown; and
/// a finished store review is told to the server; the
/// time-out after a long absence asks the main scene's page host whether it is loaded and goes back to the title
/// through it. Each answer looks the root up when it is asked, so wiring before
/// the root exists is safe.
void WireLayers();
/// The title's quit popup asks for the end of the frame loop; the loop asks after each frame.
void RequestQuit();
bool QuitRequested();
/// The template address of a scene.
std::string SceneTemplate(std::string_view sceneName);
/// The engine's scene builder: instantiates the scene's template.
void BuildScene(std::string_view sceneName);
/// Asks for the first scene.
void LoadFirstScene();

}  // namespace Vesk::GameStart
