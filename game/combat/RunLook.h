#pragma once
// RunLook — what the world shows of a run's moments, heard on RunEvents and
// read from the dragon each frame: the camera leans a little into a lane
// change, a crystal bursts into a sparkle at the dragon, a power-up lights the
// dragon in its own colour (a glow and a halo) for as long as it lasts, an
// enemy shot down blows up with a flash, fire and falling debris, and wind
// streaks past the camera, more and faster as the world's speed ramps up.
//
//   dl::RunLook* look = dl::RunLook::Build(world, *pc, cameraRig->transform());
//
// All of it is visual: it draws its own random numbers (the particles'),
// never touches what the run simulates, and does nothing at all in a world
// nobody draws (World::drawing), so a headless bot flies the same runs
// faster.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/events/RunEvents.h"

namespace eng {
class World;
}

namespace dl {

class PlayerController;

class RunLook : public eng::Component {
public:
    eng::Ref<PlayerController> playerController;
    eng::Ref<eng::Transform> camera;          // the follow camera's rig: leans
    eng::Ref<eng::ParticleSystem> sparkle;    // on the dragon: a crystal's burst
    eng::Ref<eng::ParticleSystem> halo;       // on the dragon: a power-up's glow
    eng::Ref<eng::Light> glow;                // on the dragon: a power-up's light
    eng::Ref<eng::ParticleSystem> wind;       // ahead of the camera, blowing toward it
    eng::Ref<eng::ParticleSystem> blast, debris;  // moved to a shot-down enemy
    eng::Ref<eng::Light> blastLight;

    static constexpr float kLeanRoll = 3.5f;     // degrees at a full lane's move
    static constexpr float kLeanYaw = 2.0f;
    static constexpr float kLeanRate = 9.0f;     // how fast the lean follows, 1/s
    static constexpr float kLaneWidth = 8.0f;    // the move that gives a full lean (one lane)
    static constexpr int kSparkleCount = 14;
    static constexpr int kBlastCount = 40;
    static constexpr int kDebrisCount = 16;
    static constexpr float kBlastFlashSeconds = 0.25f;
    static constexpr float kGlowIntensity = 1.8f;

    float lean = 0.0f;                       // -1 (left) .. 1 (right) now
    PowerUpKind glowing = PowerUpKind::None; // the power-up whose colour shows

    // The emitters and lights, as children of the dragon, the camera and the scene.
    static RunLook* Build(eng::World& world, PlayerController& pc, eng::Transform* camera);
    // The colour of a power-up's glow (None: clear).
    static eng::Color GlowColor(PowerUpKind kind);
    // The power-up that shows now, the strongest of those running.
    PowerUpKind ActivePowerUp() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void React(const RunEvent& e);

private:
    RunEvents::Subscription link_;
    eng::Quat applied_{1.0f, 0.0f, 0.0f, 0.0f};  // the lean last put on the camera
    eng::Quat leaned_{1.0f, 0.0f, 0.0f, 0.0f};   // the camera's rotation with it
    float clock_ = 0.0f;
    float blastFlash_ = 0.0f;
};

} // namespace dl
