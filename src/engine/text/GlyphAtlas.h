#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Texture.h"

namespace Vesk {

class FontFace;

/// Glyph pictures drawn by FreeType at the output's own resolution and packed into one texture that grows as more
/// are needed. A glyph is drawn once for each face, size, weight and outline width, and kept until the atlas starts
/// afresh.
///
/// The pictures are white with the coverage in alpha, so a vertex colour tints them. When the texture grows or the
/// atlas starts afresh it is replaced: `Revision` rises and every texture coordinate taken before is stale.
///
/// Every size the output is drawn at adds its own glyphs, so a window resized through many sizes can fill even the
/// largest atlas with glyphs no longer shown. A glyph that finds no room then is not drawn and marks the atlas as
/// overflowed; whoever draws the frame starts the atlas afresh and draws again (see `SceneDrawing`).
class GlyphAtlas {
public:
    /// Where a glyph's picture lies. `offset` is its top-left corner from the pen position on the baseline, in raster
    /// pixels, y up; `rect` is in the atlas texture's pixels. An empty `rect` is a glyph with nothing to draw.
    struct Entry {
        PixelRect rect;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };

    explicit GlyphAtlas(IRenderer& renderer, int initialSize = 1024, int maximumSize = 4096);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    /// The glyph drawn at `pixelSize` pixels an em, emboldened when `embolden`, or its stroke of `outlinePixels`
    /// (outside the outline) when that is above 0. A glyph larger than the largest atlas is reported as a fault once
    /// and then has an empty entry, drawing nothing. One that would fit but finds the largest atlas full is nothing
    /// and sets `Overflowed`; it is tried again at its next use.
    const Entry* Find(const FontFace& face, std::uint32_t glyph, float pixelSize, bool embolden, float outlinePixels);

    /// Whether a glyph found no room since the atlas last started afresh.
    bool Overflowed() const { return _overflowed; }
    /// Forgets every glyph and empties the texture, keeping its size; `Revision` rises.
    void StartAfresh();

    TextureId Texture() const { return _texture ? _texture->Id() : NO_TEXTURE; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    std::uint64_t Revision() const { return _revision; }
    std::size_t GlyphCount() const { return _entries.size(); }

private:
    struct Key {
        std::uint64_t face;
        std::uint32_t glyph;
        std::int32_t size64;     // pixels an em, in 64ths
        std::int32_t outline64;  // outline width, in 64ths of a pixel
        bool embolden;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    bool Place(int width, int height, int& x, int& y);
    bool Grow();
    /// A new texture of the atlas's size from the coverage.
    void MakeTexture();

    IRenderer& _renderer;
    int _width;
    int _height;
    int _maximumSize;
    /// The coverage of every pixel, one byte each: what the texture is made again from when it grows. The texture
    /// itself is white with this as its alpha, so four times as large.
    std::vector<std::uint8_t> _coverage;
    std::shared_ptr<Vesk::Texture> _texture;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    // Shelf packing: rows of glyphs, each as tall as its tallest.
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    std::uint64_t _revision = 1;
    bool _overflowed = false;
    std::vector<std::uint8_t> _scratch;
};

}  // namespace Vesk
