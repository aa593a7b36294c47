/*
 * Builds and drives the run's particle effects, lights and camera lean. Build creates the emitters
 * and lights once and hands them to the component. From then on React fires single bursts for
 * crystals and killed enemies, while Update reads the player's flags and speed each frame to steer
 * glow, halo, wind and the lean value. LateUpdate turns the camera rig by that lean. All three do
 * nothing while the world is not drawing.
 */
#include "game/combat/RunLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/combat/PlayerController.h"

namespace dl {

namespace {

using eng::Color;
using eng::Vec3;

// The shape of an effect's particles.
struct Look {
    // Build fills this struct by position, so reordering the fields would silently change the
    // effects.
    eng::FloatRange lifetime, speed, size;
    float radius = 0.0f;
    Color start = Color::white, end = Color::white;  // colour at birth, and its multiplier at the end of life
    float sizeEnd = 1.0f;
    bool additive = true;
};

// Creates an emitter that is silent at first: with a rate of 0 it shows particles only through
// Emit or once Update raises the rate. Particles live in world space unless Build changes that, so
// they stay behind as the emitter moves.
eng::ParticleSystem* Emitter(eng::World& w, const char* name, eng::Transform* parent, std::uint64_t seed,
                             const Look& look) {
    eng::GameObject* o = w.CreateObject(name, parent);
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.0f;
    ps->randomSeed = seed;
    ps->shape = eng::ParticleShape::Sphere;
    ps->simulationSpace = eng::SimulationSpace::World;
    ps->startLifetime = look.lifetime;
    ps->startSpeed = look.speed;
    ps->startSize = look.size;
    ps->shapeRadius = look.radius;
    ps->startColor = look.start;
    ps->colorOverLifetimeEnd = look.end;
    ps->sizeOverLifetimeEnd = look.sizeEnd;
    ps->additive = look.additive;
    return ps;
}

eng::Light* PointLight(eng::World& w, const char* name, eng::Transform* parent, float range) {
    auto* l = w.CreateObject(name, parent)->AddComponent<eng::Light>();
    l->type = eng::LightType::Point;
    l->range = range;
    l->shadows = false;
    // Starts dark; Update switches it on when there is something to show.
    l->enabled = false;
    return l;
}

} // namespace

// The camera rig may be null: then there is no wind and LateUpdate has nothing to lean. The other
// effects do not depend on it.
RunLook* RunLook::Build(eng::World& w, PlayerController& pc, eng::Transform* cameraRig) {
    eng::Transform* dragon = pc.transform();
    eng::GameObject* root = w.CreateObject("RunLook");
    auto* look = root->AddComponent<RunLook>();
    look->playerController = &pc;
    look->camera = cameraRig;

    look->sparkle = Emitter(w, "CrystalSparkle", dragon, 0x5a1u,
                            {{0.3f, 0.6f}, {2.0f, 5.5f}, {0.18f, 0.4f}, 0.8f, Color{0.75f, 0.97f, 1.0f, 1.0f},
                             Color{0.3f, 0.8f, 1.0f, 0.0f}, 0.3f});

    eng::ParticleSystem* h = Emitter(w, "PowerUpHalo", dragon, 0x4a1u,
                                     {{0.35f, 0.6f}, {0.6f, 1.8f}, {0.7f, 1.3f}, 1.6f, Color::white,
                                      Color{1.0f, 1.0f, 1.0f, 0.0f}, 1.6f});
    h->simulationSpace = eng::SimulationSpace::Local;  // the halo stays on the dragon
    h->loop = true;
    // Only the opacity over life is set here, from 0.55 down to 0; the tint comes from startColor,
    // which Update sets to the power-up's colour.
    h->colorOverLifetimeStart = Color{1.0f, 1.0f, 1.0f, 0.55f};
    look->halo = h;
    look->glow = PointLight(w, "PowerUpGlow", dragon, 11.0f);
    look->glow->transform()->SetLocalPosition({0.0f, 1.5f, 0.0f});

    if (cameraRig) {
        // Far enough ahead to be seen coming, blowing back at the camera.
        eng::ParticleSystem* wd = Emitter(w, "SpeedWind", cameraRig, 0x3a1u,
                                          {{0.8f, 1.1f}, {28.0f, 36.0f}, {0.07f, 0.14f}, 9.0f, Color::white,
                                           Color{1.0f, 1.0f, 1.0f, 0.9f}, 2.2f});
        // Placed 34 units ahead and turned round, so the streaks fly towards the camera. The
        // slowest and shortest-lived cover 28 * 0.8 = 22 units, the fastest 36 * 1.1 = 40, so some
        // get past it.
        wd->transform()->SetLocalPosition({0.0f, 0.0f, 34.0f});
        wd->transform()->SetLocalRotation(eng::Euler({0.0f, 180.0f, 0.0f}));
        wd->simulationSpace = eng::SimulationSpace::Local;
        wd->loop = true;
        wd->shape = eng::ParticleShape::Cone;
        wd->coneAngle = 6.0f;
        wd->colorOverLifetimeStart = Color{1.0f, 1.0f, 1.0f, 0.0f};
        // Leaves ample room: Update asks for at most 100 streaks a second, each living up to 1.1
        // s, so about 110 exist at once.
        wd->maxParticles = 400;
        look->wind = wd;
    }

    // Blast and debris have no parent, since they must play where an enemy died; React moves them
    // there before each burst.
    look->blast = Emitter(w, "EnemyBlast", nullptr, 0x2a1u,
                          {{0.25f, 0.6f}, {3.0f, 10.0f}, {0.7f, 1.6f}, 1.0f, Color{1.0f, 0.78f, 0.3f, 1.0f},
                           Color{0.85f, 0.15f, 0.02f, 0.0f}, 2.2f});
    // The last value turns additive blending off, because dark fragments added to the picture
    // would hardly show.
    look->debris = Emitter(w, "EnemyDebris", nullptr, 0x1a1u,
                           {{0.8f, 1.3f}, {5.0f, 12.0f}, {0.25f, 0.5f}, 0.8f, Color{0.28f, 0.22f, 0.2f, 1.0f},
                            Color{1.0f, 1.0f, 1.0f, 0.0f}, 1.0f, false});
    look->debris->gravityModifier = 1.4f;
    // A child of the blast emitter, so it moves to the place of the kill along with it.
    look->blastLight = PointLight(w, "EnemyBlastLight", look->blast->transform(), 16.0f);
    look->blastLight->color = Color{1.0f, 0.62f, 0.25f, 1.0f};
    return look;
}

Color RunLook::GlowColor(PowerUpKind kind) {
    switch (kind) {
    case PowerUpKind::Shield: return Color{0.35f, 0.9f, 1.0f, 1.0f};
    case PowerUpKind::Rocket: return Color{1.0f, 0.55f, 0.15f, 1.0f};
    case PowerUpKind::X2: return Color{1.0f, 0.86f, 0.2f, 1.0f};
    case PowerUpKind::Rage: return Color{1.0f, 0.2f, 0.12f, 1.0f};
    case PowerUpKind::Invisibility: return Color{0.7f, 0.8f, 1.0f, 1.0f};
    case PowerUpKind::Magnet: return Color{0.78f, 0.35f, 1.0f, 1.0f};
    case PowerUpKind::None: break;
    }
    return Color::clear;
}

// Several power-ups can run at once but one colour is shown, so the order of the tests is the
// priority. Rocket must come before the shield: RocketVoid also sets Impossible, and its first
// second would otherwise glow as a shield.
PowerUpKind RunLook::ActivePowerUp() const {
    const PlayerController* pc = playerController;
    if (!pc || PlayerController::isDead) return PowerUpKind::None;
    if (PlayerController::Rocket) return PowerUpKind::Rocket;
    if (PlayerController::Rage) return PowerUpKind::Rage;
    if (pc->Impossible) return PowerUpKind::Shield;
    if (PlayerController::Magnite) return PowerUpKind::Magnet;
    if (pc->X2Score) return PowerUpKind::X2;
    if (PlayerController::Invisible) return PowerUpKind::Invisibility;
    return PowerUpKind::None;
}

void RunLook::OnEnable() {
    link_ = RunEvents::Subscribe([this](const RunEvent& e) { React(e); });
}

void RunLook::OnDisable() { link_.Release(); }

void RunLook::React(const RunEvent& e) {
    if (!world().drawing()) return;
    switch (e.kind) {
    case RunEventKind::CrystalPicked:
        if (eng::ParticleSystem* s = sparkle) s->Emit(kSparkleCount);
        break;
    case RunEventKind::EnemyKilled:
        // One burst each from the two shared emitters. A second kill moves them on, but particles
        // already flying stay where they are, being in world space.
        for (eng::ParticleSystem* ps : {blast.get(), debris.get()}) {
            if (!ps) continue;
            ps->transform()->SetPosition(e.at);
            ps->Emit(ps == blast.get() ? kBlastCount : kDebrisCount);
        }
        blastFlash_ = kBlastFlashSeconds;
        break;
    default: break;
    }
}

void RunLook::Update() {
    if (!world().drawing()) return;
    const float dt = eng::Time::deltaTime();
    clock_ += eng::Time::unscaledDeltaTime();
    const PlayerController* pc = playerController;
    const bool flying = pc && pc->isMove;

    // The power-up's glow: a light on the dragon that breathes, and the halo.
    glowing = ActivePowerUp();
    const Color c = GlowColor(glowing);
    if (eng::Light* l = glow) {
        l->enabled = glowing != PowerUpKind::None;
        l->color = c;
        // Swings between 0.6 and 1.0 of kGlowIntensity, about once every 0.9 s; the clock is
        // unscaled, so it keeps breathing while game time stands still.
        l->intensity = kGlowIntensity * (0.8f + 0.2f * std::sin(clock_ * 7.0f));
    }
    if (eng::ParticleSystem* h = halo) {
        h->startColor = c;
        // A rate of 0 ends the halo softly: no new particles are born and the living ones fade
        // out.
        h->rateOverTime = glowing != PowerUpKind::None ? 36.0f : 0.0f;
        if (glowing != PowerUpKind::None && !h->isPlaying()) h->Play();
    }

    // The wind grows with the world's speed: more streaks, faster, brighter.
    if (eng::ParticleSystem* wd = wind) {
        const float speed = flying ? std::max(0.0f, PlayerController::SpeedJobects) : 0.0f;
        // Speeds up to 0.8 give 0 and from 4.8 on give 1. At 2.8, k is 0.5: 55 streaks a second at
        // speeds of 43 to 56 and an end opacity of 0.6. A rocket's speed of 10 is at the top.
        const float k = std::clamp((speed - 0.8f) / 4.0f, 0.0f, 1.0f);
        wd->rateOverTime = speed > 0.0f ? 10.0f + 90.0f * k : 0.0f;
        wd->startSpeed = {28.0f + 30.0f * k, 36.0f + 40.0f * k};
        wd->colorOverLifetimeEnd = Color{1.0f, 1.0f, 1.0f, 0.35f + 0.5f * k};
        if (speed > 0.0f && !wd->isPlaying()) wd->Play();
    }

    blastFlash_ = std::max(0.0f, blastFlash_ - dt);
    if (eng::Light* l = blastLight) {
        l->enabled = blastFlash_ > 0.0f;
        // Fades in a straight line from 4 to 0 over the flash time, which a new kill starts
        // afresh.
        l->intensity = 4.0f * blastFlash_ / kBlastFlashSeconds;
    }

    // The lean follows the way to the lane the dragon is heading for.
    float target = 0.0f;
    // Half a lane still to go gives 0.5, and a full lane or more gives 1 either way. The value
    // shrinks as the dragon nears the lane, so the camera levels out by itself.
    if (flying && pc->currentT)
        target = std::clamp((pc->currentT->position().x - pc->transform()->position().x) / kLaneWidth, -1.0f, 1.0f);
    // Covers a share of the remaining gap each frame. The cap of 1 keeps a long frame from
    // overshooting the target.
    lean += (target - lean) * std::min(1.0f, kLeanRate * eng::Time::unscaledDeltaTime());
    if (std::fabs(lean) < 1e-4f) lean = 0.0f;
}

void RunLook::LateUpdate() {
    eng::Transform* cam = camera;
    if (!cam || !world().drawing()) return;
    // The rig's own rotation with the last lean taken off (unless another
    // writer set it meanwhile: then that is the rig's rotation).
    eng::Quat base = cam->rotation();
    // The rig still holding last frame's result means leaned_ = base * applied_, so multiplying by
    // the inverse recovers base; otherwise the lean would pile up frame after frame. The absolute
    // value is needed because q and -q are the same rotation.
    if (std::fabs(glm::dot(base, leaned_)) > 1.0f - 1e-6f) base = leaned_ * glm::inverse(applied_);
    applied_ = eng::Euler({0.0f, lean * kLeanYaw, -lean * kLeanRoll});
    // Multiplied on the right, so yaw and roll turn about the rig's own axes whichever way it
    // faces.
    leaned_ = base * applied_;
    cam->SetRotation(leaned_);
}

} // namespace dl
