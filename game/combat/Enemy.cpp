/*
 * Steers an enemy to its hover place, pairs it with another one from the shared enemy table and
 * fires at the dragon on a timer. Each FixedUpdate handles death and the rocket first, then
 * pairing, movement and the speed for the next step, and last the firing. TakeDamage leads to
 * DeadEnemy, whose isDead flag turns later steps into a fall. Track speed and the dragon's state
 * come from PlayerController's static members.
 */
#include "game/combat/Enemy.h"

#include "engine/core/Time.h"
#include "game/combat/Bullet.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"
#include "game/events/RunEvents.h"

#include <algorithm>

namespace dl {

namespace {
constexpr float kHoverDepth = 250.0f;   // a leader's depth
constexpr float kFollowerDepth = 240.0f; // a follower that lost the lead at pairing
// Deeper than both hover depths, so leader and follower alike can fire once in place.
constexpr float kFireDepth = 260.0f;
constexpr float kHoverSpeed = 0.3f;     // per physics step once in place

float DragonX() {
    eng::Transform* t = PlayerController::transformThis;
    return t ? t->position().x : 0.0f;
}
} // namespace

void Enemy::Awake() {
    speed = PlayerController::SpeedJobects;
    zorder = kHoverDepth;
    thisT = transform();
    if (StartRotate) transform()->Rotate(eng::kVec3Up, fr, eng::Space::World);
}

// Takes the first other enemy in the table as partner and sets the roles on both sides. With the
// dragon at x 0, this enemy at 10 and the other at -20, this one leads. Only the calling enemy's
// zorder can change; a partner made follower here keeps its depth.
void Enemy::CheckDistance() {
    ken.reset();
    for (const auto& slot : PlayerController::enemy) {
        Enemy* e = slot;
        if (e && e != this) {
            ken = e;
            break;
        }
    }
    Enemy* other = ken;
    if (!other) {
        PrioritiMove = true;
        return;
    }
    const float dragonX = DragonX();
    const float own = transform()->position().x;
    const float theirs = other->transform()->position().x;
    if (AbsDistance(dragonX, own) < AbsDistance(dragonX, theirs)) {
        PrioritiMove = true;
        other->PrioritiMove = false;
    } else {
        zorder = kFollowerDepth;
        PrioritiMove = false;
        other->PrioritiMove = true;
    }
}

void Enemy::FixedUpdate() {
    eng::Transform* t = transform();
    const eng::Vec3 p = t->position();
    if (isDead) {
        // Falls straight down at double speed, and the early return keeps a dead enemy from
        // pairing or firing.
        t->SetPosition(eng::MoveTowards(p, eng::Vec3{p.x, -100.0f, kHoverDepth}, 2.0f * speed));
        return;
    }
    if (PlayerController::Rocket) {
        t->SetPosition(eng::MoveTowards(p, eng::Vec3{90.0f, y, kHoverDepth}, 2.0f * speed));
        return;
    }

    // Pairing.
    Enemy* partner = ken;
    if (!partner) CheckDistance();
    else if (partner->Health > 0.0f) dist = AbsDistance(p.x, partner->transform()->position().x);
    else PrioritiMove = true;
    partner = ken;

    // Movement.
    if (PrioritiMove || !partner) {
        t->SetPosition(eng::MoveTowards(p, eng::Vec3{DragonX(), y, kHoverDepth}, speed));
    } else {
        const float kenX = partner->transform()->position().x;
        // More than 5 units away sideways, the follower closes in on its partner's x. Once near,
        // the last branch keeps its own x and settles 3 units lower, at 9 for a hover height of
        // 12.
        if (dist > 5.0f) t->SetPosition(eng::MoveTowards(p, eng::Vec3{kenX, y, zorder}, speed));
        else if (p.x > kenX + 5.0f) t->SetPosition(eng::MoveTowards(p, eng::Vec3{97.0f, y - 3.0f, zorder}, speed / 3.0f));
        else t->SetPosition(eng::MoveTowards(p, eng::Vec3{p.x, y - 3.0f, zorder}, speed / 2.0f));
    }

    // Speed for the next step: a low enemy climbs at least 2 units per step.
    const float s = PlayerController::SpeedJobects;
    speed = t->position().y < y ? std::max(s, 2.0f) : s;

    if (t->position().z < kFireDepth) {
        // The timer runs only within firing depth, so the first shot also waits a full reload: at
        // 0.8 s and 0.02 s steps, about 40 steps.
        if (f > ReloadSpeed) {
            f = 0.0f;
            ShootPlayer();
        } else {
            f += eng::Time::fixedDeltaTime();
        }
        // Replaces the speed chosen above, so an enemy in place drifts after the dragon: 30 units
        // sideways take 100 steps.
        speed = kHoverSpeed;
    }
}

void Enemy::ShootPlayer() { StartCoroutine(IESHOOTPLAYER()); }

eng::Routine Enemy::IESHOOTPLAYER() {
    // Tested before the attack animation only; a shot already begun is still released after
    // animWait.
    if (PlayerController::isDead || PlayerController::Invisible || PlayerController::Rocket) co_return;
    if (animator_e) animator_e->SetTrigger(hashAttack);
    co_await eng::WaitForSeconds(animWait);
    if (!BulletPrefab) co_return;
    const eng::Vec3 muzzle = shootDir ? shootDir->position() : transform()->position();
    eng::GameObject* shot = world().Instantiate(BulletPrefab, muzzle, eng::QuatIdentity(), RunFields::ParentObjects);
    if (Bullet* b = shot ? shot->GetComponentInChildren<Bullet>(true) : nullptr) {
        b->damage = Damage;
        b->speed = BulletSpeed;
    }
}

// Health stops at 0, but the event carries the full hit: 25 damage on 10 health reports 25. For a
// fatal hit, EnemyKilled goes out before EnemyDamaged.
void Enemy::TakeDamage(float d) {
    Health = std::max(Health - d, 0.0f);
    if (Health <= 0.0f) DeadEnemy();
    RunEvents::Emit({RunEventKind::EnemyDamaged, eng::RoundToInt(d)});
}

void Enemy::DeadEnemy() {
    isDead = true;
    if (animator_e) animator_e->SetBool(hashDead, true);
    world().Destroy(gameObject(), 4.0f);
    RunEvents::Emit({RunEventKind::EnemyKilled, 1, PowerUpKind::None, transform()->position()});
}

} // namespace dl
