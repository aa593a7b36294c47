#pragma once
// ProjectileModel — shots with their trails and explosions.
//
//   using namespace dl::content;
//   eng::Template fire = MakeProjectileTemplate("EnemyFireball", dl::Fraction::Enemys, 0.0f,
//                                               FireballStyle(eng::Color::FromBytes(255, 120, 30)));
//   eng::Template bolt = MakeProjectileTemplate("LightPrefab", dl::Fraction::Dragons, 4.0f, LightningStyle());
//   eng::GameObject* boom = AddExplosion(world, node, eng::Color::red);   // inactive until shown
//
// A projectile template builds: a Bullet (fraction; speed in units per
// physics step, 0 leaves it to the shooter), a trigger SphereCollider (the
// Bullet puts it on its fraction's layer), the glowing core mesh, a trail
// `BulletParticle` (world-space particles left behind as it flies) and an
// inactive `ExplosionParticle` child whose burst plays when the Bullet shows
// it. ProjectileLook hides the core once the shot has exploded, so only the
// blast and the fading trail are left for the 2 s the shot lingers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"

namespace dl::content {

enum class ProjectileShape { Orb, Bolt, Gem };

struct ProjectileStyle {
    ProjectileShape shape = ProjectileShape::Orb;
    eng::Color core = eng::Color::white;   // the body of the shot (emissive)
    eng::Color trail = eng::Color::white;  // trail and blast particles
    float size = 0.8f;                     // radius of the core
};

ProjectileStyle FireballStyle(const eng::Color& color);
ProjectileStyle VenomStyle();
ProjectileStyle LightningStyle();
ProjectileStyle EmeraldStyle();

eng::Template MakeProjectileTemplate(const std::string& name, Fraction fraction, float speed,
                                     const ProjectileStyle& style);

// A looping world-space trail on `object` (rate per second of game time).
eng::ParticleSystem* AddTrail(eng::GameObject& object, const eng::Color& color, float size, float rate = 70.0f);
// An inactive child that bursts into sparks when it is shown.
eng::GameObject* AddExplosion(eng::World& world, eng::Transform* parent, const eng::Color& color, float size = 1.0f);

class ProjectileLook : public eng::Component {
public:
    eng::Ref<Bullet> bullet;
    eng::Ref<eng::MeshRenderer> core;
    void LateUpdate() override;
};

} // namespace dl::content
