#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    RefreshOutputSize();
}

SdlRenderer::~SdlRenderer() {
    ReleaseTextures();
}

void SdlRenderer::ReleaseTextures() {
    EndLifetime();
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
    ++_revision;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    SDL_Texture* native = Find(texture);
    if (native == nullptr) {
        return;
    }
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
    SDL_RenderGeometry(_renderer, Find(texture), reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::EndFrame() {
    SDL_RenderPresent(_renderer);
}

void SdlRenderer::RefreshOutputSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return;
    }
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
