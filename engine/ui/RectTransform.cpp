/*
 * Turns anchors, pivot, anchored position and size into rectangles and into a map from a widget's
 * own space to canvas pixels. Layout climbs to the topmost RectTransform and works back down, with
 * LayoutUnder resolving each level from its parent's frame and rect. The rect, frame and point
 * conversion queries all go through that walk and no result is stored, so a changed field shows in
 * the next query, at a cost that grows with depth. Only the Canvas lookup of a root is cached.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace eng {

Rect Rect::Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Rects that merely touch count as apart, and the early return keeps width and height from
    // going negative.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Plain Transforms in between are skipped, so they add neither a rect nor a scale to the layout.
RectTransform* RectTransform::parentRect() const {
    for (Transform* t = parent(); t; t = t->parent())
        if (RectTransform* rt = t->asRect()) return rt;
    return nullptr;
}

bool RectTransform::IsCanvasRoot(Rect& out) const {
    const GameObject* go = gameObject();
    if (!go || parentRect()) return false;  // the parent test first: it is the cheaper one
    // The stamp tells whether the object's components changed since the last lookup. A null result
    // is cached too, so a root without a canvas does not search again on each query.
    if (canvasStamp_ != go->componentStamp()) {
        canvasHere_ = go->GetComponent<Canvas>();
        canvasStamp_ = go->componentStamp();
    }
    Canvas* c = canvasHere_;
    if (!c) return false;
    const Vec2 size = c->size();
    out = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return true;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return {};
}

// The rect and the canvas frame in one walk up the parents (each level needs
// its parent's rect for both).
void RectTransform::Layout(Frame& frame, Rect& own) const {
    // These defaults serve a widget with neither a RectTransform nor a canvas above it: an
    // identity frame and an empty parent rect, so its size is just sizeDelta.
    Frame parentFrame{};
    Rect pr{};
    if (RectTransform* p = parentRect()) {
        p->Layout(parentFrame, pr);
    } else if (Rect root; IsCanvasRoot(root)) {
        // The root spans the canvas from (0, 0); its local origin is its pivot.
        frame = Frame{-root.min(), Vec2(1.0f)};
        own = root;
        return;
    }
    LayoutUnder(parentFrame, pr, frame, own);
}

void RectTransform::LayoutUnder(const Frame& parentFrame, const Rect& pr, Frame& frame, Rect& own) const {
    // Anchors 0 to 1 in a parent 1080 wide span 1080, and a sizeDelta of -80 leaves 1000. With
    // both anchors equal the span is 0 and sizeDelta is the size.
    const Vec2 span = (anchorMax - anchorMin) * pr.size();
    const Vec2 size = span + sizeDelta;
    own = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vec3 s3 = localScale();
    const Vec2 scale{s3.x, s3.y};
    const Vec2 aMin = pr.min() + anchorMin * pr.size();
    const Vec2 aMax = pr.min() + anchorMax * pr.size();
    // The pivot is the origin of the widget's own space, so mapping it into the parent gives the
    // frame's offset, and scaling happens about it.
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    // local -> parent: pivotPos + scale * local; then the parent's frame.
    frame = Frame{parentFrame.Apply(pivotPos), parentFrame.scale * scale};
}

Rect RectTransform::rect() const {
    Frame f;
    Rect r;
    Layout(f, r);
    return r;
}

RectTransform::Frame RectTransform::canvasFrame() const {
    Frame f;
    Rect r;
    Layout(f, r);
    return f;
}

Rect RectTransform::worldRect() const {
    Frame f;
    Rect r;
    Layout(f, r);
    const Vec2 a = f.Apply(r.min()), b = f.Apply(r.max());
    // A negative scale swaps the mapped corners; sorting them keeps width and height positive.
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const { return canvasFrame().ToLocal(canvasPoint); }

Vec2 RectTransform::LocalToCanvas(Vec2 localPoint) const { return canvasFrame().Apply(localPoint); }

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    // Moving by (1 - pivot) of the change keeps the upper right corner still. With pivot 0.5, size
    // 100 and position 0, setting the minimum from -50 to -30 gives size 80 and position 10, so
    // the maximum stays at 50.
    anchoredPosition += offset * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    // The mirror case: moving by the pivot's share keeps the lower left corner still.
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = int(axis);
    const Rect p = ParentRect();
    const float parentSize = i == 0 ? p.width : p.height;
    // Removes what the anchors already span: for 1000 in a stretched parent of 1080, sizeDelta
    // becomes -80. The parent's size is read now, so a stretched widget still changes with its
    // parent later.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

Canvas* RectTransform::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>(true) : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

} // namespace eng
