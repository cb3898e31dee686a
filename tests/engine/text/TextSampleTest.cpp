/*
 * Renders a sample sheet offscreen, saves it as a picture and counts pixels in one title. For each
 * language it lays out a title, a body and a small print block over a coloured plate, and adds
 * their meshes to one draw list. The list is presented once after the loop, and only then can the
 * picture be saved and its pixels read. Overflow or a missing glyph in a block fails the test as
 * well.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderer.h"
#include "engine/support/TestFonts.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextBlock.h"

namespace Vesk {
namespace {

// Draws the kit's text styles in three languages on the kit's colours and keeps the picture for a person to look at
// beside the look pictures. The checks here only see that fill and outline came out where they should.
TEST(TextSample, DrawsThreeLanguagesWithOutlines) {
    std::string error;
    auto renderer = OffscreenRenderer::Create(1920, 1080, error);
    ASSERT_TRUE(renderer) << error;
    GlyphAtlas atlas(*renderer);
    const float scale = renderer->CurrentViewport().scale;

    struct Sample {
        const char* language;
        const char* title;
        const char* body;
    };
    const Sample samples[] = {
        {"en", "Level up", "The little toy grows stronger! <color=#2E9E3E>Attack</color> 128 → <b>164</b>"},
        {"ja", "レベルアップ",
         "ちいさなおもちゃが強くなった！「こうげき」が<color=#2E9E3E>128</color>から<b>164</b>に。"},
        {"zh", "等級提升", "小玩具變強了！「攻擊力」從<color=#2E9E3E>128</color>提升到<b>164</b>。"},
    };
    DrawList list;
    list.Begin();
    Mesh panel;
    // Covers the whole 1280 by 720 design area, whose origin is in the middle.
    panel.AppendQuad({-640, -360, 1280, 720}, {0, 0}, {1, 1}, {0xFF, 0xF4, 0xDC, 0xFF});  // cream
    list.Add(NO_TEXTURE, {}, panel);
    // Sized up front for three blocks per language, nine in all. The loop holds references into
    // the vector, which growing it would invalidate.
    std::vector<TextBlock> blocks(std::size(samples) * 3);
    // Goes up by one for each item added, four per language: the plate, then title, body and small
    // print. The text is thereby ordered after the plate it sits on.
    std::uint32_t hierarchy = 1;
    float top = 330.0f;
    std::size_t next = 0;
    for (const Sample& sample : samples) {
        const auto chain = Testing::KitChain(sample.language);
        // Stops before any layout if a regular face is missing, since text cannot be placed
        // without one.
        ASSERT_TRUE(chain->families[0].regular && chain->families[1].regular);
        Mesh plate;
        plate.AppendQuad({-300, top - 70, 600, 64}, {0, 0}, {1, 1}, {0x4F, 0xB4, 0xEE, 0xFF});  // a blue title plate
        list.Add(NO_TEXTURE, {.hierarchy = hierarchy++}, plate);

        TextBlock& title = blocks[next++];
        title.SetText(sample.title);
        title.SetBox({-300, top - 70, 600, 64});
        title.SetStyle({.fonts = chain,
                        .size = 36,
                        .horizontal = HorizontalAlign::Centre,
                        .vertical = VerticalAlign::Middle,
                        .outlineWidth = 4});
        TextBlock& body = blocks[next++];
        body.SetText(sample.body);
        body.SetBox({-400, top - 180, 800, 100});
        body.SetStyle({.fonts = chain, .size = 28, .colour = INK, .vertical = VerticalAlign::Top});
        TextBlock& small = blocks[next++];
        // One side is made a std::string so that the characters are compared; two plain char
        // pointers would compare addresses.
        small.SetText(sample.language == std::string("en") ? "<size=70%>small print</size> and <i>a slanted word</i>"
                                                           : "<size=70%>小さな文字</size> 18px");
        small.SetBox({420, top - 70, 200, 64});
        small.SetStyle({.fonts = chain, .size = 18, .colour = INK, .vertical = VerticalAlign::Middle});
        for (TextBlock* block : {&title, &body, &small}) {
            EXPECT_FALSE(block->Layout().overflow) << block->Text();
            EXPECT_TRUE(block->Layout().missing.empty()) << block->Text();
            // Built at the viewport's scale, so glyphs are rasterised for the pixels they cover
            // and not for design units.
            list.Add(atlas.Texture(), {.hierarchy = hierarchy++}, block->BuildMesh(atlas, scale));
        }
        // The rows start at 330, 100 and -130, which keeps the lowest body box, down to -310,
        // inside the panel's edge at -360.
        top -= 230.0f;
    }
    // Fatal, because without a drawn frame the picture and the pixel counts below would mean
    // nothing.
    ASSERT_EQ(list.Present(*renderer), FrameOutcome::Drawn);
    const auto file = std::filesystem::temp_directory_path() / "vesk-text-sample.png";
    ASSERT_TRUE(renderer->SavePng(file, error)) << error;
    std::printf("text sample: %s\n", file.c_str());

    // The title plate holds white fill and ink outline both.
    int white = 0;
    int ink = 0;
    // Only the first title is scanned. Its plate spans y from 260 to 324, and the body and small
    // print lie outside this region, so white and ink here come from the title alone. Pixel rows
    // grow downwards, so the higher design y gives the smaller row and the loop runs forward.
    const glm::vec2 from = renderer->CurrentViewport().ToPixels({-300, 330});
    const glm::vec2 to = renderer->CurrentViewport().ToPixels({300, 266});
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
            const Colour pixel = renderer->PixelAt(x, y);
            // Only exact matches count. Blended edge pixels fall in neither total, so the
            // thresholds measure solid fill and solid outline.
            white += pixel == Colour::White() ? 1 : 0;
            ink += pixel == INK ? 1 : 0;
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(ink, 500);
}

}  // namespace
}  // namespace Vesk
