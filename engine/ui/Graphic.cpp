/*
 * Answers what a widget takes from the objects above it: its alpha, whether it blocks touches or
 * is interactable, and its clip rect. The three CanvasGroup queries share one upward walk that
 * folds each enabled group into a running value, so an object with no groups gets alpha 1 and
 * true. The mask query makes its own walk and intersects world rects.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

RectTransform* Graphic::rectTransform() const { return transform() ? transform()->asRect() : nullptr; }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaOf(gameObject()); }

namespace {

// Walks the groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& fn) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, so its ignoreParentGroups does not stop the walk
            // either.
            if (!g->enabled) continue;
            fn(*g);
            // Tested after fn, so the group that cuts off its parents still counts itself.
            if (g->ignoreParentGroups) return;
        }
    }
}

} // namespace

float CanvasGroup::AlphaOf(const GameObject* object) {
    float a = 1.0f;
    // Clamped per group, or two negative alphas would multiply into a visible one.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::fmax(0.0f, g.alpha); });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::Interactable(const GameObject* object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool RectMask2D::ClipRectOf(const GameObject* object, Rect& out) {
    bool any = false;
    if (!object) return false;
    // Starts at the parent: a mask does not clip its own object.
    for (const Transform* t = object->transform()->parent(); t; t = t->parent()) {
        RectMask2D* m = t->gameObject()->GetComponent<RectMask2D>();
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (!m || !m->enabled || !rt) continue;
        const Rect r = rt->worldRect();
        // The first mask overwrites out; with no mask out stays untouched, so check the result
        // before reading it.
        out = any ? out.Intersect(r) : r;
        any = true;
    }
    return any;
}

} // namespace eng
