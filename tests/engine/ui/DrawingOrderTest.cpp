/*
 * Checks the order in which canvases, world sprites, sorting groups and animated figures reach the
 * renderer. The fixture gives a sprite a texture of its own, so a texture id stands for one sprite
 * and a drawn scene can be read back as a list of ids. The tests build a scene, run one frame so
 * that it is laid out, draw it into the recording renderer and compare the list with the expected
 * order, from back to front.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/support/RecordingRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

using Testing::UiTest;

class DrawingOrder : public UiTest {
protected:
    // A new texture on each call keeps the ids distinct: two sprites sharing a page would look
    // alike in the list, and their order could not be told.
    std::shared_ptr<const Sprite> MakeSprite() {
        const std::vector<std::uint8_t> white(4, 255);
        auto sprite = std::make_shared<Sprite>();
        sprite->page = Texture::Create(renderer, 1, 1, white);
        sprite->size = {40.0F, 40.0F};
        return sprite;
    }
    Node& WorldSprite(const char* name, const std::shared_ptr<const Sprite>& sprite, glm::vec3 at, int order) {
        Node& node = Node::Create(name);
        node.transform.position = at;
        auto& drawn = node.AddComponent<SpriteRenderer>();
        drawn.sprite = sprite;
        drawn.sortingOrder = order;
        return node;
    }
    // Gives one entry per recorded draw, not per sprite, so a missing or extra draw fails the
    // comparison just as a wrong order does.
    std::vector<TextureId> DrawnTextures() {
        SceneDrawing::Draw(renderer);
        std::vector<TextureId> textures;
        textures.reserve(renderer.draws.size());
        for (const auto& draw : renderer.draws) {
            textures.push_back(draw.texture);
        }
        return textures;
    }

    Testing::RecordingRenderer renderer;
    std::string error;
};

TEST_F(DrawingOrder, WorldSpritesSortBetweenCanvasesAndByZWithinTheirOrder) {
    const auto back = MakeSprite();
    const auto far = MakeSprite();
    const auto near = MakeSprite();
    const auto front = MakeSprite();

    // Made in the opposite order to the one expected, so that only the sort keys can put them right.
    Node& frontCanvas = MakeCanvas("Front", 10);
    MakeRect(frontCanvas, "FrontImage", {300, 0}, {100, 100}).AddComponent<Image>().sprite = front;
    // Both world sprites have order 5, between the canvases at 0 and 10, which leaves z alone to
    // decide between them.
    WorldSprite("Near", near, {60, 0, 0}, 5);
    WorldSprite("Far", far, {-60, 0, 1}, 5);  // a larger z is farther, so drawn first
    Node& backCanvas = MakeCanvas("Back", 0);
    MakeRect(backCanvas, "BackImage", {-300, 0}, {100, 100}).AddComponent<Image>().sprite = back;
    Frames(1);

    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{back->TextureIdOrNone(), far->TextureIdOrNone(),
                                                       near->TextureIdOrNone(), front->TextureIdOrNone()}));

    // Raising the world sprites above the front canvas puts them in front of it.
    for (const char* name : {"Near", "Far"}) {
        // No frame runs between this change and the next draw, so drawing itself has to pick up
        // the new order.
        Engine::Instance().ActiveScene().Find(name)->GetComponent<SpriteRenderer>()->sortingOrder = 20;
    }
    // The orders are now 0, 10, 20 and 20; z still settles the tie at 20, so far stays before
    // near.
    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{back->TextureIdOrNone(), front->TextureIdOrNone(),
                                                       far->TextureIdOrNone(), near->TextureIdOrNone()}));
}

TEST_F(DrawingOrder, ASortingGroupDrawsItsSpritesInOnePlaceAndAnAnimationIsOne) {
    // A popup's canvas at 10, an animated figure in it at 12 whose three parts would reach 14 one order apart, and
    // the next popup's canvas at 13.
    const auto panel = MakeSprite();
    const auto above = MakeSprite();
    Node& popup = MakeCanvas("Popup", 10);
    MakeRect(popup, "Panel", {0, 0}, {100, 100}).AddComponent<Image>().sprite = panel;
    const auto data = AnimationData::Parse(nlohmann::json::parse(R"({
        "parts": [{"name": "a"}, {"name": "b"}, {"name": "c"}],
        "clips": [{"name": "idle", "frames": 10, "tracks": {}}]
    })"),
                                           error);
    // Stops here with the parser's message, before null data could reach the player.
    ASSERT_TRUE(data) << error;
    Node& figure = Node::Create("Figure", &popup);
    auto& player = figure.AddComponent<AnimationPlayer>();
    player.SetData(data);
    player.sortingOrder = 12;
    player.Play("idle");
    std::vector<std::shared_ptr<const Sprite>> parts;
    for (const char* name : {"a", "b", "c"}) {
        parts.push_back(MakeSprite());
        // The part nodes can be looked up once the data is set. A sprite for each part makes the
        // three show separately in the list, where they must keep the data's order a, b, c.
        player.PartNode(name)->GetComponent<SpriteRenderer>()->sprite = parts.back();
    }
    Node& next = MakeCanvas("NextPopup", 13);
    MakeRect(next, "NextPanel", {0, 0}, {100, 100}).AddComponent<Image>().sprite = above;

    // A plain group at 11 whose sprites are listed against their own orders: inside, their orders still rule.
    const auto low = MakeSprite();
    const auto high = MakeSprite();
    Node& group = Node::Create("Group");
    group.AddComponent<SortingGroup>().sortingOrder = 11;
    // Outside a group, 40 would come after the canvas at 13 and -5 before the one at 10. Inside it
    // they only put Low before High, while the group as a whole stands at 11.
    WorldSprite("High", high, {0, 0, 0}, 40).SetParent(&group);
    WorldSprite("Low", low, {0, 0, 0}, -5).SetParent(&group);
    Frames(1);

    EXPECT_EQ(DrawnTextures(),
              (std::vector<TextureId>{panel->TextureIdOrNone(), low->TextureIdOrNone(), high->TextureIdOrNone(),
                                      parts[0]->TextureIdOrNone(), parts[1]->TextureIdOrNone(),
                                      parts[2]->TextureIdOrNone(), above->TextureIdOrNone()}));
}

}  // namespace
}  // namespace Vesk
