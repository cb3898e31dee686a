#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Colour.h"
#include "engine/render/Geometry.h"
#include "engine/render/Mesh.h"
#include "engine/text/Font.h"
#include "engine/text/RichText.h"

namespace Vesk {

class GlyphAtlas;

/// Text layout: rich text shaped with HarfBuzz, broken into lines by the Unicode rules of its language, aligned in a
/// box, shrunk to fit when asked, and turned into a mesh of glyph quads from a `GlyphAtlas`.
///
/// Layout is in game units and does not depend on the output's resolution, so a window resize rebuilds the mesh
/// (sharper glyphs) but not the layout. A layout keeps its font chain alive.

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// The kit's ink, the outline colour of white text on colour.
inline constexpr Colour INK{0x4A, 0x2C, 0x2A, 0xFF};

struct TextStyle {
    std::shared_ptr<const FontChain> fonts;
    float size = 24.0f;  ///< units an em
    Colour colour = Colour::White();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1.0f;  ///< times the font's own line height
    bool wrap = true;
    /// Shrinks the size, as far as `minimumSize`, until the text fits the box.
    bool shrinkToFit = false;
    float minimumSize = 12.0f;
    /// A stroked copy of each glyph drawn under it, this many units wide outside the glyph; 0 for none.
    float outlineWidth = 0.0f;
    Colour outlineColour = INK;
    /// Never read tags: for text that a player typed.
    bool plain = false;

    bool operator==(const TextStyle&) const = default;
};

/// One glyph where the layout put it.
struct PlacedGlyph {
    const FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    glm::vec2 pen{0.0f, 0.0f};  ///< its origin on the baseline, in the box's space (units)
    float size = 0.0f;          ///< units an em
    Colour colour;
    bool embolden = false;  ///< bold without a heavier face
    bool italic = false;
    std::uint32_t step = 0;  ///< shown while more than this many steps are visible
    std::uint32_t line = 0;
    char32_t character = 0;  ///< the character it draws (the first of a ligature)
};

struct TextLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float width = 0.0f;
    float baseline = 0.0f;  ///< in the box's space
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    /// The size it was laid out at: the style's, or less when it shrank.
    float size = 0.0f;
    /// The laid-out text's width and height, in units.
    glm::vec2 extent{0.0f, 0.0f};
    /// The text does not fit the box even at the smallest size allowed: some of it would be cut or run over.
    bool overflow = false;
    /// Characters that no face of the chain has (each once, in order of appearance).
    std::vector<char32_t> missing;
    /// The steps of the whole text; see `RichText.h`.
    std::uint32_t stepCount = 0;
};

/// Lays out `text` in `box` (a box of width 0 never wraps; one of height 0 has no height limit). `out` is reused.
void LayoutText(TextLayout& out, std::string_view text, const TextStyle& style, const Rect& box);

inline constexpr std::uint32_t ALL_STEPS = std::numeric_limits<std::uint32_t>::max();

/// Appends the layout's glyph quads, outlines first, in the box's space, with texture coordinates of `atlas`.
/// `rasterScale` is output pixels per unit, so glyphs are drawn sharp at the output's resolution. Only glyphs whose
/// step is below `visibleSteps` appear.
void BuildTextMesh(Mesh& mesh, const TextLayout& layout, const TextStyle& style, GlyphAtlas& atlas, float rasterScale,
                   std::uint32_t visibleSteps = ALL_STEPS);

}  // namespace Vesk
