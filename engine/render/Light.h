#pragma once
// Light — a directional sun or a point light.
//
//   auto* sun = obj->AddComponent<eng::Light>();
//   sun->type = eng::LightType::Directional;
//   sun->color = eng::Color::FromBytes(255, 244, 214);
//   sun->intensity = 1.1f;
//   obj->transform()->SetLocalRotation(eng::Euler(50, -30, 0));  // shines along its forward (+Z)
//
// Meshes are lit by the brightest active directional light (sun) plus the
// ambient colour of RenderSettings, and by up to four point lights, nearest
// to the camera first, fading to nothing at `range`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;    // point lights
    bool shadows = true;    // directional: casts shadows when the quality preset has them

    // The direction the light travels (its transform's forward).
    Vec3 direction() const;

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
