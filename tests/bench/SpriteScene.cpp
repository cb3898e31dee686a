/*
 * Computes the places, texts and picture of the sprite benchmark and builds the engine's scene
 * from them. The place and text functions depend on nothing but their arguments, so another
 * drawing loop given the same index and time gets the same values. `BuildEngineScene` sets
 * everything out at time and frame 0, then, when movement is asked for, attaches components that
 * call the same functions again each frame with the engine's clock and frame count.
 */
#include "bench/SpriteScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"

namespace Vesk::Bench {
namespace {

class Mover : public Component {
public:
    int index = 0;

protected:
    void OnFrame() override {
        const glm::vec2 place = SpritePlace(index, Time::GameTime());
        GetNode().transform.position = {place.x, place.y, 0.0F};
    }
};

// Gives its label a new text each frame, which makes text layout part of the measured work.
// `label` is checked on every use, so a label that is gone is passed over.
class Counter : public Component {
public:
    int index = 0;
    Ref<Label> label;

protected:
    void OnFrame() override {
        if (Label* shown = label.Get()) {
            shown->SetText(LabelText(index, Time::FrameCount()));
        }
    }
};

}  // namespace

// Sprites stand in a grid of 20 columns, 63 units apart, and rows 44 apart: 299 is in column 19,
// row 14, around (597, 296). The index shifts both phase and speed, so neighbours drift out of
// step. The vertical phase runs 1.3 times as fast, so the path is a looping curve within 22 units
// of the grid point.
glm::vec2 SpritePlace(int index, double seconds) {
    const int column = index % 20;
    const int row = index / 20;
    const double phase = seconds * (1.5 + 0.01 * index) + index;
    return {static_cast<float>(-600.0 + column * 63.0 + 22.0 * std::cos(phase)),
            static_cast<float>(-320.0 + row * 44.0 + 22.0 * std::sin(phase * 1.3))};
}

// Five columns from the top left, rows going down: label 49 is in column 4, row 9, at (380, -276).
// Steps of 250 by 64 leave gaps of 10 and 24 between the boxes.
glm::vec2 LabelCorner(int index) {
    const int column = index % 5;
    const int row = index / 5;
    return {-620.0F + static_cast<float>(column) * 250.0F, 300.0F - static_cast<float>(row) * 64.0F};
}

std::string LabelText(int index, std::int64_t frame) {
    // The remainder keeps the number within 100000 to 999999. Label 0 shows 100259 in frame 1 (7 *
    // 37 = 259); in frame 0 every label shows 100000.
    return fmt::format("Score {}", 100000 + (frame * (index + 7) * 37) % 900000);  // always six digits
}

std::vector<std::uint8_t> BlobPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(BLOB_PIXELS) * BLOB_PIXELS * 4, 0);
    const float centre = (BLOB_PIXELS - 1) * 0.5F;
    const float radius = BLOB_PIXELS * 0.46F;
    for (int y = 0; y < BLOB_PIXELS; ++y) {
        for (int x = 0; x < BLOB_PIXELS; ++x) {
            const float distance = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            // The half pixel added softens the rim over one pixel: at a distance equal to the
            // radius the cover is 0.5, which becomes alpha 128.
            const float cover = std::clamp(radius - distance + 0.5F, 0.0F, 1.0F);
            // This also holds outside the blob, so transparent pixels carry the outline's colour
            // and linear filtering brings no black fringe to the rim.
            const bool outline = distance > radius - 4.0F;
            // The highlight lies up and to the left, as rows run top down. It ends about 26 pixels
            // from the centre, short of the outline that begins near 29.
            const bool shine = std::hypot(static_cast<float>(x) - centre * 0.7F,
                                          static_cast<float>(y) - centre * 0.6F) < radius * 0.25F;
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * BLOB_PIXELS + x) * 4];
            pixel[0] = outline ? 0x4A : (shine ? 0xFF : 0xF2);
            pixel[1] = outline ? 0x2C : (shine ? 0xE8 : 0x9A);
            pixel[2] = outline ? 0x2A : (shine ? 0xC8 : 0x5C);
            pixel[3] = static_cast<std::uint8_t>(std::lround(cover * 255.0F));
        }
    }
    return pixels;
}

bool BuildEngineScene(IRenderer& renderer, const std::string& content, bool moving) {
    SetContentRoot(content);
    UiContext::SetLanguage("en");
    // Checked before any node is made, so a failure here leaves no half-built scene behind; the
    // texture check below does the same.
    if (!UiContext::Fonts()) {
        std::printf("no fonts under %s/Fonts: build the content first\n", content.c_str());
        return false;
    }
    const std::vector<std::uint8_t> pixels = BlobPixels();
    // One sprite and one texture serve all the nodes, so the sprites do not differ in texture.
    auto sprite = std::make_shared<Sprite>();
    sprite->page = Texture::Create(renderer, BLOB_PIXELS, BLOB_PIXELS, pixels);
    sprite->size = {SPRITE_SIZE, SPRITE_SIZE};
    if (!sprite->page) {
        std::printf("the renderer made no texture for the sprites\n");
        return false;
    }

    Node& world = Node::Create("World");
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        Node& node = Node::Create(fmt::format("Sprite{}", i), &world);
        const glm::vec2 place = SpritePlace(i, 0.0);
        node.transform.position = {place.x, place.y, 0.0F};
        node.AddComponent<SpriteRenderer>().sprite = sprite;
        if (moving) {
            node.AddComponent<Mover>().index = i;
        }
    }

    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<Canvas>().sortingOrder = 1;
    for (int i = 0; i < LABEL_COUNT; ++i) {
        Node& node = Node::Create(fmt::format("Label{}", i), &canvas);
        UiRect& rect = node.Rect();
        // With the pivot at the lower left, the anchored position is the box's corner, which is
        // what `LabelCorner` gives.
        rect.pivot = {0.0F, 0.0F};
        rect.sizeDelta = LABEL_BOX;
        rect.anchoredPosition = LabelCorner(i);
        auto& label = node.AddComponent<Label>();
        label.style.size = 24.0F;
        label.style.vertical = VerticalAlign::Middle;
        label.SetText(LabelText(i, 0));
        if (moving) {
            auto& counter = node.AddComponent<Counter>();
            counter.index = i;
            counter.label = &label;
        }
    }
    return true;
}

}  // namespace Vesk::Bench
