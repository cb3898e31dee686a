#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/text/Font.h"

namespace Vesk {

class GlyphAtlas;
class IRenderer;

/// What every canvas and world sprite shares: the renderer drawing goes to, the glyph atlas of all labels, the
/// fonts of each language, how a sprite address ("Kit/star") becomes a sprite, and the channel on which labels
/// report text that does not fit or that no font can draw.
///
/// All of it belongs to the main thread. The renderer is not owned: `SetRenderer(nullptr)` (or a renderer whose life
/// has ended) drops the glyph atlas and every sprite loaded through the default resolver, so none of them outlives
/// the textures it points at.
namespace UiContext {

void SetRenderer(IRenderer* renderer);
IRenderer* Renderer();
/// The glyph atlas on the current renderer; null without one.
GlyphAtlas* Glyphs();

/// The built content's folder (the templates' content root), where fonts and atlases are read from.
const std::string& ContentFolder();

/// The chain a label uses when its style names none, by language ("en", "ja", "zh_hant", ...).
void SetFonts(std::string language, std::shared_ptr<const FontChain> fonts);
void SetLanguage(std::string language);
const std::string& Language();
/// The chain of the current language, read on first need from the content's Fonts/fonts.json when none was set.
std::shared_ptr<const FontChain> Fonts();

/// Turns an address into a sprite. The default reads `Local/SpriteAtlas/<Atlas>.atlas` below the content root on
/// the current renderer for "<Atlas>/<name>", and a picture through its record for an address ending in ".png".
using SpriteResolver = std::function<std::shared_ptr<const Sprite>(std::string_view address)>;
void SetSpriteResolver(SpriteResolver resolver);
/// The sprite at `address`; null, with a fault naming the address, when there is none.
std::shared_ptr<const Sprite> FindSprite(std::string_view address);

/// A label whose text is cut or runs over its box, or holds characters that no font has.
struct TextProblem {
    std::string node;  ///< the label's path from its root, "Popup/Title/Label"
    std::string text;
    bool overflow = false;
    std::vector<char32_t> missing;
};
/// Where text problems go; each label reports a layout once. Without a sink nothing is reported.
void SetTextProblemSink(std::function<void(const TextProblem&)> sink);
void ReportTextProblem(const TextProblem& problem);

/// Forgets everything above (tests start from here).
void Reset();

}  // namespace UiContext

/// The path of names from the node's root down to it, for messages.
std::string NodePath(const class Node& node);

}  // namespace Vesk
