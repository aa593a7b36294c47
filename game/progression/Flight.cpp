#include "game/progression/Flight.h"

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

} // namespace dl::flight
