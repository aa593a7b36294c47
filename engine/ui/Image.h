#pragma once
// Image — a rectangle drawn with a colour and an optional sprite (icon name),
// optionally only partly filled (health bars, gauges, radial timers).
//
//   auto* bar = obj->AddComponent<eng::Image>();
//   bar->sprite = "bar_fill";
//   bar->color = eng::Color::FromBytes(255, 80, 40);
//   bar->fillMethod = eng::Image::FillMethod::Horizontal;
//   bar->fillAmount = health / maxHealth;     // clamped to 0..1
//
// The fill is drawing only: touches hit the whole rect. fillOrigin picks the
// side the fill grows from (Horizontal: 0 left, 1 right; Vertical: 0 bottom,
// 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left).
#include "engine/ui/Graphic.h"

#include <string>

namespace eng {

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // empty: a plain coloured rect
    FillMethod fillMethod = FillMethod::Horizontal;
    Fraction fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

} // namespace eng
