/*
 * Keeps two sets of rect values for each registered widget and writes one of them back when the
 * page changes shape. Adding a widget records its present values as the tall set. Each layout pass
 * then compares the page's rect with wide_, the state last applied, and moves the widgets only
 * when the two disagree.
 */
#include "game/screens/WideLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dl::ui {

WideLayout* WideLayout::On(eng::GameObject* page) {
    if (!page) return nullptr;
    auto* wide = page->GetComponent<WideLayout>();
    return wide ? wide : page->AddComponent<WideLayout>();
}

void WideLayout::Add(eng::GameObject* widget, Place wide) {
    auto* rt = widget ? widget->transform()->asRect() : nullptr;
    if (!rt) return;
    entries_.push_back({eng::Ref<eng::RectTransform>(rt), rt->anchorMin, rt->anchorMax, rt->anchoredPosition,
                        rt->sizeDelta, rt->localScale(), wide});
    // The layout pass acts only on a change of shape, so a widget added to an already wide page is
    // moved here.
    if (wide_) Apply(true);
}

void WideLayout::AddLike(eng::GameObject* widget, const eng::GameObject* model) {
    for (const Entry& e : entries_)
        if (model && e.widget.get() == model->transform()) {
            const Place wide = e.wide;  // Add may grow entries_
            Add(widget, wide);
            return;
        }
}

void WideLayout::SetLayout() {
    eng::RectTransform* rt = Self();
    if (!rt) return;
    const eng::Rect r = rt->rect();
    const bool wide = IsWide(r.width, r.height);
    // A square page, say 800 by 800, counts as tall because the comparison is strict.
    if (wide != wide_) Apply(wide);
}

eng::Vec2 WideLayout::PreferredSize() const {
    const eng::RectTransform* rt = Self();
    return rt ? rt->rect().size() : eng::Vec2(0.0f);
}

void WideLayout::Apply(bool wide) {
    wide_ = wide;
    for (Entry& e : entries_) {
        eng::RectTransform* rt = e.widget.get();
        // An entry whose widget is gone is skipped but stays in the list.
        if (!rt) continue;
        if (wide) {
            rt->anchorMin = e.wide.anchorMin;
            rt->anchorMax = e.wide.anchorMax;
            rt->anchoredPosition = e.wide.position;
            if (e.wide.size) rt->sizeDelta = *e.wide.size;
            rt->SetLocalScale({e.wide.scale, e.wide.scale, 1.0f});
        } else {
            rt->anchorMin = e.tallMin;
            rt->anchorMax = e.tallMax;
            rt->anchoredPosition = e.tallPosition;
            rt->sizeDelta = e.tallSize;
            rt->SetLocalScale(e.tallScale);
        }
    }
}

}  // namespace dl::ui
