// The formation editor in a whole game session: a formation still empty, a full one, and a tower being dragged
// from one slot towards another. The player owns ten towers and has two formations.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/input/Pointer.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/Graphic.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "tower/formation/GroupingPopupScript.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using nlohmann::json;

json Formation(int idx, const std::vector<int>& ids) {
    return {{"idx", idx}, {"name", ""}, {"towerIds", ids}};
}

/// Signs up a player past the tutorial with these two formations, opens the editor from the tower page and waits for
/// it to stand still.
GroupingPopupScript* OpenEditor(Testing::GameSession& session, const std::vector<int>& first) {
    if (!session.StartFromSplash() || !session.SignUp() || !session.FinishTutorial()) {
        return nullptr;
    }
    const bool edited = session.EditAccount([&](const std::string& text) {
        json state = json::parse(text);
        json& show = state["show"];
        show["coreData"]["jewelFree"] = 500;
        show["formationList"] = {Formation(0, first), Formation(1, {-1, -1, -1, -1, -1, -1, -1, -1})};
        for (const int id : {8, 12, 14, 17, 20}) {
            show["towerList"].push_back({{"id", id}, {"level", 1}, {"love", 0}, {"isNew", false}, {"rarity", 1}});
        }
        return state.dump();
    });
    if (!edited) {
        return nullptr;
    }
    // As a player opens it: the main scene settled, the towers tab, then its formations button.
    Driver& driver = session.driver();
    if (!session.OpenMainScene() || !Testing::ReadThroughStartUp(driver)) {
        session.faults.emplace_back("the main scene did not settle");
        return nullptr;
    }
    if (!driver.Tap("tab1")) {
        session.faults.emplace_back("the towers tab took no tap");
        return nullptr;
    }
    driver.StepSeconds(0.6);
    if (!driver.Tap("showGroupButton")) {
        session.faults.emplace_back("the formations button took no tap");
        return nullptr;
    }
    driver.StepSeconds(1.5);
    auto* editor = Testing::Front<GroupingPopupScript>();
    if (editor == nullptr) {
        session.faults.emplace_back("the formation editor did not open");
    }
    return editor;
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("FormationEditorEmpty", [](Testing::GameSession& session) {
        if (GroupingPopupScript* editor = OpenEditor(session, {1, 2, 3, 4, 50001, -1, -1, -1})) {
            editor->Show(1);
        }
    });
    RegisterGalleryGameScreen("FormationEditorFull", [](Testing::GameSession& session) {
        OpenEditor(session, {1, 2, 3, 4, 50001, 8, 12, 14});
    });
    RegisterGalleryGameScreen("FormationEditorDragging", [](Testing::GameSession& session) {
        GroupingPopupScript* editor = OpenEditor(session, {1, 2, 3, 4, 50001, 8, -1, -1});
        if (editor == nullptr) {
            return;
        }
        // A finger holds the third slot's tower halfway to the sixth slot: pressed and moved, not yet let go.
        Driver& driver = session.driver();
        const glm::vec2 from = Driver::ScreenPlace(editor->GroupIcons()[2]->GetTouchArea()->GetNode());
        const glm::vec2 to = Driver::ScreenPlace(editor->GroupIcons()[5]->GetTouchArea()->GetNode());
        InputEvent event;
        event.type = InputEventType::PointerDown;
        event.pointerId = 1;
        event.position = from;
        Input::HandleEvent(event);
        driver.Step();
        event.type = InputEventType::PointerMove;
        for (int i = 1; i <= 6; ++i) {
            event.position = from + (to - from) * (static_cast<float>(i) / 10.0F) + glm::vec2(0.0F, -40.0F);
            Input::HandleEvent(event);
            driver.Step();
        }
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
