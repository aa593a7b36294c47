/*
 * Moves the rig each physics step to a smoothed point plus an offset, or leaves it alone without a
 * target.
 */
#include "game/combat/CameraController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace dl {

void CameraController::Awake() { transform_This = transform(); }

void CameraController::FixedUpdate() {
    if (!LookTarget || !transform_This) return;
    const float fdt = eng::Time::fixedDeltaTime();
    DampingVector = {Damping_X, Damping_Y, Damping_Z};
    // A 0.02 s step with time 8 gives 0.16 s of smoothing.
    mathVector = eng::SmoothDamp(transform_This->position(), LookTarget->position(), DampingVector, fdt * time, fdt);
    transform_This->SetPosition(mathVector + FollowOffset);
}

} // namespace dl
