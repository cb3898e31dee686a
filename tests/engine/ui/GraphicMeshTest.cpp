/*
 * Checks that the mesh an image keeps is never out of date and never altered by a modifier. One
 * test changes the image's inputs step by step and compares the kept mesh with one populated
 * afresh. The other draws a modified image through the whole scene and compares the recorded
 * vertices between frames.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/support/RecordingRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"

namespace Vesk {
namespace {

using Testing::UiTest;

class GraphicMesh : public UiTest {
protected:
    std::shared_ptr<Sprite> MakeSprite(glm::vec2 uvMin, glm::vec2 uvMax) {
        const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        auto sprite = std::make_shared<Sprite>();
        sprite->page = Texture::Create(renderer, 4, 4, white);
        sprite->uvMin = uvMin;
        sprite->uvMax = uvMax;
        // At 2:1 this differs from the 100 x 60 rectangle used below, so preserving the aspect has
        // to change the mesh.
        sprite->size = {40.0F, 20.0F};
        return sprite;
    }

    Testing::RecordingRenderer renderer;
};

// An image keeps its mesh between frames; whatever the mesh is made from, once changed, must show in the next one.
TEST_F(GraphicMesh, AnImageKeepsItsMeshOnlyWhileNothingItIsMadeFromChanges) {
    const auto sprite = MakeSprite({0.0F, 0.0F}, {0.5F, 0.5F});
    const auto other = MakeSprite({0.5F, 0.5F}, {1.0F, 1.0F});
    const auto bordered = MakeSprite({0.0F, 0.0F}, {1.0F, 1.0F});
    bordered->slice = {4.0F, 4.0F, 4.0F, 4.0F};
    Node& canvas = MakeCanvas();
    Node& node = MakeRect(canvas, "Image", {0, 0}, {100, 60});
    auto& image = node.AddComponent<Image>();
    image.sprite = sprite;
    const Rect rect{-50.0F, -30.0F, 100.0F, 60.0F};

    // The steps run in order and build on one another. The corners of "other" change while the
    // image already shows it, so comparing sprite pointers would miss it, and the borders change
    // while the type is Sliced, where they shape the mesh. A step moved elsewhere may change
    // nothing and fail the check against the mesh before it.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"colour", [&] { image.colour = Colour{200, 100, 50, 255}; }},
        {"sprite", [&] { image.sprite = other; }},
        {"the same sprite's corners", [&] { other->uvMax = {0.75F, 0.75F}; }},
        {"type", [&] { image.type = ImageType::Tiled; }},
        {"sprite with borders", [&] { image.sprite = bordered; }},
        {"sliced", [&] { image.type = ImageType::Sliced; }},
        {"the sprite's borders", [&] { bordered->slice = {10.0F, 2.0F, 10.0F, 2.0F}; }},
        {"filled",
         [&] {
             image.type = ImageType::Filled;
             image.fill.amount = 0.5F;
         }},
        {"fill amount", [&] { image.fill.amount = 0.3F; }},
        {"fill reversed", [&] { image.fill.reverse = true; }},
        {"radial fill", [&] { image.fill.method = FillMethod::Radial360; }},
        {"preserve aspect", [&] { image.preserveAspect = true; }},
        {"flip x", [&] { image.flipX = true; }},
        {"flip y", [&] { image.flipY = true; }},
        {"no sprite", [&] { image.sprite = nullptr; }},
    };
    Mesh scratch;
    // A copy, since the image may rebuild the mesh it hands out by reference.
    Mesh before = image.CurrentMesh(scratch, rect, 1.0F);
    for (const auto& each : changes) {
        SCOPED_TRACE(each.change);
        each.apply();
        Mesh fresh;
        // Populate builds from the current inputs into an empty mesh, which makes it the reference
        // for the kept one.
        image.Populate(fresh, rect, 1.0F);
        const Mesh& kept = image.CurrentMesh(scratch, rect, 1.0F);
        EXPECT_EQ(kept, fresh);
        // Without this, a step that does not affect the mesh would pass unnoticed, as a stale mesh
        // would still equal the fresh one.
        EXPECT_NE(kept, before);
        before = kept;
    }
    // Its rectangle too.
    const Rect wider{-80.0F, -30.0F, 160.0F, 60.0F};
    // The image has no sprite by now; the rectangle alone differs from the last mesh.
    Mesh fresh;
    image.Populate(fresh, wider, 1.0F);
    EXPECT_EQ(image.CurrentMesh(scratch, wider, 1.0F), fresh);
}

// A mesh modifier rewrites the mesh every frame: it must work on a copy, never on the mesh the image keeps, or a
// still screen would move a little further each frame.
TEST_F(GraphicMesh, AModifierDoesNotAddUpOverFramesOnAKeptMesh) {
    Node& canvas = MakeCanvas();
    Node& node = MakeRect(canvas, "Image", {0, 0}, {100, 60});
    auto& image = node.AddComponent<Image>();
    image.sprite = MakeSprite({0.0F, 0.0F}, {1.0F, 1.0F});
    image.meshModifier = [](Mesh& mesh) { mesh.Transform(Affine::Translation({10.0F, 0.0F})); };
    Frames(1);

    EXPECT_EQ(SceneDrawing::Draw(renderer), FrameOutcome::Drawn);
    ASSERT_EQ(renderer.draws.size(), 1U);
    // Copied because the recorded draws are cleared further down.
    const std::vector<Vertex> first = renderer.draws[0].vertices;
    for (int frame = 0; frame < 3; ++frame) {
        // A shift that added up would put the image at 20, 30 and 40 units instead of 10, and the
        // frame would no longer count as unchanged.
        EXPECT_EQ(SceneDrawing::Draw(renderer), FrameOutcome::Unchanged);
    }

    // Drawn again after a change elsewhere, it stands where it stood.
    Node& other = MakeRect(canvas, "Other", {200, 0}, {10, 10});
    other.AddComponent<Image>();
    // Empties the record so that the first draw read below belongs to the new frame.
    renderer.draws.clear();
    EXPECT_EQ(SceneDrawing::Draw(renderer), FrameOutcome::Drawn);
    ASSERT_FALSE(renderer.draws.empty());
    const std::vector<Vertex>& again = renderer.draws[0].vertices;
    // The first draw may also hold vertices of the other image, so only its beginning is compared;
    // this check keeps the comparison from reading past the end.
    ASSERT_GE(again.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), again.begin()));
}

}  // namespace
}  // namespace Vesk
