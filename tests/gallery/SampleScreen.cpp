// A small screen that shows the gallery working end to end: a dimmed page, a cream panel with a title plate, a
// wrapped line of text, kit stars and two buttons whose words come from the game's text table.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/TextTable.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "gallery/GalleryScreen.h"

namespace Vesk {
namespace {

// Serves both as the default text colour and as the outline around white text on the title plate
// and the buttons.
constexpr Colour INK_COLOUR{0x4A, 0x2C, 0x2A, 0xFF};
constexpr Colour CREAM{0xFF, 0xF4, 0xDC, 0xFF};

/// This screen's own words; the buttons' come from the game's table.
const std::map<std::string_view, std::pair<std::string_view, std::string_view>> WORDS{
    {"ja", {"ギャラリーのみほん", "おもちゃたちが ならんで、あなたを まっています。"}},
    {"en", {"Gallery sample", "The toys are lined up and waiting for you."}},
    {"zh_hant", {"畫廊範例", "玩具們排好了隊，正在等你。"}},
};

// Makes a child node with a plain coloured Image. The node is returned so that the caller can go
// on to change its anchors, turn off its raycast target or put children in it.
Node& Box(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, Colour colour) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    node.AddComponent<Image>().colour = colour;
    return node;
}

// Makes a centred label that shrinks to fit its box, down to size 18, so longer translations need
// no layout of their own. It ignores raycasts, so a button's label does not take the pointer from
// the button under it. The returned label lets callers override the ink colour and add an outline.
Label& Text(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, std::string_view text, float em) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    auto& label = node.AddComponent<Label>();
    label.SetText(text);
    label.style.size = em;
    label.style.colour = INK_COLOUR;
    label.style.horizontal = HorizontalAlign::Centre;
    label.style.vertical = VerticalAlign::Middle;
    label.style.shrinkToFit = true;
    label.style.minimumSize = 18.0F;
    label.raycastTarget = false;
    return label;
}

// The lip is a translucent black copy of the button, the same size but 6 units lower, so a strip
// of it shows beneath. For Ok at (130, -136) the lip is at (130, -142). It is created before the
// button, as Shadow is before Panel.
void MakeButton(Node& panel, std::string name, glm::vec2 at, Colour colour, std::string_view text) {
    Node& lip = Box(panel, name + "Lip", at - glm::vec2(0, 6), {220, 64}, {0x00, 0x00, 0x00, 0x40});
    lip.GetComponent<Image>()->raycastTarget = false;
    // `name` may be moved only here, after the lip's name has been built from it.
    Node& button = Box(panel, std::move(name), at, {220, 64}, colour);
    button.AddComponent<Button>();
    Label& label = Text(button, "Label", {0, 0}, {200, 56}, text, 26.0F);
    label.style.colour = Colour::White();
    label.style.outlineWidth = 3.0F;
    label.style.outlineColour = INK_COLOUR;
}

void BuildSample(Driver& /*driver*/) {
    TextTable table;
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Local/StaticData/localize.json");
    std::stringstream bytes;
    bytes << file.rdbuf();
    table.Load(bytes.str());
    const TextLanguage language = GalleryTextLanguage();
    // Unlike the buttons' texts, these come from WORDS, and at() throws for a gallery language
    // that has no row there.
    const auto& [title, body] = WORDS.at(GalleryLanguage());

    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // The zero size goes with the anchors set below: stretched from corner to corner of the
    // canvas, the node needs no extra size to cover it.
    Node& dim = Box(canvas, "Dim", {0, 0}, {0, 0}, {0x4A, 0x2C, 0x2A, 0x80});
    dim.Rect().anchorMin = {0, 0};
    dim.Rect().anchorMax = {1, 1};

    // Sixteen units larger than the panel each way and 8 lower, so its top edge meets the panel's
    // at 200, while it shows 8 units at each side and 16 below.
    Node& shadow = Box(canvas, "Shadow", {0, -8}, {656, 416}, {0x00, 0x00, 0x00, 0x40});
    shadow.GetComponent<Image>()->raycastTarget = false;
    Node& panel = Box(canvas, "Panel", {0, 0}, {640, 400}, CREAM);
    // Two nested boxes draw a border: Stitch sits 12 units inside the panel, and Inner, in the
    // panel's own cream, covers all but a 6-unit rim of it.
    Box(panel, "Stitch", {0, 0}, {616, 376}, {0xF3, 0xDF, 0xB8, 0xFF});
    Box(panel, "Inner", {0, 0}, {604, 364}, CREAM);

    // Placed at 200, half the panel's height of 400, so the plate straddles the panel's top edge.
    Node& plate = Box(panel, "TitlePlate", {0, 200}, {360, 64}, {0x4F, 0xB4, 0xEE, 0xFF});
    Label& heading = Text(plate, "Title", {0, 0}, {340, 56}, title, 32.0F);
    heading.style.colour = Colour::White();
    heading.style.outlineWidth = 3.0F;
    heading.style.outlineColour = INK_COLOUR;

    Text(panel, "Body", {0, 72}, {540, 96}, body, 26.0F);
    for (int i = 0; i < 3; ++i) {
        Node& star = Node::Create("Star" + std::to_string(i), &panel);
        // Centres the row on the middle star: i = 0, 1, 2 gives x = -96, 0, 96. At 72 wide, the
        // stars stand 24 units apart.
        star.Rect().anchoredPosition = {static_cast<float>(i - 1) * 96.0F, -24.0F};
        star.Rect().sizeDelta = {72, 72};
        auto& image = star.AddComponent<Image>();
        image.SetSprite("Kit/star");
        image.preserveAspect = true;
    }
    // Centres at -130 and 130 with buttons 220 wide leave a gap of 40 between them.
    MakeButton(panel, "Cancel", {-130, -136}, {0xA8, 0xA8, 0xB0, 0xFF}, table.Get("ui_common_cancel", language));
    MakeButton(panel, "Ok", {130, -136}, {0x6C, 0xC2, 0x4A, 0xFF}, table.Get("ui_common_ok", language));
}

const bool REGISTERED = RegisterGalleryScreen("sample", &BuildSample);

}  // namespace
}  // namespace Vesk
