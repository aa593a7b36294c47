/*
 * Flattens each root canvas into a list of images and texts in drawing order. For each canvas the
 * layout is updated first, then Collect walks the transform tree depth first, carrying group alpha
 * and clip rectangle down from parent to child.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// What a node inherits from its ancestors. Collect takes it by value, so changes reach the node's
// children but not its siblings.
struct WalkState {
    float groupAlpha = 1.0f;
    bool clipped = false;
    Rect clip;
};

void Collect(Transform* t, WalkState state, std::vector<UIDrawItem>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled) continue;
        // Under a parent alpha of 0.5, a group with 0.5 gives 0.25, or 0.5 when it ignores parent
        // groups.
        state.groupAlpha = g->ignoreParentGroups ? g->alpha : state.groupAlpha * g->alpha;
    }
    if (state.groupAlpha <= 0.0f) return;

    auto* rt = dynamic_cast<RectTransform*>(t);
    // An object without a RectTransform draws nothing itself, but its children are still visited.
    if (rt) {
        // A Selectable tints the graphic it drives.
        Color tint = Color::white;
        for (Selectable* s : go->GetComponents<Selectable>())
            if (s->isActiveAndEnabled() && s->targetGraphic) tint = s->CurrentTint();
        for (Component* c : go->components()) {
            auto* g = dynamic_cast<Graphic*>(c);
            if (!g || !g->isActiveAndEnabled()) continue;
            UIDrawItem item;
            item.object = go;
            item.image = dynamic_cast<Image*>(g);
            item.text = dynamic_cast<Text*>(g);
            if (!item.image && !item.text) continue;
            item.rect = rt->worldRect();
            item.color = g->color;
            bool tinted = false;
            // The tint applies only to the graphic a Selectable targets; others on the same object
            // keep their own colour.
            for (Selectable* s : go->GetComponents<Selectable>())
                if (s->targetGraphic.get() == g) tinted = true;
            if (tinted) item.color = item.color * tint;
            item.color.a *= state.groupAlpha;
            if (item.color.a <= 0.0f && !item.text) continue;
            if (item.text && item.text->plainText().empty()) continue;
            item.scale = rt->canvasFrame().scale.y;
            item.clipped = state.clipped;
            item.clip = state.clip;
            out.push_back(item);
        }
        // Handled after the object's own graphics, so the mask clips children only. Nested masks
        // intersect: 0..100 and 50..150 leave 50..100.
        if (RectMask2D* m = go->GetComponent<RectMask2D>(); m && m->enabled) {
            const Rect r = rt->worldRect();
            state.clip = state.clipped ? state.clip.Intersect(r) : r;
            state.clipped = true;
        }
    }
    // Children follow their parent in the list and are therefore drawn over it.
    for (Transform* child : t->children()) Collect(child, state, out);
}

} // namespace

std::vector<UICanvasDraw> BuildUIDrawList(World& world) {
    std::vector<UICanvasDraw> out;
    std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst(world);
    // Walks the top-first list backwards. The test happens before the decrement, so the unsigned
    // index runs 2, 1, 0 for three canvases and an empty list is skipped.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        // Must precede size() and Collect, which read the results of layout.
        c->UpdateLayout();
        UICanvasDraw draw;
        draw.canvas = c;
        draw.size = c->size();
        draw.scaleFactor = c->scaleFactor();
        Collect(c->transform(), WalkState{}, draw.items);
        out.push_back(std::move(draw));
    }
    return out;
}

} // namespace eng
