#pragma once
// Bullet — a projectile of the dragon or of an enemy.
//
//   auto* b = shot->AddComponent<dl::Bullet>();   // in the projectile template
//   b->fraction = dl::Fraction::Dragons;  b->speed = 3;   // units per physics step
//   // the shooter, after Instantiate: b->damage = 25; b->Targt = enemy->shootDir;
//
// A projectile homes in while it is far (depth 130 and beyond) and flies
// straight toward its last target point from there on: an enemy shot aims at
// the dragon's position 50 units behind it, so it passes and is removed at
// depth 70; a dragon shot follows its target's muzzle and is removed beyond
// depth 300. On contact with an obstacle it explodes; an enemy shot touching
// the dragon or a dragon shot touching an enemy deals its damage and explodes.
// An exploded projectile stands still for 2 s (and still reacts) before it goes.
// Layers: CombatLayers::DragonShot / EnemyShot (set by Awake from `fraction`).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace dl {

enum class Fraction { Dragons = 0, Enemys = 1 };

class Bullet : public eng::Component {
public:
    Fraction fraction = Fraction::Dragons;
    float damage = 0.0f;
    float speed = 0.0f;                      // per physics step
    eng::Ref<eng::ParticleSystem> BulletParticle;
    eng::Ref<eng::GameObject> ExplosionParticle;
    eng::Ref<eng::Transform> thisT;
    eng::Vec3 Target{0.0f};
    eng::Ref<eng::Transform> Targt;          // homing target (dragon shots)
    bool exploded = false;

    void Explosion();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
};

} // namespace dl
