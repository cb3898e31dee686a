/*
 * Turns a label's text and style into a layout, a mesh and a preferred size. Both drawing entry
 * points go through TextMesh, which loads the current inputs into `_block` and takes its mesh.
 * PreferredSize works on two separate blocks, so measuring leaves the drawn layout alone. Fonts
 * and the glyph atlas are looked up at each call, and without them the label shows nothing.
 */
#include "engine/ui/Label.h"

#include "engine/Node.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiContext.h"

namespace Vesk {

void Label::Prepare(const Rect& box) {
    // The fallback fonts go into a copy, so `style` keeps its null fonts and the next call asks
    // UiContext again.
    TextStyle wanted = style;
    if (!wanted.fonts) {
        wanted.fonts = UiContext::Fonts();
    }
    wanted.colour = style.colour * colour;
    _block.SetText(_text);
    _block.SetStyle(wanted);
    _block.SetBox(box);
    _block.SetVisibleSteps(_visibleSteps);
}

const TextLayout& Label::Layout() {
    Prepare(UiLayout::LocalRect(GetNode()));
    const TextLayout& layout = _block.Layout();
    if (_block.LayoutCount() != _reportedLayout) {
        // Noted whether or not there is a problem, so one layout is judged only once.
        _reportedLayout = _block.LayoutCount();
        if ((layout.overflow || !layout.missing.empty()) && !_text.empty()) {
            UiContext::ReportTextProblem({NodePath(GetNode()), _text, layout.overflow, layout.missing});
        }
    }
    return layout;
}

const Mesh* Label::TextMesh(const Rect& rect, float rasterScale) {
    GlyphAtlas* atlas = UiContext::Glyphs();
    if (atlas == nullptr || _text.empty()) {
        return nullptr;
    }
    Prepare(rect);
    if (_block.Style().fonts == nullptr || _block.Style().fonts->IsEmpty()) {
        return nullptr;
    }
    // Called for its problem report; it also sets the box again, from the node's own rectangle.
    Layout();
    return &_block.BuildMesh(*atlas, rasterScale);
}

void Label::Populate(Mesh& mesh, const Rect& rect, float rasterScale) {
    const Mesh* text = TextMesh(rect, rasterScale);
    if (text == nullptr) {
        return;
    }
    // The block's indices count from its own first vertex: with 4 vertices already in `mesh`,
    // index 0 becomes 4.
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), text->vertices.begin(), text->vertices.end());
    for (const int index : text->indices) {
        mesh.indices.push_back(base + index);
    }
}

const Mesh& Label::CurrentMesh(Mesh& scratch, const Rect& rect, float rasterScale) {
    if (const Mesh* text = TextMesh(rect, rasterScale); text != nullptr) {
        return *text;
    }
    // The caller may pass the same scratch for many graphics, so an earlier mesh could still be in
    // it.
    scratch.Clear();
    return scratch;
}

TextureId Label::TextureOf() const {
    const GlyphAtlas* atlas = UiContext::Glyphs();
    return atlas != nullptr ? atlas->Texture() : NO_TEXTURE;
}

glm::vec2 Label::PreferredSize() {
    TextStyle wanted = style;
    if (!wanted.fonts) {
        wanted.fonts = UiContext::Fonts();
    }
    if (!wanted.fonts || wanted.fonts->IsEmpty()) {
        return glm::vec2(0.0F);
    }
    wanted.shrinkToFit = false;
    // The width is the text on one line; the height is the text wrapped at the width it has now, so a wrapping
    // label in a column grows downwards as its lines grow.
    _measure.SetText(_text);
    _measure.SetStyle(wanted);
    _measure.SetBox({0.0F, 0.0F, 0.0F, 0.0F});
    glm::vec2 preferred = _measure.Layout().extent;
    const float width = UiLayout::RectSize(GetNode()).x;
    // With 300 units on one line and a width of 120, x stays 300 and only y comes from the wrapped
    // layout.
    if (wanted.wrap && width > 0.0F && width < preferred.x) {
        _measureWrapped.SetText(_text);
        _measureWrapped.SetStyle(wanted);
        _measureWrapped.SetBox({0.0F, 0.0F, width, 0.0F});
        preferred.y = _measureWrapped.Layout().extent.y;
    }
    return preferred;
}

}  // namespace Vesk
