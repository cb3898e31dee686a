// Sheets of the stage maps, a world to a sheet: each map's ground at a quarter of its size, with its deploy slots,
// the start buttons of its routes and the base where the first road ends, as the battle places them, and its stage
// id beneath. A hard stage stands on its normal stage's map, so a world's sheet shows its seven maps once.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/BattleFieldView.h"
#include "battle/StageData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/world/WorldSprites.h"
#include "gallery/GalleryScreen.h"

namespace Vesk {
namespace {

constexpr Colour CREAM{0xFF, 0xF4, 0xDC, 0xFF};
constexpr float CELL_SCALE = 0.25F;
constexpr int COLUMNS = 4;
/// A cell's picture, and the room left under it for the id.
constexpr float CELL_W = 1280.0F * CELL_SCALE + 0.0F;
constexpr float CELL_H = 720.0F * CELL_SCALE + 44.0F;

std::shared_ptr<const StageLayout> ReadLayout(int32_t stageId) {
    std::ifstream file(std::filesystem::path(ContentRoot()) / (StageLayout::Address(stageId) + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    return StageLayout::Parse(text.str());
}

void AddSprite(Node& parent, std::string name, std::string_view address, glm::vec2 at, int order) {
    Node& node = Node::Create(std::move(name), &parent);
    node.transform.position = {at, 0.0F};
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.SetSprite(address);
    sprite.sortingOrder = order;
}

void BuildSheet(const std::vector<int32_t>& stageIds) {
    Node& canvasNode = Node::Create("Ids");
    canvasNode.AddComponent<Canvas>().sortingOrder = 10;
    const size_t rowCount = (stageIds.size() + COLUMNS - 1) / COLUMNS;
    const auto rows = static_cast<float>(rowCount);
    for (size_t i = 0; i < stageIds.size(); ++i) {
        const int32_t stageId = stageIds[i];
        const auto layout = ReadLayout(stageId);
        const auto column = static_cast<float>(i % COLUMNS);
        const size_t rowIndex = i / COLUMNS;
        const auto row = static_cast<float>(rowIndex);
        const glm::vec2 centre{(column - (COLUMNS - 1) / 2.0F) * CELL_W, ((rows - 1) / 2.0F - row) * CELL_H + 18.0F};
        Node& cell = Node::Create(fmt::format("Map{}", stageId));
        cell.transform.position = {centre, 0.0F};
        cell.transform.scale = glm::vec2(CELL_SCALE);
        // The cell's own space is the field's, its origin at the field's bottom-left corner.
        Node& field = Node::Create("Field", &cell);
        field.transform.position = {-640.0F, -360.0F, 0.0F};
        AddSprite(field, "Ground", BattleFieldView::GroundAddress(stageId), {640.0F, 360.0F}, 0);
        for (const auto& slot : layout->slots) {
            AddSprite(field, "Slot", "Battle/slot", slot.position, 1);
        }
        for (const auto& route : layout->routes) {
            AddSprite(field, "Start", "Battle/start_button", route.startButton.position, 3);
        }
        if (!layout->routes.empty() && !layout->routes.front().enemyRoutes.empty()) {
            const glm::vec2 end = layout->routes.front().enemyRoutes.front().routePoints.back();
            AddSprite(field, "Base", "Battle/castle",
                      {std::clamp(end.x, 110.0F, 1170.0F), std::clamp(end.y - 20.0F, 20.0F, 540.0F)}, 2);
        }
        Node& id = Node::Create("Id", &canvasNode);
        id.Rect().anchoredPosition = centre - glm::vec2(0.0F, 720.0F * CELL_SCALE / 2.0F + 14.0F);
        id.Rect().sizeDelta = {CELL_W - 20.0F, 26.0F};
        auto& label = id.AddComponent<Label>();
        label.SetText(std::to_string(stageId));
        label.style.size = 22.0F;
        label.style.colour = CREAM;
        label.style.horizontal = HorizontalAlign::Centre;
        label.style.vertical = VerticalAlign::Middle;
        label.raycastTarget = false;
    }
}

std::vector<int32_t> Numbered(int32_t world, std::initializer_list<int32_t> numbers) {
    std::vector<int32_t> ids;
    for (const int32_t n : numbers) {
        ids.push_back(world * 1000 + (n > 7 ? 100 : 0) + n);
    }
    return ids;
}

const bool REGISTERED = [] {
    for (int32_t world = 1; world <= 6; ++world) {
        const auto ids = Numbered(world, {1, 2, 3, 4, 5, 6, 7});
        RegisterGalleryScreen(fmt::format("stage-maps-world{}", world), [ids](Driver&) { BuildSheet(ids); });
    }
    for (const int32_t world : {10, 12}) {
        const auto ids = Numbered(world, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        RegisterGalleryScreen(fmt::format("stage-maps-event{}", world), [ids](Driver&) { BuildSheet(ids); });
    }
    RegisterGalleryScreen("stage-maps-special", [](Driver&) { BuildSheet({16001, 18001, 18002, 18003}); });
    return true;
}();

}  // namespace
}  // namespace Vesk
