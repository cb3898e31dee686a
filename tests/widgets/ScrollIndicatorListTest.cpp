// The page indicator of the paged lists on its shipped template: one dot a page with the current one lit, or a
// "page/pages" text once the pages are too many for dots.

#include <string>

#include "WidgetFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "widgets/ScrollIndicatorList.h"

namespace Vesk::Testing {
namespace {

using ScrollIndicatorListTest = WidgetTest;

/// Which dots are lit, in order.
std::string Lit(const ScrollIndicatorList& list) {
    std::string lit;
    for (const auto& dot : list.indicatorList) {
        lit += dot->indicatorImage->sprite == dot->selectSprite ? '*' : '.';
    }
    return lit;
}

TEST_F(ScrollIndicatorListTest, DotsFollowThePageUntilTheyAreTooManyThenTheTextDoes) {
    auto& list = Instantiate<ScrollIndicatorList>("Widget/ScrollIndicatorList", canvas);
    Frames(1);
    ASSERT_EQ(list.textEnaleCount, ScrollIndicatorList::DEFAULT_TEXT_ENABLE_COUNT);
    const Node& dots = *list.indicatorParent;
    const Label& count = *list.countText;

    list.Init(3);
    Frames(1);
    EXPECT_EQ(Lit(list), "*..");
    EXPECT_TRUE(dots.ActiveInHierarchy());
    EXPECT_FALSE(count.GetNode().ActiveInHierarchy());
    EXPECT_FALSE(list.indicatorBase->GetNode().ActiveSelf()) << "the dot template stays hidden";
    list.SetSelectedIndex(2);
    EXPECT_EQ(Lit(list), "..*");
    const auto& lit = *list.indicatorList[2]->indicatorImage;
    EXPECT_EQ(lit.GetNode().Rect().sizeDelta, list.indicatorList[2]->selectSprite->size) << "a dot takes its size";

    // One page fewer than the limit still shows dots; the old ones are gone.
    list.Init(ScrollIndicatorList::DEFAULT_TEXT_ENABLE_COUNT - 1);
    Frames(1);
    EXPECT_EQ(Lit(list), "*....");
    int shownDots = 0;
    for (size_t i = 0; i < dots.ChildCount(); ++i) {
        shownDots += dots.Child(i).ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownDots, 5);

    // At the limit the text takes over, filled when the page is set.
    list.Init(ScrollIndicatorList::DEFAULT_TEXT_ENABLE_COUNT);
    Frames(1);
    EXPECT_TRUE(list.indicatorList.empty());
    EXPECT_FALSE(dots.ActiveInHierarchy());
    EXPECT_TRUE(count.GetNode().ActiveInHierarchy());
    list.SetSelectedIndex(3);
    EXPECT_EQ(count.Text(), LocalizeUtil::GetText("common_ratio", 4, 6));
}

}  // namespace
}  // namespace Vesk::Testing
