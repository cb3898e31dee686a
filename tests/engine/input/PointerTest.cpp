#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

using Testing::UiTest;

/// Writes every pointer callback it gets into a shared trace, as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string>* trace = nullptr;
    bool refuseDrag = false;
    bool cancelOnDrag = false;

    void OnPointerDown(PointerEvent&) override { Note("down"); }
    void OnPointerUp(PointerEvent&) override { Note("up"); }
    void OnPointerClick(PointerEvent&) override { Note("click"); }
    void OnBeginDrag(PointerEvent& event) override {
        Note("begin");
        if (refuseDrag) {
            event.dragging = false;
        }
    }
    void OnDrag(PointerEvent& event) override {
        Note("drag@" + std::to_string(Time::FrameCount()));
        if (cancelOnDrag) {
            event.CancelDrag();
        }
    }
    void OnEndDrag(PointerEvent&) override { Note("end"); }

private:
    void Note(const std::string& what) { trace->push_back(GetNode().Name() + ":" + what); }
};

/// Takes presses and clicks only, so drags go on up to its parent.
class Clicks : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    std::vector<std::string>* trace = nullptr;
    void OnPointerDown(PointerEvent&) override { trace->emplace_back("Item:down"); }
    void OnPointerUp(PointerEvent&) override { trace->emplace_back("Item:up"); }
    void OnPointerClick(PointerEvent&) override { trace->emplace_back("Item:click"); }
};

/// Lets points through a hole and takes them everywhere else, as the tutorial highlight's mask does.
class Hole : public Component, public RaycastFilter {
public:
    Rect hole;
    bool IsRaycastLocationValid(glm::vec2 point) const override { return !hole.Contains(point); }
};

class Pointer : public UiTest {
protected:
    Node& Target(Node& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        Node& node = MakeRect(parent, name, at, size);
        node.AddComponent<Image>();
        node.AddComponent<Recorder>().trace = &_trace;
        return node;
    }
};

TEST_F(Pointer, TheFrontMostTargetWinsAndWorldCollidersLieUnderAllUi) {
    Node& back = MakeCanvas("Back", 0);
    Node& front = MakeCanvas("Front", 10);
    Node& low = Target(back, "Low", {0, 0}, {200, 200});
    Node& high = Target(front, "High", {50, 0}, {100, 100});
    Node& later = Target(back, "Later", {-50, 0}, {100, 100});  // after Low in the same canvas: nearer
    Node& world = Node::Create("Field");
    world.AddComponent<Collider2D>().size = {1000, 1000};

    EXPECT_EQ(SceneDrawing::Raycast({60, 0}), &high);    // a higher order beats hierarchy
    EXPECT_EQ(SceneDrawing::Raycast({-60, 0}), &later);  // same canvas: drawn later is nearer
    EXPECT_EQ(SceneDrawing::Raycast({0, 90}), &low);
    EXPECT_EQ(SceneDrawing::Raycast({300, 300}), &world);  // no UI there

    // An invisible image still catches; a group that does not block, an inactive node or a graphic that is no
    // target lets the point through.
    high.GetComponent<Image>()->colour = Colour::Clear();
    EXPECT_EQ(SceneDrawing::Raycast({60, 0}), &high);
    front.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(SceneDrawing::Raycast({60, 0}), &low);
    later.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(SceneDrawing::Raycast({-60, 0}), &low);
    low.SetActive(false);
    EXPECT_EQ(SceneDrawing::Raycast({-60, 0}), &world);

    // World colliders answer at time scale 0, through the input pass.
    world.AddComponent<Recorder>().trace = &_trace;
    Time::SetTimeScale(0.0);
    Tap({-60, 0});
    EXPECT_EQ(_trace, (std::vector<std::string>{"Field:down", "Field:up", "Field:click"}));
}

TEST_F(Pointer, AMaskCutsTargetsAndAHighlightLetsTouchesThroughItsHoleOnly) {
    Node& canvas = MakeCanvas("Page", 0);
    Node& clip = MakeRect(canvas, "Clip", {0, 0}, {100, 100});
    clip.AddComponent<Mask>();
    Node& inside = Target(clip, "Inside", {0, 0}, {400, 400});
    EXPECT_EQ(SceneDrawing::Raycast({40, 40}), &inside);
    EXPECT_EQ(SceneDrawing::Raycast({80, 0}), nullptr);  // outside the mask

    Target(canvas, "Button", {300, 0}, {100, 60});
    Node& overlay = MakeCanvas("Highlight", 10000);
    Node& shade = MakeRect(overlay, "Shade", {0, 0}, {1280, 720});
    shade.AddComponent<Image>().colour = {0, 0, 0, 128};
    shade.AddComponent<Hole>().hole = {260, -40, 80, 80};
    shade.AddComponent<Recorder>().trace = &_trace;

    Tap({300, 0});   // inside the hole: the button under it takes it
    Tap({0, 0});     // anywhere else: the shade swallows it
    Tap({340, 25});  // the button, but outside the hole
    EXPECT_EQ(_trace, (std::vector<std::string>{"Button:down", "Button:up", "Button:click", "Shade:down", "Shade:up",
                                                "Shade:click", "Shade:down", "Shade:up", "Shade:click"}));
}

TEST_F(Pointer, ClicksDragsRefusalsAndCancels) {
    Node& canvas = MakeCanvas();
    Node& list = Target(canvas, "List", {0, 0}, {400, 400});
    Node& item = MakeRect(list, "Item", {0, 0}, {100, 100});
    item.AddComponent<Image>();
    item.AddComponent<Clicks>().trace = &_trace;
    auto& recorder = *list.GetComponent<Recorder>();

    // A release after a small wobble is a click; a release elsewhere is not, but still goes to what was pressed.
    Press({0, 0});
    Move({4, 3});
    Release({4, 3});
    Press({0, 0});
    Release({150, 150});
    EXPECT_EQ(_trace, (std::vector<std::string>{"Item:down", "Item:up", "Item:click", "Item:down", "Item:up"}));
    _trace.clear();

    // A drag: the item lets go when the list takes it, the first move comes in the frame the drag begins, no click.
    Press({0, 0});
    const auto began = Time::FrameCount() + 1;
    Move({0, 30});
    Move({0, 60});
    Release({0, 60});
    EXPECT_EQ(_trace,
              (std::vector<std::string>{"Item:down", "Item:up", "List:begin", "List:drag@" + std::to_string(began),
                                        "List:drag@" + std::to_string(began + 1), "List:end"}));
    _trace.clear();

    // Refused: no drag follows this press, and there is no click either.
    recorder.refuseDrag = true;
    Press({0, 0});
    Move({0, 30});
    Move({0, 60});
    Release({0, 0});
    EXPECT_EQ(_trace, (std::vector<std::string>{"Item:down", "Item:up", "List:begin"}));
    _trace.clear();

    // Cancelled mid-drag: nothing more reaches the owner, not even the end.
    recorder.refuseDrag = false;
    recorder.cancelOnDrag = true;
    Press({0, 0});
    const auto cancelled = Time::FrameCount() + 1;
    Move({0, 30});
    Move({0, 60});
    Release({0, 60});
    EXPECT_EQ(_trace, (std::vector<std::string>{"Item:down", "Item:up", "List:begin",
                                                "List:drag@" + std::to_string(cancelled)}));
    _trace.clear();

    // A second finger is a pointer of its own: its press and release do not disturb the first.
    recorder.cancelOnDrag = false;
    Press({0, 0}, 1);
    Press({0, 0}, 2);
    Release({0, 0}, 2);
    Release({0, 0}, 1);
    EXPECT_EQ(_trace,
              (std::vector<std::string>{"Item:down", "Item:down", "Item:up", "Item:click", "Item:up", "Item:click"}));
}

TEST_F(Pointer, APressWhoseReleaseNeverComesIsLetGoWithoutAClick) {
    Node& canvas = MakeCanvas();
    Node& list = Target(canvas, "List", {0, 0}, {400, 400});
    Node& item = MakeRect(list, "Item", {0, 0}, {100, 100});
    item.AddComponent<Image>();
    item.AddComponent<Clicks>().trace = &_trace;

    // Minimised mid-press and mid-drag: each lets go at once, and the late release clicks nothing.
    Press({0, 0});
    Press({0, 0}, 1);
    Move({0, 30}, 1);
    Push(InputEventType::Minimise, {0, 0});
    Frames(1);
    EXPECT_EQ(_trace,
              (std::vector<std::string>{"Item:down", "Item:down", "Item:up", "List:begin",
                                        "List:drag@" + std::to_string(Time::FrameCount() - 1), "Item:up", "List:end"}));
    _trace.clear();
    Push(InputEventType::Restore, {0, 0});
    Release({0, 0});
    Release({0, 30}, 1);
    EXPECT_TRUE(_trace.empty());
    EXPECT_EQ(Input::PointerState(0), nullptr);

    // A second press with no release between: the first is let go before the second begins.
    Press({0, 0});
    Press({0, 0});
    Release({0, 0});
    EXPECT_EQ(_trace, (std::vector<std::string>{"Item:down", "Item:up", "Item:down", "Item:up", "Item:click"}));
}

TEST_F(Pointer, TheBackKeyAndPauseArePassedOn) {
    int backs = 0;
    std::vector<bool> pauses;
    Node& node = Node::Create("Listener");
    auto& component = node.AddComponent<Recorder>();
    Input::BackKey().AddListener(component, [&] { ++backs; });
    std::vector<bool> enginePaused;
    Input::Paused().AddListener(component, [&](bool paused) {
        pauses.push_back(paused);
        enginePaused.push_back(Engine::Instance().IsPaused());
    });
    for (const auto type : {InputEventType::Back, InputEventType::Minimise, InputEventType::Minimise,
                            InputEventType::Restore, InputEventType::Restore}) {
        InputEvent event;
        event.type = type;
        Engine::Instance().PushInput(event);
    }
    Frames(1);
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));  // always paired, once each
    EXPECT_EQ(enginePaused, pauses) << "the engine pauses itself before the listeners hear";
    EXPECT_FALSE(Engine::Instance().IsPaused());
    Frames(1);
    EXPECT_FALSE(Input::BackPressed());
}

}  // namespace
}  // namespace Vesk
