/*
 * Checks the node and rectangle helpers on small trees built afresh through the engine fixture.
 * The first test walks a tree for layers, tags, active children and destruction, the second
 * follows one panel and its item through the coordinate conversions, and the third resizes a box
 * around children that must not move. The rectangle tests build on a 1280 x 720 canvas centred on
 * the origin with y pointing up, so its top-left corner is (-640, 360) and offsets below a top
 * edge are negative.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/LazyComponent.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/UiRectExtensions.h"

namespace Vesk {
namespace {

using Testing::EngineTest;
using namespace SceneObjectExtensions;
using namespace UiRectExtensions;

class ExtensionsTest : public EngineTest {};

// Carries nothing: only its type matters, as something for `LazyComponent` to look up.
class Marker : public Component {};

/// A layout group that wants more room than its rectangle has.
class WideLayout : public Component, public ILayoutSource {
public:
    // Far above the 10 x 10 rectangle its node gets below, so a resize that went by the rectangle
    // alone would give a visibly different box.
    float PreferredWidth() const override { return 300.0F; }
    float PreferredHeight() const override { return 40.0F; }
};

class Owner : public Component {
public:
    LazyComponent<Marker> marker;
};

TEST_F(ExtensionsTest, SceneObjectHelpers) {
    Node& root = Node::Create("Root");
    Node& first = Node::Create("First", &root);
    Node& deep = Node::Create("Deep", &first);
    Node& second = Node::Create("Second", &root);
    deep.layer = 5;
    second.layer = 5;
    EXPECT_EQ(FindObjectWithLayer(root, 5), &deep) << "child by child, each with its subtree";
    EXPECT_EQ(FindObjectWithLayer(deep, 5), nullptr) << "the node itself is not tested";

    first.layer = 9;
    // The last argument is the layer to leave alone: `first` is on 9 and stays there, while `deep`
    // beneath it goes from 5 to 2.
    SetLayerRecursively(root, 2, 9);
    EXPECT_EQ((std::vector<int>{root.layer, first.layer, deep.layer, second.layer}), (std::vector<int>{2, 9, 2, 2}))
        << "a skipped node's children are still visited";
    first.tag = "Keep";
    SetTagRecursively(root, "Enemy", "Keep");
    EXPECT_EQ((std::vector<std::string>{root.tag, first.tag, deep.tag}),
              (std::vector<std::string>{"Enemy", "Keep", "Enemy"}));

    EXPECT_TRUE(AnyActiveChild(root));
    first.SetActive(false);
    second.SetActive(false);
    EXPECT_FALSE(AnyActiveChild(root));
    EXPECT_EQ(GetParentObject(deep), &first);
    EXPECT_EQ(GetParentObject(root), nullptr);

    DestroyAllChildren(root);
    EXPECT_EQ(root.ChildCount(), 2U) << "children go at the frame's end";
    Frames(1);
    EXPECT_EQ(root.ChildCount(), 0U);

    auto& owner = root.AddComponent<Owner>();
    // A lookup that finds nothing must not be remembered as the answer, or the `Get` after the
    // marker is added would still give null.
    EXPECT_EQ(owner.marker.Get(owner), nullptr);
    auto& marker = root.AddComponent<Marker>();
    EXPECT_EQ(owner.marker.Get(owner), &marker);
    DestroyNow(root);
}

TEST_F(ExtensionsTest, RectangleArithmetic) {
    Node& canvas = Node::Create("Canvas");
    canvas.Rect().sizeDelta = {1280.0F, 720.0F};
    Node& panel = Node::Create("Panel", &canvas);
    // The preset sets the pivot along with the anchors, so the offset places the panel's own
    // top-left corner.
    SetAnchor(panel, AnchorLayout::TopLeft, {20.0F, -30.0F, 0.0F});
    panel.Rect().sizeDelta = {200.0F, 100.0F};
    EXPECT_EQ(panel.rect->pivot, glm::vec2(0.0F, 1.0F));
    // The position is that of the pivot: (-640 + 20, 360 - 30) = (-620, 330). The centre lies half
    // the panel's size further on, at (-620 + 100, 330 - 50) = (-520, 280).
    EXPECT_EQ(GetLocalPosition(panel), glm::vec2(-620.0F, 330.0F));
    EXPECT_EQ(GetCenterPosition(panel), glm::vec2(-520.0F, 280.0F));
    EXPECT_EQ(GetCenterWorldPosition(panel), glm::vec2(-520.0F, 280.0F));
    EXPECT_EQ(CalcTopLeftAnchoredPos(panel), glm::vec2(20.0F, -30.0F)) << "from the canvas's top-left corner";
    // Left and right are both measured from the canvas's left edge: 20 and 20 + 200. Top and
    // bottom are measured from its top edge: -30 and -30 - 100.
    EXPECT_EQ(CalcLeftAndRight(panel), std::make_pair(20.0F, 220.0F));
    EXPECT_EQ(CalcTopAndBottom(panel), std::make_pair(-30.0F, -130.0F));

    Node& item = Node::Create("Item", &panel);
    SetAnchor(item, AnchorLayout::MiddleCenter, {10.0F, 0.0F, 0.0F});
    item.Rect().sizeDelta = {50.0F, 20.0F};
    // The panel's centre is (100, -50) from its top-left corner. The item's centre is 10 to the
    // right of that, and its own corner is half of 50 x 20 away: (110 - 25, -50 + 10) = (85, -40).
    EXPECT_EQ(CalcTopLeftAnchoredPos(item), glm::vec2(85.0F, -40.0F));
    // Each level up adds the parent's own offset: (85 + 20, -40 - 30) = (105, -70).
    EXPECT_EQ(CalcTopLeftAnchoredPosRelativeTo(item, canvas), glm::vec2(105.0F, -70.0F));
    EXPECT_EQ(CalcTopAndBottomRelativeTo(item, canvas), std::make_pair(-70.0F, -90.0F));
    // The inverse of the conversion above: the panel's offset is taken off again, and (85, -40)
    // replaces the (10, 0) that the item was anchored with.
    SetAnchoredPosRelativeTo({105.0F, -70.0F}, item, canvas);
    EXPECT_EQ(item.rect->anchoredPosition, glm::vec2(85.0F, -40.0F));

    EXPECT_TRUE(CheckIsDescendant(item, panel));
    EXPECT_FALSE(CheckIsDescendant(item, item));
    Node& elsewhere = Node::Create("Elsewhere");
    // With no path up to the ancestor there is no meaningful offset, so each call gives zeros and
    // reports one fault. Both faults have to be taken here, or `TearDown` fails the test.
    EXPECT_EQ(CalcTopLeftAnchoredPosRelativeTo(item, elsewhere), glm::vec2(0.0F));
    EXPECT_EQ(CalcTopAndBottomRelativeTo(item, elsewhere), std::make_pair(0.0F, 0.0F));
    EXPECT_EQ(TakeFaults().size(), 2U) << "asking about a rectangle that is not below the ancestor";

    // In the presets 0 to 8 the two anchor corners coincide, so a rectangle's size does not depend
    // on its parent's.
    for (int layout = 0; layout < 9; ++layout) {
        EXPECT_EQ(PresetAnchor(static_cast<AnchorLayout>(layout), Anchor::Min),
                  PresetAnchor(static_cast<AnchorLayout>(layout), Anchor::Max));
    }
    EXPECT_EQ(PresetAnchor(AnchorLayout::BottomRight, Anchor::Min), glm::vec2(1.0F, 0.0F));
}

TEST_F(ExtensionsTest, ResizeToContentsEnclosesTheChildrenWhereTheyStand) {
    struct Case {
        const char* name;
        glm::vec2 pivot;
        glm::vec2 anchor;
    };
    for (const Case& each : {Case{"centred", {0.5F, 0.5F}, {0.5F, 0.5F}}, Case{"top-left", {0.0F, 1.0F}, {0.0F, 1.0F}},
                             Case{"bottom-right pivot", {1.0F, 0.0F}, {0.5F, 0.5F}}}) {
        SCOPED_TRACE(each.name);
        Engine::Instance().Reset({});
        Node& canvas = Node::Create("Canvas");
        canvas.Rect().sizeDelta = {1280.0F, 720.0F};
        Node& box = Node::Create("Box", &canvas);
        // Anchor corners, pivot, anchored position, then size. The three cases vary only the box's
        // anchor and pivot, which must not affect where its contents end up.
        box.Rect() = {each.anchor, each.anchor, each.pivot, {30.0F, 10.0F}, {100.0F, 100.0F}};
        Node& a = Node::Create("A", &box);
        a.Rect() = {{0.0F, 0.0F}, {0.0F, 0.0F}, {0.0F, 0.0F}, {-40.0F, -20.0F}, {60.0F, 30.0F}};
        Node& b = Node::Create("B", &box);
        b.Rect() = {{1.0F, 1.0F}, {1.0F, 1.0F}, {0.5F, 0.5F}, {10.0F, 10.0F}, {20.0F, 20.0F}};
        Node& group = Node::Create("Group", &box);
        group.Rect() = {{0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {10.0F, 10.0F}};
        group.AddComponent<WideLayout>();
        // The children hang on different corners of the box, so they would shift with its edges
        // unless the resize makes up for it.
        const glm::vec3 aBefore = a.WorldPosition();
        const glm::vec3 bBefore = b.WorldPosition();
        const glm::vec3 groupBefore = group.WorldPosition();

        // The padding is left, top, right, bottom: 5 + 7 widens the box by 12, and 6 + 8 heightens
        // it by 14.
        ResizeToContents(box, 5.0F, 6.0F, 7.0F, 8.0F);

        EXPECT_EQ(a.WorldPosition(), aBefore);
        EXPECT_EQ(b.WorldPosition(), bBefore);
        EXPECT_EQ(group.WorldPosition(), groupBefore);
        // Around the old box's centre, A spans x -90..-30 and y -70..-40, B 50..70 both ways and the group (at its
        // preferred size) -150..150 and -20..20: 300 x 140, and 312 x 154 with the padding.
        EXPECT_EQ(GetSize(box), glm::vec2(312.0F, 154.0F));
        // The old centre is worked out by hand, since the box has already changed. In the top-left
        // case the pivot stood at (30 - 640, 10 + 360) = (-610, 370), and the centre half a box
        // further in, at (-560, 320). The 156 and 77 below are half of the new 312 x 154.
        const glm::vec2 centre = GetCenterPosition(box);
        const glm::vec2 oldCentre = glm::vec2(30.0F, 10.0F) + (each.anchor - 0.5F) * glm::vec2(1280.0F, 720.0F) -
                                    (each.pivot - 0.5F) * glm::vec2(100.0F);
        // The box's left edge is the group's, less 5; its top is B's top, plus 6.
        EXPECT_FLOAT_EQ(centre.x - 156.0F, oldCentre.x - 150.0F - 5.0F);
        EXPECT_FLOAT_EQ(centre.y + 77.0F, oldCentre.y + 70.0F + 6.0F);
    }
}

}  // namespace
}  // namespace Vesk
