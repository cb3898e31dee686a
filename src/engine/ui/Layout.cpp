/*
 * Sizes and places UI rectangles in one walk down the node tree. At each node LayoutTree applies
 * the fitter, lets the group arrange the children, then goes into those children. Sizes flow the
 * other way: SizesOf asks a group to measure itself, and the group asks SizesOf about each child,
 * down to the graphics. Measuring only reads rectangles, while Place and the fitter write them.
 * The lists of children sit in static buffers indexed by nesting depth, so this code must stay on
 * one thread.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include <glm/common.hpp>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EachComponent.h"
#include "engine/ui/Graphic.h"

namespace Vesk {
namespace {

bool TakesPart(const Node& node) {
    if (!node.ActiveInHierarchy() || !node.rect) {
        return false;
    }
    // A disabled LayoutElement counts as none, so its `ignoreLayout` has no effect.
    const auto* element = node.GetComponent<LayoutElement>();
    return element == nullptr || !element->IsEnabled() || !element->ignoreLayout;
}

/// The children of a node that a group places, in sibling order. Layout runs every frame and measuring nests, so
/// the lists live in buffers kept from frame to frame, one for each depth of nesting in use.
class LaidOutChildren {
public:
    // Takes the current depth as its buffer index, then raises the depth for lists made while this
    // one lives. A row measuring a nested column holds buffer 0 while the column fills buffer 1.
    // Depth grows by one at a time, so at most one buffer has to be added here.
    explicit LaidOutChildren(const Node& node) : _depth(Depth()++) {
        std::deque<std::vector<Node*>>& buffers = Buffers();
        if (buffers.size() <= _depth) {
            buffers.emplace_back();
        }
        _children = &buffers[_depth];
        _children->clear();
        for (const auto& child : node.Children()) {
            if (TakesPart(*child)) {
                _children->push_back(child.get());
            }
        }
    }
    // Gives the buffer back to the next list at this depth. Lists must therefore end in the
    // reverse order of their making, which local variables do by themselves.
    ~LaidOutChildren() { --Depth(); }
    // A copy would lower the depth a second time when destroyed, and two live lists could then
    // share a buffer.
    LaidOutChildren(const LaidOutChildren&) = delete;
    LaidOutChildren& operator=(const LaidOutChildren&) = delete;

    std::size_t size() const { return _children->size(); }
    bool empty() const { return _children->empty(); }
    Node* operator[](std::size_t at) const { return (*_children)[at]; }
    auto begin() const { return _children->begin(); }
    auto end() const { return _children->end(); }

private:
    // Layout runs on the engine's thread alone. A deque, so that a deeper buffer added never moves a shallower one.
    static std::size_t& Depth() {
        static std::size_t depth = 0;
        return depth;
    }
    static std::deque<std::vector<Node*>>& Buffers() {
        static std::deque<std::vector<Node*>> buffers;
        return buffers;
    }

    std::size_t _depth;
    std::vector<Node*>* _children;
};

/// The node's first enabled layout group, or null: only that one lays the node out.
LayoutGroup* EnabledGroup(const Node& node) {
    LayoutGroup* found = nullptr;
    EachComponent<LayoutGroup>(node, [&found](LayoutGroup& group) {
        // The visit goes on after a match, so the null test is what keeps the first group rather
        // than the last.
        if (found == nullptr && group.IsEnabled()) {
            found = &group;
        }
    });
    return found;
}

float& Component2(glm::vec2& value, int axis) {
    return axis == 0 ? value.x : value.y;
}
float Component2(const glm::vec2& value, int axis) {
    return axis == 0 ? value.x : value.y;
}

/// Where a child goes: its rectangle's top-left corner, measured right and down from the parent's top-left corner,
/// and its size.
void Place(Node& child, glm::vec2 topLeft, glm::vec2 size) {
    UiRect& rect = child.Rect();
    // With both anchors on the parent's top-left corner the parent's size drops out, and
    // `sizeDelta` is the whole size.
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0F, 1.0F);
    rect.sizeDelta = size;
    // The anchored position is where the pivot goes, with y pointing up, hence the minus sign. A
    // 100 by 40 child with a central pivot and its top left at (10, 20) gets (10 + 50, -(20 + 20))
    // = (60, -40).
    rect.anchoredPosition = {topLeft.x + rect.pivot.x * size.x, -(topLeft.y + (1.0F - rect.pivot.y) * size.y)};
}

float AlignOffset(float room, float used, int axis, HorizontalAlign alignX, VerticalAlign alignY) {
    // Contents larger than the room get no offset, so they start at the left or top edge and run
    // over the far one. With room 100 and 60 used, centring gives 20 and the far alignment 40.
    const float spare = std::max(0.0F, room - used);
    if (axis == 0) {
        return alignX == HorizontalAlign::Left ? 0.0F : alignX == HorizontalAlign::Centre ? spare * 0.5F : spare;
    }
    return alignY == VerticalAlign::Top ? 0.0F : alignY == VerticalAlign::Middle ? spare * 0.5F : spare;
}

void LayoutTree(Node& node) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    // Fitters and groups size rectangles: a node without one (a world object and its parts) has nothing to lay
    // out itself, though a canvas below it may.
    if (!node.rect) {
        for (const auto& child : node.Children()) {
            LayoutTree(*child);
        }
        return;
    }
    if (auto* fitter = node.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->IsEnabled()) {
        const LayoutSizes sizes = UiLayout::SizesOf(node);
        // Starts from the present size, so an unconstrained axis keeps what it has.
        glm::vec2 size = UiLayout::RectSize(node);
        const FitMode modes[] = {fitter->horizontal, fitter->vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (modes[axis] == FitMode::MinSize) {
                Component2(size, axis) = Component2(sizes.min, axis);
            } else if (modes[axis] == FitMode::PreferredSize) {
                Component2(size, axis) = Component2(sizes.preferred, axis);
            }
        }
        UiLayout::SetSize(node, size);
    }
    // Comes after the fitter because Arrange shares out the node's size, and before the children
    // are visited because it sets the sizes their own groups will read.
    if (LayoutGroup* group = EnabledGroup(node); group != nullptr) {
        group->Arrange();
    }
    for (const auto& child : node.Children()) {
        LayoutTree(*child);
    }
}

}  // namespace

// Answers for a node from its group if it has an enabled one, otherwise from its graphics, and
// lets a LayoutElement override either. LinearLayout::Measure calls back here for each child, so
// one call can measure a whole subtree.
LayoutSizes UiLayout::SizesOf(Node& node) {
    LayoutSizes sizes;
    LayoutGroup* group = EnabledGroup(node);
    if (group != nullptr) {
        sizes = group->Measure();
    } else {
        // A graphic that would like a size gives it; a rectangle with nothing to say would like none, so a group
        // that sizes it never feeds its own result back (a group that does not size it keeps its size).
        glm::vec2 preferred(0.0F);
        EachComponent<Graphic>(node, [&preferred](Graphic& graphic) {
            if (graphic.IsEnabled()) {
                // Several graphics on one node are combined by taking the larger value on each
                // axis.
                preferred = glm::max(preferred, graphic.PreferredSize());
            }
        });
        sizes.preferred = preferred;
    }
    if (const auto* element = node.GetComponent<LayoutElement>(); element != nullptr && element->IsEnabled()) {
        const auto take = [](float value, float& into) {
            // Zero is a real override; only a negative value leaves the measured one in place.
            if (value >= 0.0F) {
                into = value;
            }
        };
        take(element->minWidth, sizes.min.x);
        take(element->minHeight, sizes.min.y);
        take(element->preferredWidth, sizes.preferred.x);
        take(element->preferredHeight, sizes.preferred.y);
        take(element->flexibleWidth, sizes.flexible.x);
        take(element->flexibleHeight, sizes.flexible.y);
    }
    // Done after the overrides, so a minimum of 80 lifts a preferred 50 to 80.
    sizes.preferred = glm::max(sizes.preferred, sizes.min);
    return sizes;
}

void UiLayout::LayoutNow(Node& node) {
    LayoutTree(node);
}

// Sizes add up along the axis, and the largest child counts across it. A row of children 50 and 70
// wide, with a gap of 10 and 5 of padding on each side, prefers 50 + 70 + 10 + 10 = 140.
LayoutSizes LinearLayout::Measure() {
    LayoutSizes total;
    const LaidOutChildren children(GetNode());
    const bool control[] = {controlWidth, controlHeight};
    for (Node* child : children) {
        LayoutSizes sizes = UiLayout::SizesOf(*child);
        const glm::vec2 current = UiLayout::RectSize(*child);
        for (int axis = 0; axis < 2; ++axis) {
            if (!control[axis]) {
                // Arrange leaves a size it does not control as it is, so the child's current size
                // is both its minimum and its preferred one here.
                Component2(sizes.min, axis) = Component2(sizes.preferred, axis) = Component2(current, axis);
            }
        }
        const int cross = 1 - _axis;
        Component2(total.min, _axis) += Component2(sizes.min, _axis);
        Component2(total.preferred, _axis) += Component2(sizes.preferred, _axis);
        Component2(total.flexible, _axis) += Component2(sizes.flexible, _axis);
        Component2(total.min, cross) = std::max(Component2(total.min, cross), Component2(sizes.min, cross));
        Component2(total.preferred, cross) =
            std::max(Component2(total.preferred, cross), Component2(sizes.preferred, cross));
    }
    // The empty case is split off because `size() - 1` is unsigned and would wrap round to a huge
    // number of gaps.
    const float gaps = children.empty() ? 0.0F : gap * static_cast<float>(children.size() - 1);
    const glm::vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    Component2(total.min, _axis) += gaps;
    Component2(total.preferred, _axis) += gaps;
    total.min += pad;
    total.preferred += pad;
    return total;
}

void LinearLayout::Arrange() {
    Node& node = GetNode();
    const LaidOutChildren children(node);
    if (children.empty()) {
        return;
    }
    const glm::vec2 size = UiLayout::RectSize(node);
    const glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const bool control[] = {controlWidth, controlHeight};
    const bool expand[] = {expandWidth, expandHeight};
    const int cross = 1 - _axis;

    // Sizes: what each child would like, then the room left shared out by flexibility (or evenly, to expand).
    // Measuring never arranges, so one pair of buffers, kept from frame to frame, serves every group.
    static std::vector<glm::vec2> sizes;
    static std::vector<float> flexible;
    sizes.clear();
    flexible.clear();
    float used = gap * static_cast<float>(children.size() - 1);
    float flexibleTotal = 0.0F;
    for (Node* child : children) {
        const LayoutSizes wanted = UiLayout::SizesOf(*child);
        glm::vec2 childSize = UiLayout::RectSize(*child);
        for (int axis = 0; axis < 2; ++axis) {
            // An axis without control keeps the child's current size, read just above.
            if (control[axis]) {
                Component2(childSize, axis) = Component2(wanted.preferred, axis);
            }
        }
        if (control[cross] && expand[cross]) {
            // A stretched child fills the inner size but is never pressed below its minimum, so it
            // may stick out of a narrow group.
            Component2(childSize, cross) = std::max(Component2(inner, cross), Component2(wanted.min, cross));
        }
        float flex = Component2(wanted.flexible, _axis);
        if (expand[_axis]) {
            // Expanding gives each child a share of at least 1: flexibilities 0 and 3 share the
            // room 1 to 3, and all zeros share it evenly.
            flex = std::max(flex, 1.0F);
        }
        // A child whose size is not controlled gets no share, so the total counts only those that
        // may grow.
        flexible.push_back(control[_axis] ? flex : 0.0F);
        flexibleTotal += flexible.back();
        used += Component2(childSize, _axis);
        sizes.push_back(childSize);
    }
    const float room = Component2(inner, _axis) - used;
    // Room is only ever added: when the children need more than there is, they keep their sizes.
    // With 120 left and flexibilities 1 and 2, they grow by 40 and 80.
    if (room > 0.0F && flexibleTotal > 0.0F) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            Component2(sizes[i], _axis) += room * flexible[i] / flexibleTotal;
        }
        // The children now fill the axis, so the alignment below finds nothing spare.
        used = Component2(inner, _axis);
    }

    // Places: one after another along the axis, the whole run aligned in the room, each child aligned across it.
    float along =
        (_axis == 0 ? padding.left : padding.top) + AlignOffset(Component2(inner, _axis), used, _axis, alignX, alignY);
    for (size_t i = 0; i < children.size(); ++i) {
        const float across = (cross == 0 ? padding.left : padding.top) +
                             AlignOffset(Component2(inner, cross), Component2(sizes[i], cross), cross, alignX, alignY);
        const glm::vec2 topLeft = _axis == 0 ? glm::vec2(along, across) : glm::vec2(across, along);
        Place(*children[i], topLeft, sizes[i]);
        along += Component2(sizes[i], _axis) + gap;
    }
}

int GridLayout::ColumnCount() const {
    if (columns > 0) {
        return columns;
    }
    const float width = UiLayout::RectSize(GetNode()).x - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // A row of n cells has n - 1 gaps, so one more spacing is added to the width before dividing
    // by a cell with its gap. Width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The small
    // addition keeps a quotient just under a whole number from losing a column. The result is at
    // least 1, which the callers rely on when they divide by it.
    return step > 0.0F ? std::max(1, static_cast<int>(std::floor((width + spacing.x) / step + 1e-4F))) : 1;
}

LayoutSizes GridLayout::Measure() {
    // The list is a temporary, so its buffer is free again once the count is taken.
    const auto count = static_cast<int>(LaidOutChildren(GetNode()).size());
    // Without fixed columns, the columns that fit depend on the width the node has now. The lower
    // bound of 1 keeps the division below valid when there are no children.
    const int perRow = columns > 0 ? columns : std::max(1, std::min(count, ColumnCount()));
    // Rounds up: 7 children at 3 a row make (7 + 2) / 3 = 3 rows. No children make no rows, and
    // the preferred size is then the padding alone.
    const int rows = count == 0 ? 0 : (count + perRow - 1) / perRow;
    // A grid of 4 columns with 2 children asks for the width of 2 cells.
    const int used = std::min(count, perRow);
    LayoutSizes sizes;
    sizes.preferred = {padding.left + padding.right + static_cast<float>(used) * cellSize.x +
                           static_cast<float>(std::max(0, used - 1)) * spacing.x,
                       padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                           static_cast<float>(std::max(0, rows - 1)) * spacing.y};
    // Cells have a fixed size, so the grid has nothing smaller to offer as its minimum.
    sizes.min = sizes.preferred;
    return sizes;
}

void GridLayout::Arrange() {
    const LaidOutChildren children(GetNode());
    if (children.empty()) {
        return;
    }
    const int perRow = ColumnCount();
    const int count = static_cast<int>(children.size());
    const int rows = (count + perRow - 1) / perRow;
    const int used = std::min(count, perRow);
    const glm::vec2 size = UiLayout::RectSize(GetNode());
    const glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const glm::vec2 block{static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x,
                          static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    // The block of cells is aligned as a whole, so a last row that is not full still starts at the
    // block's left edge.
    const glm::vec2 start{padding.left + AlignOffset(inner.x, block.x, 0, alignX, alignY),
                          padding.top + AlignOffset(inner.y, block.y, 1, alignX, alignY)};
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow;
        const int row = i / perRow;
        // Each child takes the cell's size, whatever the control and expand flags say. With 3 a
        // row, child 7 (counting from 0) lands in column 1 of row 2.
        Place(*children[static_cast<size_t>(i)],
              start + glm::vec2(static_cast<float>(column) * (cellSize.x + spacing.x),
                                static_cast<float>(row) * (cellSize.y + spacing.y)),
              cellSize);
    }
}

}  // namespace Vesk
