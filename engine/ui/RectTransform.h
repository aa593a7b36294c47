#pragma once
// RectTransform — where a widget sits: anchors in its parent's rect, a pivot,
// a position and a size, in the canvas's reference pixels.
//
//   auto* rt = obj->AddComponent<eng::RectTransform>();   // replaces the Transform
//   rt->anchorMin = {0, 0}; rt->anchorMax = {1, 0};       // stretch along the bottom
//   rt->pivot = {0.5f, 0};
//   rt->anchoredPosition = {0, 40};                       // 40 px above the bottom edge
//   rt->sizeDelta = {-80, 120};                           // 40 px in from each side, 120 high
//   eng::Rect r = rt->worldRect();                        // in canvas pixels
//
// Coordinates: canvas space has its origin at the bottom-left corner, x to the
// right and y up, in reference pixels (a 1080 × 1920 portrait canvas by
// default). Anchors are fractions of the parent's rect ((0,0) its bottom-left,
// (1,1) its top-right). The anchor rectangle's size plus sizeDelta is the
// widget's size; the pivot (fractions of the widget's own rect) is placed at
// the anchors' pivot-weighted reference point plus anchoredPosition.
// `rect()` is the widget's rect in its own space, relative to its pivot, as
// the usual engines define it (x = -pivot.x × width).
//
// Scale: the Transform's local scale (x, y) scales the widget and everything
// under it about the pivot (button "pop" animations). Rotation and the
// Transform's position are not used by the UI.
//
// The root RectTransform of a Canvas always spans the whole canvas, whatever
// its fields say. A RectTransform with no canvas above it has an empty parent
// rect at the origin.
#include "engine/core/Transform.h"

namespace eng {

class Canvas;

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inclusive, max edges exclusive, so neighbours never both hit.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
    }
    // The overlap of two rects (zero size when they do not overlap).
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform* asRect() override { return this; }
    const RectTransform* asRect() const override { return this; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The widget's rect in its own space, relative to its pivot.
    Rect rect() const;
    // The widget's rect in canvas pixels, with every ancestor's scale applied.
    Rect worldRect() const;
    // Canvas pixels to the widget's own space (the space of rect()), and back.
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const { return worldRect().Contains(canvasPoint); }

    // The lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Sets sizeDelta so the widget is `size` along the axis with its anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to the parent's corners with no offsets: fills the parent.
    void StretchToParent();

    // The nearest RectTransform above, or nullptr.
    RectTransform* parentRect() const;
    // The parent's rect in the parent's own space (the canvas for a root).
    Rect ParentRect() const;
    // The canvas this widget is drawn on (the nearest one above, itself included).
    Canvas* canvas() const;
    // The outermost canvas above (the one that owns the screen mapping).
    Canvas* rootCanvas() const;

    // The affine map from this widget's own space to canvas pixels:
    // canvas = offset + scale * local.
    struct Frame {
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
        Vec2 Apply(Vec2 p) const { return offset + scale * p; }
        // The inverse map (a zero scale counts as a tiny one).
        Vec2 ToLocal(Vec2 canvasPoint) const {
            const Vec2 s{scale.x != 0.0f ? scale.x : 1e-6f, scale.y != 0.0f ? scale.y : 1e-6f};
            return (canvasPoint - offset) / s;
        }
    };
    Frame canvasFrame() const;
    // The canvas frame and the own rect in one walk up the parents.
    void Layout(Frame& frame, Rect& own) const;
    // The same one level down, for a widget whose parent's frame and rect
    // (pr) are known: no walk. Not for the root of a canvas.
    void LayoutUnder(const Frame& parentFrame, const Rect& pr, Frame& frame, Rect& own) const;

private:
    // The root canvas's own rect, when this is the root of a canvas.
    bool IsCanvasRoot(Rect& out) const;
    // The object's Canvas as last looked up, kept while its components stay.
    mutable Canvas* canvasHere_ = nullptr;
    mutable std::uint32_t canvasStamp_ = 0;
};

} // namespace eng
