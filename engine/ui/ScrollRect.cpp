/*
 * Scrolls a content rect inside a view by writing the content's anchored position. Bounds measures
 * both in the view's own space, and CalculateOffset uses that to say how far a proposed move would
 * leave an edge of the view uncovered. Drag and wheel events and LateUpdate build a position,
 * correct it according to the movement type and hand it to SetContentPosition, which notifies
 * listeners. While dragging, LateUpdate also measures the content's velocity, which carries the
 * glide after release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"

#include <cmath>

namespace eng {

namespace {

// How far an overscrolled content is allowed to stretch: it resists more the
// further it goes, never passing the view's own size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // In a view of 1000, pulling 100 past the edge shows about 52 and pulling 1000 shows about
    // 355.
    return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           Sign(overStretching);
}

bool AxisOn(const ScrollRect& s, int axis) { return axis == 0 ? s.horizontal : s.vertical; }

} // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport) return v;
    return transform() ? transform()->asRect() : nullptr;
}

void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* v = View();
    RectTransform* c = content;
    // The view's layout is walked once and serves the content (usually its
    // child) and both corners: this runs every frame for every list.
    RectTransform::Frame viewFrame;
    view = Rect{};
    if (v) v->Layout(viewFrame, view);
    if (!c || !v) {
        // With equal rects nothing is hidden and no correction is due, so callers need no case of
        // their own for a missing content.
        contentBounds = view;
        return;
    }
    RectTransform::Frame contentFrame;
    Rect own;
    // LayoutUnder is right only when the view is the nearest RectTransform above the content;
    // otherwise the content needs its own full walk.
    if (c->parentRect() == v) c->LayoutUnder(viewFrame, view, contentFrame, own);
    else c->Layout(contentFrame, own);
    const Vec2 wa = contentFrame.Apply(own.min()), wb = contentFrame.Apply(own.max());
    const Rect world = Rect::MinMax(glm::min(wa, wb), glm::max(wa, wb));
    // Back in the view's own space, so the view's scale on the canvas cancels out.
    const Vec2 a = viewFrame.ToLocal(world.min()), b = viewFrame.ToLocal(world.max());
    contentBounds = Rect::MinMax(glm::min(a, b), glm::max(a, b));
    // Content smaller than the view is treated as view-sized, grown about the
    // content's pivot, so it rests where its pivot puts it.
    for (int axis = 0; axis < 2; ++axis) {
        // A content 200 high in a view of 600 has an excess of 400. With pivot y 1 its bottom
        // drops by 400 and its top stays put. Afterwards the bounds are at least as large as the
        // view on both axes, so only one edge at a time can be uncovered, which CalculateOffset
        // relies on.
        const float excess = view.size()[axis] - contentBounds.size()[axis];
        if (excess > 0.0f) {
            const float grow = excess;
            if (axis == 0) {
                contentBounds.x -= grow * c->pivot.x;
                contentBounds.width += grow;
            } else {
                contentBounds.y -= grow * c->pivot.y;
                contentBounds.height += grow;
            }
        }
    }
}

// Returns the correction to add after moving the content by delta, or zero where the view stays
// covered. With the view at 0 to 600 and the content at 0 to 1000, a delta of 30 puts the low edge
// at 30 and returns -30. The small tolerance keeps rounding from counting as a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, bounds;
    Bounds(view, bounds);
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(*this, axis)) continue;
        const float lo = bounds.min()[axis] + delta[axis];
        const float hi = bounds.max()[axis] + delta[axis];
        if (lo > view.min()[axis] + 0.001f) offset[axis] = view.min()[axis] - lo;
        else if (hi < view.max()[axis] - 0.001f) offset[axis] = view.max()[axis] - hi;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content;
    if (!c) return;
    // A switched-off axis keeps its present coordinate, whatever the caller computed for it.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p != c->anchoredPosition) {
        c->anchoredPosition = p;
        onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::NormalizedPosition(int axis) const {
    Rect view, bounds;
    Bounds(view, bounds);
    const float hidden = bounds.size()[axis] - view.size()[axis];
    if (hidden <= 0.001f) return view.min()[axis] > bounds.min()[axis] + 0.001f ? 1.0f : 0.0f;
    // 0 means the low edges meet and 1 the high edges: a view of 0 to 600 over content from -100
    // to 900 gives 100 / 400 = 0.25. Overscrolled content gives values outside 0 to 1.
    return (view.min()[axis] - bounds.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content;
    if (!c) return;
    Rect view, bounds;
    Bounds(view, bounds);
    const float hidden = bounds.size()[axis] - view.size()[axis];
    if (hidden <= 0.001f) return;
    // The inverse of NormalizedPosition: 0.25 with 400 hidden puts the content's low edge 100
    // below the view's. Clamping the value rules out overscroll.
    const float wantedMin = view.min()[axis] - Clamp01(value) * hidden;
    Vec2 p = c->anchoredPosition;
    p[axis] += wantedMin - bounds.min()[axis];
    if (std::fabs(p[axis] - c->anchoredPosition[axis]) > 0.01f) {
        c->anchoredPosition = p;
        // Stops the glide on this axis, which would otherwise carry the content away from the
        // position just set.
        velocity[axis] = 0.0f;
        onValueChanged.Invoke(normalizedPosition());
    }
}

// Ends any running glide before a drag begins, so old speed does not mix into the new one.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content;
    if (!v || !c || !isActiveAndEnabled()) return;
    // Start from where the pointer was before this event's movement, so the
    // move that began the drag is not lost.
    pointerStartLocal_ = v->CanvasToLocal(e.position - e.delta);
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content;
    if (!dragging_ || !v || !c || !isActiveAndEnabled()) return;
    const Vec2 pointerDelta = v->CanvasToLocal(e.position) - pointerStartLocal_;
    // Worked out from the start of the drag, not from the last event, so edge corrections do not
    // pile up and the content follows the pointer again when it turns back.
    Vec2 position = contentStart_ + pointerDelta;
    const Vec2 offset = CalculateOffset(position - c->anchoredPosition);
    // This puts the content exactly on the edge, where Clamped leaves it. Elastic then gives part
    // of the overshoot back: 100 too far in a view of 1000 has offset -100 and ends about 52 past
    // the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view, bounds;
        Bounds(view, bounds);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view.size()[axis]);
    }
    SetContentPosition(position);
}

// The velocity is kept, so LateUpdate can go on with it as inertia.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content;
    if (!c || !isActiveAndEnabled()) return;
    Vec2 delta = e.scrollDelta;
    // Wheel notches move the content opposite to "up" so the list scrolls down.
    delta.y *= -1.0f;
    // A list that scrolls on one axis also answers to the other wheel axis when that movement is
    // the stronger.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    Vec2 position = c->anchoredPosition + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = Vec2(0.0f);
    // Forgets the old sample, so a move made while disabled is not read as speed afterwards.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content;
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The velocity below is divided by dt, so a frame without elapsed time is skipped.
    if (dt <= 0.0f) return;
    const Vec2 offset = CalculateOffset(Vec2(0.0f));

    if (!dragging_ && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
        Vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                // The target is the present position plus the offset, which is where the edge
                // meets the view. The lower bound keeps the smoothing time above zero.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            std::fmax(elasticity, 0.001f), dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity[axis] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a speed of 1000 falls to 100 in a second. Decay alone does not end, so
                // speeds below 1 are set to zero.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }

    if (dragging_ && inertia && hasPrev_) {
        const Vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // Blends in a sixth of the newest speed at 60 frames per second, and all of it once dt
        // reaches 0.1 s. One jerky frame therefore counts for little, and holding the pointer
        // still before release lets the speed die away.
        velocity = glm::mix(velocity, newVelocity, Clamp01(dt * 10.0f));
    }
    // Sampled outside drags too, so the first frame of a drag has a recent position to measure
    // from.
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

} // namespace eng
