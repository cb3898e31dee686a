#pragma once

#include <cstdint>
#include <span>

#include "core/Lifetime.h"
#include "engine/render/Colour.h"
#include "engine/render/Viewport.h"

namespace Vesk {

/// What the engine asks of a graphics back end, and no more: RGBA textures, batches of textured triangles and frames.
///
/// Textures have straight alpha and are sampled with linear filtering; triangles are blended over what is below by
/// their alpha. A texture lives until `DestroyTexture`; the renderer ends with its own textures, and a texture object
/// that outlives it must check `LifeToken` before destroying (see `Texture`). All calls are made on the main thread.

/// A renderer's name for a texture. `NO_TEXTURE` draws the vertex colours alone.
using TextureId = std::uint32_t;
inline constexpr TextureId NO_TEXTURE = 0;

/// One corner of a triangle as the renderer takes it: position in output pixels (from the top left, y down), colour,
/// texture coordinate from 0 to 1 (from the texture's top left). Also used, in game units, for meshes before output.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    Colour colour;
    float u = 0.0f;
    float v = 0.0f;

    bool operator==(const Vertex&) const = default;
};

/// A clip rectangle in output pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

class IRenderer : public Lifetime {
public:
    virtual ~IRenderer() = default;

    /// A new texture of `width` x `height` pixels, filled from `rgba` (rows top down, 4 bytes a pixel, no gaps) or
    /// transparent when `rgba` is empty. Gives `NO_TEXTURE` when the back end cannot make it.
    virtual TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) = 0;
    /// Replaces a rectangle of the texture's pixels; `pitch` is the bytes from one row of `rgba` to the next.
    virtual void UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba, int pitch) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    /// Starts a frame: the whole output is cleared to `letterbox`.
    virtual void BeginFrame(Colour letterbox) = 0;
    /// Draws indexed triangles with one texture, cut to `clip` when given (else to the game's screen).
    virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                               const PixelRect* clip) = 0;
    /// Ends the frame and shows it.
    virtual void EndFrame() = 0;

    /// How the game's screen lies in the output now.
    virtual Viewport CurrentViewport() const = 0;
    /// False while nothing drawn could be seen (a minimised window).
    virtual bool IsVisible() const = 0;
    /// Rises whenever what an unchanged draw list would show may differ: a texture made, changed or destroyed, the
    /// output resized, exposed or shown again.
    virtual std::uint64_t ContentRevision() const = 0;
};

}  // namespace Vesk
