/*
 * Computes positions and sizes for the children of rows, columns and grids, and fits an object to
 * its group's preferred size. Each SetLayout collects the participating children, measures them
 * against its own rect less padding, and writes the results through Place. Layout coordinates
 * start at the top left with y running down; Place turns them into anchored positions.
 * PreferredSize only measures, and it recurses through nested groups when a row or column controls
 * its children's size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Where a block sits in free space along an axis: 0 start, 0.5 middle, 1 end.
// Axis 1 runs downward from the top, as layout does.
float AlignFraction(TextAnchor a, int axis) {
    // Relies on TextAnchor counting left to right, then top to bottom, three to a row: value 5
    // gives column 2 and row 1, so 1.0 across and 0.5 down.
    const int i = int(a);
    const int k = axis == 0 ? i % 3 : i / 3;
    return float(k) * 0.5f;
}

float Inner(const Padding& p, const Rect& r, int axis) {
    return axis == 0 ? r.width - p.left - p.right : r.height - p.top - p.bottom;
}

} // namespace

RectTransform* LayoutGroup::Self() const { return transform() ? transform()->asRect() : nullptr; }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        // Tests the child's own active flag, so a group under an inactive parent still measures
        // its children.
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        if (LayoutElement* le = rt->gameObject()->GetComponent<LayoutElement>(); le && le->enabled && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, Vec2 size) const {
    // Both anchors sit on the parent's top left corner, which makes sizeDelta the actual size and
    // the position independent of the parent's size.
    child->anchorMin = child->anchorMax = {0.0f, 1.0f};
    child->sizeDelta = size;
    // Moves from the top left corner to the pivot and flips y: x 10, y 20, size 100 by 40 with a
    // centred pivot gives (60, -40).
    child->anchoredPosition = {x + child->pivot.x * size.x, -(y + (1.0f - child->pivot.y) * size.y)};
}

// ---------------------------------------------------------------- row / column

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    // For a controlled axis the first source that answers wins: a LayoutElement's preferred size
    // (negative means unset), then a nested group's PreferredSize, then the current rect. An
    // uncontrolled axis goes straight to the rect.
    const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    if (controlled) {
        if (LayoutElement* le = child->gameObject()->GetComponent<LayoutElement>(); le && le->enabled) {
            const float pref = axis == 0 ? le->preferredWidth : le->preferredHeight;
            if (pref >= 0.0f) return pref;
        }
        if (LayoutGroup* g = child->gameObject()->GetComponent<LayoutGroup>(); g && g->enabled)
            return g->PreferredSize()[axis];
    }
    return child->rect().size()[axis];
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const std::vector<RectTransform*> children = LayoutChildren();
    float sum = 0.0f, widest = 0.0f;
    for (RectTransform* c : children) {
        sum += ChildSize(c, main);
        widest = std::max(widest, ChildSize(c, cross));
    }
    // Gaps lie only between children: widths 50, 60 and 40 with spacing 10 make 170 before
    // padding.
    if (children.size() > 1) sum += spacing * float(children.size() - 1);
    Vec2 out;
    out[main] = sum;
    out[cross] = widest;
    return out + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = Self();
    if (!self) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Rect r = self->rect();
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float innerMain = Inner(padding, r, main), innerCross = Inner(padding, r, cross);
    const std::size_t n = children.size();

    std::vector<float> base(n);
    // n is at least 1 here because the empty case has returned; otherwise the unsigned n - 1 would
    // wrap.
    float total = spacing * float(n - 1);
    for (std::size_t i = 0; i < n; ++i) total += base[i] = ChildSize(children[i], main);
    // Expansion shares the leftover out as wider slots; a controlled child fills its slot.
    const float share = expandMain && innerMain > total ? (innerMain - total) / float(n) : 0.0f;
    const float used = total + share * float(n);
    // Alignment moves the whole run only when space is left over; overlong content starts at the
    // padding edge and runs out at the far end.
    float cursor = std::max(0.0f, innerMain - used) * AlignFraction(childAlignment, main);

    for (std::size_t i = 0; i < n; ++i) {
        RectTransform* c = children[i];
        const float slot = base[i] + share;
        Vec2 size;
        size[main] = controlMain ? slot : base[i];
        // Filling the cross axis takes both control and expand; with control alone the child gets
        // its preferred size.
        size[cross] = controlCross && expandCross ? innerCross : ChildSize(c, cross);
        // Nonzero only for an uncontrolled child in a widened slot: size 40 in a slot of 85,
        // centred, moves in by 22.5.
        const float inSlot = (slot - size[main]) * AlignFraction(childAlignment, main);
        // Not clamped, so a centred child larger than the inner size sticks out equally on both
        // sides.
        const float crossPos = (innerCross - size[cross]) * AlignFraction(childAlignment, cross);
        Vec2 pos;
        pos[main] = cursor + inSlot;
        pos[cross] = crossPos;
        Place(c, padding.left + pos.x, padding.top + pos.y, size);
        cursor += slot + spacing;
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    columns = rows = 0;
    if (n <= 0) return;
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        // Fewer children than the constraint narrow the block, so alignment works on the columns
        // in use. The division rounds up: 7 children in 3 columns need 3 rows.
        columns = std::min(count, n);
        rows = (n + count - 1) / count;
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = std::min(count, n);
        columns = (n + count - 1) / count;
        return;
    }
    RectTransform* self = Self();
    const Rect r = self ? self->rect() : Rect{};
    if (startAxis == Axis::Horizontal) {
        const float inner = Inner(padding, r, 0);
        // n cells have n - 1 gaps, so one spacing is added before dividing: an inner width of 320
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a column on an exact fit, and the clamp keeps at least one column when none fits.
        columns = std::clamp(int(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))), 1, n);
        rows = (n + columns - 1) / columns;
    } else {
        const float inner = Inner(padding, r, 1);
        rows = std::clamp(int(std::floor((inner + spacing.y + 0.001f) / (cellSize.y + spacing.y))), 1, n);
        columns = (n + rows - 1) / rows;
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int columns = 0, rows = 0;
    // Without a fixed count the shape comes from the current rect, so the preferred height of a
    // grid filled by rows changes with its width.
    GridShape(int(LayoutChildren().size()), columns, rows);
    const float w = columns > 0 ? float(columns) * cellSize.x + float(columns - 1) * spacing.x : 0.0f;
    const float h = rows > 0 ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0.0f;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = Self();
    if (!self) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = int(children.size());
    if (n == 0) return;
    int columns = 0, rows = 0;
    GridShape(n, columns, rows);
    const Rect r = self->rect();
    const float blockW = float(columns) * cellSize.x + float(columns - 1) * spacing.x;
    const float blockH = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    // The grid is aligned as one block: 320 wide in an inner width of 400, centred, it starts 40
    // in. A last row or column that is only partly filled is not aligned separately.
    const float x0 = std::max(0.0f, Inner(padding, r, 0) - blockW) * AlignFraction(childAlignment, 0);
    const float y0 = std::max(0.0f, Inner(padding, r, 1) - blockH) * AlignFraction(childAlignment, 1);
    // With a fixed row count the cells run down the columns.
    const bool byRows = constraint == Constraint::FixedRowCount ? false
                        : constraint == Constraint::FixedColumnCount ? true
                                                                     : startAxis == Axis::Horizontal;
    for (int i = 0; i < n; ++i) {
        // Filled by rows with 3 columns, child 4 lands in column 1, row 1; filled by columns with
        // 2 rows, child 3 lands there.
        const int col = byRows ? i % columns : i / rows;
        const int row = byRows ? i / columns : i % rows;
        Place(children[std::size_t(i)], padding.left + x0 + float(col) * (cellSize.x + spacing.x),
              padding.top + y0 + float(row) * (cellSize.y + spacing.y), cellSize);
    }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout() {
    auto* self = transform()->asRect();
    LayoutGroup* group = GetComponent<LayoutGroup>();
    if (!self || !group || !group->enabled) return;
    // Measured once before either axis is resized, so a new width does not affect the height set
    // in the same call. The group's own SetLayout reads the rect changed here and sees the new
    // size only if it runs afterwards.
    const Vec2 preferred = group->PreferredSize();
    if (horizontalFit == FitMode::PreferredSize)
        self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize)
        self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

} // namespace eng
