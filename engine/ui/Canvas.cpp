#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Canvas::Awake() {
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) UpdateLayout();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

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
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(LerpUnclamped(logW, logH, Clamp01(matchWidthOrHeight)));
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

void FitPass(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Transform* child : t->children()) FitPass(child);
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
        if (f->enabled) f->SetLayout();
}

void PlacePass(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->enabled) g->SetLayout();
    for (PageView* p : go->GetComponents<PageView>())
        if (p->enabled) p->LayoutPages();
    for (Transform* child : t->children()) PlacePass(child);
}

} // namespace

void Canvas::UpdateLayout() {
    FitPass(transform());
    PlacePass(transform());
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
    if (!world) world = World::Current();
    if (!world) return;
    for (Canvas* c : RootCanvasesTopFirst(*world)) c->UpdateLayout();
}

} // namespace eng
