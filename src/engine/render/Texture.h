#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/IRenderer.h"

namespace Vesk {

/// Owns one texture of a renderer and destroys it when the last holder lets go. A texture that outlives its renderer
/// does nothing at its end. Sprites hold their page this way, so a sprite kept anywhere keeps its pixels.
class Texture {
public:
    Texture(IRenderer& renderer, TextureId id, int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    /// A texture of these pixels (4 bytes a pixel, rows top down); nothing when the renderer refuses it.
    static std::shared_ptr<Texture> Create(IRenderer& renderer, int width, int height,
                                           std::span<const std::uint8_t> rgba);
    /// A PNG file with straight alpha. Nothing, with `error` set to one line, when it cannot be read.
    static std::shared_ptr<Texture> Load(IRenderer& renderer, const std::filesystem::path& file, std::string& error);

    TextureId Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Replaces a rectangle of pixels (see `IRenderer::UpdateTexture`).
    void Update(const PixelRect& area, const std::uint8_t* rgba, int pitch);

private:
    IRenderer* _renderer;
    Lifetime::Token _rendererLife;
    TextureId _id;
    int _width;
    int _height;
};

}  // namespace Vesk
