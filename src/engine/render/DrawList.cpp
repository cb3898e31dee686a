/*
 * Collects a frame's meshes into shared vertex and index arrays, then sorts, batches and converts
 * them to pixels for the renderer. Adding runs through `BeginItem`, the copying of vertices and
 * `FinishItem`, in that order; `Present` then runs `SortItems`, `BuildBatches` and `WriteOutput`,
 * each reading what the one before left in the members. Items, clips and batches refer to each
 * other by index, so the arrays may grow freely while a frame is built. Copies of the last input
 * and the last output let `Present` skip a frame that would look the same.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vesk {
namespace {

// How many batches back an item may look for one of its texture. More finds more merges but costs more per item.
constexpr std::size_t BATCH_LOOKBACK = 16;
// Ends a batch's chain in `_next`, where the other values are item indices.
constexpr std::uint32_t END = std::numeric_limits<std::uint32_t>::max();

// The comparisons are strict, so rectangles that merely share an edge do not overlap, and
// neighbouring tiles do not keep each other from being batched.
bool Overlaps(const Rect& left, const Rect& right) {
    return left.x < right.Right() && right.x < left.Right() && left.y < right.Top() && right.y < left.Top();
}

Rect Union(const Rect& left, const Rect& right) {
    const float x = std::min(left.x, right.x);
    const float y = std::min(left.y, right.y);
    return {x, y, std::max(left.Right(), right.Right()) - x, std::max(left.Top(), right.Top()) - y};
}

// Drawn first: the lower layer, then the lower order, then the farther (larger z), then the earlier in the tree.
// Negative when `left` draws first, positive when `right` does, 0 for the same place.
int ComparePlaces(int leftLayer, int leftOrder, float leftZ, std::uint32_t leftHierarchy, int rightLayer,
                  int rightOrder, float rightZ, std::uint32_t rightHierarchy) {
    if (leftLayer != rightLayer) {
        return leftLayer < rightLayer ? -1 : 1;
    }
    if (leftOrder != rightOrder) {
        return leftOrder < rightOrder ? -1 : 1;
    }
    // The comparison is turned round here: at equal layer and order, z 5 draws before z 2, which
    // then lies over it.
    if (leftZ != rightZ) {
        return leftZ > rightZ ? -1 : 1;
    }
    if (leftHierarchy != rightHierarchy) {
        return leftHierarchy < rightHierarchy ? -1 : 1;
    }
    return 0;
}

// The outer place first; the places inside a sorting group only between items of that one group.
bool DrawsBefore(const DrawKey& left, const DrawKey& right) {
    if (const int outer = ComparePlaces(left.layer, left.order, left.z, left.hierarchy, right.layer, right.order,
                                        right.z, right.hierarchy);
        outer != 0) {
        return outer < 0;
    }
    return ComparePlaces(left.innerLayer, left.innerOrder, left.innerZ, left.innerHierarchy, right.innerLayer,
                         right.innerOrder, right.innerZ, right.innerHierarchy) < 0;
}

}  // namespace

// The copies kept from the last frame are left alone, because `Present` still has to compare the
// new list with them.
void DrawList::Begin() {
    _vertices.clear();
    _indices.clear();
    _items.clear();
    _clips.clear();
    _clipStack.clear();
}

// An entry is pushed even when the intersection is empty, so that each push still has its pop;
// `BeginItem` drops what is added under an empty clip. The stored rectangle is already cut by the
// outer ones, so an item needs just one clip index.
void DrawList::PushClip(const Rect& rect) {
    Rect clip = rect;
    if (!_clipStack.empty()) {
        clip = clip.Intersect(_clips[static_cast<std::size_t>(_clipStack.back())]);
    }
    // `_clips` only grows during a frame, since items keep indices into it; popping shortens the
    // stack alone. Push, push, pop, push leaves three clips and the stack 0, 2.
    _clips.push_back(clip);
    _clipStack.push_back(static_cast<int>(_clips.size()) - 1);
}

void DrawList::PopClip() {
    // A pop without a push does nothing.
    if (!_clipStack.empty()) {
        _clipStack.pop_back();
    }
}

std::optional<Rect> DrawList::CurrentClip() const {
    if (_clipStack.empty()) {
        return std::nullopt;
    }
    return _clips[static_cast<std::size_t>(_clipStack.back())];
}

void DrawList::Add(TextureId texture, const DrawKey& key, const Mesh& mesh) {
    Add(texture, key, mesh.vertices, mesh.indices);
}

void DrawList::Add(TextureId texture, const DrawKey& key, std::span<const Vertex> vertices,
                   std::span<const int> indices) {
    // The item must be begun before its vertices go in, because it takes the present size of
    // `_vertices` as its first vertex. The indices stay relative to the item until `WriteOutput`
    // moves them.
    if (BeginItem(texture, key, vertices, indices)) {
        _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
        FinishItem();
    }
}

void DrawList::Add(TextureId texture, const DrawKey& key, const Mesh& mesh, const Affine& transform, Colour tint) {
    if (!BeginItem(texture, key, mesh.vertices, mesh.indices)) {
        return;
    }
    // White would leave each channel unchanged, so the multiplication is skipped.
    const bool tinted = !(tint == Colour::White());
    // Each vertex is taken by value, so the caller's mesh keeps its own positions and colours and
    // can be added again with another transform.
    for (Vertex vertex : mesh.vertices) {
        const glm::vec2 placed = transform.Apply({vertex.x, vertex.y});
        vertex.x = placed.x;
        vertex.y = placed.y;
        if (tinted) {
            vertex.colour = vertex.colour * tint;
        }
        _vertices.push_back(vertex);
    }
    FinishItem();
}

// Records the item and its indices, with the bounds still blank. When it returns false nothing was
// recorded, and the caller must neither copy vertices nor call `FinishItem`, which would measure
// the wrong item.
bool DrawList::BeginItem(TextureId texture, const DrawKey& key, std::span<const Vertex> vertices,
                         std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) {
        return false;
    }
    const int clip = _clipStack.empty() ? -1 : _clipStack.back();
    if (clip >= 0 && _clips[static_cast<std::size_t>(clip)].IsEmpty()) {
        return false;  // clipped away entirely
    }
    _items.push_back({texture, key, clip, static_cast<std::uint32_t>(_vertices.size()),
                      static_cast<std::uint32_t>(vertices.size()), static_cast<std::uint32_t>(_indices.size()),
                      static_cast<std::uint32_t>(indices.size()), Rect{}});
    _indices.insert(_indices.end(), indices.begin(), indices.end());
    return true;
}

// Measures the item whose vertices were just copied in.
void DrawList::FinishItem() {
    // `BeginItem` refuses an item without vertices, so there is a first one to start from. The
    // positions are read after any transform, so the bounds are where the item is really drawn.
    Item& item = _items.back();
    const Vertex* first = _vertices.data() + item.firstVertex;
    float left = first->x;
    float right = left;
    float bottom = first->y;
    float top = bottom;
    for (std::uint32_t i = 1; i < item.vertexCount; ++i) {
        left = std::min(left, first[i].x);
        right = std::max(right, first[i].x);
        bottom = std::min(bottom, first[i].y);
        top = std::max(top, first[i].y);
    }
    item.bounds = {left, bottom, right - left, top - bottom};
}

void DrawList::SortItems() {
    // Indices are sorted instead of the items themselves, which leaves `_items` in the order of
    // adding for the comparison with the next frame.
    _sorted.resize(_items.size());
    for (std::uint32_t i = 0; i < _sorted.size(); ++i) {
        _sorted[i] = i;
    }
    // Ties fall back on the order of adding, which makes the sort stable without the buffer a stable sort allocates.
    std::ranges::sort(_sorted, [this](std::uint32_t left, std::uint32_t right) {
        const DrawKey& a = _items[left].key;
        const DrawKey& b = _items[right].key;
        if (DrawsBefore(a, b)) {
            return true;
        }
        if (DrawsBefore(b, a)) {
            return false;
        }
        return left < right;
    });
}

void DrawList::BuildBatches() {
    _batches.clear();
    // Each batch is a linked list of items: `head` starts it, `_next` leads from item to item, and
    // `tail` is where the next one is attached. An item is in one batch only, so one array serves
    // them all.
    _next.assign(_items.size(), END);
    for (const std::uint32_t index : _sorted) {
        const Item& item = _items[index];
        // Join the latest batch of the same texture and clip, unless something drawn after it covers this item:
        // then the item would be drawn under what should be under it.
        Batch* joined = nullptr;
        // With 20 batches `oldest` is 4, so batches 19 down to 4 are tried.
        const std::size_t oldest = _batches.size() > BATCH_LOOKBACK ? _batches.size() - BATCH_LOOKBACK : 0;
        for (std::size_t b = _batches.size(); b-- > oldest;) {
            Batch& batch = _batches[b];
            // The match is tested before the overlap, since an item may cover its own batch: it is
            // attached at the end and so drawn on top. For items of textures 1, 2, 1, the third
            // joins the first batch if it misses the second item, otherwise it starts a third
            // batch.
            if (batch.texture == item.texture && batch.clip == item.clip) {
                joined = &batch;
                break;
            }
            if (Overlaps(batch.bounds, item.bounds)) {
                break;
            }
        }
        if (joined != nullptr) {
            _next[joined->tail] = index;
            joined->tail = index;
            // The union may take in empty space between the items. That can prevent a later merge
            // but cannot cause a wrong one.
            joined->bounds = Union(joined->bounds, item.bounds);
        } else {
            _batches.push_back({item.texture, item.clip, index, index, item.bounds});
        }
    }
}

void DrawList::WriteOutput(const Viewport& viewport) {
    _output.vertices.clear();
    _output.indices.clear();
    _output.calls.clear();
    _output.viewport = viewport;
    for (const Batch& batch : _batches) {
        Call call{batch.texture,
                  batch.clip >= 0,
                  {},
                  static_cast<std::uint32_t>(_output.vertices.size()),
                  0,
                  static_cast<std::uint32_t>(_output.indices.size()),
                  0};
        if (call.clipped) {
            const Rect& clip = _clips[static_cast<std::size_t>(batch.clip)];
            const glm::vec2 topLeft = viewport.ToPixels({clip.x, clip.Top()});
            const glm::vec2 bottomRight = viewport.ToPixels({clip.Right(), clip.y});
            // The edges are rounded and the size is taken as their difference, so two clips that
            // share an edge in game units share it in pixels too. Rounding the width by itself
            // could leave a gap or an overlap of one pixel.
            const int left = static_cast<int>(std::lround(topLeft.x));
            const int top = static_cast<int>(std::lround(topLeft.y));
            call.clip = {left, top, static_cast<int>(std::lround(bottomRight.x)) - left,
                         static_cast<int>(std::lround(bottomRight.y)) - top};
        }
        for (std::uint32_t index = batch.head; index != END; index = _next[index]) {
            const Item& item = _items[index];
            // Indices count from the call's own first vertex, because `Present` hands the renderer
            // just that call's part of the vertices. After a first item of 4 vertices, the second
            // item's 0, 1, 2 become 4, 5, 6.
            const int base = static_cast<int>(_output.vertices.size() - call.firstVertex);
            for (std::uint32_t v = 0; v < item.vertexCount; ++v) {
                Vertex vertex = _vertices[item.firstVertex + v];
                const glm::vec2 pixel = viewport.ToPixels({vertex.x, vertex.y});
                vertex.x = pixel.x;
                vertex.y = pixel.y;
                _output.vertices.push_back(vertex);
            }
            for (std::uint32_t i = 0; i < item.indexCount; ++i) {
                _output.indices.push_back(base + _indices[item.firstIndex + i]);
            }
        }
        call.vertexCount = static_cast<std::uint32_t>(_output.vertices.size()) - call.firstVertex;
        call.indexCount = static_cast<std::uint32_t>(_output.indices.size()) - call.firstIndex;
        _output.calls.push_back(call);
    }
}

FrameOutcome DrawList::Present(IRenderer& renderer, Colour letterbox) {
    if (!renderer.IsVisible()) {
        return FrameOutcome::Hidden;
    }
    // A still screen adds exactly what it added the last time, which is cheaper to see here than once the output
    // is written; the last frame's statistics still hold.
    const Viewport viewport = renderer.CurrentViewport();
    if (SameAsLastAdded(viewport, renderer.ContentRevision())) {
        return FrameOutcome::Unchanged;
    }
    SortItems();
    BuildBatches();
    WriteOutput(viewport);
    _stats = {_items.size(), _batches.size(), _output.vertices.size()};
    // Must come after the early comparison, which needs the previous input. Both ways out below
    // leave `_lastAdded` and `_last` describing the same picture.
    KeepAdded();

    // Different input can still give the same output, for instance when keys change but the order
    // does not. Here that saves the drawing, though not the sorting and batching.
    if (_lastValid && _lastRevision == renderer.ContentRevision() && _output == _last) {
        return FrameOutcome::Unchanged;
    }
    renderer.BeginFrame(letterbox);
    for (const Call& call : _output.calls) {
        renderer.DrawTriangles(call.texture,
                               std::span<const Vertex>(_output.vertices).subspan(call.firstVertex, call.vertexCount),
                               std::span<const int>(_output.indices).subspan(call.firstIndex, call.indexCount),
                               call.clipped ? &call.clip : nullptr);
    }
    renderer.EndFrame();
    // What was just drawn becomes the frame to compare with, without copying. `_output` gets the
    // older buffers, which `WriteOutput` clears and fills again.
    std::swap(_output, _last);
    _lastValid = true;
    _lastRevision = renderer.ContentRevision();
    return FrameOutcome::Drawn;
}

// Compares the raw input, keys and clips included, and the viewport and renderer revision that
// also decide the picture. The cheap tests come first, so after `Invalidate` the arrays are not
// looked at.
bool DrawList::SameAsLastAdded(const Viewport& viewport, std::uint64_t revision) const {
    return _lastValid && _lastRevision == revision && viewport == _last.viewport && _items == _lastAdded.items &&
           _vertices == _lastAdded.vertices && _indices == _lastAdded.indices && _clips == _lastAdded.clips;
}

void DrawList::KeepAdded() {
    // Copied into storage kept from frame to frame; the list itself stays as it was added until `Begin`.
    _lastAdded.vertices.assign(_vertices.begin(), _vertices.end());
    _lastAdded.indices.assign(_indices.begin(), _indices.end());
    _lastAdded.items.assign(_items.begin(), _items.end());
    _lastAdded.clips.assign(_clips.begin(), _clips.end());
}

}  // namespace Vesk
