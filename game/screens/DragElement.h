#pragma once
// DragElement — put on a button, a list or a whole page inside a pager, so a
// horizontal drag that starts on it still moves the pages while a vertical
// drag scrolls its list.
//
//   auto* d = row->AddComponent<dl::DragElement>();
//   d->UseScrollRect = true;  d->scrollRect = list;        // vertical drags scroll the list
//   d->UseButton = true;      d->ButtonSome = playButton;  // a drag never presses it
//   // pager: empty = the nearest PageView above the element
//
// A drag moves the pager's page container by the pointer's horizontal
// movement (snapping off meanwhile). At release the container's x decides:
// below LowBorder (with NextPanel) the next page, above HighBorder (with
// PreviosPanel) the previous one, otherwise the nearest page. With
// pageBorder > 0 both borders are set at each drag's start to that fraction
// of a page either side of the page shown, so a quarter-page drag turns it.
//
// Direction: an event moving more across than up counts as horizontal. A
// drag locks to the first direction it shows with both components non-zero
// (HorizontalDrag stays set afterwards, as the element's memory of it); a
// vertical one hands the rest of the gesture to the list, unless this
// gesture has already moved the pages (a sideways drag that wobbles keeps
// the pages).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollRect.h"

namespace dl {

class DragElement : public eng::Component,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler,
                    public eng::IInitializePotentialDragHandler,
                    public eng::IBeginDragHandler,
                    public eng::IDragHandler,
                    public eng::IEndDragHandler {
public:
    bool Block = false;
    float LowBorder = 0.0f, HighBorder = 0.0f;
    bool NextPanel = true, PreviosPanel = true;
    float pageBorder = 0.0f;               // > 0: borders from the page shown (fraction of a page)
    eng::Ref<eng::PageView> pager;         // empty: the nearest PageView above
    bool UseScrollRect = false;
    eng::Ref<eng::ScrollRect> scrollRect;
    bool UseButton = false;
    eng::Ref<eng::Button> ButtonSome;
    std::function<void()> DownEvent, UpEvent, OnBeingDragEvent;
    bool DebugLog = false;

    bool isDrag = false, VertiaclDrag = false, HorizontalDrag = false;

    // The pager this element drives (the set one, or the nearest above).
    eng::PageView* Pager() const;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnInitializePotentialDrag(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void Snapping(bool on) const;
    bool movedPages_ = false;  // this gesture has moved the container
};

} // namespace dl
