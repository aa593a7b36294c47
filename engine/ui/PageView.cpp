/*
 * Shows one page at a time by gliding the content's anchored x towards the position of the current
 * page. GoToPage, JumpToPage and the end of a drag all pick the page through SetCurrent, which
 * clamps the index and tells listeners; LateUpdate then does the moving. A drag suspends the glide
 * and shifts the content directly, and its release decides between a flick and the nearest page.
 * LayoutPages and PagePosition must use the same stride (pager width plus spacing), or pages would
 * come to rest off the edge.
 */
#include "engine/ui/PageView.h"

#include "engine/core/Time.h"

#include <cmath>

namespace eng {

int PageView::pageCount() const {
    RectTransform* c = content;
    return c ? int(c->childCount()) : 0;
}

float PageView::PageStride() const {
    const auto* self = transform()->asRect();
    return (self ? self->rect().width : 0.0f) + spacing;
}

float PageView::PagePosition(int page) const { return -float(page) * PageStride(); }

int PageView::NearestPage() const {
    RectTransform* c = content;
    const int n = pageCount();
    const float stride = PageStride();
    if (!c || n == 0 || stride <= 0.0f) return 0;
    // Scrolling right makes x negative, hence the minus: with a stride of 1080, x = -1700 gives
    // 1.57, so page 2. The clamp covers content dragged past either end.
    return Clamp(int(std::lround(-c->anchoredPosition.x / stride)), 0, n - 1);
}

void PageView::SetCurrent(int page) {
    const int n = pageCount();
    page = n > 0 ? Clamp(page, 0, n - 1) : 0;
    if (page == current_) return;
    // Stored before the call, so a listener that reads currentPage() sees the new page.
    current_ = page;
    onPageChanged.Invoke(current_);
}

void PageView::GoToPage(int page) { SetCurrent(page); }

void PageView::JumpToPage(int page) {
    SetCurrent(page);
    LayoutPages();
    // Uses current_, not the argument, because SetCurrent has clamped it. Landing exactly on the
    // position leaves LateUpdate nothing to glide.
    if (RectTransform* c = content) c->anchoredPosition.x = PagePosition(current_);
}

void PageView::SnapToNearest() { SetCurrent(NearestPage()); }

bool PageView::isSettled() const {
    RectTransform* c = content;
    return !dragging_ && (!c || std::fabs(c->anchoredPosition.x - PagePosition(current_)) < 0.5f);
}

void PageView::LayoutPages() {
    RectTransform* c = content;
    const auto* self = transform()->asRect();
    if (!c || !self) return;
    const Rect r = self->rect();
    const int n = pageCount();
    // The content hangs from the pager's left edge, so its x is the scroll offset.
    c->anchorMin = c->anchorMax = {0.0f, 0.5f};
    c->pivot = {0.0f, 0.5f};
    // Three pages of 1080 with spacing 20 make 3 × 1080 + 2 × 20 = 3280. With no pages the width
    // is 0 instead of minus one spacing.
    c->sizeDelta = {n > 0 ? float(n) * r.width + float(n - 1) * spacing : 0.0f, r.height};
    c->anchoredPosition.y = 0.0f;
    for (int i = 0; i < n; ++i) {
        auto* page = dynamic_cast<RectTransform*>(c->GetChild(std::size_t(i)));
        if (!page) continue;
        page->anchorMin = page->anchorMax = {0.0f, 0.5f};
        page->pivot = {0.0f, 0.5f};
        page->anchoredPosition = {float(i) * (r.width + spacing), 0.0f};
        page->sizeDelta = {r.width, r.height};
    }
    if (current_ >= n && n > 0) current_ = n - 1;
}

void PageView::LateUpdate() {
    RectTransform* c = content;
    if (!c || dragging_ || !snapping) return;
    const float target = PagePosition(current_);
    float& x = c->anchoredPosition.x;
    if (x == target) return;
    const float dt = Time::unscaledDeltaTime();
    // Covers a fixed share of the remaining distance per unit of time, so the frame rate does not
    // change the glide: at speed 12 and 1/60 s the share is 1 - exp(-0.2), about 18%.
    x += (target - x) * (1.0f - std::exp(-snapSpeed * std::fmax(dt, 0.0f)));
    // The exponential only approaches its target, so the last half unit is closed here;
    // isSettled() uses the same threshold.
    if (std::fabs(target - x) < 0.5f) x = target;
}

void PageView::OnInitializePotentialDrag(PointerEventData&) {}

void PageView::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    // Steps back to where the pointer was before this event, so the movement that began the drag
    // counts towards the flick distance.
    dragStart_ = e.position - e.delta;
    dragStartTime_ = Time::unscaledTime();
}

void PageView::OnDrag(PointerEventData& e) {
    RectTransform* c = content;
    if (!dragging_ || !c) return;
    const auto* self = transform()->asRect();
    const float scale = self ? self->canvasFrame().scale.x : 1.0f;
    // Divides by the pager's accumulated scale so the content keeps up with the pointer: at scale
    // 0.5, a delta of 10 moves x by 20.
    c->anchoredPosition.x += e.delta.x / (scale != 0.0f ? scale : 1.0f);
}

void PageView::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    const float moved = e.position.x - dragStart_.x;
    const double seconds = Time::unscaledTime() - dragStartTime_;
    // Average speed over the whole drag. A drag too short to time counts as very fast, so distance
    // alone decides.
    const double speed = seconds > 1e-4 ? std::fabs(moved) / seconds : 1e9;
    if (std::fabs(moved) >= flickDistance && speed >= flickSpeed)
        SetCurrent(current_ + (moved < 0.0f ? 1 : -1));
    else
        SnapToNearest();
}

} // namespace eng
