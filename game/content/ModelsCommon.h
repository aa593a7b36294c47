#pragma once
// ModelsCommon — small helpers the procedural models share: a seeded
// generator for shapes, colour shading, placing a mesh on the ground, and
// the few kinds of material the models use.
//
//   ShapeRandom r(seed);  float s = r.Range(0.8f, 1.2f);
//   StandOnGround(mesh);                       // lowest point to y = 0
//   auto m = MakeMaterial("Crack", eng::Color::white, glow);
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/content/MeshOps.h"

namespace dl::content {

// Deterministic numbers for shapes (never the world's generator: building
// content must not change the run's random sequence).
class ShapeRandom {
public:
    explicit ShapeRandom(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    float Value() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

private:
    std::uint32_t state_;
};

inline eng::Color Shade(const eng::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline eng::Color WithAlpha(const eng::Color& c, float a) { return {c.r, c.g, c.b, a}; }

// Moves the mesh up or down so its lowest vertex is at y = 0.
inline void StandOnGround(eng::Mesh& mesh) {
    if (mesh.positions.empty()) return;
    TransformMesh(mesh, TRS({0.0f, -mesh.BoundsMin().y, 0.0f}));
}

inline eng::MaterialPtr MakeMaterial(std::string name, const eng::Color& color,
                                     const eng::Color& emission = eng::Color::black) {
    auto m = std::make_shared<eng::Material>(std::move(name), "Lit");
    m->color = color;
    m->emission = emission;
    m->transparent = color.a < 1.0f;
    return m;
}

} // namespace dl::content
