#pragma once

#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/input/Pointer.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/UiContext.h"

namespace Vesk::Testing {

/// An engine whose input pass is the scene's pointer dispatch, and helpers to touch the screen.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        UiContext::Reset();
        Input::Reset();
        Engine::Options options;
        SceneDrawing::Wire(options);
        options.draw = nullptr;
        Engine::Instance().Reset(options);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
        UiContext::Reset();
    }

    static Node& MakeCanvas(const char* name = "Canvas", int order = 0) {
        Node& node = Node::Create(name);
        node.AddComponent<Canvas>().sortingOrder = order;
        return node;
    }
    /// A rectangle under `parent`: anchored at its centre, `size` large, its centre at `at`.
    static Node& MakeRect(Node& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        Node& node = Node::Create(name, &parent);
        UiRect& rect = node.Rect();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return node;
    }

    static void Push(InputEventType type, glm::vec2 at, int pointer = 0) {
        InputEvent event;
        event.type = type;
        event.position = at;
        event.pointerId = pointer;
        Engine::Instance().PushInput(event);
    }
    /// Each pointer event in a frame of its own, as a finger's events come.
    static void Press(glm::vec2 at, int pointer = 0) {
        Push(InputEventType::PointerDown, at, pointer);
        Frames(1);
    }
    static void Move(glm::vec2 at, int pointer = 0) {
        Push(InputEventType::PointerMove, at, pointer);
        Frames(1);
    }
    static void Release(glm::vec2 at, int pointer = 0) {
        Push(InputEventType::PointerUp, at, pointer);
        Frames(1);
    }
    static void Tap(glm::vec2 at, int pointer = 0) {
        Press(at, pointer);
        Release(at, pointer);
    }
};

}  // namespace Vesk::Testing
