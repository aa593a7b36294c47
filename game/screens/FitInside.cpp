/*
 * Recomputes each frame the even scale, at most 1, that fits a widget into its bounds or parent.
 */
#include "game/screens/FitInside.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dl::ui {

float FitInside::ScaleToFit(float width, float height, float roomWidth, float roomHeight, float margin) {
    float scale = 1.0f;
    // Width 1000 in a room of 900 with margin 24 gives 852 / 1000 = 0.852. The floor of 1 keeps
    // the scale above zero when the margins eat up the room.
    if (width > 0.0f) scale = std::min(scale, std::max(roomWidth - 2.0f * margin, 1.0f) / width);
    if (height > 0.0f) scale = std::min(scale, std::max(roomHeight - 2.0f * margin, 1.0f) / height);
    return scale;
}

void FitInside::LateUpdate() {
    auto* rt = transform()->asRect();
    if (!rt) return;
    const eng::RectTransform* room = bounds ? bounds.get() : rt->parentRect();
    if (!room) return;
    const eng::Rect own = rt->rect();
    const eng::Rect space = room->rect();
    const float s = ScaleToFit(own.width, own.height, space.width, space.height, margin);
    const eng::Vec3 now = rt->localScale();
    if (now.x != s || now.y != s) rt->SetLocalScale({s, s, 1.0f});
}

}  // namespace dl::ui
