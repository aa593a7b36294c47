#pragma once
// FitInside — shrinks a widget (and all under it) evenly until it fits a
// bounding rect, so a window or page laid out for the portrait canvas still
// fits a short landscape one; never grows it.
//
//   auto* fit = window->AddComponent<dl::ui::FitInside>();
//   fit->bounds = canvasRect;     // nullptr: the widget's parent
//   fit->margin = 24;             // reference pixels kept free at each side
//
// The scale is set in LateUpdate from the sizes of this frame's layout, about
// the widget's pivot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class RectTransform;
}

namespace dl::ui {

class FitInside : public eng::Component {
public:
    eng::Ref<eng::RectTransform> bounds;
    float margin = 24.0f;

    void LateUpdate() override;
    // The scale that makes `size` fit `room` less the margins (at most 1).
    static float ScaleToFit(float width, float height, float roomWidth, float roomHeight, float margin);
};

}  // namespace dl::ui
