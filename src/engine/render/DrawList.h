#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Mesh.h"

namespace Vesk {

/// A frame's drawing, built as a list and then handed to a renderer in as few batches as the order allows.
///
/// Each frame calls `Begin`, adds every visible mesh with its sort key, and calls `Present`. Items are drawn by layer,
/// then order, then z (a larger z is farther, so drawn first), then hierarchy index, all ascending but z, then by the
/// same four inner keys (which order the items of one sorting group among themselves); equal keys keep the order they
/// were added in. Neighbouring items with one texture and one clip become one batch, and an item
/// may join an earlier batch of its texture when nothing drawn in between overlaps it. A frame that would draw exactly
/// what the last one drew is not drawn again, nor is anything drawn while the output cannot be seen.
///
/// Positions are in game units (origin at the screen's centre, y up); clip rectangles too. The list keeps its storage
/// from frame to frame, so a steady game allocates nothing here.

/// Where an item stands in the drawing order. An item of a sorting group carries the group's place in the first four
/// fields and its own place inside the group in the `inner` ones, which are compared only after all the others.
struct DrawKey {
    int layer = 0;
    int order = 0;
    float z = 0.0f;
    std::uint32_t hierarchy = 0;
    int innerLayer = 0;
    int innerOrder = 0;
    float innerZ = 0.0f;
    std::uint32_t innerHierarchy = 0;

    bool operator==(const DrawKey&) const = default;
};

enum class FrameOutcome {
    Drawn,      ///< the frame went to the output
    Unchanged,  ///< it equalled the last one, so nothing was drawn
    Hidden,     ///< the output cannot be seen (minimised), so nothing was drawn
};

struct DrawStats {
    std::size_t items = 0;
    std::size_t batches = 0;
    std::size_t vertices = 0;
};

class DrawList {
public:
    /// Starts the next frame's list; the clip stack is emptied.
    void Begin();

    /// Cuts every item added until the matching `PopClip` to `rect` (within any clip already pushed).
    void PushClip(const Rect& rect);
    void PopClip();
    /// The clip now in force, or nothing.
    std::optional<Rect> CurrentClip() const;

    /// Adds a mesh drawn with one texture. The mesh is copied; the caller may change it at once.
    void Add(TextureId texture, const DrawKey& key, const Mesh& mesh);
    void Add(TextureId texture, const DrawKey& key, std::span<const Vertex> vertices, std::span<const int> indices);
    /// Adds a mesh kept in its own space, placed by `transform` and its colours multiplied by `tint` as it is copied:
    /// a node's cached mesh drawn where the node is now, with the alpha it inherits.
    void Add(TextureId texture, const DrawKey& key, const Mesh& mesh, const Affine& transform,
             Colour tint = Colour::White());

    /// Sorts, batches and draws the list, unless it is the same as the last frame's or the output is hidden.
    FrameOutcome Present(IRenderer& renderer, Colour letterbox = Colour::Black());
    /// Makes the next `Present` draw even if nothing changed.
    void Invalidate() { _lastValid = false; }

    /// What the last `Present` drew or would have drawn.
    const DrawStats& Stats() const { return _stats; }

private:
    struct Item {
        TextureId texture;
        DrawKey key;
        int clip;  // into _clips, or -1
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        Rect bounds;
        bool operator==(const Item&) const = default;
    };
    /// What the last frame added, to tell an unchanged frame before any sorting, batching or writing is done.
    struct Added {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Item> items;
        std::vector<Rect> clips;
    };
    struct Batch {
        TextureId texture;
        int clip;
        std::uint32_t head;  // first item, then along _next
        std::uint32_t tail;
        Rect bounds;
    };
    struct Call {
        TextureId texture;
        bool clipped;
        PixelRect clip;
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        bool operator==(const Call&) const = default;
    };
    struct Output {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Call> calls;
        Viewport viewport;
        bool operator==(const Output&) const = default;
    };

    bool BeginItem(TextureId texture, const DrawKey& key, std::span<const Vertex> vertices,
                   std::span<const int> indices);
    void FinishItem();
    bool SameAsLastAdded(const Viewport& viewport, std::uint64_t revision) const;
    void KeepAdded();
    void SortItems();
    void BuildBatches();
    void WriteOutput(const Viewport& viewport);

    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Item> _items;
    std::vector<Rect> _clips;
    std::vector<int> _clipStack;
    std::vector<std::uint32_t> _sorted;
    std::vector<std::uint32_t> _next;
    std::vector<Batch> _batches;
    Output _output;
    Output _last;
    Added _lastAdded;
    bool _lastValid = false;
    std::uint64_t _lastRevision = 0;
    DrawStats _stats;
};

}  // namespace Vesk
