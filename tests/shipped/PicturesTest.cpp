// The pictures the tables point at, as the screens look them up: each talk's place, each help page's picture, and
// each fills the frame its popup shows it in (a picture of another shape would stand in bars).

#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/master/TalkAndHelpTables.h"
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

}  // namespace
}  // namespace Vesk::Shipped
