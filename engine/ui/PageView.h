#pragma once
// PageView — a horizontal pager: pages side by side, swiped between, snapping
// to a page when released.
//
//   auto* pv = pager->AddComponent<eng::PageView>();     // the visible area
//   pv->content = pages->GetComponent<eng::RectTransform>();  // a child; its children are the pages
//   pv->onPageChanged.AddListener([](int page) { bottomMenu->OnChange(); });
//   pv->GoToPage(2);             // glides there, reports the change
//   pv->JumpToPage(0);           // at once
//   pv->currentPage();  pv->pageCount();
//
// Layout: every child of the content is a page as large as the pager, page i
// at x = i × (width + spacing); the content's anchored x for page i is
// -i × (width + spacing) (its "horizontal position"; page 0 is at 0).
// The pager lays its pages out in the canvas layout pass.
//
// Snapping: while `snapping` is on and nothing drags the content, it glides
// towards the current page (exponentially, snapSpeed per second, on real
// time). A drag on the pager moves the content with the pointer; at release
// a flick (at least flickDistance pixels at flickSpeed pixels per second or
// faster) turns one page in the flick's direction, otherwise the nearest page
// is chosen. Code that moves the content itself (a drag handler on a widget
// inside a page) switches `snapping` off meanwhile and calls SnapToNearest(),
// NextPage() or PreviousPage() at its end.
//
// onPageChanged(page) runs whenever the current page changes: by GoToPage,
// JumpToPage, Next/PreviousPage or a release; never while a drag is under
// way and never for a "change" to the page already current.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class PageView : public Component,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    Ref<RectTransform> content;
    float spacing = 0.0f;
    bool snapping = true;
    float snapSpeed = 12.0f;
    float flickDistance = 40.0f;
    float flickSpeed = 600.0f;
    UIEvent<int> onPageChanged;

    int currentPage() const { return current_; }
    int pageCount() const;
    void GoToPage(int page);
    void JumpToPage(int page);
    void NextPage() { GoToPage(current_ + 1); }
    void PreviousPage() { GoToPage(current_ - 1); }
    // Chooses the page nearest to where the content is now.
    void SnapToNearest();
    int NearestPage() const;
    // The content's anchored x at which `page` is shown.
    float PagePosition(int page) const;
    bool isDragging() const { return dragging_; }
    bool isSettled() const;

    // Sizes and places the pages (the layout pass calls it).
    void LayoutPages();

    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    float PageStride() const;
    void SetCurrent(int page);

    int current_ = 0;
    bool dragging_ = false;
    Vec2 dragStart_{0.0f};
    double dragStartTime_ = 0.0;
};

} // namespace eng
