#pragma once
// DragonTuning — the dragon's editor data from data/tuning/dragon.json: its
// speeds, the swipe threshold, the firing interval, the camera offsets, the
// power-up times and the projectile speeds.
//
//   dl::DragonTuning tuning = dl::DragonTuning::Load();   // throws DataError naming the field
//   tuning.ApplyTo(*playerController);
//   tuning.ApplyTo(*joystickRunner);
//   shotTemplate = MakeShot(tuning.dragonShotSpeed);       // the scene builder's templates
//
// The file says, member by member ("_why"), why each value makes a fair run.
// The speed ramp itself (1.03 rising by 0.1 on the fixed schedule of
// PlayerController::WindWait) is the game's rule, not tuning.
#include <string_view>

#include "engine/core/Math.h"
#include "game/combat/PlayerController.h"

namespace dl {

class JoystickRunner;

struct DragonTuning {
    float speed_X = 45.0f, speed_Jump = 9.0f, speed_Z = 60.0f, speed_moveTarget = 40.0f, speed_Rotation = 120.0f;
    float speed_AnimDamping_MAX = 9.0f, speed_AnimDamping_MIN = 3.0f, _animooffset = 0.05f;
    eng::Vec3 MoveTrans{0.0f, 9.0f, -22.0f}, MoveTransDead{0.0f, 14.0f, -30.0f};
    float timeReload = 0.55f;
    float FixedDrag = 8.0f;
    PlayerController::PickupDurations pickups;
    float continueShieldTime = 4.0f, abilityRandomTime = 6.0f, abilityArmourTime = 10.0f;
    float dragonShotSpeed = 3.0f, abilityShotSpeed = 4.0f;

    // data/tuning/dragon.json under DataFile::DataDir().
    static DragonTuning Load(std::string_view relative = "tuning/dragon.json");
    void ApplyTo(PlayerController& pc) const;
    void ApplyTo(JoystickRunner& jr) const;
};

} // namespace dl
