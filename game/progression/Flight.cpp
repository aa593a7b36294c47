#include "game/progression/Flight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dl::flight {

eng::Vec2 CentreIn(const eng::Transform* of, const eng::Transform* in) {
    const auto* a = dynamic_cast<const eng::RectTransform*>(of);
    const auto* b = dynamic_cast<const eng::RectTransform*>(in);
    if (!a || !b) return {0.0f, 0.0f};
    return b->CanvasToLocal(a->worldRect().center());
}

void Lift(eng::Transform* widget, eng::Transform* take) {
    if (!widget || !take) return;
    const eng::Vec2 start = CentreIn(widget, take);
    widget->SetParent(take, false);
    if (auto* r = dynamic_cast<eng::RectTransform*>(widget)) {
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->anchoredPosition = start;
    }
    widget->SetLocalScale({1.05f, 1.05f, 1.05f});
    for (eng::Image* img : widget->gameObject()->GetComponentsInChildren<eng::Image>(true)) img->raycastTarget = false;
}

void Step(eng::Transform* widget, eng::Vec2 target, float step) {
    auto* r = dynamic_cast<eng::RectTransform*>(widget);
    if (!r) return;
    const eng::Vec2 to = target - r->anchoredPosition;
    const float len = std::sqrt(to.x * to.x + to.y * to.y);
    if (len <= step || len <= 0.0f) r->anchoredPosition = target;
    else r->anchoredPosition = r->anchoredPosition + to * (step / len);
}

void Glide(eng::Transform* widget, eng::Vec2 target, float speed, float dt) {
    auto* r = dynamic_cast<eng::RectTransform*>(widget);
    if (!r || !(dt > 0.0f)) return;
    const eng::Vec2 to = target - r->anchoredPosition;
    const float len = std::sqrt(to.x * to.x + to.y * to.y);
    // Most of the way quickly, slowing into the target, but never below a
    // third of the speed (so it arrives) nor above one and a half times it.
    const float eased = len * (1.0f - std::exp(-14.0f * dt));
    Step(widget, target, std::clamp(eased, speed * dt / 3.0f, speed * dt * 1.5f));
    // Held up off the page while it travels, settling as it arrives.
    const eng::Vec2 left = target - r->anchoredPosition;
    const float lift = 1.05f + 0.08f * std::clamp(std::sqrt(left.x * left.x + left.y * left.y) / 600.0f, 0.0f, 1.0f);
    widget->SetLocalScale({lift, lift, 1.05f});
}

} // namespace dl::flight
