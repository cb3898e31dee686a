#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "core/Fault.h"
#include "engine/text/Font.h"
#include "engine/text/FreeTypeLibrary.h"

namespace Vesk {
namespace {

// Empty pixels around each glyph, so linear filtering never picks up a neighbour.
constexpr int PADDING = 2;

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    int left = 0;  // from the pen to the bitmap's left edge, pixels
    int top = 0;   // from the baseline up to the bitmap's top edge, pixels
    const unsigned char* coverage = nullptr;
};

// Draws a glyph with FreeType into a bitmap it owns, calling `use` with it.
bool RenderGlyph(const FontFace& face, std::uint32_t glyph, std::int32_t size64, bool embolden, std::int32_t outline64,
                 const std::function<void(const GlyphBitmap&)>& use) {
    FT_Face native = face.Native();
    if (FT_Set_Char_Size(native, 0, size64, 72, 72) != 0) {
        return false;
    }
    // Unhinted, so the picture matches the layout's exact, size-independent positions.
    if (FT_Load_Glyph(native, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        native->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    if (embolden) {
        FT_Outline_Embolden(&native->glyph->outline, size64 / 24);
    }
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(native->glyph, &image) != 0) {
        return false;
    }
    if (outline64 > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(FreeTypeLibrary(), &stroker) == 0) {
            FT_Stroker_Set(stroker, outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border alone, filled, is the glyph grown by the width on every side.
            FT_Glyph_StrokeBorder(&image, stroker, false, true);
            FT_Stroker_Done(stroker);
        }
    }
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(image);
        return false;
    }
    const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(image);
    use({static_cast<int>(bitmap->bitmap.width), static_cast<int>(bitmap->bitmap.rows), bitmap->bitmap.pitch,
         bitmap->left, bitmap->top, bitmap->bitmap.buffer});
    FT_Done_Glyph(image);
    return true;
}

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::uint64_t>()(key.face);
    for (const std::size_t part : {static_cast<std::size_t>(key.glyph), static_cast<std::size_t>(key.size64),
                                   static_cast<std::size_t>(key.outline64), static_cast<std::size_t>(key.embolden)}) {
        hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

namespace {

/// Coverage as the texture's pixels: white everywhere, so filtering never darkens an edge, with the coverage as alpha.
std::vector<std::uint8_t> WhiteWithAlpha(const std::uint8_t* coverage, std::size_t pixels) {
    std::vector<std::uint8_t> rgba(pixels * 4, 255);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgba[i * 4 + 3] = coverage[i];
    }
    return rgba;
}

}  // namespace

GlyphAtlas::GlyphAtlas(IRenderer& renderer, int initialSize, int maximumSize)
    : _renderer(renderer), _width(initialSize), _height(initialSize), _maximumSize(std::max(initialSize, maximumSize)) {
    _coverage.assign(static_cast<std::size_t>(_width) * _height, 0);
    MakeTexture();
}

void GlyphAtlas::MakeTexture() {
    _texture = Texture::Create(_renderer, _width, _height, WhiteWithAlpha(_coverage.data(), _coverage.size()));
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width > _width) {
        return false;
    }
    if (_shelfX + width > _width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height > _height) {
        return false;
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += width;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

bool GlyphAtlas::Grow() {
    if (_height >= _maximumSize) {
        return false;
    }
    // Taller only: what is packed keeps its place, and new shelves go below.
    _height = std::min(_height * 2, _maximumSize);
    _coverage.resize(static_cast<std::size_t>(_width) * _height, 0);
    MakeTexture();
    ++_revision;
    return _texture != nullptr;
}

void GlyphAtlas::StartAfresh() {
    _entries.clear();
    std::fill(_coverage.begin(), _coverage.end(), std::uint8_t{0});
    _shelfX = _shelfY = _shelfHeight = 0;
    // A texture of its own, so a frame drawn with the old coordinates never reads the new pictures.
    MakeTexture();
    _overflowed = false;
    ++_revision;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(const FontFace& face, std::uint32_t glyph, float pixelSize, bool embolden,
                                          float outlinePixels) {
    // Beyond this a glyph is no longer text, and its size would not even fit the key.
    constexpr float LARGEST = 4096.0f;
    if (!(pixelSize > 0.0f && pixelSize <= LARGEST) || !(outlinePixels <= LARGEST)) {
        return nullptr;
    }
    const Key key{face.Serial(), glyph, static_cast<std::int32_t>(std::lround(pixelSize * 64.0f)),
                  static_cast<std::int32_t>(std::lround(std::max(0.0f, outlinePixels) * 64.0f)), embolden};
    if (const auto found = _entries.find(key); found != _entries.end()) {
        return &found->second;
    }
    if (key.size64 <= 0 || !_texture) {
        return nullptr;
    }

    Entry entry;
    bool placed = true;
    bool full = false;
    const bool drawn = RenderGlyph(face, glyph, key.size64, embolden, key.outline64, [&](const GlyphBitmap& bitmap) {
        entry.offsetX = static_cast<float>(bitmap.left);
        entry.offsetY = static_cast<float>(bitmap.top);
        if (bitmap.width == 0 || bitmap.height == 0) {
            return;  // a space: nothing to draw
        }
        if (bitmap.width + PADDING * 2 > _width || bitmap.height + PADDING * 2 > _maximumSize) {
            placed = false;  // larger than the atlas can ever be
            return;
        }
        int x = 0;
        int y = 0;
        while (!Place(bitmap.width + PADDING * 2, bitmap.height + PADDING * 2, x, y)) {
            if (!Grow()) {
                full = true;
                return;
            }
        }
        entry.rect = {x + PADDING, y + PADDING, bitmap.width, bitmap.height};
        std::vector<std::uint8_t> glyphCoverage(static_cast<std::size_t>(bitmap.width) * bitmap.height);
        for (int row = 0; row < bitmap.height; ++row) {
            const unsigned char* source = bitmap.coverage + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::copy_n(source, bitmap.width,
                        _coverage.data() + static_cast<std::size_t>(entry.rect.y + row) * _width + entry.rect.x);
            std::copy_n(source, bitmap.width, glyphCoverage.data() + static_cast<std::size_t>(row) * bitmap.width);
        }
        const std::vector<std::uint8_t> rgba = WhiteWithAlpha(glyphCoverage.data(), glyphCoverage.size());
        _texture->Update(entry.rect, rgba.data(), bitmap.width * 4);
    });
    if (full) {
        _overflowed = true;  // kept out of the entries: it has room once the atlas starts afresh
        return nullptr;
    }
    if (!placed) {
        ReportFault(fmt::format("no room in the glyph atlas for a glyph of {} pixels: it is left out", pixelSize));
        _entries.emplace(key, Entry{});  // reported once, not tried again every frame
        return nullptr;
    }
    if (!drawn) {
        entry = Entry{};  // kept empty so a glyph that cannot be drawn is not tried every frame
    }
    return &_entries.emplace(key, entry).first->second;
}

}  // namespace Vesk
