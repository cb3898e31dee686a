#include <memory>
#include <vector>

#include <gtest/gtest.h>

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
    std::vector<TextureId> DrawnTextures() {
        SceneDrawing::Draw(renderer);
        std::vector<TextureId> textures;
        for (const auto& draw : renderer.draws) {
            textures.push_back(draw.texture);
        }
        return textures;
    }

    Testing::RecordingRenderer renderer;
};

TEST_F(DrawingOrder, WorldSpritesSortBetweenCanvasesAndByZWithinTheirOrder) {
    const auto back = MakeSprite();
    const auto far = MakeSprite();
    const auto near = MakeSprite();
    const auto front = MakeSprite();

    // Made in the opposite order to the one expected, so that only the sort keys can put them right.
    Node& frontCanvas = MakeCanvas("Front", 10);
    MakeRect(frontCanvas, "FrontImage", {300, 0}, {100, 100}).AddComponent<Image>().sprite = front;
    WorldSprite("Near", near, {60, 0, 0}, 5);
    WorldSprite("Far", far, {-60, 0, 1}, 5);  // a larger z is farther, so drawn first
    Node& backCanvas = MakeCanvas("Back", 0);
    MakeRect(backCanvas, "BackImage", {-300, 0}, {100, 100}).AddComponent<Image>().sprite = back;
    Frames(1);

    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{back->TextureIdOrNone(), far->TextureIdOrNone(),
                                                       near->TextureIdOrNone(), front->TextureIdOrNone()}));

    // Raising the world sprites above the front canvas puts them in front of it.
    for (const char* name : {"Near", "Far"}) {
        Engine::Instance().ActiveScene().Find(name)->GetComponent<SpriteRenderer>()->sortingOrder = 20;
    }
    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{back->TextureIdOrNone(), front->TextureIdOrNone(),
                                                       far->TextureIdOrNone(), near->TextureIdOrNone()}));
}

}  // namespace
}  // namespace Vesk
