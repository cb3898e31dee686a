#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/support/RecordingRenderer.h"
#include "engine/support/TestFonts.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFixture.h"

namespace Vesk {
namespace {

using Testing::UiTest;

class OutputSize : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UiContext::SetRenderer(&renderer);
    }

    /// The quads drawn from the glyph atlas in the last frame, each checked to lie inside it.
    std::size_t GlyphQuads() {
        const GlyphAtlas* atlas = UiContext::Glyphs();
        std::size_t quads = 0;
        for (const auto& draw : renderer.draws) {
            if (draw.texture != atlas->Texture()) {
                continue;
            }
            quads += draw.vertices.size() / 4;
            for (const Vertex& vertex : draw.vertices) {
                EXPECT_TRUE(vertex.u >= 0.0f && vertex.u <= 1.0f && vertex.v >= 0.0f && vertex.v <= 1.0f);
            }
        }
        return quads;
    }

    Testing::RecordingRenderer renderer;
};

// A window dragged through many sizes draws its text at each size's own resolution. The glyphs of the sizes left
// behind fill the atlas; the text of the size in front must still come out whole, and tiny sizes draw no garbage.
TEST_F(OutputSize, TextComesOutWholeAtEverySizeAWindowIsDraggedThrough) {
    Node& canvas = MakeCanvas();
    auto& label = MakeRect(canvas, "Text", {0, 0}, {1280, 720}).AddComponent<Label>();
    label.style.fonts = Testing::KitChain("en");
    label.style.size = 110;
    label.style.wrap = false;
    label.SetText("ABCDEFGHIJKLM<br>NOPQRSTUVWXYZ<br>abcdefghijklm<br>nopqrstuvwxyz");
    Frames(1);
    SceneDrawing::Draw(renderer);
    const std::size_t whole = GlyphQuads();
    ASSERT_EQ(whole, 52u);

    const std::uint64_t firstRevision = UiContext::Glyphs()->Revision();
    for (int step = 0; step < 16; ++step) {
        const float width = 1280.0f + 60.0f * static_cast<float>(step);
        renderer.viewport = Viewport::Fit(width, width * 9.0f / 16.0f);
        SceneDrawing::Draw(renderer);
        EXPECT_EQ(GlyphQuads(), whole) << "at " << width << " pixels wide";
    }
    EXPECT_GT(UiContext::Glyphs()->Revision(), firstRevision);
    EXPECT_LT(UiContext::Glyphs()->GlyphCount(), 16u * whole);  // the sizes left behind were let go

    for (const glm::vec2 tiny : {glm::vec2(1, 1), glm::vec2(10, 10), glm::vec2(100, 50), glm::vec2(50, 400)}) {
        renderer.viewport = Viewport::Fit(tiny.x, tiny.y);
        SceneDrawing::Draw(renderer);
        for (const auto& draw : renderer.draws) {
            for (const Vertex& vertex : draw.vertices) {
                EXPECT_TRUE(vertex.x >= -2.0f && vertex.x <= tiny.x + 2.0f && vertex.y >= -2.0f &&
                            vertex.y <= tiny.y + 2.0f)
                    << "a vertex at " << vertex.x << ", " << vertex.y << " in " << tiny.x << " x " << tiny.y;
            }
        }
    }
    renderer.viewport = Viewport::Fit(1280, 720);
    SceneDrawing::Draw(renderer);
    EXPECT_EQ(GlyphQuads(), whole);
}

}  // namespace
}  // namespace Vesk
