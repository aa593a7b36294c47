#pragma once
// SpriteRenderer — a flat picture (or a plain colour quad) in the scene.
//
//   auto* s = obj->AddComponent<eng::SpriteRenderer>();
//   s->sprite = "glow";                 // a texture in Graphics::textures; "" = colour quad
//   s->color = {1, 0.8f, 0.2f, 0.7f};   // tint and opacity
//   s->size = {2, 2};                   // world units before the transform's scale
//   s->sortingOrder = 5;                // higher draws later (on top)
//   s->billboard = true;                // always faces the camera
//
// The quad lies in the object's local XY plane, facing -Z (toward a camera
// behind it that looks along +Z), around `pivot` (0..1, 0.5 = centre).
// Sprites are drawn after opaque meshes, blended, by sortingOrder and then
// farthest first.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::white;
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    bool billboard = false;
    bool additive = false;  // adds light (glows) instead of covering

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
