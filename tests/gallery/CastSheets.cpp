// Sheets of the whole cast at the size the field shows it, each one with its name from the shipped texts.
//
// A tower's cell shows its figure in the clips "front", "l" and "r", from left to right, each caught where it moves
// furthest from its first frame (the top of a breath, the squash of a strike), then its icon as the screens frame it,
// its medal icon, its medal thumbnail and, when it shoots, its projectile in flight. An enemy's cell stands it on the
// road of the first stage it walks, walking left and right, with its hit point bar where the battle puts it, and its
// icon; a boss's cell adds its skill clip. The figures are the battle's own: a tower's comes from its figure template
// at the field's scale, an enemy's from the field's enemy view over an enemy that walks no route.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/BattleFieldView.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyScript.h"
#include "battle/StageData.h"
#include "battle/TowerScript.h"
#include "core/Fault.h"
#include "core/TextTable.h"
#include "data/master/MasterContent.h"
#include "data/master/StageTables.h"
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
constexpr size_t TOWERS_A_SHEET = 6;
constexpr size_t ENEMIES_A_SHEET = 8;
constexpr size_t BOSSES_A_SHEET = 4;
/// The sheets hold the cast the game ships; a row beyond the last sheet is a fault, so a grown cast is never left off
/// the pictures unseen.
constexpr size_t TOWER_SHEETS = 6;
constexpr size_t ENEMY_SHEETS = 2;
constexpr size_t BOSS_SHEETS = 2;
/// The share of its hit points each enemy shows, so every bar is drawn with its fill and its back.
constexpr int32_t SHOWN_HP = 600;
constexpr int32_t FULL_HP = 1000;
/// The cast's figures draw between the sheet's floor and its words, as the field draws them under its canvases.
constexpr int FLOOR_ORDER = -70000;
constexpr int WORDS_ORDER = 1000;
constexpr const char* FIGURE_TAG = "CastFigure";

/// A sheet: its floor (a canvas under the figures), its words (a canvas above them) and the shipped texts.
struct Sheet {
    Node* floor = nullptr;
    Node* words = nullptr;
    TextTable texts;
    TextLanguage language = TextLanguage::En;
};

Node& Box(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, Colour colour) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    auto& image = node.AddComponent<Image>();
    image.colour = colour;
    image.raycastTarget = false;
    return node;
}

Node& Picture(Node& parent, std::string name, glm::vec2 at, glm::vec2 size, std::string_view sprite) {
    Node& node = Node::Create(std::move(name), &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    auto& image = node.AddComponent<Image>();
    image.SetSprite(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return node;
}

Node& MakeCanvas(std::string name, int order) {
    Node& node = Node::Create(std::move(name));
    node.AddComponent<Canvas>().sortingOrder = order;
    return node;
}

Sheet OpenSheet() {
    Sheet sheet;
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Local/StaticData/localize.json");
    std::stringstream bytes;
    bytes << file.rdbuf();
    sheet.texts.Load(bytes.str());
    sheet.language = GalleryTextLanguage();
    MasterContent::SetRoot(ContentRoot());
    sheet.floor = &MakeCanvas("Floor", FLOOR_ORDER);
    Node& back = Box(*sheet.floor, "Back", {0, 0}, {0, 0}, CREAM);
    back.Rect().anchorMin = {0, 0};
    back.Rect().anchorMax = {1, 1};
    sheet.words = &MakeCanvas("Words", WORDS_ORDER);
    return sheet;
}

/// A cell's panel on the floor and its name along its top; `centre` is the cell's middle on the screen.
void Cell(Sheet& sheet, const std::string& name, glm::vec2 centre, glm::vec2 size, const std::string& textKey) {
    Box(*sheet.floor, name + "Panel", centre, size - glm::vec2(16, 16), CELL);
    Node& node = Node::Create(name + "Name", sheet.words);
    node.Rect().anchoredPosition = centre + glm::vec2(0, size.y / 2 - 30);
    node.Rect().sizeDelta = {size.x - 32, 36};
    auto& label = node.AddComponent<Label>();
    label.SetText(sheet.texts.Get(textKey, sheet.language));
    label.style.size = 24.0F;
    label.style.colour = INK_COLOUR;
    label.style.horizontal = HorizontalAlign::Centre;
    label.style.vertical = VerticalAlign::Middle;
    label.style.shrinkToFit = true;
    label.style.minimumSize = 18.0F;
    label.raycastTarget = false;
}

/// A point of the world (one unit a screen unit, the origin at the screen's middle), where a figure stands.
Node& Stand(std::string name, glm::vec2 at) {
    Node& node = Node::Create(std::move(name));
    node.transform.position = {at.x, at.y, 0.0F};
    return node;
}

/// The middle of cell `index` of a sheet of `columns` x `rows` cells covering the screen.
glm::vec2 CellCentre(size_t index, size_t columns, size_t rows) {
    const float width = Canvas::SCREEN.width / static_cast<float>(columns);
    const float height = Canvas::SCREEN.height / static_cast<float>(rows);
    const auto column = static_cast<float>(index % columns);
    const size_t rowIndex = index / columns;
    const auto row = static_cast<float>(rowIndex);
    return {Canvas::SCREEN.x + width * (column + 0.5F), Canvas::SCREEN.Top() - height * (row + 0.5F)};
}

// Towers ----------------------------------------------------------------------------------------------------------

/// How far a clip's pose at `frame` lies from its first frame: turns in degrees, moves in units, scales in hundredths.
double Departure(const AnimationData& data, const AnimationClip& clip, double frame) {
    double sum = 0.0;
    for (size_t part = 0; part < data.parts.size(); ++part) {
        const int index = static_cast<int>(part);
        for (const auto& [value, weight] : {std::pair{PartValue::X, 1.0},
                                            {PartValue::Y, 1.0},
                                            {PartValue::Rotation, 1.0},
                                            {PartValue::ScaleX, 100.0},
                                            {PartValue::ScaleY, 100.0}}) {
            sum += weight * std::abs(data.ValueAt(clip, index, value, frame) - data.ValueAt(clip, index, value, 0.0));
        }
    }
    return sum;
}

/// The frame of a clip that tells most about it: the one that moves furthest from where the clip starts.
double TellingFrame(const AnimationPlayer& player) {
    const AnimationData& data = *player.Data();
    const AnimationClip& clip = data.clips[static_cast<size_t>(player.CurrentClip())];
    int best = 0;
    for (int frame = 1; frame < clip.frames; ++frame) {
        if (Departure(data, clip, frame) > Departure(data, clip, best)) {
            best = frame;
        }
    }
    return best;
}

void TowerFigure(const TowerData& tower, glm::vec2 feet, const char* clip) {
    Node& stand = Stand(fmt::format("Tower{}_{}", tower.id, clip), feet);
    stand.transform.scale = {FIELD_FIGURE_SCALE, FIELD_FIGURE_SCALE};
    TowerAnimeRoot* root = TowerAnimeRoot::Create(tower.id, stand);
    auto* player = root != nullptr ? root->GetNode().GetComponentInChildren<AnimationPlayer>() : nullptr;
    if (player == nullptr || !player->Play(clip, false)) {
        return;
    }
    player->sortingOrder = BattleSorting::NEAREST_FIGURE;
    player->SetFrame(TellingFrame(*player));
    player->Pause();
}

void TowerCell(Sheet& sheet, const TowerData& tower, glm::vec2 centre) {
    const std::string name = fmt::format("Tower{}", tower.id);
    Cell(sheet, name, centre, {640, 240}, fmt::format("tower_{}", tower.id));
    const float ground = centre.y - 84.0F;
    for (const auto& [clip, x] : {std::pair{"front", -248.0F}, {"l", -144.0F}, {"r", -40.0F}}) {
        TowerFigure(tower, {centre.x + x, ground}, clip);
    }
    // The icon as the screens show it: on its rarity's background, in its rarity's frame.
    const glm::vec2 icon = centre + glm::vec2(100, -18);
    Picture(*sheet.words, name + "IconBack", icon, {100, 100},
            fmt::format("TowerIconFrameAtlas/thumb_bg_{}", tower.rarity));
    Picture(*sheet.words, name + "Icon", icon, {100, 100}, fmt::format("TowerIconAtlas/tower{}", tower.id));
    Picture(*sheet.words, name + "IconFrame", icon, {100, 100},
            fmt::format("TowerIconFrameAtlas/thumb_frame_{}", tower.rarity));
    Picture(*sheet.words, name + "Medal", centre + glm::vec2(202, -18), {80, 88},
            fmt::format("TowerMedalIconAtlas/tower_medal_icon_{}", tower.id));
    Picture(*sheet.words, name + "MedalThumb", centre + glm::vec2(276, 14), {40, 44},
            fmt::format("TowerMedalThumbAtlas/tower_medal_thumb_{}", tower.id));
    const std::string shot = fmt::format("Bullet/{}", tower.id);
    if (HasAnimation(shot)) {
        Node& stand = Stand(name + "Shot", centre + glm::vec2(276, -56));
        stand.transform.scale = {FIELD_FIGURE_SCALE, FIELD_FIGURE_SCALE};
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
    std::ranges::sort(towers, [](const auto& a, const auto& b) { return a->id < b->id; });
    for (size_t i = 0; i < TOWERS_A_SHEET; ++i) {
        const size_t index = sheetIndex * TOWERS_A_SHEET + i;
        if (index < towers.size()) {
            TowerCell(sheet, *towers[index], CellCentre(i, 2, 3));
        }
    }
}

// Enemies ---------------------------------------------------------------------------------------------------------

/// Where an enemy first walks: a stage's ground and the middle of the flattest stretch of its road there.
struct Road {
    int32_t stageId = 0;
    glm::vec2 point{0.0F};
};

glm::vec2 FlattestMiddle(const std::vector<glm::vec2>& line) {
    glm::vec2 best = line.front();
    float flattest = -1e9F;
    for (size_t i = 1; i < line.size(); ++i) {
        const glm::vec2 d = line[i] - line[i - 1];
        const float flatness = std::abs(d.x) - 2.0F * std::abs(d.y);
        if (flatness > flattest) {
            flattest = flatness;
            best = (line[i] + line[i - 1]) / 2.0F;
        }
    }
    return best;
}

/// Each enemy's road, from the stages in id order (the normal worlds before the rest).
std::map<int32_t, Road> FirstRoads() {
    std::map<int32_t, Road> roads;
    auto stages = StageDataHolder::Instance().FindAll();
    std::ranges::sort(stages, [](const auto& a, const auto& b) { return a->id < b->id; });
    for (const auto& stage : stages) {
        const auto layout = BattleManager::StageLayoutSource()(StageLayout::Address(stage->id));
        if (layout == nullptr) {
            continue;
        }
        for (const NewWaveData& wave : layout->wave) {
            for (const NewWaveEnemyGroup& group : wave.enemy) {
                if (group.routeIndex < 0 || static_cast<size_t>(group.routeIndex) >= layout->routes.size()) {
                    continue;
                }
                const auto& lines = layout->routes[static_cast<size_t>(group.routeIndex)].routeLines;
                const std::array<int32_t, 3> ids{group.enemyId0, group.enemyId1, group.enemyId2};
                for (size_t sub = 0; sub < ids.size() && sub < lines.size(); ++sub) {
                    if (ids[sub] > 0 && !lines[sub].empty() && !roads.contains(ids[sub])) {
                        roads[ids[sub]] = {stage->id, FlattestMiddle(lines[sub])};
                    }
                }
            }
        }
    }
    return roads;
}

/// The enemy's ground seen through a window of the floor, its road's point at `spot`.
void Ground(Sheet& sheet, const std::string& name, const std::optional<Road>& road, glm::vec2 window, glm::vec2 size,
            glm::vec2 spot) {
    if (!road) {
        return;
    }
    Node& view = Box(*sheet.floor, name + "Ground", window, size, CELL);
    view.AddComponent<Mask>().showGraphic = false;
    // The picture covers the field, its middle at the field's middle.
    const glm::vec2 middle = -BattleScene::FIELD_ORIGIN;
    Picture(view, "Picture", spot - window - (road->point - middle), {Canvas::SCREEN.width, Canvas::SCREEN.height},
            BattleFieldView::GroundAddress(road->stageId));
}

/// An enemy standing off every route, as the field draws it: walking towards `clip`, or casting.
void EnemyFigure(const std::shared_ptr<const EnemyData>& row, glm::vec2 feet, const char* clip, bool casting) {
    Node& node = Stand(fmt::format("Enemy{}_{}{}", row->id, clip, casting ? "_skill" : ""), feet);
    node.tag = FIGURE_TAG;
    auto& enemy = node.AddComponent<EnemyScript>();
    // It walks no route: the view reads it, nothing moves it.
    enemy.SetEnabled(false);
    enemy.enemyData = row;
    enemy.maxHp = FULL_HP;
    enemy.hp = SHOWN_HP;
    node.AddComponent<EnemyHpMeterScript>().Init(enemy);
    node.AddComponent<EnemyFigureView>().Dress();
    // Turned to the sheet's side as by a step that way.
    enemy.SetImageDirection(0.0F, std::string_view(clip) == EnemyScript::AnimeRight ? 1.0F : -1.0F);
    if (casting) {
        enemy.SetState(EnemyScript::State::SKILL);
    }
}

/// Once the views have made their figures: each draws where the field draws its nearest, under the bars.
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
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a->id < b->id; });
    return found;
}

std::optional<Road> RoadOf(const std::map<int32_t, Road>& roads, int32_t enemyId) {
    const auto found = roads.find(enemyId);
    return found != roads.end() ? std::optional<Road>(found->second) : std::nullopt;
}

void BuildEnemies(Driver& driver, size_t sheetIndex) {
    Sheet sheet = OpenSheet();
    const auto enemies = Enemies(false);
    const auto roads = FirstRoads();
    for (size_t i = 0; i < ENEMIES_A_SHEET; ++i) {
        const size_t index = sheetIndex * ENEMIES_A_SHEET + i;
        if (index >= enemies.size()) {
            continue;
        }
        const auto& row = enemies[index];
        const std::string name = fmt::format("Enemy{}", row->id);
        const glm::vec2 centre = CellCentre(i, 4, 2);
        Cell(sheet, name, centre, {320, 360}, fmt::format("enemy_{}", row->id));
        const glm::vec2 feet = centre + glm::vec2(0, -20);
        Ground(sheet, name, RoadOf(roads, row->id), centre + glm::vec2(0, 0), {288, 232}, feet);
        EnemyFigure(row, feet + glm::vec2(-64, 0), EnemyScript::AnimeLeft, false);
        EnemyFigure(row, feet + glm::vec2(64, 0), EnemyScript::AnimeRight, false);
        Picture(*sheet.words, name + "Icon", centre + glm::vec2(0, -140), {56, 56},
                fmt::format("EnemyIconAtlas/EnemyIcon_{}", row->id));
    }
    SortAsTheField(driver);
}

void BuildBosses(Driver& driver, size_t sheetIndex) {
    Sheet sheet = OpenSheet();
    const auto bosses = Enemies(true);
    const auto roads = FirstRoads();
    for (size_t i = 0; i < BOSSES_A_SHEET; ++i) {
        const size_t index = sheetIndex * BOSSES_A_SHEET + i;
        if (index >= bosses.size()) {
            continue;
        }
        const auto& row = bosses[index];
        const glm::vec2 centre = CellCentre(i, 2, 2);
        const std::string name = fmt::format("Boss{}", row->id);
        Cell(sheet, name, centre, {640, 360}, fmt::format("enemy_{}", row->id));
        const glm::vec2 feet = centre + glm::vec2(0, -70);
        Ground(sheet, name, RoadOf(roads, row->id), centre + glm::vec2(0, -24), {608, 280}, feet);
        EnemyFigure(row, feet + glm::vec2(-180, 0), EnemyScript::AnimeLeft, false);
        EnemyFigure(row, feet, EnemyScript::AnimeRight, false);
        if (HasAnimation(fmt::format("EnemySkill/{}", row->id))) {
            EnemyFigure(row, feet + glm::vec2(180, 0), EnemyScript::AnimeLeft, true);
        }
        Picture(*sheet.words, name + "Icon", centre + glm::vec2(268, 134), {56, 56},
                fmt::format("EnemyIconAtlas/EnemyIcon_{}", row->id));
    }
    SortAsTheField(driver);
}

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
