#pragma once
// Layout groups — place the children of a widget in a row, a column or a grid.
//
//   auto* col = list->AddComponent<eng::VerticalLayoutGroup>();
//   col->spacing = 12;  col->padding = {20, 20, 20, 20};     // left right top bottom
//   col->childControlWidth = col->childForceExpandWidth = true; // rows as wide as the list
//   list->AddComponent<eng::ContentSizeFitter>()->verticalFit =
//       eng::ContentSizeFitter::FitMode::PreferredSize;       // list grows with its rows
//   row->AddComponent<eng::LayoutElement>()->preferredHeight = 140;
//
// A group lays out its active children (those without LayoutElement::ignoreLayout)
// in sibling order, in the canvas layout pass. Along the main axis each child
// takes its preferred size (LayoutElement, else its own layout group's
// preferred size when the parent controls it, else its current size); with
// childForceExpand on that axis the leftover space is shared out equally.
// Across the main axis a child keeps its size unless childControl is set
// (then: its preferred size, or the full inner size with childForceExpand).
// childAlignment places the block inside the padding. The group sets each
// child's anchors to its top-left corner, keeps its pivot, and writes
// anchoredPosition and sizeDelta.
//
// GridLayoutGroup fills cells of cellSize from the top-left, row by row
// (or column by column), with an optional fixed column or row count.
// ContentSizeFitter sizes its own widget to the preferred size of its group.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace eng {

class RectTransform;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;   // < 0: unset
    float preferredHeight = -1.0f;

protected:
    bool WantsFrameCalls() const override { return false; }
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Lays out the children now.
    virtual void SetLayout() = 0;
    // The group's preferred size from its children and padding.
    virtual Vec2 PreferredSize() const = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
    RectTransform* Self() const;
    std::vector<RectTransform*> LayoutChildren() const;
    // Places child with its top-left corner at (x, y) from the group rect's
    // top-left (y grows downward) and the given size.
    void Place(RectTransform* child, float x, float y, Vec2 size) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    // A child's size along `axis` (0 x, 1 y) before expansion.
    float ChildSize(RectTransform* child, int axis) const;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() const override;
    // Columns and rows for n children at the group's current width/height.
    void GridShape(int n, int& columns, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
