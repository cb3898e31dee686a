#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/text/TextLayout.h"

namespace Vesk {

/// A label's text, style and box, with its layout and mesh kept until one of them changes. Setting a value equal
/// to the one held changes nothing, so a label that is set every frame to the same text costs nothing to rebuild.
class TextBlock {
public:
    void SetText(std::string_view text);
    void SetStyle(const TextStyle& style);
    void SetBox(const Rect& box);
    /// How many steps show (see `RichText.h`); `ALL_STEPS` by default.
    void SetVisibleSteps(std::uint32_t steps);

    const std::string& Text() const { return _text; }
    const TextStyle& Style() const { return _style; }
    const Rect& Box() const { return _box; }
    std::uint32_t VisibleSteps() const { return _visibleSteps; }

    /// The layout, made again only when text, style or box changed.
    const TextLayout& Layout();
    /// The mesh in the box's space, made again only when the layout, the visible steps, the raster scale or the
    /// atlas changed.
    const Mesh& BuildMesh(GlyphAtlas& atlas, float rasterScale);

    /// How many times it was laid out, and how many times its mesh was built: what a cache test watches.
    std::uint64_t LayoutCount() const { return _layoutCount; }
    std::uint64_t MeshCount() const { return _meshCount; }

private:
    std::string _text;
    TextStyle _style;
    Rect _box;
    std::uint32_t _visibleSteps = ALL_STEPS;
    TextLayout _layout;
    Mesh _mesh;
    bool _layoutDirty = true;
    bool _meshDirty = true;
    const GlyphAtlas* _meshAtlas = nullptr;
    std::uint64_t _meshAtlasRevision = 0;
    float _meshRasterScale = 0.0f;
    std::uint64_t _layoutCount = 0;
    std::uint64_t _meshCount = 0;
};

}  // namespace Vesk
