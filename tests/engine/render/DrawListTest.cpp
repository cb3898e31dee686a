#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/support/RecordingRenderer.h"

namespace Vesk {
namespace {

using Testing::RecordingRenderer;

// A square of `size` units at `x`, `y` whose red channel names it, so the draws can be read back in order.
Mesh Square(float x, float y, std::uint8_t name, float size = 10.0f) {
    Mesh mesh;
    mesh.AppendQuad({x, y, size, size}, {0, 0}, {1, 1}, {name, 0, 0, 255});
    return mesh;
}

std::vector<int> DrawnNames(const RecordingRenderer& renderer) {
    std::vector<int> names;
    for (const auto& draw : renderer.draws) {
        for (std::size_t i = 0; i < draw.indices.size(); i += 6) {
            names.push_back(draw.vertices[static_cast<std::size_t>(draw.indices[i])].colour.r);
        }
    }
    return names;
}

TEST(DrawList, SortsByLayerOrderFarthestZThenHierarchyAndKeepsTiesInOrderAdded) {
    RecordingRenderer renderer;
    DrawList list;
    list.Begin();
    // All at one place, so no batching can reorder them.
    const struct {
        DrawKey key;
        std::uint8_t name;
    } items[] = {
        {{.layer = 1, .order = 0}, 7},
        {{.layer = 0, .order = 5}, 5},
        {{.layer = 0, .order = 0, .z = 1.0f}, 1},  // farther: before z 0
        {{.layer = 0, .order = 0, .z = 0.0f, .hierarchy = 2}, 3},
        {{.layer = 0, .order = 0, .z = 0.0f, .hierarchy = 1}, 2},
        {{.layer = 0, .order = 0, .z = -1.0f}, 4},
        {{.layer = 0, .order = 5}, 6},  // ties with 5, added later
    };
    TextureId texture = 1;
    for (const auto& item : items) {
        list.Add(texture, item.key, Square(0, 0, item.name));
        texture = 3 - texture;  // alternate between two textures so each stays its own draw
    }
    ASSERT_EQ(list.Present(renderer), FrameOutcome::Drawn);
    EXPECT_EQ(DrawnNames(renderer), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DrawList, BatchesByTextureWhereTheOrderAllows) {
    struct Case {
        const char* what;
        float secondX;  // where the item of the other texture stands
        std::size_t batches;
        std::vector<int> order;
    };
    const Case cases[] = {
        // 1 (A) and 3 (A) sandwich 2 (B): when 2 does not touch 3, 3 may be drawn with 1.
        {"apart", 100.0f, 2, {1, 3, 2}},
        // When 2 overlaps 3, 3 must come after it.
        {"overlapping", 5.0f, 3, {1, 2, 3}},
    };
    for (const Case& each : cases) {
        RecordingRenderer renderer;
        DrawList list;
        list.Begin();
        list.Add(1, {.hierarchy = 0}, Square(-200, 0, 1));
        list.Add(2, {.hierarchy = 1}, Square(each.secondX, 0, 2));
        list.Add(1, {.hierarchy = 2}, Square(0, 0, 3));
        list.Present(renderer);
        EXPECT_EQ(list.Stats().batches, each.batches) << each.what;
        EXPECT_EQ(renderer.draws.size(), each.batches) << each.what;
        EXPECT_EQ(DrawnNames(renderer), each.order) << each.what;
    }
}

TEST(DrawList, ClipsSplitBatchesAndNestAsIntersections) {
    RecordingRenderer renderer(1920.0f, 1080.0f);  // 1.5 pixels a unit
    DrawList list;
    list.Begin();
    list.Add(1, {}, Square(0, 0, 1));
    list.PushClip({-100, -100, 200, 200});
    list.PushClip({0, -300, 400, 400});  // within the first: (0, -100) to (100, 100)
    ASSERT_TRUE(list.CurrentClip().has_value());
    EXPECT_EQ(*list.CurrentClip(), (Rect{0, -100, 100, 200}));
    list.Add(1, {.hierarchy = 1}, Square(0, 0, 2));
    list.PopClip();
    list.PopClip();
    EXPECT_FALSE(list.CurrentClip().has_value());
    list.PushClip({500, 500, 10, 10});
    list.PushClip({-500, -500, 10, 10});  // nothing in common: what is added is dropped
    list.Add(1, {.hierarchy = 2}, Square(0, 0, 3));
    list.PopClip();
    list.PopClip();
    list.Present(renderer);
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_FALSE(renderer.draws[0].clipped);
    ASSERT_TRUE(renderer.draws[1].clipped);
    // Unit (0, 100) is pixel (960, 390); unit (100, -100) is pixel (1110, 690).
    EXPECT_EQ(renderer.draws[1].clip, (PixelRect{960, 390, 150, 300}));
    EXPECT_EQ(DrawnNames(renderer), (std::vector<int>{1, 2}));
}

TEST(DrawList, PlacesVerticesInOutputPixels) {
    RecordingRenderer renderer(1920.0f, 1200.0f);  // letterboxed: 1.5 a unit, 60 pixels above and below
    DrawList list;
    list.Begin();
    list.Add(1, {}, Square(-640, -360, 1, 20));
    list.Present(renderer);
    ASSERT_EQ(renderer.draws.size(), 1u);
    const Vertex& bottomLeft = renderer.draws[0].vertices[3];
    EXPECT_FLOAT_EQ(bottomLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 1140.0f);
    const Vertex& topRight = renderer.draws[0].vertices[1];
    EXPECT_FLOAT_EQ(topRight.x, 30.0f);
    EXPECT_FLOAT_EQ(topRight.y, 1110.0f);

    // A mesh kept in its own space, placed and faded as it is added; the mesh itself stays as it was.
    const Mesh own = Square(0, 0, 200, 20);
    list.Begin();
    list.Add(1, {}, own, Affine::Translation({-640, 340}), Colour::White().WithAlpha(0.5f));
    list.Present(renderer);
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.draws[0].vertices[3].x, 0.0f);
    EXPECT_FLOAT_EQ(renderer.draws[0].vertices[3].y, 90.0f);  // unit y 340 is 20 units below the top
    EXPECT_EQ(renderer.draws[0].vertices[3].colour, (Colour{200, 0, 0, 128}));
    EXPECT_EQ(own.vertices[0].x, 0.0f);
}

TEST(DrawList, DrawsAFrameOnlyWhenItDiffersAndNeverWhileHidden) {
    RecordingRenderer renderer;
    DrawList list;
    auto frame = [&](float x) {
        list.Begin();
        list.Add(1, {}, Square(x, 0, 1));
        list.Add(2, {.hierarchy = 1}, Square(0, 50, 2));
        return list.Present(renderer);
    };
    EXPECT_EQ(frame(0), FrameOutcome::Drawn);
    EXPECT_EQ(frame(0), FrameOutcome::Unchanged);
    EXPECT_EQ(frame(0), FrameOutcome::Unchanged);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(frame(1), FrameOutcome::Drawn);  // one vertex moved
    ++renderer.revision;                       // a texture changed under the same list
    EXPECT_EQ(frame(1), FrameOutcome::Drawn);
    renderer.viewport = Viewport::Fit(1920.0f, 1080.0f);  // the window was resized
    EXPECT_EQ(frame(1), FrameOutcome::Drawn);
    list.Invalidate();
    EXPECT_EQ(frame(1), FrameOutcome::Drawn);
    EXPECT_EQ(renderer.frames, 5);

    renderer.visible = false;
    EXPECT_EQ(frame(2), FrameOutcome::Hidden);
    EXPECT_EQ(frame(3), FrameOutcome::Hidden);
    EXPECT_EQ(renderer.frames, 5);
    renderer.visible = true;
    EXPECT_EQ(frame(3), FrameOutcome::Drawn);

    // The same meshes drawn in another order, or cut by a clip, make another frame; its statistics stay with it.
    auto reordered = [&](bool clipped) {
        list.Begin();
        if (clipped) {
            list.PushClip({-20, -20, 40, 40});
        }
        list.Add(1, {.hierarchy = 1}, Square(3, 0, 1));
        list.Add(2, {}, Square(0, 50, 2));
        if (clipped) {
            list.PopClip();
        }
        return list.Present(renderer);
    };
    ASSERT_EQ(renderer.draws.size(), 2U);
    EXPECT_EQ(renderer.draws.front().texture, 1U);
    EXPECT_EQ(reordered(false), FrameOutcome::Drawn);
    EXPECT_EQ(renderer.draws.front().texture, 2U);
    EXPECT_EQ(reordered(false), FrameOutcome::Unchanged);
    EXPECT_EQ(reordered(true), FrameOutcome::Drawn);
    EXPECT_TRUE(renderer.draws.front().clipped);
    EXPECT_EQ(reordered(true), FrameOutcome::Unchanged);
    EXPECT_EQ(list.Stats().items, 2U);
    EXPECT_EQ(list.Stats().batches, 2U);

    // An empty frame after a full one must clear the screen once.
    list.Begin();
    EXPECT_EQ(list.Present(renderer), FrameOutcome::Drawn);
    list.Begin();
    EXPECT_EQ(list.Present(renderer), FrameOutcome::Unchanged);
}

}  // namespace
}  // namespace Vesk
