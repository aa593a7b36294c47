#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/services/Services.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Canvas::Awake() {
    if (!transform()->asRect()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::LateUpdate() {
    if (layoutEachFrame && isRootCanvas()) UpdateLayout();
}

RectTransform* Canvas::rectTransform() const { return transform() ? transform()->asRect() : nullptr; }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

Vec2 Canvas::screenSize() const {
    if (screenSize_) return *screenSize_;
    const InputState& in = gameObject()->world().input();
    return {float(in.windowWidth()), float(in.windowHeight())};
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    const Vec2 screen = screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blend in log space so that matching "halfway" treats a window twice as
    // wide and half as high as the reference like the reference itself.
    // Asked by every layout walk: the last answer is kept for the same inputs.
    Scaled& k = scaled_;
    if (k.valid && k.screen == screen && k.reference == referenceResolution && k.match == matchWidthOrHeight)
        return k.factor;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    k = {true, screen, referenceResolution, matchWidthOrHeight,
         std::exp2(LerpUnclamped(logW, logH, Clamp01(matchWidthOrHeight)))};
    return k.factor;
}

Vec2 Canvas::size() const {
    if (!isRootCanvas()) {
        const RectTransform* rt = rectTransform();
        return rt ? rt->rect().size() : Vec2(0.0f);
    }
    return screenSize() / scaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 px) const {
    const float s = scaleFactor();
    return {px.x / s, (screenSize().y - px.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 c) const {
    const float s = scaleFactor();
    return {c.x * s, screenSize().y - c.y * s};
}

namespace {

// One layout component of a canvas and how deep below the canvas it sits.
struct LayoutItem {
    int depth;
    int kind;  // on one object: layout groups before page views
    Component* component;
};

// Depth of t below root, or -1 when t is not under root.
int DepthBelow(const Transform* t, const Transform* root) {
    int depth = 0;
    for (; t; t = t->parent(), ++depth)
        if (t == root) return depth;
    return -1;
}

// The active layout components of type T under root. Walking the world's
// registry of T instead of the whole widget tree keeps the layout pass to the
// few objects that have layout work, whatever the size of the interface.
template <class T>
void CollectLayout(World& world, const Transform* root, int kind, std::vector<LayoutItem>& out) {
    world.ForEachObjectOfType<T>([&](T* c) {
        if (!c->enabled) return;
        const int depth = DepthBelow(c->transform(), root);
        if (depth >= 0) out.push_back({depth, kind, c});
    });
}

} // namespace

// Fitters size an object from its children, so they run deepest first; groups
// and pagers place children inside their own rect, so they run from the top
// down. Objects at one depth never depend on each other.
void Canvas::UpdateLayout() {
    World& world = gameObject()->world();
    std::vector<LayoutItem> items;

    CollectLayout<ContentSizeFitter>(world, transform(), 0, items);
    std::stable_sort(items.begin(), items.end(), [](const LayoutItem& a, const LayoutItem& b) { return a.depth > b.depth; });
    for (const LayoutItem& item : items) static_cast<ContentSizeFitter*>(item.component)->SetLayout();

    items.clear();
    CollectLayout<LayoutGroup>(world, transform(), 0, items);
    CollectLayout<PageView>(world, transform(), 1, items);
    std::stable_sort(items.begin(), items.end(), [](const LayoutItem& a, const LayoutItem& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.kind < b.kind;
    });
    for (const LayoutItem& item : items) {
        if (item.kind == 0) static_cast<LayoutGroup*>(item.component)->SetLayout();
        else static_cast<PageView*>(item.component)->LayoutPages();
    }
}

std::vector<Canvas*> Canvas::RootCanvasesTopFirst(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::reverse(out.begin(), out.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases(World* world) {
    if (!world) world = Services::world();
    if (!world) return;
    for (Canvas* c : RootCanvasesTopFirst(*world)) c->UpdateLayout();
}

} // namespace eng
