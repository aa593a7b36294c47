/*
 * Turns a ProjectileStyle into a template that assembles complete shots. CoreMesh and MakeMaterial
 * run once when the template is made; the stored function then runs per spawn, hanging a renderer,
 * collider, Bullet, trail and blast on a new object. Afterwards ProjectileLook polls the Bullet's
 * exploded flag and switches off the core's renderer.
 */
#include "game/content/ProjectileModel.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Physics.h"
#include "game/content/MeshBuilder.h"
#include "game/content/ModelsCommon.h"

namespace dl::content {
using eng::Color;
using eng::Mesh;
using eng::Vec3;

namespace {

Mesh CoreMesh(const ProjectileStyle& s) {
    switch (s.shape) {
        case ProjectileShape::Bolt: {
            // A jagged streak of light, long along the flight (+Z).
            Mesh m;
            const float r = s.size;
            // Cones are built along +Y, so the two quarter turns lay them along Z, pointing
            // opposite ways with their bases meeting at the origin. For a size of 1 the bolt is 5
            // units long.
            Merge(m, MakeCone(r * 0.5f, r * 2.5f, 4, s.core), TRS({0.0f, 0.0f, 0.0f}, eng::Euler(90.0f, 0.0f, 0.0f)));
            Merge(m, MakeCone(r * 0.5f, r * 2.5f, 4, s.core), TRS({0.0f, 0.0f, 0.0f}, eng::Euler(-90.0f, 0.0f, 0.0f)));
            // At 0.6 r this is a little wider than the cones' 0.5 r, so it sits over their join.
            Merge(m, MakeIcosphere(r * 0.6f, 0, Color::white));
            return m;
        }
        case ProjectileShape::Gem: {
            // Both profile ends lie on the axis, so the turned shape closes into two six-sided
            // pyramids, 12 triangles, without caps.
            Mesh m = MakeLathe({{0.0f, 0.0f}, {s.size, s.size}, {0.0f, s.size * 2.0f}}, 6, s.core);
            // The lathe stands from 0 to twice the size; once laid along Z it is shifted back by
            // one size, so the gem is centred on the object.
            TransformMesh(m, TRS({0.0f, 0.0f, -s.size}, eng::Euler(90.0f, 0.0f, 0.0f)));
            return m;
        }
        case ProjectileShape::Orb:
        default: {
            Mesh m = MakeIcosphere(s.size, 1, s.core);
            Merge(m, MakeIcosphere(s.size * 0.55f, 0, Color::white), TRS({0.0f, 0.0f, -s.size * 0.3f}));
            return m;
        }
    }
}

} // namespace

ProjectileStyle FireballStyle(const Color& color) {
    // The trail is the given colour multiplied per channel, which warms it: (1, 0.5, 0.2) becomes
    // (1, 0.375, 0.06).
    return {ProjectileShape::Orb, color, Color{1.0f, 0.75f, 0.3f, 1.0f} * color, 0.8f};
}
ProjectileStyle VenomStyle() {
    return {ProjectileShape::Orb, Color::FromBytes(120, 255, 60), Color::FromBytes(80, 200, 40), 0.7f};
}
ProjectileStyle LightningStyle() {
    return {ProjectileShape::Bolt, Color::FromBytes(170, 220, 255), Color::FromBytes(120, 190, 255), 1.0f};
}
ProjectileStyle EmeraldStyle() {
    return {ProjectileShape::Gem, Color::FromBytes(40, 230, 120), Color::FromBytes(60, 255, 150), 1.0f};
}

eng::ParticleSystem* AddTrail(eng::GameObject& object, const Color& color, float size, float rate) {
    auto* ps = object.AddComponent<eng::ParticleSystem>();
    ps->loop = true;
    ps->playOnAwake = true;
    ps->duration = 1.0f;
    ps->rateOverTime = rate;
    ps->shape = eng::ParticleShape::Sphere;
    ps->shapeRadius = size * 0.4f;
    ps->startSpeed = {0.0f, 0.6f};
    ps->startLifetime = {0.25f, 0.45f};
    ps->startSize = {size * 0.8f, size * 1.3f};
    ps->startColor = color;
    ps->colorOverLifetimeEnd = Color::clear;
    ps->sizeOverLifetimeEnd = 0.2f;
    ps->simulationSpace = eng::SimulationSpace::World;  // left behind: a trail
    ps->additive = true;
    // The default rate of 70 with lives up to 0.45 s keeps about 32 particles alive at most, well
    // under this cap. Rates near 178 and above can reach it.
    ps->maxParticles = 80;
    return ps;
}

eng::GameObject* AddExplosion(eng::World& world, eng::Transform* parent, const Color& color, float size) {
    eng::GameObject* o = world.CreateObject("Explosion", parent);
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = true;  // plays when the Bullet shows the object
    ps->duration = 0.6f;
    ps->rateOverTime = 0.0f;
    // With a rate of zero only these bursts emit; 36 + 14 = 50 particles fit under the limit of
    // 60.
    ps->bursts = {{0.0f, 36}, {0.08f, 14}};
    ps->shape = eng::ParticleShape::Sphere;
    ps->shapeRadius = 0.3f * size;
    // Speed, radius and particle size grow with size while lifetimes do not, so a larger blast
    // spreads further in the same time.
    ps->startSpeed = {5.0f * size, 16.0f * size};
    ps->startLifetime = {0.25f, 0.6f};
    ps->startSize = {0.6f * size, 1.4f * size};
    ps->startColor = color;
    ps->colorOverLifetimeStart = Color::white;
    ps->colorOverLifetimeEnd = Color{0.6f, 0.25f, 0.1f, 0.0f};
    ps->sizeOverLifetimeEnd = 0.3f;
    ps->gravityModifier = 0.3f;
    ps->additive = true;
    ps->maxParticles = 60;
    // Comes last, so the system is fully set up before the object can be shown.
    o->SetActive(false);
    return o;
}

eng::Template MakeProjectileTemplate(const std::string& name, Fraction fraction, float speed,
                                     const ProjectileStyle& style) {
    // One mesh and one material are shared by all shots of this template; changing either through
    // one shot changes the others too.
    auto mesh = std::make_shared<Mesh>(CoreMesh(style));
    mesh->name = name;
    // The base colour stays white because the vertex colours already carry the tint. Its alpha of
    // 1 also makes the material opaque.
    auto material = MakeMaterial(name, Color::white, Shade(style.core, 0.85f));
    // Captures by value, so the name and style live on in the template after the caller's
    // arguments are gone.
    return eng::Template(
        [=](eng::World& w) {
            eng::GameObject* o = w.CreateObject(name);
            auto* r = o->AddComponent<eng::MeshRenderer>();
            r->mesh = mesh;
            r->material = material;
            r->castShadows = false;
            auto* col = o->AddComponent<eng::SphereCollider>();
            col->isTrigger = true;
            col->radius = style.size * 1.5f;  // a little generous: shots should feel like they land
            auto* b = o->AddComponent<Bullet>();
            b->fraction = fraction;
            b->speed = speed;
            b->BulletParticle = AddTrail(*o, style.trail, style.size);
            // Parented to the shot, so the blast appears wherever the shot has got to.
            b->ExplosionParticle = AddExplosion(w, o->transform(), style.trail, style.size * 1.2f);
            auto* look = o->AddComponent<ProjectileLook>();
            look->bullet = b;
            look->core = r;
            return o;
        },
        name);
}

// Tests both references before use, as either may be empty. Only the renderer is disabled; the
// object stays active, so trail and blast go on. Repeating this every frame changes nothing
// further.
void ProjectileLook::LateUpdate() {
    Bullet* b = bullet;
    if (b && b->exploded)
        if (eng::MeshRenderer* c = core) c->enabled = false;
}

} // namespace dl::content
