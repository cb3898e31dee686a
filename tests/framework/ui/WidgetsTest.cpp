/*
 * Checks text and gauge components by setting a value and reading the label or mesh at once,
 * without running frames. The format strings of UiTextTime come from `texts`, looked up by key and
 * filled in by token. It takes seconds, whereas RemainingTimeText works in milliseconds against a
 * clock the test fixes. The gauge test passes a hand-made mesh through the fill and measures what
 * is left of it.
 */
#include "core/Time.h"
#include "engine/render/Mesh.h"
#include "framework/popup/PopupFixture.h"
#include "framework/ui/Widgets.h"

namespace Vesk::Testing {
namespace {

using WidgetsTest = PopupTest;

TEST_F(WidgetsTest, TimeTextPicksItsFormatByTheLargestUnitAndDropsAZeroNextUnit) {
    // Keys ending in `_s` are the short forms, used when the next smaller unit is zero.
    texts = {
        {"common_time_format_days", "{d}d {h}h"},  {"common_time_format_days_s", "{d}d"},
        {"common_time_format_hours", "{h}h {m}m"}, {"common_time_format_hours_s", "{h}h"},
        {"common_time_format_mins", "{m}m {s}s"},  {"common_time_format_mins_s", "{m}m"},
        {"common_time_format_secs", "{s}s"},       {"time_left", "ends in {0}"},
    };
    Node& canvas = MakeCanvas();
    Node& node = MakeRect(canvas, "Time", {0, 0}, {300, 40});
    auto& label = node.AddComponent<Label>();
    label.SetText("as in the template");
    auto& time = node.AddComponent<UiTextTime>();

    time.SetTimeAmount(0.0F);  // the starting value: the label is left alone
    EXPECT_EQ(label.Text(), "as in the template");
    // At most two units are shown, so the minute and second of the first case vanish. Fractions
    // round up: 2.1 gives "3s".
    const std::pair<float, const char*> cases[] = {
        {86400 + 3600 + 60 + 1, "1d 1h"},
        {86400, "1d"},
        {3600, "1h"},
        {3660, "1h 1m"},
        {59, "59s"},
        {2.1F, "3s"},
        {120, "2m"},
        {125, "2m 5s"},
    };
    for (const auto& [seconds, expected] : cases) {
        time.SetTimeAmount(seconds);
        EXPECT_EQ(label.Text(), expected) << seconds;
    }
    time.addFrontText = "time_left";
    time.SetTimeAmount(59);
    EXPECT_EQ(label.Text(), "ends in 59s");
}

TEST_F(WidgetsTest, TimeTextPadsTwoDigitTokensAndReplacesExtraTokens) {
    texts = {{"clock_format", "{hh}{sep}{mm}"}, {"clock_sep", ":"}};
    // The extra tokens' texts are read when the widget is created, so it is set up on an inactive node first.
    Node& node = MakeRect(MakeCanvas(), "Time", {0, 0}, {300, 40});
    auto& label = node.AddComponent<Label>();
    node.SetActive(false);
    auto& time = node.AddComponent<UiTextTime>();
    // 3725 s is 1 h 2 min 5 s; the format has no token for seconds, so they are left out.
    time.formatHoursKey = "clock_format";
    time.tokenTextPairs.push_back({"{sep}", "clock_sep", "", false});
    node.SetActive(true);
    time.SetTimeAmount(3725);
    EXPECT_EQ(label.Text(), "01:02");
}

TEST_F(WidgetsTest, RemainingTimeCountsHoursWithoutDaysAndNeverBelowZero) {
    // Milliseconds short of a whole second are dropped, so 500 reads as zero and the extra 999
    // changes nothing.
    const std::pair<int64_t, const char*> cases[] = {
        {500, "0:00:00"},
        {-500, "0:00:00"},
        {-5000, "0:00:00"},
        {100LL * 3600000, "100:00:00"},
        {(27 * 3600 + 5 * 60 + 9) * 1000LL + 999, "27:05:09"},
    };
    for (const auto& [remaining, expected] : cases) {
        EXPECT_EQ(RemainingTimeText::Format(remaining), expected) << remaining;
    }
    // A moving clock could turn 61,000 ms left into 60,999, which reads "0:01:00".
    const auto clock = Clock::SetFixed(1'000'000);
    Node& node = MakeRect(MakeCanvas(), "Remaining", {0, 0}, {300, 40});
    auto& label = node.AddComponent<Label>();
    auto& remaining = node.AddComponent<RemainingTimeText>();
    remaining.SetEndTime(1'000'000 + 61'000);
    EXPECT_EQ(label.Text(), "0:01:01");
    // A negative end time blanks the label, unlike a negative remainder in Format, which reads
    // "0:00:00".
    remaining.SetEndTime(-1);
    EXPECT_EQ(label.Text(), "");
}

TEST_F(WidgetsTest, ACountBelowZeroIsRedAndLargeOnesAreGrouped) {
    EXPECT_EQ(TextCount::Format(-3), "<color=red>-3</color>");
    EXPECT_EQ(TextCount::Format(0), "0");
    EXPECT_EQ(TextCount::Format(12), "12");
    EXPECT_EQ(TextCount::Format(186400), "186,400");
    EXPECT_EQ(TextCount::Format(-15000), "<color=red>-15,000</color>");
}

/// Three quads side by side, as a sliced gauge has them: 0-10, 10-90, 90-100 with their own texture coordinates.
Mesh SlicedStrip() {
    Mesh mesh;
    mesh.AppendQuad(Rect{0, 0, 10, 20}, {0.0F, 0.0F}, {0.25F, 1.0F}, Colour::White());
    mesh.AppendQuad(Rect{10, 0, 80, 20}, {0.25F, 0.0F}, {0.75F, 1.0F}, Colour::White());
    mesh.AppendQuad(Rect{90, 0, 10, 20}, {0.75F, 0.0F}, {1.0F, 1.0F}, Colour::White());
    return mesh;
}

/// The right-most extent of what is shown, and the u at it.
std::pair<float, float> RightEdge(const Mesh& mesh) {
    // Starts left of the strip, so the first vertex replaces it; a mesh without vertices returns
    // -1.
    std::pair<float, float> edge{-1.0F, 0.0F};
    for (const Vertex& vertex : mesh.vertices) {
        if (vertex.x > edge.first) {
            edge = {vertex.x, vertex.u};
        }
    }
    return edge;
}

TEST_F(WidgetsTest, AFillCropsTheTextureWhereItCutsAndNeverSqueezesIt) {
    Node& node = MakeRect(MakeCanvas(), "Gauge", {0, 0}, {100, 20});
    node.AddComponent<Image>();
    auto& fill = node.AddComponent<ImageFilled>();

    // The cut falls at x = 50, which is 40 into the 80-wide middle quad: u = 0.25 + 0.5 * 0.5 =
    // 0.5. The right cap must not show beyond the cut.
    fill.FillAmount(0.5F);
    Mesh half = SlicedStrip();
    fill.ModifyMesh(half);
    EXPECT_FLOAT_EQ(RightEdge(half).first, 50.0F);
    EXPECT_FLOAT_EQ(RightEdge(half).second, 0.25F + 0.5F * 40.0F / 80.0F);  // the middle quad cut, not squeezed
    // The left cap is untouched.
    EXPECT_EQ(half.vertices[0], SlicedStrip().vertices[0]);
    EXPECT_EQ(half.vertices[1], SlicedStrip().vertices[1]);

    fill.FillAmount(0.0F);
    Mesh none = SlicedStrip();
    fill.ModifyMesh(none);
    // An edge at 0, not -1, means that vertices remain in the mesh, none of them right of 0.
    EXPECT_FLOAT_EQ(RightEdge(none).first, 0.0F);

    fill.FillAmount(3.0F);
    EXPECT_EQ(fill.FillAmount(), 1.0F);
    Mesh whole = SlicedStrip();
    fill.ModifyMesh(whole);
    EXPECT_EQ(whole, SlicedStrip());

    fill.FillAmount(0.5F);
    // Reversed, the fill keeps the right-hand part, so half runs from 50 to 100.
    fill.isReverse = true;
    Mesh right = SlicedStrip();
    fill.ModifyMesh(right);
    float left = 1000.0F;
    for (const Vertex& vertex : right.vertices) {
        left = std::min(left, vertex.x);
    }
    EXPECT_FLOAT_EQ(left, 50.0F);
    EXPECT_FLOAT_EQ(RightEdge(right).first, 100.0F);

    // The image's mesh hook runs the fill.
    ASSERT_TRUE(node.GetComponent<Image>()->meshModifier);
}

}  // namespace
}  // namespace Vesk::Testing
