/*
 * Checks where layout puts rectangles and how large it makes them, from plain anchors to rows,
 * columns, grids, content fitters and nested canvases. Most tests build a small tree under a
 * canvas, run a layout pass by hand and compare screen rectangles with sums worked out from
 * padding, gaps and sizes. A change to a group or a child shows in its rectangle only after
 * another pass, so the pass is repeated after each round of changes. Coordinates have their origin
 * at the screen's centre with y pointing up, and a rectangle's x and y are its lower left corner.
 */
#include <gtest/gtest.h>

#include "engine/UiRectExtensions.h"
#include "engine/support/TestFonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFixture.h"

namespace Vesk {
namespace {

using Testing::UiTest;

class Layout : public UiTest {};

// Allows 0.01 units for rounding and names the node on failure, which tells the cases of a loop
// apart.
void ExpectRect(const Node& node, Rect expected) {
    const Rect actual = UiLayout::WorldRect(node);
    EXPECT_NEAR(actual.x, expected.x, 0.01F) << node.Name();
    EXPECT_NEAR(actual.y, expected.y, 0.01F) << node.Name();
    EXPECT_NEAR(actual.width, expected.width, 0.01F) << node.Name();
    EXPECT_NEAR(actual.height, expected.height, 0.01F) << node.Name();
}

TEST_F(Layout, AnchorsAndPivotsPlaceRectanglesOnTheScreen) {
    Node& canvas = MakeCanvas();
    // A panel 400 x 200 at the centre, then children placed by anchors, pivots and offsets inside it.
    Node& panel = MakeRect(canvas, "Panel", {0, 0}, {400, 200});
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, offset, size;
        Rect expected;  // on the screen
    };
    // The panel spans -200 to 200 across and -100 to 100 up. For the top-left corner, the anchor
    // (-200, 100) plus the offset (8, -8) puts the rectangle's top left at (-192, 92), and its
    // height of 50 puts the bottom at 42. Between spread anchors the size is added to the span:
    // 400 - 16 gives 384.
    const Case cases[] = {
        {"centre", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {8, -8}, {100, 50}, {-192, 42, 100, 50}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 40}, {140, -100, 60, 40}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5F, 0.5F}, {0, 0}, {-16, -16}, {-192, -92, 384, 184}},
        {"stretched across, fixed height", {0, 1}, {1, 1}, {0.5F, 1}, {0, 0}, {0, 30}, {-200, 70, 400, 30}},
        {"pivot moves the rectangle, not the anchor",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0, 0},
         {10, 0},
         {20, 20},
         {10, 0, 20, 20}},
    };
    for (const Case& each : cases) {
        Node& child = Node::Create(each.name, &panel);
        UiRect& rect = child.Rect();
        rect.anchorMin = each.anchorMin;
        rect.anchorMax = each.anchorMax;
        rect.pivot = each.pivot;
        rect.anchoredPosition = each.offset;
        rect.sizeDelta = each.size;
        ExpectRect(child, each.expected);
    }
    // The canvas is the screen wherever its node stands, and a scaled parent scales what it holds.
    canvas.transform.position = {300, 100, 0};
    ExpectRect(panel, {-200, -100, 400, 200});
    panel.transform.scale = {0.5F, 0.5F};
    // Found by the name the loop gave it. The panel's centre is the origin, so halving the scale
    // halves all four numbers of the first case.
    ExpectRect(*panel.Find("centre"), {-25, -12.5F, 50, 25});
}

TEST_F(Layout, RowsAndColumnsPlaceChildrenWithPaddingGapsAndAlignment) {
    Node& canvas = MakeCanvas();
    Node& row = MakeRect(canvas, "Row", {0, 0}, {300, 100});
    auto& layout = row.AddComponent<RowLayout>();
    layout.padding = {10, 5, 10, 5};
    layout.gap = 8;
    layout.alignY = VerticalAlign::Middle;
    Node& a = MakeRect(row, "A", {0, 0}, {50, 40});
    Node& b = MakeRect(row, "B", {0, 0}, {70, 60});
    Node& hidden = MakeRect(row, "Hidden", {0, 0}, {500, 500});
    // An inactive child must take neither room nor a gap; at 500 units wide it would upset every
    // sum below.
    hidden.SetActive(false);
    UiLayout::LayoutNow(canvas);
    // From the row's left edge (-150) after the padding; each centred in the row's height.
    ExpectRect(a, {-140, -20, 50, 40});
    // A starts at -140 and is 50 wide; the gap of 8 then puts B at -82.
    ExpectRect(b, {-82, -30, 70, 60});

    // Centred along the row, the children as a block.
    layout.alignX = HorizontalAlign::Centre;
    UiLayout::LayoutNow(canvas);
    // The block is 128 wide and the side paddings are equal, so it starts at -64.
    const float block = 50 + 8 + 70;
    ExpectRect(a, {-block / 2, -20, 50, 40});

    // Controlling widths and expanding: the room left is shared out, and heights fill the row.
    layout.controlWidth = layout.controlHeight = true;
    layout.expandWidth = layout.expandHeight = true;
    auto& element = a.AddComponent<LayoutElement>();
    element.preferredWidth = 100;
    // B says nothing of its size, so it would like none; layout runs every frame and must come out the same.
    for (int pass = 0; pass < 3; ++pass) {
        // The spare 172 is halved, giving A 186 and B 86. If B's new 86 were read back as its
        // wish, the next pass would have only 86 to share and give 143 and 129.
        UiLayout::LayoutNow(canvas);
        const float spare = 300 - 20 - 8 - 100;
        EXPECT_NEAR(UiLayout::RectSize(a).x, 100 + spare / 2, 0.01F);
        EXPECT_NEAR(UiLayout::RectSize(b).x, spare / 2, 0.01F);
        // The row's 100 less the padding of 5 above and below.
        EXPECT_NEAR(UiLayout::RectSize(b).y, 90, 0.01F);
    }

    // A column, with a fitter that sizes it to what it holds.
    Node& column = MakeRect(canvas, "Column", {0, 0}, {10, 10});
    auto& stack = column.AddComponent<ColumnLayout>();
    stack.gap = 4;
    stack.padding = {2, 3, 2, 3};
    auto& fitter = column.AddComponent<ContentSizeFitter>();
    // The widest child and the side padding give 50 + 2 + 2 = 54; the heights, the gap and the
    // padding add up to 40.
    fitter.horizontal = fitter.vertical = FitMode::PreferredSize;
    Node& top = MakeRect(column, "Top", {0, 0}, {30, 20});
    Node& bottom = MakeRect(column, "Bottom", {0, 0}, {50, 10});
    UiLayout::LayoutNow(canvas);
    EXPECT_EQ(UiLayout::RectSize(column), glm::vec2(54, 3 + 20 + 4 + 10 + 3));
    // Read after the pass, because the fitter has changed the column's size and with it the edges
    // the children are measured from.
    const Rect box = UiLayout::WorldRect(column);
    ExpectRect(top, {box.x + 2, box.Top() - 3 - 20, 30, 20});
    ExpectRect(bottom, {box.x + 2, box.Top() - 3 - 20 - 4 - 10, 50, 10});
    // The group says what it wants to those who size around it.
    EXPECT_FLOAT_EQ(stack.PreferredHeight(), 40);
}

TEST_F(Layout, GridsFillRowsFromTheTopLeft) {
    Node& canvas = MakeCanvas();
    Node& grid = MakeRect(canvas, "Grid", {0, 0}, {350, 400});
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = {100, 80};
    layout.spacing = {10, 6};
    layout.padding = {5, 5, 5, 5};
    std::vector<Node*> cells;
    cells.reserve(5);
    for (int i = 0; i < 5; ++i) {
        // The cells start at 1 x 1, so the sizes expected below can only come from the grid.
        cells.push_back(&MakeRect(grid, "Cell", {0, 0}, {1, 1}));
    }
    UiLayout::LayoutNow(canvas);
    EXPECT_EQ(layout.ColumnCount(), 3);  // (340 + 10) / 110 fits 3
    const Rect box = UiLayout::WorldRect(grid);
    ExpectRect(*cells[0], {box.x + 5, box.Top() - 5 - 80, 100, 80});
    ExpectRect(*cells[2], {box.x + 5 + 220, box.Top() - 5 - 80, 100, 80});
    // The fourth cell opens the second row, one cell height and one spacing lower: 80 + 6 = 86.
    ExpectRect(*cells[3], {box.x + 5, box.Top() - 5 - 80 - 86, 100, 80});
    EXPECT_EQ(layout.Measure().preferred, glm::vec2(10 + 300 + 20, 10 + 160 + 6));

    // A column count set by hand replaces the one worked out from the width, so five cells now
    // make three rows.
    layout.columns = 2;
    layout.alignX = HorizontalAlign::Right;
    UiLayout::LayoutNow(canvas);
    ExpectRect(*cells[1], {box.Right() - 5 - 100, box.Top() - 5 - 80, 100, 80});
    // The last row holds one cell, which stays in the left column instead of moving to the right
    // edge: two cells and a spacing make 210. Three heights and two spacings put its bottom 252
    // below the padding.
    ExpectRect(*cells[4], {box.Right() - 5 - 210, box.Top() - 5 - 80 * 3 - 12, 100, 80});
}

TEST_F(Layout, PreferredSizesComeFromSpritesTextAndOverrides) {
    Node& canvas = MakeCanvas();
    Node& row = MakeRect(canvas, "Row", {0, 0}, {600, 100});
    auto& layout = row.AddComponent<RowLayout>();
    // Lets the row set its children's sizes; otherwise they would keep the 1 x 1 they are made
    // with.
    layout.controlWidth = layout.controlHeight = true;

    Node& icon = MakeRect(row, "Icon", {0, 0}, {1, 1});
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {64, 48};
    icon.AddComponent<Image>().sprite = sprite;

    Node& text = MakeRect(row, "Text", {0, 0}, {1, 1});
    auto& label = text.AddComponent<Label>();
    label.style.fonts = Testing::KitChain("en");
    label.style.size = 24;
    // Keeps the text on one line, so a longer text asks for more width and not more height.
    label.style.wrap = false;
    label.SetText("Level up");

    Node& fixed = MakeRect(row, "Fixed", {0, 0}, {1, 1});
    auto& element = fixed.AddComponent<LayoutElement>();
    element.preferredWidth = 33;
    element.preferredHeight = 11;

    UiLayout::LayoutNow(canvas);
    EXPECT_EQ(UiLayout::RectSize(icon), glm::vec2(64, 48));
    const glm::vec2 textSize = UiLayout::RectSize(text);
    // A range, because the exact width depends on the font.
    EXPECT_GT(textSize.x, 60);  // eight characters at 24 units
    EXPECT_LT(textSize.x, 140);
    EXPECT_GT(textSize.y, 20);
    EXPECT_EQ(UiLayout::RectSize(fixed), glm::vec2(33, 11));
    // A longer text would like more room.
    label.SetText("Level up, and up again");
    UiLayout::LayoutNow(canvas);
    EXPECT_GT(UiLayout::RectSize(text).x, textSize.x * 2);
}

TEST_F(Layout, ResizeToContentsFitsLabelsAndImagesAsTheyAreNowAndSkipsHiddenChildren) {
    Node& canvas = MakeCanvas();
    Node& box = MakeRect(canvas, "Box", {0, 0}, {10, 10});

    // Both sit with their left edge at the box's centre and their top 20 units above it.
    Node& text = MakeRect(box, "Text", {0, 20}, {1, 1});
    text.rect->pivot = {0.0F, 1.0F};
    auto& label = text.AddComponent<Label>();
    label.style.fonts = Testing::KitChain("en");
    label.style.size = 24;
    label.style.wrap = false;
    auto& textFit = text.AddComponent<ContentSizeFitter>();
    textFit.horizontal = textFit.vertical = FitMode::PreferredSize;

    Node& icon = MakeRect(box, "Icon", {0, 20}, {1, 1});
    icon.rect->pivot = {0.0F, 1.0F};
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {64, 48};
    icon.AddComponent<Image>().sprite = sprite;
    auto& iconFit = icon.AddComponent<ContentSizeFitter>();
    iconFit.horizontal = iconFit.vertical = FitMode::PreferredSize;

    Node& hidden = MakeRect(box, "Hidden", {500, 500}, {50, 50});
    // If it were counted, this child near (500, 500) would stretch the box far beyond the other
    // two.
    hidden.SetActive(false);

    UiLayout::LayoutNow(canvas);
    label.SetText("A much longer line than before");  // no layout pass between this and the resize
    const glm::vec2 wanted = UiLayout::SizesOf(text).preferred;
    // Makes sure that the text is wider than the 64-unit icon, as the expected width below relies
    // on it.
    ASSERT_GT(wanted.x, 200.0F);
    UiRectExtensions::ResizeToContents(box, 4, 4, 4, 4);

    EXPECT_NEAR(UiLayout::RectSize(text).x, wanted.x, 0.01F) << "the label was brought up to date first";
    const Rect around = UiLayout::WorldRect(box);
    EXPECT_NEAR(around.x, -4.0F, 0.01F);
    EXPECT_NEAR(around.width, wanted.x + 8.0F, 0.01F) << "the text is the widest child; the hidden one is skipped";
    // The children's tops are at 20, and the margin of 4 is added above them.
    EXPECT_NEAR(around.y + around.height, 24.0F, 0.01F);
    EXPECT_NEAR(around.height, std::max(wanted.y, 48.0F) + 8.0F, 0.01F);
    // The box has moved and grown around its children, yet the icon stays where it was on the
    // screen: top at 20, 48 high, so its bottom is at -28.
    ExpectRect(icon, {0, -28, 64, 48});
}

TEST_F(Layout, ACanvasInsideAPanelKeepsItsRectangleWhenItsTreeIsMadeOutsideEveryCanvas) {
    // A popup is made at the scene root, its layer canvas inside a panel, and only then put under a screen canvas.
    Node& popup = Node::Create("Popup");
    popup.Rect().anchorMin = {0, 0};
    popup.Rect().anchorMax = {1, 1};
    popup.Rect().sizeDelta = {0, 0};
    Node& panel = MakeRect(popup, "Panel", {-310, 24}, {400, 440});
    Node& layer = MakeRect(panel, "Layer", {0, 0}, {0, 0});
    layer.Rect().anchorMin = {0, 0};
    layer.Rect().anchorMax = {1, 1};
    // The layer has no canvas above it at this point. Once it is under one it must fill its panel,
    // not the screen as an outermost canvas does.
    layer.AddComponent<Canvas>().overrideSorting = true;
    Node& figure = MakeRect(layer, "Figure", {0, 80}, {10, 10});
    figure.Rect().anchorMin = figure.Rect().anchorMax = {0.5F, 0};
    popup.SetParent(&MakeCanvas("PopupCanvas", 10));
    Frames(1);
    // The panel's centre (-310, 24) less half its size, 200 and 220, gives the corner (-510,
    // -196).
    ExpectRect(layer, {-510, -196, 400, 440});
    // The anchor is the middle of the layer's bottom edge, (-310, -196). Going 80 up puts the
    // figure's centre at (-310, -116), and half its size of 10 comes off both.
    ExpectRect(figure, {-315, -121, 10, 10});
}

}  // namespace
}  // namespace Vesk
