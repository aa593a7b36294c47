/*
 * Splits a drag on its widget between the pager's page container and a list. OnBeginDrag sets the
 * borders and stops snapping, OnDrag weighs each event's direction and either shifts the container
 * or passes the gesture on, and OnEndDrag compares the container's x with the borders to pick a
 * page. While Block is set, the handlers change nothing.
 */
#include "game/screens/DragElement.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace dl {

eng::PageView* DragElement::Pager() const {
    if (eng::PageView* set = pager.get()) return set;
    return gameObject()->GetComponentInParent<eng::PageView>();
}

void DragElement::Snapping(bool on) const {
    if (eng::PageView* p = Pager()) p->snapping = on;
}

void DragElement::OnPointerDown(eng::PointerEventData&) {
    if (Block) return;
    if (UseButton && ButtonSome) ButtonSome->interactable = true;
    if (!isDrag && DownEvent) DownEvent();
}

void DragElement::OnPointerUp(eng::PointerEventData&) {
    if (Block) return;
    if (UpEvent) UpEvent();
}

void DragElement::OnInitializePotentialDrag(eng::PointerEventData&) {}

void DragElement::OnBeginDrag(eng::PointerEventData&) {
    if (Block) return;
    VertiaclDrag = false;
    isDrag = true;
    movedPages_ = false;
    eng::PageView* p = Pager();
    if (p && pageBorder > 0.0f) {
        const int page = p->currentPage();
        const float stride = std::fabs(p->PagePosition(1) - p->PagePosition(0));
        // With pages at x 0 and -1080, page 1 shown and pageBorder 0.25, the stride is 1080 and
        // the borders are -1350 and -810.
        LowBorder = p->PagePosition(page) - pageBorder * stride;
        HighBorder = p->PagePosition(page) + pageBorder * stride;
    }
    Snapping(false);
    if (OnBeingDragEvent) OnBeingDragEvent();
    if (UseButton && ButtonSome) ButtonSome->interactable = false;
}

void DragElement::OnDrag(eng::PointerEventData& e) {
    if (Block) return;
    const float dx = e.delta.x, dy = e.delta.y;
    eng::PageView* p = Pager();
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx != 0.0f && dy != 0.0f) HorizontalDrag = true;
        eng::RectTransform* content = p ? p->content.get() : nullptr;
        if (!VertiaclDrag && content) {
            // The pointer moves in canvas pixels; the container in its pager's.
            const auto* frame = p->transform()->asRect();
            const float scale = frame ? frame->canvasFrame().scale.x : 1.0f;
            // A 30 pixel move at scale 0.5 shifts the container by 60; a zero scale counts as 1 to
            // avoid dividing by zero.
            content->anchoredPosition.x += dx / (scale != 0.0f ? scale : 1.0f);
            movedPages_ = true;
            if (DebugLog) eng::Log::Debug("DragElement: " + std::to_string(content->anchoredPosition.x));
        }
        return;
    }
    if (dx != 0.0f && dy != 0.0f && !HorizontalDrag) {
        VertiaclDrag = true;
        Snapping(true);
    }
    if (!UseScrollRect || movedPages_) return;
    eng::ScrollRect* list = scrollRect.get();
    if (!list || !list->isActiveAndEnabled()) return;
    // The list takes the rest of the gesture, starting from this event.
    e.pointerDrag = list->gameObject();
    // The list missed the start of the gesture, so it gets the opening calls here, in their usual
    // order, before its first move.
    list->OnInitializePotentialDrag(e);
    list->OnBeginDrag(e);
    list->OnDrag(e);
    // With pointerDrag now on the list, this element can't count on its own OnEndDrag, so it
    // resets its state here.
    Snapping(true);
    isDrag = false;
    VertiaclDrag = false;
    if (UseButton && ButtonSome) ButtonSome->interactable = true;
}

void DragElement::OnEndDrag(eng::PointerEventData&) {
    if (Block) return;
    Snapping(true);
    isDrag = false;
    VertiaclDrag = false;
    movedPages_ = false;
    if (eng::PageView* p = Pager(); p && p->content) {
        const float x = p->content->anchoredPosition.x;
        if (DebugLog) eng::Log::Debug("DragElement: released at " + std::to_string(x));
        // Later pages lie at lower x. A release exactly on a border, or past one whose panel flag
        // is off, settles on the nearest page.
        if (x < LowBorder && NextPanel) p->NextPage();
        else if (x > HighBorder && PreviosPanel) p->PreviousPage();
        else p->SnapToNearest();
    }
    if (UseButton && ButtonSome) ButtonSome->interactable = true;
}

} // namespace dl
