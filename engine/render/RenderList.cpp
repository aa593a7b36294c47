/*
 * Turns the current state of a World into sorted lists of draws for its main camera.
 * BuildRenderList settles the camera first, because its position and forward direction feed the
 * distances that the later sorts use. It then walks the world once per component type, turning
 * enabled components into small draw records. The sun starts from the render settings and is
 * overridden by the brightest directional light. The records hold raw pointers to meshes,
 * materials, sprites and particle systems, so the list owns none of them.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

// Resets the camera pointer and the vectors only; the camera data, clear colour and sun keep their
// values until BuildRenderList overwrites them.
void RenderList::Clear() {
    cameraComponent = nullptr;
    opaque.clear();
    transparent.clear();
    sprites.clear();
    particles.clear();
    pointLights.clear();
}

bool BuildRenderList(World& world, const Graphics& graphics, int targetWidth, int targetHeight, RenderList& out) {
    out.Clear();
    Camera* camera = Camera::Main(world);
    if (!camera) return false;
    out.cameraComponent = camera;
    out.camera = camera->MakeCameraData(targetWidth, targetHeight);
    out.clearWithSky = camera->clearFlags == CameraClearFlags::Skybox;
    out.clearColor = camera->backgroundColor;
    const Vec3 eye = out.camera.position;
    const Vec3 forward = camera->transform()->forward();

    world.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
        if (!r->enabled || !r->mesh || r->mesh->indices.empty()) return;
        MeshDraw d;
        d.mesh = r->mesh.get();
        d.material = r->material.get();
        d.model = r->transform()->localToWorldMatrix();
        // Depth along the view direction, not straight-line distance: an origin 3 to the side and
        // 4 ahead gives 4, not 5. It is negative behind the camera, and such objects still go into
        // the list.
        d.distance = glm::dot(Vec3(d.model[3]) - eye, forward);
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
        (d.material && d.material->transparent ? out.transparent : out.opaque).push_back(d);
    });
    // A draw without a material sorts as queue 2000. Within one queue, comparing material pointers
    // brings equal materials together; the order between different materials has no meaning.
    std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        const int qa = a.material ? a.material->renderQueue : 2000, qb = b.material ? b.material->renderQueue : 2000;
        if (qa != qb) return qa < qb;
        return a.material < b.material;
    });
    // Materials are dereferenced unchecked because a draw without one goes to the opaque list. The
    // queue outranks distance: queue 3000 at depth 5 comes before queue 3100 at depth 50.
    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) {
        const int qa = a.material->renderQueue, qb = b.material->renderQueue;
        if (qa != qb) return qa < qb;
        return a.distance > b.distance;
    });

    const Quat cameraRotation = camera->transform()->rotation();
    world.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
        if (!s->enabled) return;
        SpriteDraw d;
        d.sprite = s;
        const Transform* t = s->transform();
        Mat4 placed = t->localToWorldMatrix();
        if (s->billboard) {  // keep position and scale, take the camera's rotation
            Mat4 facing = glm::mat4_cast(cameraRotation);
            facing[3] = placed[3];
            const Vec3 scale = t->lossyScale();
            // Scaling the three rotation columns gives rotation times scale, and leaves the
            // position in column 3 alone.
            facing[0] *= scale.x;
            facing[1] *= scale.y;
            facing[2] *= scale.z;
            placed = facing;
        }
        // The unit quad: size, pivot and flips applied before the transform.
        Mat4 local(1.0f);
        // A flip negates the scale only, so the picture mirrors about the centre of its quad and
        // not about the pivot.
        local[0][0] = s->size.x * (s->flipX ? -1.0f : 1.0f);
        local[1][1] = s->size.y * (s->flipY ? -1.0f : 1.0f);
        // Shifts the quad so that the pivot lands on the object's origin. With size.x 2 and
        // pivot.x 0 the shift is 1, so the quad spans 0 to 2.
        local[3] = Vec4((0.5f - s->pivot.x) * s->size.x, (0.5f - s->pivot.y) * s->size.y, 0.0f, 1.0f);
        d.model = placed * local;
        d.distance = glm::dot(Vec3(placed[3]) - eye, forward);
        out.sprites.push_back(d);
    });
    std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder) return a.sprite->sortingOrder < b.sprite->sortingOrder;
        return a.distance > b.distance;
    });

    world.ForEachObjectOfType<ParticleSystem>([&](ParticleSystem* p) {
        if (!p->enabled || p->particleCount() == 0) return;
        ParticleDraw d;
        d.system = p;
        // Other simulation spaces keep the identity matrix that ParticleDraw starts with.
        if (p->simulationSpace == SimulationSpace::Local) d.toWorld = p->transform()->localToWorldMatrix();
        out.particles.push_back(d);
    });

    const RenderSettings& rs = graphics.renderSettings;
    // A fresh SunLight has shadows off, so the sun taken from the settings casts none.
    out.sun = SunLight{};
    out.sun.direction = Normalized(rs.sunDirection);
    out.sun.color = rs.sunColor;
    out.sun.intensity = rs.sunIntensity;
    const Light* brightest = nullptr;
    world.ForEachObjectOfType<Light>([&](Light* l) {
        if (!l->enabled) return;
        if (l->type == LightType::Directional) {
            // The strict comparison keeps the first light found on a tie: intensities 1, 3, 3 pick
            // the second light. The other directional lights add nothing to the list.
            if (!brightest || l->intensity > brightest->intensity) brightest = l;
        } else {
            out.pointLights.push_back({l->transform()->position(), l->color, l->intensity, l->range});
        }
    });
    const QualityPreset& preset = graphics.quality.current();
    if (brightest) {
        out.sun.direction = brightest->direction();
        out.sun.color = brightest->color;
        out.sun.intensity = brightest->intensity;
        out.sun.shadows = brightest->shadows && preset.shadows;
    }
    out.sun.shadowDistance = preset.shadowDistance;
    out.sun.shadowResolution = preset.shadowResolution;
    // Sorting has to come before the cut below, so that the lights dropped are the farthest from
    // the eye. Intensity and range play no part.
    std::sort(out.pointLights.begin(), out.pointLights.end(), [&](const PointLightDraw& a, const PointLightDraw& b) {
        return glm::length(a.position - eye) < glm::length(b.position - eye);
    });
    if (out.pointLights.size() > RenderList::kMaxPointLights) out.pointLights.resize(RenderList::kMaxPointLights);
    return true;
}

} // namespace eng
