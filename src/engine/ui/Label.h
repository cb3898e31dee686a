#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/TextBlock.h"
#include "engine/ui/Graphic.h"

namespace Vesk {

/// Rich text in the node's rectangle, through the text layout: style, alignment, wrapping, shrink-to-fit, outline
/// and a typewriter's visible steps. Without fonts in its style it takes the current language's (UiContext).
///
/// Each time its layout is made again and the text is cut or runs over, or holds characters no font has, the label
/// says so once on the UI's text-problem channel. A label for text a player typed sets `style.plain`, so tags in it
/// stay text.
class Label : public Graphic {
public:
    TextStyle style;

    void SetText(std::string_view text) { _text = text; }
    const std::string& Text() const { return _text; }
    void SetVisibleSteps(std::uint32_t steps) { _visibleSteps = steps; }
    std::uint32_t VisibleSteps() const { return _visibleSteps; }
    /// The layout for the label's current rectangle (made now if anything changed).
    const TextLayout& Layout();

    void Populate(Mesh& mesh, const Rect& rect, float rasterScale) override;
    /// The text block's own mesh, which it keeps until its text, style, box or glyphs change.
    const Mesh& CurrentMesh(Mesh& scratch, const Rect& rect, float rasterScale) override;
    TextureId TextureOf() const override;
    /// The text's width on one line, and its height wrapped at the rectangle's width.
    glm::vec2 PreferredSize() override;

private:
    void Prepare(const Rect& box);
    /// The text's mesh over `rect`, or null when there is nothing to show.
    const Mesh* TextMesh(const Rect& rect, float rasterScale);

    std::string _text;
    std::uint32_t _visibleSteps = ALL_STEPS;
    TextBlock _block;
    TextBlock _measure;
    TextBlock _measureWrapped;
    std::uint64_t _reportedLayout = 0;
};

}  // namespace Vesk
