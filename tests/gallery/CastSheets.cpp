// Sheets of the whole cast, at the size they stand on the field, each with its name from the shipped texts.
//
// A tower's cell shows its figure in the clips "front", "l" and "r", from left to right, each caught at the moment
// that tells most (the top of a breath, the squash of the strike), then its icon, its medal icon, its medal
// thumbnail and, when it shoots, its projectile in flight. An enemy's cell shows it walking left and right, its hit
// point bar at the battle's own place and size, and its icon; a boss's cell adds its skill clip. The figures are the
// battle's own: a tower's comes from its figure template, an enemy's from the field's enemy view over an enemy that
// is not on any route.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/BattleFieldView.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyScript.h"
#include "battle/TowerScript.h"
#include "core/Fault.h"
#include "core/TextTable.h"
#include "data/master/MasterContent.h"
#include "data/master/TowerTables.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/world/WorldSprites.h"
#include "gallery/GalleryScreen.h"
#include "widgets/TowerAnimeRoot.h"

namespace Vesk {
namespace {

constexpr Colour INK_COLOUR{0x4A, 0x2C, 0x2A, 0xFF};
constexpr Colour CREAM{0xFF, 0xF4, 0xDC, 0xFF};
constexpr Colour CELL{0xF8, 0xE6, 0xC0, 0xFF};
constexpr size_t TOWERS_A_SHEET = 4;
constexpr size_t ENEMIES_A_SHEET = 8;
constexpr size_t BOSSES_A_SHEET = 4;
/// The share of its hit points each enemy shows, so every bar is drawn with its fill and its back.
constexpr int32_t SHOWN_HP = 600;
constexpr int32_t FULL_HP = 1000;
/// The cast's figures draw between the sheet's floor and its words.
constexpr int FLOOR_ORDER = -70000;
constexpr int WORDS_ORDER = 1000;
constexpr const char* FIGURE_TAG = "CastFigure";

/// The sheet's words and its floor: a canvas under the figures and one above them.
struct Sheet {
    Node* floor = nullptr;
    Node* words = nullptr;
    TextTable texts;
    TextLanguage language = TextLanguage::En;
};

TextLanguage LanguageOf(std::string_view language) {
    return language == "ja" ? TextLanguage::Ja : language == "zh_hant" ? TextLanguage::Zh_hant : TextLanguage::En;
}

Node& Box(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, Colour colour) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    Image& image = node.AddComponent<Image>();
    image.colour = colour;
    image.raycastTarget = false;
    return node;
}

Node& Picture(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, std::string_view sprite) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    Image& image = node.AddComponent<Image>();
    image.SetSprite(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return node;
}

Canvas& MakeCanvas(std::string name, int order) {
    Node& node = Node::Create(std::move(name));
    Canvas& canvas = node.AddComponent<Canvas>();
    canvas.sortingOrder = order;
    return canvas;
}

Sheet OpenSheet() {
    Sheet sheet;
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Local/StaticData/localize.json");
    std::stringstream bytes;
    bytes << file.rdbuf();
    sheet.texts.Load(bytes.str());
    sheet.language = LanguageOf(GalleryLanguage());
    MasterContent::SetRoot(ContentRoot());
    sheet.floor = &MakeCanvas("Floor", FLOOR_ORDER).GetNode();
    Node& back = Box(*sheet.floor, "Back", {0, 0}, {0, 0}, CREAM);
    back.Rect().anchorMin = {0, 0};
    back.Rect().anchorMax = {1, 1};
    sheet.words = &MakeCanvas("Words", WORDS_ORDER).GetNode();
    return sheet;
}

/// A cell's panel on the floor and its name above the figures; `centre` is the cell's middle on the screen.
void Cell(Sheet& sheet, const std::string& name, glm::vec2 centre, glm::vec2 size, const std::string& textKey) {
    Box(*sheet.floor, name + "Panel", centre, size - glm::vec2(16, 16), CELL);
    Node& node = Node::Create(name + "Name", sheet.words);
    node.Rect().anchoredPosition = centre + glm::vec2(0, size.y / 2 - 34);
    node.Rect().sizeDelta = {size.x - 32, 40};
    Label& label = node.AddComponent<Label>();
    label.SetText(sheet.texts.Get(textKey, sheet.language));
    label.style.size = 26.0F;
    label.style.colour = INK_COLOUR;
    label.style.horizontal = HorizontalAlign::Centre;
    label.style.vertical = VerticalAlign::Middle;
    label.style.shrinkToFit = true;
    label.style.minimumSize = 18.0F;
    label.raycastTarget = false;
}

/// A world point of the field's scale (one unit a screen unit, the origin at the screen's middle).
Node& Stand(std::string name, glm::vec2 at) {
    Node& node = Node::Create(std::move(name));
    node.transform.position = {at.x, at.y, 0.0F};
    return node;
}

/// The cell centres of a sheet of `columns` x `rows` cells covering the screen.
glm::vec2 CellCentre(size_t index, size_t columns, size_t rows) {
    const float width = Canvas::SCREEN.width / static_cast<float>(columns);
    const float height = Canvas::SCREEN.height / static_cast<float>(rows);
    const auto column = static_cast<float>(index % columns);
    const auto row = static_cast<float>(index / columns);
    return {Canvas::SCREEN.x + width * (column + 0.5F), Canvas::SCREEN.Top() - height * (row + 0.5F)};
}

// Towers ----------------------------------------------------------------------------------------------------------

/// The frame of a clip that tells most: the strike lands at the tower's attack start, a breath peaks mid-clip.
double TellingFrame(const AnimationPlayer& player, const TowerData& tower, bool strike) {
    const double frames = player.FrameCount();
    if (!strike || tower.attack_start_time <= 0) {
        return frames / 2.0;
    }
    const double hit = std::round(tower.attack_start_time * player.Data()->fps / 1000.0);
    return std::clamp(hit, 1.0, frames - 1.0);
}

void TowerFigure(const TowerData& tower, glm::vec2 feet, const char* clip) {
    Node& stand = Stand(fmt::format("Tower{}_{}", tower.id, clip), feet);
    TowerAnimeRoot* root = TowerAnimeRoot::Create(tower.id, stand);
    auto* player = root != nullptr ? root->GetNode().GetComponentInChildren<AnimationPlayer>() : nullptr;
    if (player == nullptr || !player->Play(clip, false)) {
        return;
    }
    player->sortingOrder = BattleSorting::NEAREST_FIGURE;
    player->SetFrame(TellingFrame(*player, tower, std::string_view(clip) != TowerScript::AnimeNameIdle));
    player->Pause();
}

void TowerCell(Sheet& sheet, const TowerData& tower, glm::vec2 centre) {
    const glm::vec2 size{640, 360};
    const std::string name = fmt::format("Tower{}", tower.id);
    Cell(sheet, name, centre, size, fmt::format("tower_{}", tower.id));
    const float ground = centre.y - 110.0F;
    for (const auto& [clip, x] : {std::pair{"front", -230.0F}, {"l", -85.0F}, {"r", 60.0F}}) {
        TowerFigure(tower, {centre.x + x, ground}, clip);
    }
    const float column = centre.x + 236.0F;
    // The icon as the screens show it: on its rarity's background, in its rarity's frame.
    const glm::vec2 icon{column, centre.y + 64};
    Picture(*sheet.words, name + "IconBack", icon, {100, 100},
            fmt::format("TowerIconFrameAtlas/thumb_bg_{}", tower.rarity));
    Picture(*sheet.words, name + "Icon", icon, {100, 100}, fmt::format("TowerIconAtlas/tower{}", tower.id));
    Picture(*sheet.words, name + "IconFrame", icon, {100, 100},
            fmt::format("TowerIconFrameAtlas/thumb_frame_{}", tower.rarity));
    Picture(*sheet.words, name + "Medal", {column, centre.y - 44}, {80, 88},
            fmt::format("TowerMedalIconAtlas/tower_medal_icon_{}", tower.id));
    Picture(*sheet.words, name + "MedalThumb", {column - 26, centre.y - 124}, {40, 44},
            fmt::format("TowerMedalThumbAtlas/tower_medal_thumb_{}", tower.id));
    const std::string shot = fmt::format("Bullet/{}", tower.id);
    if (HasAnimation(shot)) {
        Node& stand = Stand(name + "Shot", {column + 26, centre.y - 124});
        auto& player = Node::Create("Figure", &stand).AddComponent<AnimationPlayer>();
        player.Load(shot);
        player.sortingOrder = WORDS_ORDER + 10;
        if (player.Play("r", true)) {
            player.SetFrame(player.FrameCount() / 3.0);
            player.Pause();
        }
    }
}

void BuildTowers(size_t sheetIndex) {
    Sheet sheet = OpenSheet();
    auto towers = TowerDataHolder::Instance().FindAll();
    std::sort(towers.begin(), towers.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (size_t i = 0; i < TOWERS_A_SHEET; ++i) {
        const size_t index = sheetIndex * TOWERS_A_SHEET + i;
        if (index < towers.size()) {
            TowerCell(sheet, *towers[index], CellCentre(i, 2, 2));
        }
    }
}

// Enemies ---------------------------------------------------------------------------------------------------------

/// An enemy standing still off every route, as the field draws it: walking towards `clip`, or casting.
void EnemyFigure(const std::shared_ptr<const EnemyData>& row, glm::vec2 feet, const char* clip, bool casting) {
    Node& node = Stand(fmt::format("Enemy{}_{}{}", row->id, clip, casting ? "_skill" : ""), feet);
    node.tag = FIGURE_TAG;
    auto& enemy = node.AddComponent<EnemyScript>();
    // It walks no route: the view reads it, nothing moves it.
    enemy.SetEnabled(false);
    enemy.enemyData = row;
    enemy.maxHp = FULL_HP;
    enemy.hp = SHOWN_HP;
    enemy.currentAnime = clip;
    if (casting) {
        enemy.SetState(EnemyScript::State::SKILL);
    }
    node.AddComponent<EnemyHpMeterScript>().Init(enemy);
    node.AddComponent<EnemyFigureView>();
}

/// Once the views have made their figures: every figure draws where the field draws its nearest, under the hit point
/// bars, as the field sorts them.
void SortAsTheField(Driver& driver) {
    driver.Step();
    for (Node* node : FindNodesWithTag(FIGURE_TAG)) {
        if (auto* view = node->GetComponent<EnemyFigureView>(); view != nullptr && view->Player() != nullptr) {
            view->Player()->sortingOrder = BattleSorting::NEAREST_FIGURE;
        }
    }
}

std::vector<std::shared_ptr<const EnemyData>> Enemies(bool bosses) {
    std::vector<std::shared_ptr<const EnemyData>> found;
    for (const auto& row : EnemyDataHolder::Instance().FindAll()) {
        if (row->boss == bosses) {
            found.push_back(row);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return found;
}

void BuildEnemies(Driver& driver, size_t sheetIndex) {
    Sheet sheet = OpenSheet();
    const auto enemies = Enemies(false);
    for (size_t i = 0; i < ENEMIES_A_SHEET; ++i) {
        const size_t index = sheetIndex * ENEMIES_A_SHEET + i;
        if (index >= enemies.size()) {
            continue;
        }
        const auto& row = enemies[index];
        const glm::vec2 centre = CellCentre(i, 4, 2);
        Cell(sheet, fmt::format("Enemy{}", row->id), centre, {320, 360}, fmt::format("enemy_{}", row->id));
        EnemyFigure(row, centre + glm::vec2(-72, -40), EnemyScript::AnimeLeft, false);
        EnemyFigure(row, centre + glm::vec2(72, -40), EnemyScript::AnimeRight, false);
        Picture(*sheet.words, fmt::format("Enemy{}Icon", row->id), centre + glm::vec2(0, -118), {72, 72},
                fmt::format("EnemyIconAtlas/EnemyIcon_{}", row->id));
    }
    SortAsTheField(driver);
}

void BuildBosses(Driver& driver, size_t sheetIndex) {
    Sheet sheet = OpenSheet();
    const auto bosses = Enemies(true);
    for (size_t i = 0; i < BOSSES_A_SHEET; ++i) {
        const size_t index = sheetIndex * BOSSES_A_SHEET + i;
        if (index >= bosses.size()) {
            continue;
        }
        const auto& row = bosses[index];
        const glm::vec2 centre = CellCentre(i, 2, 2);
        const std::string name = fmt::format("Boss{}", row->id);
        Cell(sheet, name, centre, {640, 360}, fmt::format("enemy_{}", row->id));
        const float ground = centre.y - 120.0F;
        EnemyFigure(row, {centre.x - 200, ground}, EnemyScript::AnimeLeft, false);
        EnemyFigure(row, {centre.x, ground}, EnemyScript::AnimeRight, false);
        if (HasAnimation(fmt::format("EnemySkill/{}", row->id))) {
            EnemyFigure(row, {centre.x + 200, ground}, EnemyScript::AnimeLeft, true);
        }
        Picture(*sheet.words, name + "Icon", {centre.x + 268, centre.y + 134}, {56, 56},
                fmt::format("EnemyIconAtlas/EnemyIcon_{}", row->id));
    }
    SortAsTheField(driver);
}

/// The sheets hold the cast the game ships; a row beyond the last sheet is a fault, so a grown cast is never left
/// off the pictures unseen.
constexpr size_t TOWER_SHEETS = 8;
constexpr size_t ENEMY_SHEETS = 2;
constexpr size_t BOSS_SHEETS = 2;

void ExpectRoom(size_t shipped, size_t sheets, size_t each, std::string_view what) {
    if (shipped > sheets * each) {
        ReportFault(fmt::format("the cast sheets hold {} {}, but {} are shipped", sheets * each, what, shipped));
    }
}

const bool REGISTERED = [] {
    for (size_t i = 0; i < TOWER_SHEETS; ++i) {
        RegisterGalleryScreen(fmt::format("cast-towers-{}", i + 1), [i](Driver&) {
            BuildTowers(i);
            ExpectRoom(TowerDataHolder::Instance().FindAll().size(), TOWER_SHEETS, TOWERS_A_SHEET, "towers");
        });
    }
    for (size_t i = 0; i < ENEMY_SHEETS; ++i) {
        RegisterGalleryScreen(fmt::format("cast-enemies-{}", i + 1), [i](Driver& driver) {
            BuildEnemies(driver, i);
            ExpectRoom(Enemies(false).size(), ENEMY_SHEETS, ENEMIES_A_SHEET, "enemies");
        });
    }
    for (size_t i = 0; i < BOSS_SHEETS; ++i) {
        RegisterGalleryScreen(fmt::format("cast-bosses-{}", i + 1), [i](Driver& driver) {
            BuildBosses(driver, i);
            ExpectRoom(Enemies(true).size(), BOSS_SHEETS, BOSSES_A_SHEET, "bosses");
        });
    }
    return true;
}();

}  // namespace
}  // namespace Vesk
