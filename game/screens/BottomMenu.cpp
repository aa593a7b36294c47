/*
 * Keeps one button of the bar current and animates the button widths to match. ActiveButton sets
 * the whole state at once and raises the resize flags; Update then moves the widths frame by frame
 * until the flags are down again. Start subscribes to the pager, whose page changes arrive in
 * OnChange and end in ActiveButton, so a tap and a swipe share one path.
 */
#include "game/screens/BottomMenu.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dl {

namespace {

eng::RectTransform* RectOf(const eng::Ref<eng::Button>& b) {
    return b ? b->transform()->asRect() : nullptr;
}

// Moves `width` towards `goal` by `step`; true once it sits on the goal
// (snapped there from inside the tolerance).
bool Approach(float& width, float goal, float step, float tolerance) {
    // The step is cut to the distance left, so the width cannot overshoot. With goal 290, step 15
    // and tolerance 11, a width of 270 goes to 285 and then snaps to 290.
    if (width != goal) width += std::copysign(std::fmin(step, std::fabs(goal - width)), goal - width);
    if (width > goal - tolerance && width < goal + tolerance) width = goal;
    return width == goal;
}

} // namespace

void BottomMenu::Start() {
    // Without a pager the flag stays down, so a later call can still subscribe; with it up, no
    // second listener is added.
    if (subscribed_ || !snapScroll) return;
    subscribed_ = true;
    snapScroll->onPageChanged.AddListener([self = eng::Ref<BottomMenu>(this)](int) {
        if (self) self->OnChange();
    });
    // Marks the page already showing, without waiting for a first change.
    OnChange();
}

void BottomMenu::OnChange() {
    if (snapScroll) ActiveButton(snapScroll->currentPage() + 1);
}

void BottomMenu::ActiveButton(int id) {
    const int n = static_cast<int>(Buttons.size());
    if (id < 1 || id > n) return;
    // 1. The pager reports the change back (OnChange), which lands here again
    //    for the page already current and so changes nothing further.
    if (snapScroll) snapScroll->GoToPage(id - 1);
    // 2.
    ButtonActive = id - 1;
    Resize = resizeMain = resiseOther = true;
    // 3.
    for (int i = 0; i < static_cast<int>(AnimatorButtons.size()); ++i)
        if (eng::Animator* a = AnimatorButtons[static_cast<std::size_t>(i)].get()) a->SetBool(kActive, i == ButtonActive);
    // 4.
    for (auto& image : buttonGraph)
        if (image) image->color = Norm;
    if (ButtonActive < static_cast<int>(buttonGraph.size()))
        if (eng::Image* image = buttonGraph[static_cast<std::size_t>(ButtonActive)].get()) image->color = Tap;
}

void BottomMenu::Update() {
    if (!Resize) return;
    const float step = eng::Time::unscaledDeltaTime() * speed;
    const float tolerance = 10.0f + offsetWidth;
    bool othersDone = true;
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        eng::RectTransform* r = RectOf(Buttons[static_cast<std::size_t>(i)]);
        if (!r) continue;
        if (i == ButtonActive) {
            if (resizeMain && Approach(r->sizeDelta.x, MaxSize, step, tolerance)) resizeMain = false;
        } else if (resiseOther) {
            // Approach stands left of && so that it runs for each button; the other way round, the
            // first unfinished one would freeze those after it.
            othersDone = Approach(r->sizeDelta.x, MinSize, step, tolerance) && othersDone;
        }
    }
    if (resiseOther && othersDone) resiseOther = false;
    if (!resizeMain && !resiseOther) Resize = false;
}

void BottomTabLook::Update() {
    eng::Text* t = label.get();
    eng::Animator* a = animator.get();
    if (!t || !a) return;
    if (baseFontSize <= 0.0f) baseFontSize = t->fontSize;
    const float goal = a->GetBool(BottomMenu::kActive) ? 1.0f : 0.0f;
    // Covers a share of the gap that depends on elapsed time, not on frame count: about 63% in 0.1
    // s.
    lift_ += (goal - lift_) * (1.0f - std::exp(-10.0f * eng::Time::unscaledDeltaTime()));
    if (std::fabs(goal - lift_) < 0.01f) lift_ = goal;
    t->fontSize = baseFontSize * (1.0f + 0.12f * lift_);
    if (auto* r = t->transform()->asRect()) r->anchoredPosition.y = 8.0f * lift_;
}

} // namespace dl
