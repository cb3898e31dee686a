// The pictures the tables point at, as the screens look them up: each talk's place and each help page's picture,
// each filling the frame its popup shows it in (a picture of another shape would stand in bars); each album's picture
// and thumbnail; each tower-view background and its thumbnail; the icon of every item; and a drawing of its own for
// every kind of boon.

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/PomberlynPopupScript.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/master/TowerTables.h"
#include "framework/UiResourceUtil.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

class ShippedPictures : public ShippedContent {
protected:
    /// The size of the node named `name` in a built template, as its `size` attribute gives it.
    static std::pair<double, double> TemplateSize(const std::string& address, const std::string& name) {
        std::ifstream file(ContentFolder() / "Templates" / (address + ".xml"));
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        std::smatch found;
        const std::regex element("<[a-z-]+[^>]*name=\"" + name + "\"[^>]*>");
        if (!std::regex_search(source, found, element)) {
            ADD_FAILURE() << address << " has no node named " << name;
            return {0, 0};
        }
        const std::string tag = found.str();
        std::smatch size;
        if (!std::regex_search(tag, size, std::regex(R"re(size="([\d.]+) ([\d.]+)")re"))) {
            ADD_FAILURE() << address << ": " << name << " has no size";
            return {0, 0};
        }
        return {std::stod(size[1]), std::stod(size[2])};
    }

    /// The size in units of a sprite of a built atlas.
    static std::pair<double, double> SpriteSize(const std::string& atlas, const std::string& sprite) {
        std::ifstream file(ContentFolder() / "Local/SpriteAtlas" / (atlas + ".atlas"));
        const auto record = nlohmann::json::parse(file);
        const auto& size = record.at("sprites").at(sprite).at("size");
        return {size.at(0).get<double>(), size.at(1).get<double>()};
    }

    /// Checks that the sprite exists and has the frame's shape.
    void ExpectFills(const std::string& atlas, const std::string& sprite, std::pair<double, double> frame,
                     const std::string& where) {
        if (!HasSprite(atlas + "/" + sprite)) {
            ADD_FAILURE() << where << " shows " << atlas << "/" << sprite << ", which is not in the built content";
            return;
        }
        const auto [width, height] = SpriteSize(atlas, sprite);
        ASSERT_GT(height, 0) << sprite;
        EXPECT_NEAR(width / height, frame.first / frame.second, 0.01)
            << where << ": " << sprite << " is " << width << " x " << height << ", its frame " << frame.first << " x "
            << frame.second;
    }
};

TEST_F(ShippedPictures, EveryTalkShowsItsPlaceAndEveryHelpPageItsPicture) {
    const auto talkFrame = TemplateSize("Popup/CharaTalkPopup", "picture");
    const auto talks = TalkDataHolder::Instance().FindAll();
    ASSERT_FALSE(talks.empty());
    for (const auto& line : talks) {
        ExpectFills("TalkImageAtlas", "talk_" + std::to_string(line->bg_image), talkFrame,
                    "talk " + std::to_string(line->id));
    }
    const auto helpFrame = TemplateSize("Popup/HelpImageAndTextPopup", "picture");
    const auto pages = UserHelpDataHolder::Instance().FindAll();
    ASSERT_FALSE(pages.empty());
    for (const auto& page : pages) {
        ExpectFills("UserHelpImageAtlas", "user_help_" + std::to_string(page->help_image), helpFrame,
                    "help page " + std::to_string(page->id));
    }
}

TEST_F(ShippedPictures, EveryAlbumAndTowerViewBackgroundHasItsPictureAndThumbnail) {
    const auto albums = AlbumDataHolder::Instance().FindAll();
    ASSERT_FALSE(albums.empty());
    for (const auto& album : albums) {
        const auto id = std::to_string(album->id);
        EXPECT_TRUE(HasPicture(UiResourceUtil::AlbumAddress(album->id))) << "album " << id;
        EXPECT_TRUE(HasSprite("AlbumThumbAtlas/album_thumb_" + id)) << "album " << id;
    }
    const auto backgrounds = ViewModeBgHolder::Instance().FindAll();
    ASSERT_FALSE(backgrounds.empty());
    for (const auto& background : backgrounds) {
        const auto id = std::to_string(background->id);
        EXPECT_TRUE(HasPicture(UiResourceUtil::ViewModeBgAddress(background->id))) << "background " << id;
        EXPECT_TRUE(HasSprite("ViewModeBackgroundThumbAtlas/view_mode_bg_thumb_" + id)) << "background " << id;
    }
}

TEST_F(ShippedPictures, EveryItemHasAnIcon) {
    std::ifstream file(ContentFolder() / "Settings/commonSprites.json");
    ASSERT_TRUE(file) << "no common item icons";
    const auto table = nlohmann::json::parse(file);
    std::map<int, std::string> common;
    for (const auto& row : table.at("rows")) {
        common[row.at("spriteType").get<int>()] = row.at("sprite").get<std::string>();
    }
    const auto items = ItemDataHolder::Instance().FindAll();
    ASSERT_FALSE(items.empty());
    for (const auto& item : items) {
        const auto held = ItemCountData::CreateWithItemIdAndCount(item->id, 1);
        const std::string where = "item " + std::to_string(item->id);
        switch (held.itemType) {
            case ItemType::Tower:
            case ItemType::TowerMedal:
                break;  // the tower's own icon and medal, which the cast's test checks
            case ItemType::UniqueItem:
                EXPECT_TRUE(HasSprite("UniqueItemAtlas/unique_item_" + std::to_string(held.id))) << where;
                break;
            default: {
                // Bought jewels show as jewels; every other kind shows its common icon.
                const int kind = held.itemType == ItemType::Paid_Jewel ? static_cast<int>(ItemType::FreeJewel)
                                                                       : static_cast<int>(held.itemType);
                ASSERT_TRUE(common.contains(kind)) << where << " of kind " << kind << " has no common icon";
                EXPECT_TRUE(HasSprite(common.at(kind))) << where << " shows " << common.at(kind);
            }
        }
    }
}

TEST_F(ShippedPictures, EveryKindOfBoonHasADrawingOfItsOwn) {
    const EffectSelectButtonScript choice;
    std::map<std::string, int32_t> typeOfIcon;
    const auto boons = SenninDataHolder::Instance().FindAll();
    ASSERT_FALSE(boons.empty());
    for (const auto& boon : boons) {
        ASSERT_TRUE(boon->type >= 1 && boon->type <= 9) << "boon " << boon->id;
        const auto& icon = choice.effectIcons.at(static_cast<size_t>(boon->type - 1));
        EXPECT_TRUE(HasSprite(icon)) << "boon " << boon->id << " shows " << icon;
        const auto [kept, added] = typeOfIcon.emplace(icon, boon->type);
        EXPECT_EQ(kept->second, boon->type)
            << "boon types " << kept->second << " and " << boon->type << " share " << icon;
    }
}

}  // namespace
}  // namespace Vesk::Shipped
