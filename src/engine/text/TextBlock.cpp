/*
 * Setters only mark results stale; the work happens on request, where a new layout also makes the
 * mesh stale.
 */
#include "engine/text/TextBlock.h"

#include "engine/text/GlyphAtlas.h"

namespace Vesk {

void TextBlock::SetText(std::string_view text) {
    if (text != _text) {
        _text = text;
        _layoutDirty = true;
    }
}

void TextBlock::SetStyle(const TextStyle& style) {
    if (!(style == _style)) {
        _style = style;
        _layoutDirty = true;
    }
}

void TextBlock::SetBox(const Rect& box) {
    if (!(box == _box)) {
        _box = box;
        _layoutDirty = true;
    }
}

void TextBlock::SetVisibleSteps(std::uint32_t steps) {
    if (steps != _visibleSteps) {
        _visibleSteps = steps;
        // Steps only choose which placed glyphs are drawn, so typing text out rebuilds the mesh
        // but keeps the layout.
        _meshDirty = true;
    }
}

const TextLayout& TextBlock::Layout() {
    if (_layoutDirty) {
        LayoutText(_layout, _text, _style, _box);
        _layoutDirty = false;
        _meshDirty = true;
        ++_layoutCount;
    }
    return _layout;
}

const Mesh& TextBlock::BuildMesh(GlyphAtlas& atlas, float rasterScale) {
    // Must come before the test below, since a fresh layout sets `_meshDirty`.
    Layout();
    // The address is compared too, as two atlases could have equal revisions.
    if (_meshDirty || _meshAtlas != &atlas || _meshAtlasRevision != atlas.Revision() ||
        _meshRasterScale != rasterScale) {
        // `BuildTextMesh` appends, so old quads would otherwise remain; at a `rasterScale` of 0 or
        // less the mesh stays empty.
        _mesh.Clear();
        BuildTextMesh(_mesh, _layout, _style, atlas, rasterScale, _visibleSteps);
        _meshDirty = false;
        _meshAtlas = &atlas;
        // Building may have grown the atlas; the mesh was made with its final coordinates.
        _meshAtlasRevision = atlas.Revision();
        _meshRasterScale = rasterScale;
        ++_meshCount;
    }
    return _mesh;
}

}  // namespace Vesk
