#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/IRenderer.h"

struct SDL_Surface;

namespace Vesk {

/// A picture file's pixels, decoded and not yet on any renderer: 4 bytes a pixel (straight alpha), rows top down. It
/// touches no renderer, so it may be decoded on any thread; only `Texture::Upload` must run on the main thread.
class DecodedPicture {
public:
    /// Reads and decodes the file. Empty, with `error` set to one line naming it, when it cannot be read.
    static DecodedPicture Decode(const std::filesystem::path& file, std::string& error);

    bool IsEmpty() const { return _surface == nullptr; }
    int Width() const;
    int Height() const;

private:
    friend class Texture;
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    std::unique_ptr<SDL_Surface, FreeSurface> _surface;
};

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
    /// A texture of decoded pixels; `file` only names them in the error. Nothing when the picture is empty or the
    /// renderer refuses it.
    static std::shared_ptr<Texture> Upload(IRenderer& renderer, const DecodedPicture& picture,
                                           const std::filesystem::path& file, std::string& error);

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
