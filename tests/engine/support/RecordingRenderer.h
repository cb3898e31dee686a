/*
 * Stands in for a graphics device by storing draw calls in memory. BeginFrame empties the list and
 * DrawTriangles appends to it, so after EndFrame the list still holds the last frame's draws in
 * call order. The texture calls keep no pixels; they only raise the content revision.
 */
#pragma once

#include <vector>

#include "engine/render/IRenderer.h"

namespace Vesk::Testing {

/// A renderer that keeps what it was asked to draw, frame by frame.
class RecordingRenderer : public IRenderer {
public:
    struct Draw {
        TextureId texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        bool clipped;
        PixelRect clip;
    };

    explicit RecordingRenderer(float width = 1280.0f, float height = 720.0f) : viewport(Viewport::Fit(width, height)) {}

    // The counter rises before it is returned, so the first texture gets 1 and an id is not reused
    // after DestroyTexture.
    TextureId CreateTexture(int, int, std::span<const std::uint8_t>) override {
        ++revision;
        return ++lastTexture;
    }
    void UpdateTexture(TextureId, const PixelRect&, const std::uint8_t*, int) override { ++revision; }
    void DestroyTexture(TextureId) override { ++revision; }
    void BeginFrame(Colour) override {
        ++frames;
        draws.clear();
    }
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       const PixelRect* clip) override {
        // Vertices, indices and clip are copied, so a record stays readable after the caller's
        // buffers are gone.
        draws.push_back({texture,
                         {vertices.begin(), vertices.end()},
                         {indices.begin(), indices.end()},
                         clip != nullptr,
                         clip != nullptr ? *clip : PixelRect{}});
    }
    void EndFrame() override {}
    Viewport CurrentViewport() const override { return viewport; }
    bool IsVisible() const override { return visible; }
    std::uint64_t ContentRevision() const override { return revision; }

    Viewport viewport;
    bool visible = true;
    std::uint64_t revision = 1;
    TextureId lastTexture = 0;
    int frames = 0;
    std::vector<Draw> draws;
};

}  // namespace Vesk::Testing
