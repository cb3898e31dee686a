/*
 * Checks text from line breaking to vertices, using real system fonts. Most tests lay a string out
 * with the shared helpers and inspect lines, glyphs, size and the overflow flag. The later ones
 * carry the layout on through a glyph atlas into a mesh, with a recording renderer in place of a
 * device, and count quads or rebuilds. The font chains are loaded once and shared by the whole
 * suite, so tests must not change them.
 */
#include <gtest/gtest.h>

#include "core/Fault.h"
#include "engine/support/RecordingRenderer.h"
#include "engine/support/TestFonts.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextBlock.h"
#include "engine/text/TextLayout.h"

namespace Vesk {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Each chain asks fontconfig for three faces, so loading per suite means nine lookups in all
    // instead of nine for each test.
    static void SetUpTestSuite() {
        for (const char* language : {"en", "ja", "zh"}) {
            chains.emplace(language, Testing::KitChain(language));
        }
    }
    static void TearDownTestSuite() { chains.clear(); }

    // The style shares the suite's chain, so two calls with the same arguments give equal styles;
    // the block test below relies on that. An unknown language throws from at().
    static TextStyle Style(const std::string& language, float size = 24.0f) {
        TextStyle style;
        style.fonts = chains.at(language);
        style.size = size;
        return style;
    }

    // Starts from an empty layout each time, so no result depends on an earlier call.
    static TextLayout Layout(std::string_view text, const TextStyle& style, const Rect& box) {
        TextLayout layout;
        LayoutText(layout, text, style, box);
        return layout;
    }

    // Each line's characters (spaces are not glyphs, so they do not show).
    static std::vector<std::u32string> Lines(const TextLayout& layout) {
        // Sized from the layout's own lines, so a line without glyphs still shows as an empty
        // string, and each glyph's line must be a valid index here.
        std::vector<std::u32string> lines(layout.lines.size());
        for (const PlacedGlyph& glyph : layout.glyphs) {
            lines[glyph.line] += glyph.character;
        }
        return lines;
    }

    // Placed glyphs refer to their faces by plain pointer, so the chains have to outlive the
    // layouts made from them.
    static inline std::map<std::string, std::shared_ptr<FontChain>> chains;
};

TEST_F(TextLayoutTest, WrapsEachLanguageByItsRules) {
    struct Case {
        const char* language;
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    };
    // Widths are counted in full-width characters of 24 units plus 1 unit of slack for rounding: 5
    // * 24 + 1 holds five kana and not six. In the first Japanese case five kana would fit, but
    // the full stop would then open line two, so the break moves back to four.
    const Case cases[] = {
        // Only between words in English; a word wider than what is left goes down whole.
        {"en", "Windupmouse grows stronger today", 200, {U"Windupmouse", U"growsstronger", U"today"}},
        // Between any two kana in Japanese, but no line starts with a full stop: "お" goes down with it.
        {"ja", "あいうえお。かきくけこ", 5 * 24 + 1, {U"あいうえ", U"お。かきく", U"けこ"}},
        // Nor with a closing bracket, which takes the character before it along; an opening one stays with what
        // follows.
        {"ja", "ねこが「すき」です", 3 * 24 + 1, {U"ねこが", U"「す", U"き」で", U"す"}},
        // Nor with a small kana or a prolonged-sound mark: they go down with the kana before them.
        {"ja", "ピクニック", 3 * 24 + 1, {U"ピク", U"ニック"}},
        {"ja", "カレーライス", 2 * 24 + 1, {U"カ", U"レー", U"ライ", U"ス"}},
        // A katakana word goes down whole when it fits on a line of its own, and breaks inside only when it does
        // not; a middle dot parts two words.
        {"ja", "ゆきんこウィンブルルート", 9 * 24 + 1, {U"ゆきんこ", U"ウィンブルルート"}},
        {"ja", "ウィンブルルートのメダル", 9 * 24 + 1, {U"ウィンブルルートの", U"メダル"}},
        {"ja", "ナイト・ライトのネル", 5 * 24 + 1, {U"ナイト・", U"ライトの", U"ネル"}},
        // Chinese alike.
        {"zh", "他說：「我們走吧。」", 4 * 24 + 1, {U"他說：", U"「我們走", U"吧。」"}},
        // A forced break, and wrap off.
        {"en", "one two\nthree", 0, {U"onetwo", U"three"}},
    };
    for (const Case& each : cases) {
        // The box height of 0 sets no limit, so only the width can cause overflow here.
        const TextLayout layout = Layout(each.text, Style(each.language), {0, 0, each.width, 0});
        EXPECT_EQ(Lines(layout), each.lines) << each.text;
        EXPECT_FALSE(layout.overflow) << each.text;
        for (const TextLine& line : layout.lines) {
            // A width of 0 means unlimited, so there is nothing to compare the line with.
            if (each.width > 0) {
                EXPECT_LE(line.width, each.width) << each.text;
            }
        }
    }
}

TEST_F(TextLayoutTest, LinesStackDownFromTheTopAndAlign) {
    TextStyle style = Style("en");
    // Centred on the origin, with y growing upwards: the top edge is 50, the bottom -50, and a
    // lower line has a smaller baseline.
    const Rect box{-100, -50, 200, 100};
    const TextLayout top = Layout("Hi\nHi", style, box);
    ASSERT_EQ(top.lines.size(), 2u);
    const FontFace& face = *chains.at("en")->families[0].regular;
    // Face metrics are fractions of the font size, hence the factor 24. The first baseline hangs
    // one ascender below the top edge.
    EXPECT_NEAR(top.lines[0].baseline, box.Top() - face.Ascender() * 24.0f, 1e-3f);
    EXPECT_NEAR(top.lines[0].baseline - top.lines[1].baseline, face.LineHeight() * 24.0f, 1e-3f);
    // Two lines take one line pitch plus the ascender above the first baseline and the descender
    // below the last. The descender is negative, so subtracting it adds height.
    EXPECT_NEAR(top.extent.y, (face.LineHeight() + face.Ascender() - face.Descender()) * 24.0f, 1e-3f);
    // The loose tolerance leaves room for the space a glyph has at its own left side.
    EXPECT_NEAR(top.glyphs.front().pen.x, -100.0f, 2.0f);
    style.lineSpacing = 1.5f;
    const TextLayout spaced = Layout("Hi\nHi", style, box);
    EXPECT_NEAR(spaced.lines[0].baseline - spaced.lines[1].baseline, 1.5f * face.LineHeight() * 24.0f, 1e-3f);
    // Back to single spacing, so the alignment checks below are not affected.
    style.lineSpacing = 1.0f;

    style.horizontal = HorizontalAlign::Centre;
    style.vertical = VerticalAlign::Middle;
    const TextLayout centred = Layout("Hi\nHi", style, box);
    const float middle = (centred.lines[0].baseline + centred.lines[1].baseline) * 0.5f;
    // Letters stand mostly above their baseline, so the mean of the two baselines falls a little
    // off the box's middle; half the font size is allowed for it.
    EXPECT_NEAR(middle, box.y + box.height * 0.5f, 12.0f);
    const float left = centred.glyphs.front().pen.x;
    // The box runs from -100 to 100, so a centred line has its midpoint at x = 0.
    EXPECT_NEAR(left + centred.lines[0].width * 0.5f, 0.0f, 0.5f);

    style.horizontal = HorizontalAlign::Right;
    style.vertical = VerticalAlign::Bottom;
    const TextLayout right = Layout("Hi", style, box);
    EXPECT_NEAR(right.glyphs.front().pen.x + right.lines[0].width, box.Right(), 2.0f);
    // The baseline stays above the bottom edge to leave room for descenders, but by less than half
    // the font size.
    EXPECT_GT(right.lines[0].baseline, box.y);
    EXPECT_LT(right.lines[0].baseline, box.y + 12.0f);
}

TEST_F(TextLayoutTest, ShrinksToFitOrReportsTheOverflow) {
    const std::string longLine = "Collect every sock under the bed";
    struct Case {
        const char* what;
        bool wrap;
        Rect box;
        bool shrink;
        float minimum;
        bool overflow;
    };
    // Each row starts at size 40. A zero height leaves only the width to satisfy, and with wrap on
    // a single word can still be too wide, as in the 60 unit box.
    const Case cases[] = {
        {"one line, shrunk", false, {0, 0, 200, 0}, true, 8, false},
        {"one line, not enough room even at the minimum", false, {0, 0, 200, 0}, true, 30, true},
        {"one line, not shrinking", false, {0, 0, 200, 0}, false, 8, true},
        {"wrapped into a low box, shrunk", true, {0, 0, 200, 60}, true, 8, false},
        {"wrapped into a low box, not shrinking", true, {0, 0, 200, 60}, false, 8, true},
        {"a word wider than the box", true, {0, 0, 60, 0}, false, 8, true},
        {"roomy", true, {0, 0, 2000, 100}, true, 8, false},
    };
    // Nothing to show never overflows, however small the box.
    TextStyle tight = Style("en", 40);
    EXPECT_FALSE(Layout("", tight, {0, 0, 10, 5}).overflow);
    EXPECT_TRUE(Layout("x", tight, {0, 0, 10, 5}).overflow);
    for (const Case& each : cases) {
        TextStyle style = Style("en", 40);
        style.wrap = each.wrap;
        style.shrinkToFit = each.shrink;
        style.minimumSize = each.minimum;
        const TextLayout layout = Layout(longLine, style, each.box);
        EXPECT_EQ(layout.overflow, each.overflow) << each.what;
        if (!each.overflow) {
            // The small allowance absorbs float rounding in the summed advances.
            EXPECT_LE(layout.extent.x, each.box.width + 0.01f) << each.what;
            if (each.box.height > 0) {
                EXPECT_LE(layout.extent.y, each.box.height + 0.01f) << each.what;
            }
        }
        // The roomy box is left out because the text fits there at 40 and has no reason to shrink.
        if (each.shrink && !each.overflow && each.box.width < 1000) {
            EXPECT_LT(layout.size, 40.0f) << each.what;
            EXPECT_GE(layout.size, each.minimum) << each.what;
            // As large as fits: a little larger would not.
            TextStyle larger = style;
            larger.shrinkToFit = false;
            // Two percent is the precision asked of the shrinking: a result of 20 is accepted only
            // if 20.4 would overflow.
            larger.size = layout.size * 1.02f;
            EXPECT_TRUE(Layout(longLine, larger, each.box).overflow) << each.what;
        }
        if (each.shrink && each.overflow) {
            // When even the minimum is too large, the size stops there and the overflow is
            // reported; it does not go lower.
            EXPECT_FLOAT_EQ(layout.size, each.minimum) << each.what;
        }
    }
}

TEST_F(TextLayoutTest, AKatakanaNameShrinksRatherThanBreakInside) {
    // Eleven letters in a box nine wide: a label that may shrink keeps the word on one line, smaller; one that may
    // not, or cannot shrink far enough, breaks inside the word rather than overflow.
    const std::string name = "ランタンチェドウィック";
    struct Case {
        const char* what;
        bool shrink;
        float minimum;
        std::size_t lines;
    };
    // Eleven letters at 24 need 264 units and the box has 217, so one line needs a size of about
    // 19.7. A minimum of 12 allows that; a minimum of 23 still needs 253, so the word is broken.
    const Case cases[] = {
        {"may shrink", true, 12, 1},
        {"may not shrink", false, 12, 2},
        {"may not shrink far enough", true, 23, 2},
    };
    for (const Case& each : cases) {
        TextStyle style = Style("ja");
        style.wrap = true;
        style.shrinkToFit = each.shrink;
        style.minimumSize = each.minimum;
        // The height of 80 has room for two lines at 24, so breaking the word does not overflow
        // downwards.
        const Rect box{0, 0, 9 * 24 + 1, 80};
        const TextLayout layout = Layout(name, style, box);
        EXPECT_FALSE(layout.overflow) << each.what;
        EXPECT_EQ(layout.lines.size(), each.lines) << each.what;
        EXPECT_LE(layout.extent.x, box.width + 0.01f) << each.what;
        if (each.lines == 1) {
            EXPECT_LT(layout.size, 24.0f) << each.what;
        } else {
            // Once shrinking cannot save the word, the text returns to its full size and does not
            // stay at the minimum.
            EXPECT_FLOAT_EQ(layout.size, 24.0f) << each.what;
        }
    }
}

TEST_F(TextLayoutTest, FallsBackFaceByFaceAndReportsMissingGlyphs) {
    const auto& chain = *chains.at("en");
    // The emoji is in neither family and appears twice, to show that a missing character keeps its
    // place among the glyphs but is listed once.
    const TextLayout layout = Layout("a한\U0001F600b\U0001F600", Style("en"), {0, 0, 0, 0});
    ASSERT_EQ(layout.glyphs.size(), 5u);
    EXPECT_EQ(layout.glyphs[0].face, chain.families[0].regular.get());
    EXPECT_EQ(layout.glyphs[1].face, chain.families[1].regular.get());  // no Hangul in the first face
    EXPECT_EQ(layout.glyphs[3].face, chain.families[0].regular.get());
    EXPECT_EQ(layout.missing, (std::vector<char32_t>{U'\U0001F600'}));
    EXPECT_EQ(layout.glyphs[2].glyph, 0u);  // drawn as the missing-glyph box
    EXPECT_TRUE(Layout("plain words", Style("en"), {}).missing.empty());
}

TEST_F(TextLayoutTest, BoldTakesTheHeavierFaceElseEmboldens) {
    const auto& chain = *chains.at("en");
    const TextLayout heavier = Layout("<b>x</b>x", Style("en"), {});
    ASSERT_EQ(heavier.glyphs.size(), 2u);
    EXPECT_EQ(heavier.glyphs[0].face, chain.families[0].bold.get());
    EXPECT_FALSE(heavier.glyphs[0].embolden);
    EXPECT_EQ(heavier.glyphs[1].face, chain.families[0].regular.get());

    auto single = std::make_shared<FontChain>();
    // A family with no bold face, so bold text has to be made from the regular one.
    single->families.push_back({chain.families[0].regular, nullptr});
    TextStyle style = Style("en");
    style.fonts = single;
    const TextLayout emboldened = Layout("<b>x</b>x", style, {});
    EXPECT_EQ(emboldened.glyphs[0].face, chain.families[0].regular.get());
    EXPECT_TRUE(emboldened.glyphs[0].embolden);
    EXPECT_FALSE(emboldened.glyphs[1].embolden);
    EXPECT_GT(emboldened.glyphs[1].pen.x - emboldened.glyphs[0].pen.x,
              Layout("xx", style, {}).glyphs[1].pen.x - 0.01f);  // emboldening widens the advance
}

TEST_F(TextLayoutTest, VisibleStepsShowWholeCharactersAndSkipTagsInOneStep) {
    // The renderer is declared before the atlas that uses it, so it is destroyed after it.
    Testing::RecordingRenderer renderer;
    GlyphAtlas atlas(renderer);
    TextStyle style = Style("ja");
    const TextLayout layout = Layout("ab<color=red>漢</color>d", style, {});
    ASSERT_EQ(layout.stepCount, 6u);
    // Pairs of steps and quads. The steps are a, b, tag, 漢, tag, d: step 3 only passes the opening
    // tag, so two characters remain visible, and step 4 adds the third.
    const std::pair<std::uint32_t, std::size_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2},
                                                           {4, 3}, {5, 3}, {6, 4}, {ALL_STEPS, 4}};
    for (const auto& [steps, quads] : cases) {
        Mesh mesh;
        BuildTextMesh(mesh, layout, style, atlas, 1.0f, steps);
        // Each visible glyph is one quad of four vertices.
        EXPECT_EQ(mesh.vertices.size(), quads * 4) << steps;
    }
    // With an outline, each glyph draws twice: the stroke first, under every fill.
    style.outlineWidth = 3;
    Mesh outlined;
    BuildTextMesh(outlined, layout, style, atlas, 1.0f);
    // Four glyphs drawn twice give 8 quads: strokes fill vertices 0 to 15 and fills 16 to 31, so
    // the third fill starts at 16 + 2 * 4 = 24.
    ASSERT_EQ(outlined.vertices.size(), 8u * 4u);
    EXPECT_EQ(outlined.vertices[0].colour, INK);
    EXPECT_EQ(outlined.vertices[16].colour, Colour::White());
    EXPECT_EQ(outlined.vertices[24].colour, (Colour{255, 0, 0, 255}));  // the third fill, 漢, in red
}

TEST_F(TextLayoutTest, PlainModeNeverReadsTags) {
    TextStyle style = Style("en");
    style.plain = true;
    const TextLayout layout = Layout("<b>hi</b><br>", style, {});
    // All 13 characters of the source become glyphs, and the one at index 3 is the "h" that a read
    // tag would have made bold.
    EXPECT_EQ(layout.glyphs.size(), 13u);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_FALSE(layout.glyphs[3].embolden);
}

TEST_F(TextLayoutTest, ABlockRebuildsOnlyWhatChanged) {
    Testing::RecordingRenderer renderer;
    GlyphAtlas atlas(renderer);
    TextBlock block;
    block.SetStyle(Style("en"));
    block.SetBox({0, 0, 300, 0});
    // Setting an equal value must not count as a change, even though each pass builds a new style
    // object. Callers can then set everything each frame at no layout cost.
    for (int frame = 0; frame < 5; ++frame) {
        block.SetText("Same text");
        block.SetStyle(Style("en"));
        block.SetBox({0, 0, 300, 0});
        block.BuildMesh(atlas, 1.0f);
    }
    EXPECT_EQ(block.LayoutCount(), 1u);
    EXPECT_EQ(block.MeshCount(), 1u);
    block.SetVisibleSteps(3);
    EXPECT_EQ(block.BuildMesh(atlas, 1.0f).vertices.size(), 3u * 4u);
    block.BuildMesh(atlas, 1.5f);  // the window grew: sharper glyphs, same layout
    EXPECT_EQ(block.LayoutCount(), 1u);
    // The first mesh, the one for three steps and the one for the new scale make three; neither
    // later change touches the layout.
    EXPECT_EQ(block.MeshCount(), 3u);
    block.SetText("Other text");
    block.BuildMesh(atlas, 1.5f);
    EXPECT_EQ(block.LayoutCount(), 2u);
}

TEST_F(TextLayoutTest, TheGlyphAtlasGrowsAndKeepsEveryGlyph) {
    Testing::RecordingRenderer renderer;
    GlyphAtlas atlas(renderer, 128, 512);
    TextStyle style = Style("ja", 40);
    const TextLayout layout = Layout("あいうえおかきくけこさしすせそたちつてとなにぬねの", style, {});
    TextBlock block;
    block.SetStyle(style);
    block.SetText("あいうえおかきくけこさしすせそたちつてとなにぬねの");
    // Taken before the mesh is built, since building it is what puts glyphs into the atlas.
    const std::uint64_t before = atlas.Revision();
    const Mesh& mesh = block.BuildMesh(atlas, 1.0f);
    EXPECT_GT(atlas.Revision(), before);
    EXPECT_GT(atlas.Height(), 128);
    EXPECT_EQ(mesh.vertices.size(), 25u * 4u);
    for (const Vertex& vertex : mesh.vertices) {
        // Growth changes the height that v is divided by: a glyph at row 200 measured against the
        // old 128 would give 1.56, past the texture's edge.
        EXPECT_LE(vertex.v, 1.0f);  // coordinates taken after the last growth
    }
    EXPECT_EQ(layout.glyphs.size(), 25u);

    // A glyph larger than the atlas can grow is left out, and said so once.
    std::vector<std::string> faults;
    // Declared after the list it writes to, so it is destroyed first and its callback cannot reach
    // a dead vector.
    const FaultCapture capture([&](const std::string& fault) { faults.push_back(fault); });
    GlyphAtlas small(renderer, 128, 1024);
    const FontFace& face = *layout.glyphs[0].face;
    // Asking three times shows that the refusal is remembered: the glyph is refused each time, but
    // a single fault is raised.
    for (int i = 0; i < 3; ++i) {
        const GlyphAtlas::Entry* entry = small.Find(face, layout.glyphs[0].glyph, 900.0f, false, 0.0f);
        EXPECT_TRUE(entry == nullptr || entry->rect.width == 0);
    }
    EXPECT_EQ(faults.size(), 1u);
    EXPECT_EQ(small.Height(), 128);  // no growing for what can never fit
}

}  // namespace
}  // namespace Vesk
