#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace Vesk {
namespace {

// A 100 x 50 sprite on the right half of a page: u from 0.5 to 1, v from 0 to 0.5.
Sprite TestSprite(SliceBorders slice = {}) {
    Sprite sprite;
    sprite.uvMin = {0.5f, 0.0f};
    sprite.uvMax = {1.0f, 0.5f};
    sprite.size = {100.0f, 50.0f};
    sprite.pivot = {0.5f, 0.0f};
    sprite.slice = slice;
    return sprite;
}

// The values a field takes over the mesh, rounded to a thousandth so float noise does not count.
std::set<float> Distinct(const Mesh& mesh, float Vertex::* field) {
    std::set<float> values;
    for (const Vertex& vertex : mesh.vertices) {
        values.insert(std::round(vertex.*field * 1000.0f) / 1000.0f);
    }
    return values;
}

std::set<float> Rounded(std::initializer_list<float> values) {
    std::set<float> rounded;
    for (const float value : values) {
        rounded.insert(std::round(value * 1000.0f) / 1000.0f);
    }
    return rounded;
}

const Vertex* At(const Mesh& mesh, float x, float y) {
    for (const Vertex& vertex : mesh.vertices) {
        if (std::abs(vertex.x - x) < 1e-3f && std::abs(vertex.y - y) < 1e-3f) {
            return &vertex;
        }
    }
    return nullptr;
}

float Area(const Mesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
        const Vertex& b = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])];
        const Vertex& c = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// The texture coordinate a point of the image must show when the sprite is stretched over `rect` with no crop.
glm::vec2 Expected(const Sprite& sprite, const Rect& rect, float x, float y) {
    return {sprite.uvMin.x + (sprite.uvMax.x - sprite.uvMin.x) * (x - rect.x) / rect.width,
            sprite.uvMin.y + (sprite.uvMax.y - sprite.uvMin.y) * (rect.Top() - y) / rect.height};
}

TEST(Mesh, SimpleQuadTakesPivotTransformFlipAndTint) {
    const Sprite sprite = TestSprite();
    Mesh mesh;
    AppendSimple(mesh, sprite, PivotRect(sprite), {.tint = {10, 20, 30, 40}, .flipX = true});
    mesh.Transform(Affine::Compose({100.0f, 0.0f}, 90.0f, {2.0f, 1.0f}));
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ASSERT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Pivot at the bottom centre: the local corners are (-50, 0) .. (50, 50); scaled x2 in x, then turned a quarter
    // anticlockwise: (x, y) -> (-y, 2x), then moved right by 100.
    // The local bottom-left corner shows the texture's bottom right, since the image is flipped.
    const Vertex* bottomLeft = At(mesh, 100.0f, -100.0f);
    ASSERT_NE(bottomLeft, nullptr);
    EXPECT_FLOAT_EQ(bottomLeft->u, 1.0f);
    EXPECT_FLOAT_EQ(bottomLeft->v, 0.5f);
    const Vertex* topRight = At(mesh, 50.0f, 100.0f);
    ASSERT_NE(topRight, nullptr);
    EXPECT_FLOAT_EQ(topRight->u, 0.5f);
    EXPECT_FLOAT_EQ(topRight->v, 0.0f);
    EXPECT_EQ(topRight->colour, (Colour{10, 20, 30, 40}));
}

TEST(Mesh, SlicedKeepsBordersAndShrinksThemWhenTooSmall) {
    const Sprite sprite = TestSprite({.left = 10, .top = 5, .right = 20, .bottom = 15});
    Mesh mesh;
    AppendSliced(mesh, sprite, {0, 0, 300, 100});
    EXPECT_EQ(mesh.vertices.size(), 9u * 4u);
    EXPECT_EQ(Distinct(mesh, &Vertex::x), (std::set<float>{0, 10, 280, 300}));
    EXPECT_EQ(Distinct(mesh, &Vertex::y), (std::set<float>{0, 15, 95, 100}));
    // Borders are cut from the sprite at their own size: 10 of 100 units is a tenth of its u range.
    EXPECT_EQ(Distinct(mesh, &Vertex::u), Rounded({0.5f, 0.55f, 0.9f, 1.0f}));
    EXPECT_EQ(Distinct(mesh, &Vertex::v), Rounded({0.0f, 0.05f, 0.35f, 0.5f}));
    EXPECT_FLOAT_EQ(Area(mesh), 300.0f * 100.0f);

    // 15 units wide for borders of 10 + 20: they shrink in proportion and the centre column vanishes.
    Mesh narrow;
    AppendSliced(narrow, sprite, {0, 0, 15, 100});
    EXPECT_EQ(Distinct(narrow, &Vertex::x), (std::set<float>{0, 5, 15}));
    EXPECT_EQ(narrow.vertices.size(), 6u * 4u);
}

TEST(Mesh, TiledRepeatsAtSpriteSizeAndCropsTheLastRowAndColumn) {
    Sprite sprite = TestSprite();
    sprite.size = {40.0f, 40.0f};
    Mesh mesh;
    AppendTiled(mesh, sprite, {0, 0, 100, 60});
    ASSERT_EQ(mesh.vertices.size(), 6u * 4u);  // 3 columns x 2 rows
    EXPECT_EQ(Distinct(mesh, &Vertex::x), (std::set<float>{0, 40, 80, 100}));
    EXPECT_EQ(Distinct(mesh, &Vertex::y), (std::set<float>{0, 40, 60}));
    EXPECT_FLOAT_EQ(Area(mesh), 100.0f * 60.0f);
    // The last column's tile is half a sprite wide and shows the sprite's left half, not the whole sprite squeezed.
    for (const Vertex& vertex : mesh.vertices) {
        if (vertex.x == 100.0f) {
            EXPECT_FLOAT_EQ(vertex.u, 0.75f);
        }
        if (vertex.y == 60.0f) {
            EXPECT_FLOAT_EQ(vertex.v, 0.25f);  // the lower half of the sprite: v from 0.5 up to 0.25
        }
    }
}

TEST(Mesh, TiledWithSlicesKeepsBordersAndTilesTheCentre) {
    Sprite sprite = TestSprite({.left = 10, .top = 10, .right = 10, .bottom = 10});
    sprite.size = {40.0f, 40.0f};  // centre 20 x 20
    Mesh mesh;
    AppendTiled(mesh, sprite, {0, 0, 100, 60});
    EXPECT_FLOAT_EQ(Area(mesh), 100.0f * 60.0f);
    // Centre 80 x 40 in tiles of 20: 4 x 2, beside 8 border quads.
    EXPECT_EQ(mesh.vertices.size(), (8u + 8u) * 4u);
}

TEST(Mesh, FillCropsTheTextureAlongOneAxisNeverSqueezingIt) {
    const Sprite sprite = TestSprite();
    const Rect rect{0, 0, 200, 100};
    struct Case {
        Fill fill;
        float low;  // the extent that shows along the axis
        float high;
    };
    const Case cases[] = {
        {{FillMethod::Horizontal, 0.25f, false}, 0, 50}, {{FillMethod::Horizontal, 0.5f, true}, 100, 200},
        {{FillMethod::Horizontal, 0.0f, false}, 0, 0},   {{FillMethod::Horizontal, 7.0f, false}, 0, 200},
        {{FillMethod::Vertical, 0.3f, false}, 0, 30},    {{FillMethod::Vertical, 0.3f, true}, 70, 100},
    };
    for (const Case& each : cases) {
        Mesh mesh;
        AppendSimple(mesh, sprite, rect);
        CropFill(mesh, each.fill);
        const bool horizontal = each.fill.method == FillMethod::Horizontal;
        const std::set<float> along = Distinct(mesh, horizontal ? &Vertex::x : &Vertex::y);
        EXPECT_FLOAT_EQ(*along.begin(), each.low);
        EXPECT_FLOAT_EQ(*along.rbegin(), each.high);
        for (const Vertex& vertex : mesh.vertices) {
            const glm::vec2 uv = Expected(sprite, rect, vertex.x, vertex.y);
            EXPECT_NEAR(vertex.u, uv.x, 1e-5f);
            EXPECT_NEAR(vertex.v, uv.y, 1e-5f);
        }
    }
}

TEST(Mesh, FillCutsASlicedImageQuadByQuad) {
    const Sprite sprite = TestSprite({.left = 10, .top = 5, .right = 20, .bottom = 15});
    Mesh mesh;
    AppendSliced(mesh, sprite, {0, 0, 300, 100});
    CropFill(mesh, {FillMethod::Horizontal, 0.5f, false});
    EXPECT_FLOAT_EQ(Area(mesh), 150.0f * 100.0f);
    // The cut falls in the centre column, which stretches 100 units of sprite (less borders 10 + 20 = 70 of them)
    // over 270: at 150 it is (150 - 10) / 270 of the way across that column.
    const float centreU = 0.55f + (0.9f - 0.55f) * (140.0f / 270.0f);
    int cutEdges = 0;
    for (std::size_t quad = 0; quad < mesh.vertices.size(); quad += 4) {
        const float left = std::min(mesh.vertices[quad].x, mesh.vertices[quad + 2].x);
        for (std::size_t i = quad; i < quad + 4; ++i) {
            EXPECT_LE(mesh.vertices[i].x, 150.0f);
            // Quads past the cut collapse onto it; those that still show end at it with the texture cut there.
            if (mesh.vertices[i].x == 150.0f && left < 150.0f) {
                EXPECT_NEAR(mesh.vertices[i].u, centreU, 1e-5f);
                ++cutEdges;
            }
        }
    }
    EXPECT_EQ(cutEdges, 3 * 2);  // the right edge of the centre column's three quads
}

TEST(Mesh, RadialFillSweepsClockwiseFromTheTop) {
    const Sprite sprite = TestSprite();
    const Rect rect{-50, -50, 100, 100};
    for (const float amount : {0.1f, 0.25f, 0.5f, 0.625f, 0.875f}) {
        Mesh mesh;
        AppendRadialFill(mesh, sprite, rect, {FillMethod::Radial360, amount, false});
        // Swept from a square's centre, the area is in proportion at every eighth of a turn; before the first
        // corner it is a right triangle.
        const float expected = amount < 0.125f
                                   ? 0.5f * 50.0f * 50.0f * std::tan(amount * 2.0f * std::numbers::pi_v<float>)
                                   : amount * 100.0f * 100.0f;
        EXPECT_NEAR(Area(mesh), expected, 0.5f) << amount;
        for (const Vertex& vertex : mesh.vertices) {
            const glm::vec2 uv = Expected(sprite, rect, vertex.x, vertex.y);
            EXPECT_NEAR(vertex.u, uv.x, 1e-5f);
            EXPECT_NEAR(vertex.v, uv.y, 1e-5f);
        }
        // Clockwise from the top: a quarter covers the top-right quadrant only.
        if (amount == 0.25f) {
            for (const Vertex& vertex : mesh.vertices) {
                EXPECT_GE(vertex.x, -1e-4f);
                EXPECT_GE(vertex.y, -1e-4f);
            }
        }
    }
    Mesh empty;
    AppendRadialFill(empty, sprite, rect, {FillMethod::Radial360, 0.0f, false});
    EXPECT_TRUE(empty.IsEmpty());
    Mesh mirrored;
    AppendRadialFill(mirrored, sprite, rect, {FillMethod::Radial360, 0.25f, true});
    for (const Vertex& vertex : mirrored.vertices) {
        EXPECT_LE(vertex.x, 1e-4f);  // anticlockwise: the top-left quadrant
    }
}

}  // namespace
}  // namespace Vesk
