/*
 * Moves a shot by a fixed distance per physics step toward a stored point and deals its damage on
 * contact. Awake scales the speed, takes a first target and sets the collider layers from
 * fraction, so fraction has to be set by then. FixedUpdate refreshes the point and removes shots
 * that have passed their targets, while contact leads through OnTriggerEnter to Explosion.
 */
#include "game/combat/Bullet.h"

#include "engine/core/Physics.h"
#include "engine/core/World.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"

#include <algorithm>

namespace dl {

namespace {
constexpr float kHomingDepth = 130.0f;   // home in beyond this depth, fly straight before it
constexpr float kEnemyShotEnd = 70.0f;   // an enemy shot has passed the dragon (at 100)
constexpr float kDragonShotEnd = 300.0f; // a dragon shot has passed the enemies (at 240..250)
constexpr float kAimBehind = 50.0f;      // enemy shots aim this far behind the dragon
} // namespace

void Bullet::Awake() {
    thisT = transform();
    if (speed == 0.0f) speed = 1.0f;
    // Shots speed up with the track, but by no more than half: a speed of 3 becomes 3.6 at a track
    // speed of 1.2 and 4.5 at 2.
    speed *= std::clamp(PlayerController::SpeedJobects, 1.0f, 1.5f);
    if (fraction == Fraction::Enemys) {
        if (eng::Transform* d = PlayerController::transformThis) Target = d->position();
    } else if (eng::Transform* t = Targt) {
        Target = t->position();
    }
    const int layer = fraction == Fraction::Dragons ? CombatLayers::DragonShot : CombatLayers::EnemyShot;
    for (eng::Collider* c : GetComponentsInChildren<eng::Collider>(true)) c->gameObject()->layer = layer;
}

void Bullet::FixedUpdate() {
    eng::Transform* t = transform();
    const float z = t->position().z;
    eng::Transform* targt = Targt;
    if (z < kHomingDepth) {
        t->SetPosition(eng::MoveTowards(t->position(), Target, speed));
        // An enemy shot keeps its last point here. A dragon shot still refreshes its own, but
        // after moving, so the new point counts from the next step.
        if (fraction == Fraction::Dragons && targt) Target = targt->position();
    } else {
        if (fraction == Fraction::Enemys) {
            // With the dragon at depth 100 the aim point lies at 50, beyond the removal depth of
            // 70; aimed at the dragon itself, a missed shot would stop there and never be removed.
            if (eng::Transform* d = PlayerController::transformThis) Target = d->position() - eng::Vec3{0.0f, 0.0f, kAimBehind};
        } else if (targt) {
            Target = targt->position();
        }
        t->SetPosition(eng::MoveTowards(t->position(), Target, speed));
    }
    const float nz = t->position().z;
    if ((fraction == Fraction::Enemys && nz <= kEnemyShotEnd) || (fraction == Fraction::Dragons && nz > kDragonShotEnd))
        world().Destroy(gameObject());
}

void Bullet::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* hit = other.gameObject();
    if (hit->layer == CombatLayers::Obstacle) {
        Explosion();
        return;
    }
    if (fraction == Fraction::Enemys) {
        if (PlayerController* pc = other.GetComponentInParent<PlayerController>(true)) {
            pc->TakeDamage(damage);
            Explosion();
        }
    } else if (Enemy* e = other.GetComponentInParent<Enemy>(true)) {
        e->TakeDamage(damage);
        Explosion();
    }
}

void Bullet::Explosion() {
    // FixedUpdate keeps running until the object is destroyed; zero speed makes its MoveTowards
    // hold the shot in place.
    speed = 0.0f;
    exploded = true;
    if (BulletParticle) BulletParticle->Stop();
    if (ExplosionParticle) ExplosionParticle->SetActive(true);
    world().Destroy(gameObject(), 2.0f);
}

} // namespace dl
