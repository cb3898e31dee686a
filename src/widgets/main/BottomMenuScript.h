#pragma once

// The main scene's bar of five tabs: home, tower, world, gacha and menu. A tab opens its page through the live page
// host; the chosen tab shows its "selected" picture and the others their "default" one, each in the current language.
// The pictures are placed in the template as inactive per-language images beside each tab, so the bar reads them
// once when it is created. The bar lives as long as its scene.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/LocalizeComponents.h"

namespace Vesk {

class Image;
struct Sprite;

class BottomMenuScript : public Component {
public:
    /// One tab's picture in every language.
    struct PageButtonSprite {
        std::vector<LocalizeUtil::LangSprite> langSprites;
        /// The picture of the current language; null when none is for it.
        std::shared_ptr<const Sprite> GetSprite() const;
    };

    static constexpr int MAX_BUTTON_INDEX = 4;
    static constexpr int TAB_COUNT = MAX_BUTTON_INDEX + 1;
    /// A tab is never shown lower than this, however short its picture.
    static constexpr float MIN_BUTTON_HEIGHT = 90.0F;

    /// The page templates of the tabs, in tab order.
    static constexpr std::array<std::string_view, TAB_COUNT> PAGE_TEMPLATES{
        "Pages/HomePage", "Pages/TowerPage", "Pages/WorldPage", "Pages/GachaPage", "Pages/MenuPage"};

    std::vector<Ref<Image>> _buttons;
    std::vector<PageButtonSprite> _selectedSprites;
    std::vector<PageButtonSprite> _defaultSprites;

    /// The tab buttons' handler: logs and selects the page.
    void OnselectBottomButton(int index);
    /// Opens the tab's page on the live page host (from a tab, so the back stack is emptied).
    void SelectPage(int index);
    /// Shows `selectedIndex` chosen; -1 shows every tab in its default picture.
    void RefreshButton(int selectedIndex);
    void RefreshButton(std::string_view pageTemplate);
    /// The tab of a page template, -1 when it is no tab's page.
    static int GetButtonIndexFromPageTemplate(std::string_view pageTemplate);
    /// The page template of a tab; empty for any other index.
    static std::string_view GetPageTemplateFromButtonIndex(int index);
    const std::vector<Ref<Image>>& GetButtons() const { return _buttons; }

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
