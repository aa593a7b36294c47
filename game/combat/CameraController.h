#pragma once
// CameraController — the follow camera on the camera rig: each physics step
// it smooths toward `LookTarget` (a critically damped step whose velocity
// state restarts every step, so it carries no momentum) and adds
// `FollowOffset`.
//
//   auto* cam = rig->AddComponent<dl::CameraController>();
//   cam->LookTarget = dragon->transform();  cam->time = 8;
//   gm->virtualCamera = cam;
//   cam->FollowOffset = {0, 9, -22};     // the dragon and the lobby write it
//   cam->enabled = false;                 // the squad relay holds the view still
//
// The shake after a death is the dragon's (PlayerController::IESHAKE), on
// this rig's transform; the next steps smooth it away.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dl {

class CameraController : public eng::Component {
public:
    eng::Ref<eng::Transform> LookTarget;
    float time = 8.0f;              // smoothing time = physics step length × time
    eng::Vec3 FollowOffset{0.0f};
    float Damping_X = 0.0f, Damping_Y = 0.0f, Damping_Z = 0.0f;
    eng::Ref<eng::Transform> transform_This;
    eng::Vec3 mathVector{0.0f};
    eng::Vec3 DampingVector{0.0f};

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace dl
