// The main scene's tab bar on its shipped template: each tab's picture follows the chosen tab and the language, and
// a tab is never shown lower than the bar's minimum, however short its picture.

#include <memory>
#include <utility>

#include "WidgetFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiContext.h"
#include "widgets/main/BottomMenuScript.h"

namespace Vesk::Testing {
namespace {

using BottomMenuTest = WidgetTest;

glm::vec2 SizeOf(const Image& image) {
    return image.GetNode().Rect().sizeDelta;
}

TEST_F(BottomMenuTest, TabsShowTheChosenOneInTheirLanguageAndKeepTheirMinimumHeight) {
    auto& bar = Instantiate<BottomMenuScript>("Home/BottomMenu", canvas);
    Frames(1);
    const auto& tabs = bar.GetButtons();
    ASSERT_EQ(tabs.size(), 5u);

    bar.RefreshButton(0);
    EXPECT_EQ(tabs[0]->sprite, UiContext::FindSprite("MainMenu/tab_home_on_en"));
    EXPECT_EQ(tabs[4]->sprite, UiContext::FindSprite("MainMenu/tab_menu_off_en"));
    EXPECT_GT(SizeOf(*tabs[0]).y, SizeOf(*tabs[4]).y) << "the chosen tab stands taller";

    LocalizeUtil::SetLang(LocalizeUtil::Lang::Ja);
    bar.RefreshButton("Pages/WorldPage");
    EXPECT_EQ(tabs[2]->sprite, UiContext::FindSprite("MainMenu/tab_world_on_ja"));
    EXPECT_EQ(tabs[0]->sprite, UiContext::FindSprite("MainMenu/tab_home_off_ja"));
    bar.RefreshButton("Pages/ShopPage");  // no tab's page: every tab idle
    EXPECT_EQ(tabs[2]->sprite, UiContext::FindSprite("MainMenu/tab_world_off_ja"));

    // A picture 60 high is shown 90 high; one 120 high keeps its height. The width is the picture's.
    for (const auto& [height, shown] : {std::pair{60.0F, 90.0F}, std::pair{120.0F, 120.0F}}) {
        auto picture = std::make_shared<Sprite>(*UiContext::FindSprite("MainMenu/tab_towers_on_ja"));
        picture->size = {150.0F, height};
        bar._selectedSprites[1].langSprites = {{LocalizeUtil::Lang::Ja, picture}};
        bar.RefreshButton(1);
        EXPECT_EQ(tabs[1]->sprite, picture);
        EXPECT_EQ(SizeOf(*tabs[1]), glm::vec2(150.0F, shown)) << height;
    }
}

}  // namespace
}  // namespace Vesk::Testing
