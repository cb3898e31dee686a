#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/UiRectExtensions.h"
#include "engine/text/TextLayout.h"

namespace Vesk {

/// Automatic layout of UI rectangles: rows, columns and grids of children with padding, gaps and alignment, sizes
/// from what the children would like (a label's text, an image's sprite, or a `LayoutElement`'s override), and
/// fitters that size a rectangle to its contents.
///
/// Layout runs before every hit test and every drawing, top down: a node's fitter sizes it, then its group places its
/// children, then each child is laid out in turn. A group places its active children that have rectangles, in
/// sibling order, anchoring them at its top-left corner. Nothing here runs between those moments, so a script that
/// reads a laid-out size right after building a screen calls `LayoutNow`.

/// What a node would like to be, along each axis.
struct LayoutSizes {
    glm::vec2 min{0.0F};
    glm::vec2 preferred{0.0F};
    glm::vec2 flexible{0.0F};
};

/// Overrides what layout reads of its node; a negative value leaves that one as the node's contents say.
class LayoutElement : public Component {
public:
    float minWidth = -1.0F;
    float minHeight = -1.0F;
    float preferredWidth = -1.0F;
    float preferredHeight = -1.0F;
    float flexibleWidth = -1.0F;
    float flexibleHeight = -1.0F;
    /// The node keeps its own place and size, and groups skip it.
    bool ignoreLayout = false;
};

struct Padding {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

class LayoutGroup : public Component, public ILayoutSource {
public:
    Padding padding;
    float gap = 0.0F;
    HorizontalAlign alignX = HorizontalAlign::Left;
    VerticalAlign alignY = VerticalAlign::Top;
    /// Whether the group sets its children's sizes (to what they would like), and whether it stretches them to use
    /// the room left (along the axis, shared by flexibility; across it, the whole inner size).
    bool controlWidth = false;
    bool controlHeight = false;
    bool expandWidth = false;
    bool expandHeight = false;

    virtual LayoutSizes Measure() = 0;
    virtual void Arrange() = 0;

    float PreferredWidth() const override { return const_cast<LayoutGroup*>(this)->Measure().preferred.x; }
    float PreferredHeight() const override { return const_cast<LayoutGroup*>(this)->Measure().preferred.y; }
};

/// Children side by side, left to right (a row) or top to bottom (a column).
class LinearLayout : public LayoutGroup {
public:
    LayoutSizes Measure() override;
    void Arrange() override;

protected:
    explicit LinearLayout(int axis) : _axis(axis) {}

private:
    int _axis;
};

class RowLayout : public LinearLayout {
public:
    RowLayout() : LinearLayout(0) {}
};

class ColumnLayout : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(1) {}
};

/// Children in cells of one size, row by row from the top left.
class GridLayout : public LayoutGroup {
public:
    glm::vec2 cellSize{100.0F};
    /// The gap between columns and between rows (`gap` is not used).
    glm::vec2 spacing{0.0F};
    /// Cells a row; 0 fits as many as the width allows.
    int columns = 0;

    LayoutSizes Measure() override;
    void Arrange() override;
    int ColumnCount() const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Sizes its own node to its contents along each axis it is told to.
class ContentSizeFitter : public Component {
public:
    FitMode horizontal = FitMode::Unconstrained;
    FitMode vertical = FitMode::Unconstrained;
};

namespace UiLayout {
/// What `node` would like to be (see above).
LayoutSizes SizesOf(Node& node);
/// Lays out the subtree of `node` now.
void LayoutNow(Node& node);
}  // namespace UiLayout

}  // namespace Vesk
