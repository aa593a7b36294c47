#include "game/combat/MovingObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/combat/PlayerController.h"

namespace dl {

void MovingObject::Awake() {
    thisT = transform();
    if (ItemObject) return;  // sprite pickups keep their orientation
    const float turn = StartRotate ? fr : static_cast<float>(world().random().Range(0, 360));
    transform()->SetRotation(transform()->rotation() * eng::Euler(0.0f, turn, 0.0f));
}

void MovingObject::FixedUpdate() { Step(PlayerController::SpeedJobects); }

void MovingObject::Step(float s) {
    eng::Transform* t = transform();
    eng::Vec3 p = t->position();

    // 1. Travel toward the far end of the track, at resting height.
    p = eng::MoveTowards(p, eng::Vec3(p.x, y, kTravelZ), s);
    // 2. Climb when below the resting height.
    if (p.y < y) p.y += 0.1f * s;
    // 3. Passed the dragon: gone at the end of the frame (this step still completes).
    if (p.z < kRemoveZ && !gameObject()->isPendingDestroy()) world().Destroy(gameObject());
    // 4. Pickups climb faster.
    if (ItemObject && p.y < y) p.y += 0.1f * s * speedsprite;
    // 5. High enough to be drawn in front.
    if (p.y > yx && spr) spr->sortingOrder = 1;
    // 6. The magnet pulls crystals toward a point just above the dragon.
    if (Gem && PlayerController::Magnite && p.z < kMagnetZ && PlayerController::transformThis) {
        const eng::Vec3 d = PlayerController::transformThis->position();
        p = eng::MoveTowards(p, eng::Vec3(d.x, d.y + 3.0f, d.z), 2.0f * s);
    }
    // 7. The rocket lifts everything out of the dragon's way: pickups and
    // borders up to its height, rocks down under the track for good.
    if (PlayerController::Rocket && Solid) {
        y = kRocketSinkY;
        if (p.z < kRocketLiftZ) p.y = kRocketSinkY;
        else p = eng::MoveTowards(p, eng::Vec3(p.x, kRocketSinkY, p.z), s / 10.0f);
    } else if (PlayerController::Rocket) {
        if (p.z < kRocketLiftZ) p.y = kRocketHeight;
        else p = eng::MoveTowards(p, eng::Vec3(p.x, kRocketHeight, p.z), s / 10.0f);
    }
    t->SetPosition(p);
}

} // namespace dl
