#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderer.h"

namespace Vesk {
namespace {

std::unique_ptr<OffscreenRenderer> MakeRenderer(int width, int height) {
    std::string error;
    auto renderer = OffscreenRenderer::Create(width, height, error);
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

class TempFolder {
public:
    TempFolder() : _path(std::filesystem::temp_directory_path() / ("vesk-render-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A 4 x 2 page: the left half opaque red, the right half half-transparent blue.
void WritePage(const std::filesystem::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* pixel =
                pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch + static_cast<std::ptrdiff_t>(x) * 4;
            const bool left = x < 2;
            pixel[0] = left ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = left ? 0 : 255;
            pixel[3] = left ? 255 : 128;
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
    SDL_FreeSurface(surface);
}

TEST(OffscreenRenderer, DrawsAtTheOutputResolutionWithinTheLetterbox) {
    // 1920 x 1200: the screen is 1920 x 1080 at 1.5 pixels a unit, with 60 pixels of letterbox above and below.
    auto renderer = MakeRenderer(1920, 1200);
    ASSERT_TRUE(renderer);
    EXPECT_FLOAT_EQ(renderer->CurrentViewport().scale, 1.5f);
    DrawList list;
    list.Begin();
    Mesh mesh;
    mesh.AppendQuad({-2000, -2000, 4000, 4000}, {0, 0}, {1, 1}, {0, 200, 0, 255});  // far larger than the screen
    list.Add(NO_TEXTURE, {}, mesh);
    mesh.Clear();
    mesh.AppendQuad({0, 0, 10, 10}, {0, 0}, {1, 1}, {250, 0, 0, 255});  // 15 x 15 pixels right of and above centre
    list.Add(NO_TEXTURE, {.hierarchy = 1}, mesh);
    ASSERT_EQ(list.Present(*renderer, {0, 0, 0, 255}), FrameOutcome::Drawn);

    EXPECT_EQ(renderer->PixelAt(10, 30), (Colour{0, 0, 0, 255}));  // letterbox stays
    EXPECT_EQ(renderer->PixelAt(10, 1170), (Colour{0, 0, 0, 255}));
    EXPECT_EQ(renderer->PixelAt(10, 61), (Colour{0, 200, 0, 255}));    // the screen's first row
    EXPECT_EQ(renderer->PixelAt(967, 592), (Colour{250, 0, 0, 255}));  // inside the small square
    EXPECT_EQ(renderer->PixelAt(977, 592), (Colour{0, 200, 0, 255}));  // just right of it
}

TEST(OffscreenRenderer, ASecondRendererGivenWhatTheFirstDrewDrawsItToo) {
    // The draw list skips a frame equal to the one it drew last; a renderer of its own has not drawn it yet.
    DrawList list;
    Colour seen[2];
    for (Colour& each : seen) {
        auto renderer = MakeRenderer(1280, 720);
        ASSERT_TRUE(renderer);
        list.Begin();
        Mesh mesh;
        mesh.AppendQuad({-640, -360, 1280, 720}, {0, 0}, {1, 1}, {0, 200, 0, 255});
        list.Add(NO_TEXTURE, {}, mesh);
        list.Present(*renderer);
        each = renderer->PixelAt(640, 360);
    }
    EXPECT_EQ(seen[0], (Colour{0, 200, 0, 255}));
    EXPECT_EQ(seen[1], (Colour{0, 200, 0, 255}));
}

TEST(Atlas, LoadsSpritesByNameAndDrawsThem) {
    TempFolder folder;
    WritePage(folder.Path() / "Kit_0.png");
    std::ofstream(folder.Path() / "Kit.atlas")
        << R"({"pages": [{"image": "Kit_0.png", "width": 4, "height": 2}], "sprites": {
              "red": {"page": 0, "rect": [0, 0, 2, 2], "size": [20, 20], "pivot": [0.5, 0], "slice": [1, 2, 3, 4]},
              "blue": {"page": 0, "rect": [2, 0, 2, 2], "size": [20, 20]}}})";
    auto renderer = MakeRenderer(1280, 720);
    ASSERT_TRUE(renderer);
    std::string error;
    const auto atlas = Atlas::Load(*renderer, folder.Path() / "Kit.atlas", error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"blue", "red"}));
    EXPECT_EQ(atlas->Find("missing"), nullptr);
    const Sprite* red = atlas->Find("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->uvMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(red->uvMax, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(red->size, glm::vec2(20.0f, 20.0f));
    EXPECT_EQ(red->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(red->slice, (SliceBorders{1, 2, 3, 4}));
    const Sprite* blue = atlas->Find("blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->pivot, glm::vec2(0.5f, 0.5f));

    // Straight alpha: half-transparent blue over white comes out half blue.
    DrawList list;
    list.Begin();
    Mesh background;
    background.AppendQuad({-640, -360, 1280, 720}, {0, 0}, {1, 1}, Colour::White());
    list.Add(NO_TEXTURE, {}, background);
    Mesh sprites;
    AppendSimple(sprites, *red, {-100, -100, 40, 40});
    AppendSimple(sprites, *blue, {100, -100, 40, 40});
    list.Add(red->TextureIdOrNone(), {.hierarchy = 1}, sprites);
    list.Present(*renderer);
    EXPECT_EQ(renderer->PixelAt(640 - 80, 360 + 80), (Colour{255, 0, 0, 255}));
    const Colour mixed = renderer->PixelAt(640 + 120, 360 + 80);
    // A quad is copied as a rectangle, whose blending rounds down by a step or two.
    EXPECT_NEAR(mixed.r, 127, 3);
    EXPECT_NEAR(mixed.b, 255, 3);

    // A picture is an atlas named after it, with one sprite named "".
    std::ofstream(folder.Path() / "Kit_0.png.atlas")
        << R"({"pages": [{"image": "Kit_0.png", "width": 4, "height": 2}], "sprites": {"": {"page": 0, "rect": [0, 0, 4, 2], "size": [4, 2]}}})";
    const auto picture = Atlas::LoadPicture(*renderer, folder.Path() / "Kit_0.png", error);
    ASSERT_TRUE(picture) << error;
    EXPECT_NE(picture->Find(""), nullptr);
}

TEST(Atlas, ASlicedSpriteBetweenPixelsLeavesNoSeam) {
    TempFolder folder;
    // A 40 x 40 page, opaque red, whose texels match the sprite's units.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(page, nullptr);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(page, (folder.Path() / "Kit_0.png").c_str()), 0);
    SDL_FreeSurface(page);
    std::ofstream(folder.Path() / "Kit.atlas")
        << R"({"pages": [{"image": "Kit_0.png", "width": 40, "height": 40}], "sprites": {
              "red": {"page": 0, "rect": [0, 0, 40, 40], "size": [40, 40], "slice": [13, 11, 9, 14]}}})";
    // 1.5 pixels a unit, and edges that fall between pixels: each slice is copied as a rectangle of its own.
    auto renderer = MakeRenderer(1920, 1080);
    ASSERT_TRUE(renderer);
    std::string error;
    const auto atlas = Atlas::Load(*renderer, folder.Path() / "Kit.atlas", error);
    ASSERT_TRUE(atlas) << error;
    const Sprite* red = atlas->Find("red");
    ASSERT_NE(red, nullptr);
    for (const Rect& rect : {Rect{0.5f, 0.5f, 40.1f, 30.3f}, Rect{-17.3f, 3.9f, 33.3f, 21.7f}}) {
        DrawList list;
        list.Begin();
        Mesh background;
        background.AppendQuad({-640, -360, 1280, 720}, {0, 0}, {1, 1}, Colour::White());
        list.Add(NO_TEXTURE, {}, background);
        Mesh sliced;
        AppendSliced(sliced, *red, rect);
        list.Add(red->TextureIdOrNone(), {.hierarchy = 1}, sliced);
        list.Present(*renderer);
        // No pixel well inside the rectangle shows the white behind it.
        const int left = static_cast<int>(std::ceil(960 + rect.x * 1.5f)) + 1;
        const int right = static_cast<int>(std::floor(960 + rect.Right() * 1.5f)) - 1;
        const int top = static_cast<int>(std::ceil(540 - rect.Top() * 1.5f)) + 1;
        const int bottom = static_cast<int>(std::floor(540 - rect.y * 1.5f)) - 1;
        int uncovered = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                uncovered += renderer->PixelAt(x, y) == Colour::White() ? 1 : 0;
            }
        }
        EXPECT_EQ(uncovered, 0) << rect.x << ", " << rect.y;
    }
}

TEST(Atlas, ReportsWhatIsWrongWithABadRecord) {
    TempFolder folder;
    WritePage(folder.Path() / "Kit_0.png");
    const struct {
        const char* record;
        const char* says;
    } cases[] = {
        {"not json", "not an atlas record"},
        {R"({"pages": [{"image": "Gone.png"}], "sprites": {}})", "Gone.png"},
        {R"({"pages": [{"image": "Kit_0.png"}], "sprites": {"x": {"page": 1, "rect": [0, 0, 1, 1]}}})", "\"x\""},
        {R"({"pages": [{"image": "Kit_0.png"}], "sprites": {"x": {"rect": [0, 0, "wide", 1]}}})", "wrong kind"},
    };
    auto renderer = MakeRenderer(64, 64);
    ASSERT_TRUE(renderer);
    for (const auto& each : cases) {
        std::ofstream(folder.Path() / "Bad.atlas", std::ios::trunc) << each.record;
        std::string error;
        EXPECT_FALSE(Atlas::Load(*renderer, folder.Path() / "Bad.atlas", error)) << each.record;
        EXPECT_NE(error.find(each.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Atlas::Load(*renderer, folder.Path() / "Nowhere.atlas", error));
    EXPECT_NE(error.find("Nowhere.atlas"), std::string::npos);
}

TEST(Atlas, ARecordIsReadOncePerRendererWhileItLivesAndKeepsItsPagesInOrder) {
    TempFolder folder;
    WritePage(folder.Path() / "Many_0.png");
    // The second page is another size, so that a page put in the wrong place shows in its sprites' coordinates.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 0, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(small, (folder.Path() / "Many_1.png").c_str()), 0);
    SDL_FreeSurface(small);
    std::ofstream(folder.Path() / "Many.atlas") << R"({"pages": [{"image": "Many_0.png"}, {"image": "Many_1.png"},
        {"image": "Many_0.png"}], "sprites": {"red": {"page": 2, "rect": [0, 0, 2, 2]},
        "green": {"page": 1, "rect": [1, 0, 1, 2]}}})";
    auto renderer = MakeRenderer(1280, 720);
    auto other = MakeRenderer(64, 64);
    ASSERT_TRUE(renderer && other);
    std::string error;
    auto atlas = Atlas::Load(*renderer, folder.Path() / "Many.atlas", error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->PageCount(), 3u);
    const Sprite* green = atlas->Find("green");
    const Sprite* red = atlas->Find("red");
    ASSERT_TRUE(green != nullptr && red != nullptr);
    EXPECT_EQ(green->page->Width(), 2);
    EXPECT_EQ(green->uvMin, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(red->page->Width(), 4);
    EXPECT_EQ(red->uvMax, glm::vec2(0.5f, 1.0f));
    DrawList list;
    list.Begin();
    Mesh mesh;
    AppendSimple(mesh, *green, {-100, -100, 40, 40});
    list.Add(green->TextureIdOrNone(), {}, mesh);
    list.Present(*renderer);
    EXPECT_EQ(renderer->PixelAt(640 - 80, 360 + 80), (Colour{0, 200, 0, 255}));

    // With its pages gone from the disk, the same record, however it is named, is the atlas already loaded.
    std::filesystem::remove(folder.Path() / "Many_0.png");
    std::filesystem::remove(folder.Path() / "Many_1.png");
    auto again = Atlas::Load(*renderer, folder.Path() / "." / "Many.atlas", error);
    EXPECT_EQ(again, atlas) << error;
    // Another renderer, or the same once the last holder has let go, reads the files again.
    EXPECT_FALSE(Atlas::Load(*other, folder.Path() / "Many.atlas", error));
    EXPECT_NE(error.find("Many_"), std::string::npos) << error;
    atlas.reset();
    again.reset();
    error.clear();
    EXPECT_FALSE(Atlas::Load(*renderer, folder.Path() / "Many.atlas", error));
    EXPECT_NE(error.find("Many_"), std::string::npos) << error;
}

TEST(Atlas, ARecordDecodedAheadLoadsAsItWouldOtherwiseAndKeepsNothingOnceTaken) {
    TempFolder folder;
    WritePage(folder.Path() / "Ahead_0.png");
    const std::string record = R"({"pages": [{"image": "Ahead_0.png", "width": 4, "height": 2}], "sprites": {
        "red": {"page": 0, "rect": [0, 0, 2, 2]}, "blue": {"page": 0, "rect": [2, 0, 2, 2]}}})";
    std::ofstream(folder.Path() / "Ahead.atlas") << record;
    std::ofstream(folder.Path() / "Plain.atlas") << record;
    auto renderer = MakeRenderer(1280, 720);
    ASSERT_TRUE(renderer);
    const auto draw = [&](const Atlas& atlas) {
        DrawList list;
        list.Begin();
        Mesh mesh;
        AppendSimple(mesh, *atlas.Find("red"), {-100, -100, 40, 40});
        AppendSimple(mesh, *atlas.Find("blue"), {100, -100, 40, 40});
        list.Add(atlas.Find("red")->TextureIdOrNone(), {}, mesh);
        list.Present(*renderer);
        return std::pair(renderer->PixelAt(640 - 80, 360 + 80), renderer->PixelAt(640 + 120, 360 + 80));
    };

    // Asked ahead, and asked again while it waits: one decode, taken whole by the load.
    Atlas::Prefetch(folder.Path() / "Ahead.atlas");
    Atlas::Prefetch(folder.Path() / "." / "Ahead.atlas");
    std::string error;
    const auto ahead = Atlas::Load(*renderer, folder.Path() / "Ahead.atlas", error);
    ASSERT_TRUE(ahead) << error;
    EXPECT_EQ(Atlas::PrefetchedBytes(), 0u);
    auto plain = Atlas::Load(*renderer, folder.Path() / "Plain.atlas", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(ahead->Names(), plain->Names());
    EXPECT_EQ(ahead->Find("blue")->uvMin, plain->Find("blue")->uvMin);
    EXPECT_EQ(draw(*ahead), draw(*plain));
    // A record whose pages are on the renderer is not decoded again: while its atlas lives, or once it is gone while
    // a sprite taken from it keeps its page.
    const auto staysEmpty = [] {
        for (int i = 0; i < 20; ++i) {
            if (Atlas::PrefetchedBytes() != 0) {
                return false;
            }
            SDL_Delay(10);
        }
        return true;
    };
    Atlas::Prefetch(folder.Path() / "Ahead.atlas");
    EXPECT_TRUE(staysEmpty());
    const Sprite kept = *plain->Find("red");
    plain.reset();
    Atlas::Prefetch(folder.Path() / "Plain.atlas");
    EXPECT_TRUE(staysEmpty());
    EXPECT_NE(kept.page, nullptr);

    // What is wrong with a record asked ahead is reported by its load, as it would be without.
    std::ofstream(folder.Path() / "Gone.atlas") << R"({"pages": [{"image": "Gone.png", "width": 4, "height": 2}],
        "sprites": {}})";
    std::ofstream(folder.Path() / "Bad.atlas") << "not json";
    for (const char* name : {"Gone", "Bad", "Nowhere"}) {
        Atlas::Prefetch(folder.Path() / (std::string(name) + ".atlas"));
    }
    EXPECT_FALSE(Atlas::Load(*renderer, folder.Path() / "Gone.atlas", error));
    EXPECT_NE(error.find("Gone.png"), std::string::npos) << error;
    EXPECT_FALSE(Atlas::Load(*renderer, folder.Path() / "Bad.atlas", error));
    EXPECT_NE(error.find("not an atlas record"), std::string::npos) << error;
    EXPECT_FALSE(Atlas::Load(*renderer, folder.Path() / "Nowhere.atlas", error));
    EXPECT_NE(error.find("Nowhere.atlas"), std::string::npos) << error;
    EXPECT_EQ(Atlas::PrefetchedBytes(), 0u);
}

TEST(Atlas, PagesDecodedAheadAndNotTakenAreFreedWhenDroppedAndRecordsBeyondTheBudgetAreLeft) {
    TempFolder folder;
    WritePage(folder.Path() / "Kept_0.png");
    std::ofstream(folder.Path() / "Kept.atlas")
        << R"({"pages": [{"image": "Kept_0.png", "width": 4, "height": 2}], "sprites": {"red": {"rect": [0, 0, 2, 2]}}})";
    // A record whose pages say they are larger than all the budget is left to its load.
    std::ofstream(folder.Path() / "Huge.atlas")
        << R"({"pages": [{"image": "Kept_0.png", "width": 8192, "height": 8192}], "sprites": {"red": {"rect": [0, 0, 2, 2]}}})";
    const auto waitFor = [](std::size_t bytes) {
        for (int i = 0; i < 500 && Atlas::PrefetchedBytes() != bytes; ++i) {
            SDL_Delay(10);
        }
        return Atlas::PrefetchedBytes();
    };
    Atlas::Prefetch(folder.Path() / "Huge.atlas");
    Atlas::Prefetch(folder.Path() / "Kept.atlas");
    EXPECT_EQ(waitFor(32), 32u) << "the small record waits decoded, the huge one is not held";
    Atlas::DropPrefetched();
    EXPECT_EQ(waitFor(0), 0u);
    auto renderer = MakeRenderer(64, 64);
    ASSERT_TRUE(renderer);
    std::string error;
    const auto huge = Atlas::Load(*renderer, folder.Path() / "Huge.atlas", error);
    ASSERT_TRUE(huge) << error;
    EXPECT_EQ(huge->Find("red")->page->Width(), 4);
    EXPECT_TRUE(Atlas::Load(*renderer, folder.Path() / "Kept.atlas", error)) << error;
}

TEST(OffscreenRenderer, DrawsLargeTrianglesThatSampleFarIntoTheirPage) {
    // A 1024 x 1024 page, transparent but for a green block near its far corner, stretched over most of a
    // 1920 x 1080 picture: once through triangles in an order no rectangle copy takes, once turned a little.
    auto renderer = MakeRenderer(1920, 1080);
    ASSERT_TRUE(renderer);
    constexpr int PAGE = 1024;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(PAGE) * PAGE * 4, 0);
    for (int y = 760; y < 800; ++y) {
        for (int x = 980; x < 1020; ++x) {
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * PAGE + x) * 4];
            pixel[1] = 200;
            pixel[3] = 255;
        }
    }
    const TextureId page = renderer->CreateTexture(PAGE, PAGE, rgba);
    ASSERT_NE(page, NO_TEXTURE);
    const glm::vec2 uvMin{990.0f / PAGE, 770.0f / PAGE};
    const glm::vec2 uvMax{1010.0f / PAGE, 790.0f / PAGE};
    const Colour white{255, 255, 255, 255};
    const Colour green{0, 200, 0, 255};
    struct Case {
        const char* name;
        float turn;  // radians
        std::vector<int> indices;
    };
    const Case cases[] = {{"reordered", 0.0f, {0, 1, 3, 1, 2, 3}}, {"turned", 0.05f, {0, 1, 2, 0, 2, 3}}};
    for (const Case& each : cases) {
        // 1400 x 800 pixels about the centre, corners from the top left clockwise.
        std::vector<Vertex> quad{{-700, -400, white, uvMin.x, uvMin.y},
                                 {700, -400, white, uvMax.x, uvMin.y},
                                 {700, 400, white, uvMax.x, uvMax.y},
                                 {-700, 400, white, uvMin.x, uvMax.y}};
        for (Vertex& corner : quad) {
            const float x = corner.x;
            const float y = corner.y;
            corner.x = 960.0f + x * std::cos(each.turn) - y * std::sin(each.turn);
            corner.y = 540.0f + x * std::sin(each.turn) + y * std::cos(each.turn);
        }
        renderer->BeginFrame({0, 0, 0, 255});
        renderer->DrawTriangles(page, quad, each.indices, nullptr);
        for (const auto [x, y] : {std::pair{960, 540}, {400, 300}, {1500, 800}, {1300, 250}, {600, 850}}) {
            EXPECT_EQ(renderer->PixelAt(x, y), green) << each.name << " at " << x << ", " << y;
        }
    }
}

// Every pixel of the picture drawn so far.
std::vector<Colour> Pixels(const OffscreenRenderer& renderer) {
    std::vector<Colour> pixels;
    for (int y = 0; y < renderer.Height(); ++y) {
        for (int x = 0; x < renderer.Width(); ++x) {
            pixels.push_back(renderer.PixelAt(x, y));
        }
    }
    return pixels;
}

// A page whose every texel differs from its neighbours, alpha included, so a texel taken from the wrong place shows.
std::vector<std::uint8_t> PatternPage(int width, int height, int seed) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x * 37 + y * 11 + seed);
            pixel[1] = static_cast<std::uint8_t>(y * 53 + x * 7);
            pixel[2] = static_cast<std::uint8_t>((x ^ y) * 29 + seed * 3);
            pixel[3] = static_cast<std::uint8_t>(96 + (x * 13 + y * 17) % 160);
        }
    }
    return rgba;
}

TEST(OffscreenRenderer, RectanglesDrawnAgainAtTheSameSizeLookTheSame) {
    // Stretched and shrunk rectangles at fractional places and sizes, tinted or not, with a triangle between them
    // and one rectangle cut by the clip: the second frame draws the rectangles from kept stretches, and must show
    // the very pixels of the first, which SDL drew itself. A change to the page must show in the next frame.
    auto renderer = MakeRenderer(320, 180);
    ASSERT_TRUE(renderer);
    constexpr int WIDE = 40;
    constexpr int HIGH = 30;
    const TextureId page = renderer->CreateTexture(WIDE, HIGH, PatternPage(WIDE, HIGH, 0));
    ASSERT_NE(page, NO_TEXTURE);
    const auto quad = [](std::vector<Vertex>& vertices, std::vector<int>& indices, float x, float y, float width,
                         float height, glm::vec2 uvMin, glm::vec2 uvMax, Colour colour) {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({x, y, colour, uvMin.x, uvMin.y});
        vertices.push_back({x + width, y, colour, uvMax.x, uvMin.y});
        vertices.push_back({x + width, y + height, colour, uvMax.x, uvMax.y});
        vertices.push_back({x, y + height, colour, uvMin.x, uvMax.y});
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(base + corner);
        }
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    const Colour white = Colour::White();
    quad(vertices, indices, 3.4f, 5.7f, 97.3f, 61.8f, {0, 0}, {1, 1}, white);
    quad(vertices, indices, 60.5f, 20.25f, 13.6f, 9.9f, {0.1f, 0.2f}, {0.7f, 0.9f}, {255, 200, 120, 180});
    const int triangle = static_cast<int>(vertices.size());
    vertices.push_back({20, 90, {0, 255, 0, 200}, 0.5f, 0.5f});
    vertices.push_back({150, 100, {0, 255, 0, 200}, 0.9f, 0.6f});
    vertices.push_back({40, 170, {0, 255, 0, 200}, 0.6f, 0.99f});
    indices.insert(indices.end(), {triangle, triangle + 1, triangle + 2});
    quad(vertices, indices, 110.9f, 80.1f, 150.2f, 90.7f, {0.05f, 0.0f}, {0.95f, 0.8f}, white);
    quad(vertices, indices, 200.0f, 10.0f, 20.0f, 15.0f, {0.25f, 0.5f}, {0.75f, 1.0f}, {90, 90, 255, 255});
    std::vector<Vertex> cut;
    std::vector<int> cutIndices;
    quad(cut, cutIndices, 250.3f, 30.6f, 80.0f, 60.0f, {0, 0}, {1, 1}, {200, 255, 160, 220});
    const PixelRect clip{0, 0, 300, 170};

    const auto draw = [&](OffscreenRenderer& target, TextureId texture) {
        target.BeginFrame({10, 20, 30, 255});
        target.DrawTriangles(texture, vertices, indices, nullptr);
        target.DrawTriangles(texture, cut, cutIndices, &clip);
        target.EndFrame();
        return Pixels(target);
    };
    const std::vector<Colour> first = draw(*renderer, page);
    EXPECT_EQ(renderer->StretchedCopies(), 0u);
    const std::vector<Colour> second = draw(*renderer, page);
    EXPECT_EQ(renderer->StretchedCopies(), 3u);  // not the unstretched one, nor the one the clip cuts
    EXPECT_TRUE(first == second) << "a rectangle drawn from its kept stretch differs from SDL's own";

    const std::vector<std::uint8_t> changed = PatternPage(WIDE, HIGH, 101);
    renderer->UpdateTexture(page, {0, 0, WIDE, HIGH}, changed.data(), WIDE * 4);
    const std::vector<Colour> third = draw(*renderer, page);
    auto fresh = MakeRenderer(320, 180);
    ASSERT_TRUE(fresh);
    const TextureId freshPage = fresh->CreateTexture(WIDE, HIGH, changed);
    EXPECT_TRUE(third == draw(*fresh, freshPage)) << "a kept stretch outlived a change to its page";
    EXPECT_FALSE(third == second);
}

TEST(Texture, OutlivingItsRendererEndsQuietly) {
    std::shared_ptr<Texture> kept;
    {
        auto renderer = MakeRenderer(16, 16);
        ASSERT_TRUE(renderer);
        kept = Texture::Create(*renderer, 2, 2, {});
        ASSERT_TRUE(kept);
    }
    kept.reset();  // must not touch the ended renderer (the sanitizers would see it)
}

}  // namespace
}  // namespace Vesk
