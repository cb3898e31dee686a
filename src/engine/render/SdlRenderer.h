#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Vesk {

/// The renderer on SDL's 2D renderer (`SDL_RenderGeometry`). It draws at the output's real resolution: positions
/// arrive in output pixels, so nothing is drawn at 1280 x 720 and scaled up. It does not own the SDL renderer; whoever
/// made it (the window, or `OffscreenRenderer`) destroys it after this object.
class SdlRenderer : public IRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    void UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba, int pitch) override;
    void DestroyTexture(TextureId texture) override;
    void BeginFrame(Colour letterbox) override;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       const PixelRect* clip) override;
    void EndFrame() override;
    Viewport CurrentViewport() const override { return _viewport; }
    bool IsVisible() const override { return _visible; }
    std::uint64_t ContentRevision() const override { return _revision; }

    /// Reads the output's size again (after the window was resized or its pixel density changed).
    void RefreshOutputSize();
    /// The window tells it when it is minimised and restored.
    void SetVisible(bool visible);
    /// What was shown may be lost (the window was exposed): the next frame must be drawn.
    void Invalidate() { ++_revision; }

    SDL_Renderer* Native() const { return _renderer; }

    /// How many rectangles the last frame drew from a kept stretched copy (the software renderer only).
    std::size_t StretchedCopies() const { return _stretchedLastFrame; }

protected:
    /// Destroys every texture and ends the renderer's lifetime, so textures held elsewhere let go quietly. A subclass
    /// that destroys the SDL renderer calls it first.
    void ReleaseTextures();

private:
    /// A rectangle of a texture at the size it is drawn at on the output.
    struct StretchKey {
        TextureId texture;
        int x, y, width, height;  // the source, in texels
        int drawnWidth, drawnHeight;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchHash {
        std::size_t operator()(const StretchKey& key) const;
    };
    struct Stretch {
        SDL_Texture* picture = nullptr;  // null until it is asked for in a second frame
        std::uint64_t firstFrame = 0;
        std::uint64_t lastFrame = 0;
    };

    SDL_Texture* Find(TextureId texture) const;
    void DrawSoftware(TextureId texture, SDL_Texture* native, std::span<const Vertex> vertices,
                      std::span<const int> indices, const SDL_Rect& clip);
    bool CopyStretched(TextureId texture, SDL_Texture* native, const Vertex& topLeft, const Vertex& bottomRight,
                       const SDL_Rect& clip);
    void FlushPending(SDL_Texture* native);
    void ForgetStretches(TextureId texture);
    void DropStretch(Stretch& stretch);

    SDL_Renderer* _renderer;
    /// SDL's software renderer rasterises textured triangles in 32-bit arithmetic; large ones are split first.
    bool _software = false;
    std::vector<Vertex> _splitVertices;
    std::vector<int> _splitIndices;
    /// SDL's software renderer stretches a rectangle drawn at another size than its source into a fresh picture
    /// every time, then blends that. A rectangle drawn at the same size frame after frame keeps its stretched
    /// picture here and is only blended, which gives the same pixels.
    std::unordered_map<StretchKey, Stretch, StretchHash> _stretches;
    std::size_t _stretchPixels = 0;
    std::uint64_t _frame = 1;
    int _outputPixels = 0;
    std::size_t _stretchedThisFrame = 0;
    std::size_t _stretchedLastFrame = 0;
    std::vector<SDL_Texture*> _textures;  // index = id - 1; null where destroyed
    std::vector<TextureId> _freeIds;
    Viewport _viewport;
    bool _visible = true;
    std::uint64_t _revision = 1;
    PixelRect _clip;
    bool _clipSet = false;
};

/// Draws into a picture in memory with SDL's software renderer: needs no display and no video driver. For tests, the
/// gallery and any picture of a frame.
class OffscreenRenderer : public SdlRenderer {
public:
    /// A transparent picture of this many pixels; the game's screen is fitted into it as into a window.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
    ~OffscreenRenderer() override;

    int Width() const;
    int Height() const;
    /// The pixel at (x, y) from the top left, as drawn so far.
    Colour PixelAt(int x, int y) const;
    /// Writes the picture as a PNG. False, with `error` set, when it cannot.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

private:
    OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* _surface;
};

}  // namespace Vesk
