#pragma once

// The scene the sprite cases draw: 300 sprites moving on small circles over the screen and 50 labels whose numbers
// change every frame. The engine's version and the bare loop's take their places and texts from the same functions,
// so both draw the same picture.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Vesk {
class IRenderer;
}

namespace Vesk::Bench {

inline constexpr int SPRITE_COUNT = 300;
inline constexpr int LABEL_COUNT = 50;
inline constexpr float SPRITE_SIZE = 48.0F;  ///< units a side
inline constexpr int BLOB_PIXELS = 72;       ///< the sprite picture's side, in pixels

/// Where sprite `index` stands at game time `seconds`, in screen units.
glm::vec2 SpritePlace(int index, double seconds);
/// The lower-left corner of label `index`'s box, in screen units; every box is 240 x 40.
glm::vec2 LabelCorner(int index);
inline constexpr glm::vec2 LABEL_BOX{240.0F, 40.0F};
/// What label `index` says in frame `frame`.
std::string LabelText(int index, std::int64_t frame);

/// A round toy-like blob with an ink outline, RGBA rows top down.
std::vector<std::uint8_t> BlobPixels();

/// Builds the scene in the engine's active scene: world sprites and a canvas of labels. With `moving`, each sprite
/// follows `SpritePlace` and each label `LabelText` every frame; otherwise all stand as in frame 0. False, printing
/// why, when the fonts cannot be found under `content`.
bool BuildEngineScene(IRenderer& renderer, const std::string& content, bool moving);

}  // namespace Vesk::Bench
