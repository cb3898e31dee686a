/*
 * Turns picture files into textures on a renderer and ends those textures when their last holder
 * lets go. Decode does the half that needs no renderer and leaves 4-byte RGBA pixels; Upload
 * closes any gaps between rows and hands the pixels to Create, which wraps the renderer's id in a
 * shared Texture; Load runs both. A failed read, conversion or upload comes back as an empty
 * picture or a null pointer with a line in `error`. Each Texture keeps a raw renderer pointer
 * beside a life token, and the token is asked before the pointer is used.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace Vesk {

Texture::Texture(IRenderer& renderer, TextureId id, int width, int height)
    : _renderer(&renderer), _rendererLife(renderer.LifeToken()), _id(id), _width(width), _height(height) {}

Texture::~Texture() {
    // The raw pointer may dangle by now, so the token must be tested before it is followed.
    if (!_rendererLife.expired() && _id != NO_TEXTURE) {
        _renderer->DestroyTexture(_id);
    }
}

std::shared_ptr<Texture> Texture::Create(IRenderer& renderer, int width, int height,
                                         std::span<const std::uint8_t> rgba) {
    const TextureId id = renderer.CreateTexture(width, height, rgba);
    if (id == NO_TEXTURE) {
        return nullptr;
    }
    return std::make_shared<Texture>(renderer, id, width, height);
}

void DecodedPicture::FreeSurface::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

int DecodedPicture::Width() const {
    return _surface != nullptr ? _surface->w : 0;
}

int DecodedPicture::Height() const {
    return _surface != nullptr ? _surface->h : 0;
}

DecodedPicture DecodedPicture::Decode(const std::filesystem::path& file, std::string& error) {
    DecodedPicture picture;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = fmt::format("cannot read the picture {}: {}", file.string(), IMG_GetError());
        return picture;
    }
    // A picture with alpha usually decodes straight into the renderer's layout, and a copy of a large page costs
    // as much as a good part of its decoding.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) {
        picture._surface.reset(loaded);
        return picture;
    }
    // RGBA32 names the byte order in memory, so the bytes run R, G, B, A on any machine. The
    // conversion makes a new surface, and the loaded one is freed before the result is tested, so
    // neither outcome leaks it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = fmt::format("cannot convert the picture {}: {}", file.string(), SDL_GetError());
        return picture;
    }
    picture._surface.reset(rgba);
    return picture;
}

std::shared_ptr<Texture> Texture::Load(IRenderer& renderer, const std::filesystem::path& file, std::string& error) {
    const DecodedPicture picture = DecodedPicture::Decode(file, error);
    return picture.IsEmpty() ? nullptr : Upload(renderer, picture, file, error);
}

std::shared_ptr<Texture> Texture::Upload(IRenderer& renderer, const DecodedPicture& picture,
                                         const std::filesystem::path& file, std::string& error) {
    SDL_Surface* surface = picture._surface.get();
    if (surface == nullptr) {
        error = fmt::format("the picture {} has no pixels", file.string());
        return nullptr;
    }
    // A picture of 100 x 50 has rows of 400 bytes and 20000 bytes in all.
    const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(surface->h);
    std::shared_ptr<Texture> texture;
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    if (static_cast<std::size_t>(surface->pitch) == rowBytes) {
        texture = Create(renderer, surface->w, surface->h, std::span(pixels, bytes));
    } else {
        // The rows must follow each other without gaps, so padding is left out here: with a pitch
        // of 416 and 400 bytes a row, row 2 is read from byte 832 and written to byte 800.
        std::vector<std::uint8_t> packed(bytes);
        for (int row = 0; row < surface->h; ++row) {
            std::copy_n(pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch, rowBytes,
                        packed.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
        }
        texture = Create(renderer, surface->w, surface->h, packed);
    }
    SDL_UnlockSurface(surface);
    if (!texture) {
        error = fmt::format("cannot make a texture of {} ({} x {})", file.string(), surface->w, surface->h);
    }
    return texture;
}

void Texture::Update(const PixelRect& area, const std::uint8_t* rgba, int pitch) {
    // With the renderer gone there is nothing left to change, and the call is quietly ignored.
    if (!_rendererLife.expired()) {
        _renderer->UpdateTexture(_id, area, rgba, pitch);
    }
}

}  // namespace Vesk
