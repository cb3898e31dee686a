#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <glm/vec2.hpp>

namespace Vesk {
namespace {

// The vertices go to SDL as they are, without a copy.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, colour) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Colour) == sizeof(SDL_Color));

SDL_Rect GameArea(const Viewport& viewport) {
    const int left = static_cast<int>(std::floor(viewport.offset.x));
    const int top = static_cast<int>(std::floor(viewport.offset.y));
    const int right = static_cast<int>(std::ceil(viewport.offset.x + Viewport::WIDTH * viewport.scale));
    const int bottom = static_cast<int>(std::ceil(viewport.offset.y + Viewport::HEIGHT * viewport.scale));
    return {left, top, right - left, bottom - top};
}

// SDL's software rasteriser multiplies a corner's texel coordinate by twice the triangle's area at double resolution
// in 32 bits, so a textured triangle of some 1000 x 700 pixels that samples far into its page wraps round: it samples
// the wrong texels, draws nothing or reads outside the texture. Triangles are split until that product stays well
// inside the range. An axis-aligned quad is copied as a rectangle instead and never meets that arithmetic.
constexpr double SAFE_PRODUCT = 1 << 29;

double TexelProduct(const Vertex& a, const Vertex& b, const Vertex& c, glm::vec2 textureSize) {
    const double area2 = std::abs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                  (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
    double texel = 1.0;
    for (const Vertex* each : {&a, &b, &c}) {
        texel = std::max({texel, std::abs(static_cast<double>(each->u) * textureSize.x),
                          std::abs(static_cast<double>(each->v) * textureSize.y)});
    }
    return area2 * 4.0 * texel;
}

/// Two triangles in the order quads are made (top left, then clockwise) that SDL copies as a rectangle.
bool IsRectangleCopy(std::span<const Vertex> vertices, std::span<const int> six) {
    if (six[0] != six[3] || six[2] != six[4]) {
        return false;
    }
    const Vertex& a = vertices[static_cast<std::size_t>(six[0])];
    const Vertex& b = vertices[static_cast<std::size_t>(six[1])];
    const Vertex& c = vertices[static_cast<std::size_t>(six[2])];
    const Vertex& d = vertices[static_cast<std::size_t>(six[5])];
    return a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x && a.v == b.v && b.u == c.u && c.v == d.v &&
           d.u == a.u && a.colour == b.colour && a.colour == c.colour && a.colour == d.colour;
}

Vertex Midpoint(const Vertex& a, const Vertex& b) {
    const auto mix = [](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>((static_cast<int>(p) + static_cast<int>(q) + 1) / 2);
    };
    return {(a.x + b.x) / 2, (a.y + b.y) / 2,
            Colour{mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g), mix(a.colour.b, b.colour.b),
                   mix(a.colour.a, b.colour.a)},
            (a.u + b.u) / 2, (a.v + b.v) / 2};
}

void AppendSplit(std::vector<Vertex>& vertices, std::vector<int>& indices, const Vertex& a, const Vertex& b,
                 const Vertex& c, glm::vec2 textureSize, int depth) {
    if (depth == 0 || TexelProduct(a, b, c, textureSize) < SAFE_PRODUCT) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
        return;
    }
    const Vertex ab = Midpoint(a, b);
    const Vertex bc = Midpoint(b, c);
    const Vertex ca = Midpoint(c, a);
    AppendSplit(vertices, indices, a, ab, ca, textureSize, depth - 1);
    AppendSplit(vertices, indices, ab, b, bc, textureSize, depth - 1);
    AppendSplit(vertices, indices, ca, bc, c, textureSize, depth - 1);
    AppendSplit(vertices, indices, ab, bc, ca, textureSize, depth - 1);
}

// Stretched pictures kept at most, as a multiple of the output's own pixels.
constexpr std::size_t STRETCH_BUDGET = 3;
// A kept stretch not drawn for this many frames is let go.
constexpr std::uint64_t STRETCH_IDLE_FRAMES = 60;

// The first content revision of a new renderer. The draw list keeps what it drew last, across renderers, and draws
// again only when the list or the revision has changed: a second renderer that counted its revisions from the same
// start as the first could match it, and be left with nothing drawn. Each starts from a range of its own.
std::uint64_t FirstRevision() {
    static std::atomic<std::uint64_t> made{0};
    constexpr int RANGE_BITS = 40;  // far more revisions than a renderer makes in its life
    return (made.fetch_add(1) + 1) << RANGE_BITS;
}

}  // namespace

std::size_t SdlRenderer::StretchHash::operator()(const StretchKey& key) const {
    std::size_t hash = key.texture;
    for (const int part : {key.x, key.y, key.width, key.height, key.drawnWidth, key.drawnHeight}) {
        hash = hash * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(part));
    }
    return hash;
}

void SdlRenderer::DrawSoftware(TextureId texture, SDL_Texture* native, std::span<const Vertex> vertices,
                               std::span<const int> indices, const SDL_Rect& clip) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(native, nullptr, nullptr, &width, &height);
    const glm::vec2 size{static_cast<float>(width), static_cast<float>(height)};
    // What SDL is to draw as it stands goes into one buffer, in order; triangles too large for its arithmetic are
    // split into it, and a rectangle with a kept stretch is drawn on its own between what comes before and after.
    _splitVertices.assign(vertices.begin(), vertices.end());
    _splitIndices.clear();
    std::size_t i = 0;
    while (i + 2 < indices.size()) {
        if (i + 5 < indices.size() && IsRectangleCopy(vertices, indices.subspan(i, 6))) {
            // SDL cuts a copied rectangle's corner and its size towards zero each on its own, so two rectangles that
            // share an edge between pixels can leave a pixel uncovered between them: the seams of a sliced frame.
            // On whole pixels the shared edge lands on the same pixel for both.
            for (std::size_t corner = i; corner < i + 6; ++corner) {
                Vertex& each = _splitVertices[static_cast<std::size_t>(indices[corner])];
                each.x = std::round(each.x);
                each.y = std::round(each.y);
            }
            const Vertex& topLeft = _splitVertices[static_cast<std::size_t>(indices[i])];
            const Vertex& bottomRight = _splitVertices[static_cast<std::size_t>(indices[i + 2])];
            if (!CopyStretched(texture, native, topLeft, bottomRight, clip)) {
                _splitIndices.insert(_splitIndices.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                                     indices.begin() + static_cast<std::ptrdiff_t>(i + 6));
            }
            i += 6;
            continue;
        }
        const Vertex& a = vertices[static_cast<std::size_t>(indices[i])];
        const Vertex& b = vertices[static_cast<std::size_t>(indices[i + 1])];
        const Vertex& c = vertices[static_cast<std::size_t>(indices[i + 2])];
        if (TexelProduct(a, b, c, size) >= SAFE_PRODUCT) {
            constexpr int DEPTH = 8;  // 4^8 pieces: far more than a triangle on any screen needs
            AppendSplit(_splitVertices, _splitIndices, a, b, c, size, DEPTH);
        } else {
            _splitIndices.insert(_splitIndices.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                                 indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        i += 3;
    }
    FlushPending(native);
}

void SdlRenderer::FlushPending(SDL_Texture* native) {
    if (_splitIndices.empty()) {
        return;
    }
    SDL_RenderGeometry(_renderer, native, reinterpret_cast<const SDL_Vertex*>(_splitVertices.data()),
                       static_cast<int>(_splitVertices.size()), _splitIndices.data(),
                       static_cast<int>(_splitIndices.size()));
    _splitIndices.clear();
}

// A rectangle SDL would stretch is drawn from its kept stretched picture, when it has one, with the same rectangles
// SDL takes from the corners (the source's texels and the output's pixels cut towards zero). Only one that lies
// wholly inside the clip: SDL stretches a cut rectangle from a recomputed part of its source.
bool SdlRenderer::CopyStretched(TextureId texture, SDL_Texture* native, const Vertex& topLeft,
                                const Vertex& bottomRight, const SDL_Rect& clip) {
    int width = 0;
    int height = 0;
    Uint32 format = 0;
    SDL_QueryTexture(native, &format, nullptr, &width, &height);
    const auto texelsWide = static_cast<float>(width);
    const auto texelsHigh = static_cast<float>(height);
    StretchKey key{texture, static_cast<int>(topLeft.u * texelsWide),    static_cast<int>(topLeft.v * texelsHigh),   0,
                   0,       static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
    key.width = static_cast<int>(bottomRight.u * texelsWide - static_cast<float>(key.x));
    key.height = static_cast<int>(bottomRight.v * texelsHigh - static_cast<float>(key.y));
    const SDL_Rect to{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), key.drawnWidth, key.drawnHeight};
    if (key.width <= 0 || key.height <= 0 || key.drawnWidth <= 0 || key.drawnHeight <= 0 || key.x < 0 || key.y < 0 ||
        key.x + key.width > width || key.y + key.height > height ||
        (key.width == key.drawnWidth && key.height == key.drawnHeight) || to.x < clip.x || to.y < clip.y ||
        to.x + to.w > clip.x + clip.w || to.y + to.h > clip.y + clip.h) {
        return false;
    }
    Stretch& stretch = _stretches[key];
    if (stretch.lastFrame == 0) {
        stretch.firstFrame = _frame;
    }
    stretch.lastFrame = _frame;
    if (stretch.picture == nullptr) {
        // Seen in one frame only so far: a rectangle whose size changes every frame gains nothing from keeping it.
        const std::size_t pixels = static_cast<std::size_t>(key.drawnWidth) * static_cast<std::size_t>(key.drawnHeight);
        const std::size_t budget = STRETCH_BUDGET * static_cast<std::size_t>(std::max(1, _outputPixels));
        if (stretch.firstFrame == _frame || _stretchPixels + pixels > budget) {
            return false;
        }
        SDL_Texture* picture =
            SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, key.drawnWidth, key.drawnHeight);
        if (picture == nullptr) {
            return false;
        }
        FlushPending(native);
        SDL_Texture* const target = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, picture);
        // The source's texels as they are: no blending and no tint left on it from drawing.
        Uint8 red = 255;
        Uint8 green = 255;
        Uint8 blue = 255;
        Uint8 alpha = 255;
        SDL_GetTextureColorMod(native, &red, &green, &blue);
        SDL_GetTextureAlphaMod(native, &alpha);
        SDL_SetTextureColorMod(native, 255, 255, 255);
        SDL_SetTextureAlphaMod(native, 255);
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
        const SDL_Rect from{key.x, key.y, key.width, key.height};
        SDL_RenderCopy(_renderer, native, &from, nullptr);
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(native, red, green, blue);
        SDL_SetTextureAlphaMod(native, alpha);
        SDL_SetRenderTarget(_renderer, target);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        stretch.picture = picture;
        _stretchPixels += pixels;
    }
    FlushPending(native);
    SDL_SetTextureColorMod(stretch.picture, topLeft.colour.r, topLeft.colour.g, topLeft.colour.b);
    SDL_SetTextureAlphaMod(stretch.picture, topLeft.colour.a);
    SDL_RenderCopy(_renderer, stretch.picture, nullptr, &to);
    ++_stretchedThisFrame;
    return true;
}

void SdlRenderer::DropStretch(Stretch& stretch) {
    if (stretch.picture != nullptr) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(stretch.picture, nullptr, nullptr, &width, &height);
        _stretchPixels -= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        SDL_DestroyTexture(stretch.picture);
        stretch.picture = nullptr;
    }
}

void SdlRenderer::ForgetStretches(TextureId texture) {
    for (auto it = _stretches.begin(); it != _stretches.end();) {
        if (texture == NO_TEXTURE || it->first.texture == texture) {
            DropStretch(it->second);
            it = _stretches.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _revision(FirstRevision()) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    RefreshOutputSize();
}

SdlRenderer::~SdlRenderer() {
    ReleaseTextures();
}

void SdlRenderer::ReleaseTextures() {
    EndLifetime();
    ForgetStretches(NO_TEXTURE);
    for (SDL_Texture* texture : _textures) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    _textures.clear();
    _freeIds.clear();
}

TextureId SdlRenderer::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) {
        return NO_TEXTURE;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        return NO_TEXTURE;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    if (rgba.size() >= bytes) {
        SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    } else {
        // A static texture starts undefined; a new one is promised transparent.
        const std::vector<std::uint8_t> clear(bytes, 0);
        SDL_UpdateTexture(texture, nullptr, clear.data(), width * 4);
    }
    TextureId id;
    if (!_freeIds.empty()) {
        id = _freeIds.back();
        _freeIds.pop_back();
        _textures[id - 1] = texture;
    } else {
        _textures.push_back(texture);
        id = static_cast<TextureId>(_textures.size());
    }
    ++_revision;
    return id;
}

SDL_Texture* SdlRenderer::Find(TextureId texture) const {
    if (texture == NO_TEXTURE || texture > _textures.size()) {
        return nullptr;
    }
    return _textures[texture - 1];
}

void SdlRenderer::UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba, int pitch) {
    SDL_Texture* native = Find(texture);
    if (native == nullptr || area.width <= 0 || area.height <= 0) {
        return;
    }
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_UpdateTexture(native, &rect, rgba, pitch);
    ForgetStretches(texture);
    ++_revision;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    SDL_Texture* native = Find(texture);
    if (native == nullptr) {
        return;
    }
    ForgetStretches(texture);
    SDL_DestroyTexture(native);
    _textures[texture - 1] = nullptr;
    _freeIds.push_back(texture);
    ++_revision;
}

void SdlRenderer::BeginFrame(Colour letterbox) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, letterbox.r, letterbox.g, letterbox.b, letterbox.a);
    SDL_RenderClear(_renderer);
    _clipSet = false;
    _stretchedThisFrame = 0;
}

void SdlRenderer::DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                const PixelRect* clip) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    // Nothing the game draws spills onto the letterbox.
    SDL_Rect area = GameArea(_viewport);
    if (clip != nullptr) {
        const SDL_Rect wanted{clip->x, clip->y, clip->width, clip->height};
        SDL_Rect common;
        if (SDL_IntersectRect(&area, &wanted, &common) == SDL_FALSE) {
            return;
        }
        area = common;
    }
    const PixelRect used{area.x, area.y, area.w, area.h};
    if (!_clipSet || !(used == _clip)) {
        SDL_RenderSetClipRect(_renderer, &area);
        _clip = used;
        _clipSet = true;
    }
    SDL_Texture* native = Find(texture);
    if (_software && native != nullptr) {
        DrawSoftware(texture, native, vertices, indices, area);
        return;
    }
    SDL_RenderGeometry(_renderer, native, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::EndFrame() {
    SDL_RenderPresent(_renderer);
    _stretchedLastFrame = _stretchedThisFrame;
    if (_frame % STRETCH_IDLE_FRAMES == 0) {
        for (auto it = _stretches.begin(); it != _stretches.end();) {
            if (it->second.lastFrame + STRETCH_IDLE_FRAMES < _frame) {
                DropStretch(it->second);
                it = _stretches.erase(it);
            } else {
                ++it;
            }
        }
    }
    ++_frame;
}

void SdlRenderer::RefreshOutputSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return;
    }
    _outputPixels = width * height;
    const Viewport viewport = Viewport::Fit(static_cast<float>(width), static_cast<float>(height));
    if (!(viewport == _viewport)) {
        _viewport = viewport;
        ++_revision;
    }
}

void SdlRenderer::SetVisible(bool visible) {
    if (visible && !_visible) {
        ++_revision;  // what the window showed before may be gone
    }
    _visible = visible;
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = fmt::format("cannot make a {} x {} picture to draw in: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = fmt::format("cannot draw into a picture: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(surface, renderer));
}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlRenderer(renderer), _surface(surface) {
    SDL_FillRect(_surface, nullptr, 0);
}

OffscreenRenderer::~OffscreenRenderer() {
    ReleaseTextures();
    SDL_DestroyRenderer(Native());
    SDL_FreeSurface(_surface);
}

int OffscreenRenderer::Width() const {
    return _surface->w;
}

int OffscreenRenderer::Height() const {
    return _surface->h;
}

Colour OffscreenRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) {
        return Colour::Clear();
    }
    SDL_RenderFlush(Native());
    const auto* row =
        static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    SDL_RenderFlush(Native());
    if (IMG_SavePNG(_surface, file.c_str()) != 0) {
        error = fmt::format("cannot write the picture {}: {}", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace Vesk
