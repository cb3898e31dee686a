#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace Vesk {

Texture::Texture(IRenderer& renderer, TextureId id, int width, int height)
    : _renderer(&renderer), _rendererLife(renderer.LifeToken()), _id(id), _width(width), _height(height) {}

Texture::~Texture() {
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

std::shared_ptr<Texture> Texture::Load(IRenderer& renderer, const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = fmt::format("cannot read the picture {}: {}", file.string(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = fmt::format("cannot convert the picture {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture;
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        for (int row = 0; row < rgba->h; ++row) {
            const auto* source =
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
            std::copy_n(source, rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(row) * rgba->w * 4);
        }
        SDL_UnlockSurface(rgba);
        texture = Create(renderer, rgba->w, rgba->h, pixels);
    }
    if (!texture) {
        error = fmt::format("cannot make a texture of {} ({} x {})", file.string(), rgba->w, rgba->h);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

void Texture::Update(const PixelRect& area, const std::uint8_t* rgba, int pitch) {
    if (!_rendererLife.expired()) {
        _renderer->UpdateTexture(_id, area, rgba, pitch);
    }
}

}  // namespace Vesk
