#pragma once
// RenderList — one frame's worth of things to draw, gathered from a World.
//
//   eng::RenderList list;
//   if (eng::BuildRenderList(world, eng::Services::graphics(), targetW, targetH, list)) {
//       // list.opaque, list.transparent (back to front), list.sprites,
//       // list.particles, list.sun, list.pointLights, list.camera
//   }
//
// This is the platform-neutral half of rendering: the GL renderer draws a
// list, the headless host builds one per frame so tests can see what would
// be drawn. Pointers in the list stay valid until the world next runs.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class World;
class ParticleSystem;
class SpriteRenderer;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // nullptr: plain white "Lit"
    Mat4 model{1.0f};
    float distance = 0.0f;               // camera to the object's origin
    bool castShadows = true;
    bool receiveShadows = true;
};

struct SpriteDraw {
    const SpriteRenderer* sprite = nullptr;
    Mat4 model{1.0f};  // maps the unit quad (-0.5..0.5 in XY) into the world
    float distance = 0.0f;
};

struct ParticleDraw {
    const ParticleSystem* system = nullptr;
    Mat4 toWorld{1.0f};  // identity for world-space systems
};

struct SunLight {
    Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, unit length
    Color color = Color::white;
    float intensity = 1.0f;
    bool shadows = false;         // the sun casts shadows this frame
    float shadowDistance = 50.0f;
    int shadowResolution = 1024;
};

struct PointLightDraw {
    Vec3 position{0.0f};
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
};

struct RenderList {
    static constexpr std::size_t kMaxPointLights = 4;

    const Camera* cameraComponent = nullptr;
    CameraData camera;
    bool clearWithSky = true;
    Color clearColor = Color::black;
    std::vector<MeshDraw> opaque;       // by material, to save state changes
    std::vector<MeshDraw> transparent;  // farthest first
    std::vector<SpriteDraw> sprites;    // by sortingOrder, then farthest first
    std::vector<ParticleDraw> particles;
    SunLight sun;
    std::vector<PointLightDraw> pointLights;  // nearest first, at most kMaxPointLights

    void Clear();
};

// Fills `out` for the world's main camera (Camera::Main) and a target of
// targetWidth × targetHeight; false (and an empty list) when there is no
// camera.
bool BuildRenderList(World& world, const Graphics& graphics, int targetWidth, int targetHeight, RenderList& out);

} // namespace eng
