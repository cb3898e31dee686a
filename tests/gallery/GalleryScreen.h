#pragma once

// The gallery's screens. Each screen registers a builder by name; the gallery runs every builder once for each
// language in a fresh driver, lets a second of frames pass, saves the picture and reports what a player should never
// see: text that is cut or runs over, characters no font has, a control that lies off the screen, and any fault.
//
// A builder makes its screen in the driver's active scene (it may tap and step to reach a state worth a picture).
// It runs after the language has been switched, so it reads its texts in that language.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vesk {

class Driver;
enum class TextLanguage : int32_t;
class Node;
struct GestureResult;
namespace Testing {
class GameSession;
}

using GalleryScreenBuilder = std::function<void(Driver& driver)>;
/// A builder that stands in a whole game session (the real game against the real server, as the screens' tests
/// use it): it signs up, grows the account and opens the scene it needs, then taps to its screen.
using GalleryGameScreenBuilder = std::function<void(Testing::GameSession& session)>;

/// Adds a screen; call it from a static initialiser. Names are unique and become the picture's file name.
bool RegisterGalleryScreen(std::string name, GalleryScreenBuilder builder);
bool RegisterGalleryGameScreen(std::string name, GalleryGameScreenBuilder builder);

/// Runs `cleanup` once the current screen has been pictured, while its driver still lives: what a builder installed
/// that points into the screen's nodes must not outlive them.
void AtGalleryScreenEnd(std::function<void()> cleanup);

/// The languages every screen is pictured in, in their folder names.
inline constexpr std::array<std::string_view, 3> GALLERY_LANGUAGES{"ja", "en", "zh_hant"};

/// How the gallery switches the game's language before each screen. By default it sets the UI's fonts' language; the
/// game's own localisation replaces it with one that switches its texts too.
void SetGalleryLanguageSwitch(std::function<void(std::string_view language)> change);
/// The language the current screen is built in.
std::string_view GalleryLanguage();
/// The same language as a text table names it.
TextLanguage GalleryTextLanguage();

/// Taps as a player would, on a node or on a node found by name or text. A tap that nothing took is reported as
/// the screen's fault: the picture would show the screen before the tap, which is not the state it is named for.
GestureResult GalleryTap(Driver& driver, Node& node);
GestureResult GalleryTap(Driver& driver, std::string_view nameOrText);

}  // namespace Vesk
