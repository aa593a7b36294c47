#pragma once
// MovingObject — the behaviour of every spawned obstacle, border piece and
// pickup: it travels toward the dragon by the world speed factor each physics
// step, settles to its resting height, is pulled in by the magnet (crystals),
// lifted by the rocket, and removes itself once it has passed the dragon.
// A rock in a lane (`Solid`) is not lifted into the rocket's flight height
// (the dragon flies there): the rocket sinks it below the track instead, and
// it stays down until it has passed, so neither the flight nor the landing
// after it meets a rock the rocket has cleared.
//
//   auto* m = rock->AddComponent<dl::MovingObject>();   // inside a template
//   m->y = 0.0f;                                         // resting height
//   crystal->AddComponent<dl::MovingObject>()->Gem = true;   // (also ItemObject, spr, ...)
//
// Speeds are distances per physics step (s = PlayerController::SpeedJobects),
// not per second: at s = 0 nothing moves. Fields keep their declaration order.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace dl {

class MovingObject : public eng::Component {
public:
    // The depth behind which an object has passed the dragon (which sits at 100).
    static constexpr float kRemoveZ = 77.0f;
    static constexpr float kTravelZ = -300.0f;  // the point every object travels toward
    static constexpr float kMagnetZ = 150.0f;   // crystals closer than this home in under the magnet
    static constexpr float kRocketLiftZ = 100.0f;
    static constexpr float kRocketHeight = 32.0f;
    // Where a rock goes under a rocket: so deep that no part of it reaches
    // the lanes, the rocket's flight above them or the landing between.
    static constexpr float kRocketSinkY = -40.0f;

    float y = 0.0f;                       // resting height
    eng::Ref<eng::Transform> thisT;       // own node (taken at creation)
    bool ItemObject = false;              // a sprite pickup: keeps its orientation, rises faster
    eng::Ref<eng::SpriteRenderer> spr;
    float yx = 0.0f;                      // above this height the sprite is drawn in front
    float speedsprite = 1.0f;             // rise factor of a pickup
    bool StartRotate = false;             // use fr instead of a random turn
    float fr = 0.0f;                      // fixed turn about the vertical axis, degrees
    bool Gem = false;                     // a crystal: pulled in by the magnet
    bool Solid = false;                   // a rock in a lane: sunk out of the way by the rocket

    void Awake() override;
    void FixedUpdate() override;
    // One physics step at world speed s (FixedUpdate calls it with SpeedJobects).
    void Step(float s);
};

} // namespace dl
