#pragma once
// DragonModel — the player's dragon, the two wingmen and the lobby shadows.
//
//   using namespace dl::content;
//   DragonParts d = BuildDragon(world, rigParent, DragonMaterials::FromLook(look), "Dragon");
//   pc->animatorDragon = d.animator;          // PlayerController writes "HR", "VR", "Dead", ...
//   pc->Dragon1S = d.body;  pc->Dragon1EYE = d.eyes;
//   DragonParts wing = BuildDragon(world, nullptr, DragonMaterials::FromLook(look2), "Wingman", 0.8f);
//   eng::SpriteRenderer* s = BuildShadow(world, lobbySpot);   // pc->spShadow
//
// The model faces +Z (the way the dragon flies), about 5 long with a wing
// span of about 8 at scale 1. `DragonRig` on the root reads the root's
// Animator every frame and poses the model:
//   "HR" (-1..1)  banks the body into the turn and yaws a little;
//   "VR"          pitches the nose: 0.32 is level flight, 0.8 the climb of a jump;
//                 sinking fast (a dive out of a jump) dips it;
//   "Dead" (bool) folds the wings and rolls the body over, nose down, as it falls;
//   "Start", "s"  (triggers) a strong wing stroke for the take-off, a head
//                 snap for a shot; both are consumed by the rig.
// Wings beat all the time: slowly in the lobby, faster in flight and in a
// climb. The wings and the head are drawn with the body's material (the rig
// copies it each frame), so swapping `body->material` (invisibility, the
// squad relay) re-dresses the whole dragon.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace dl {
struct DragonLook;
}

namespace dl::content {

struct DragonMaterials {
    eng::MaterialPtr body;       // body and wings (vertex colours carry the belly and membranes)
    eng::MaterialPtr invisible;  // see-through body for the invisibility power-up
    eng::MaterialPtr eyes;       // glowing eyes
    static DragonMaterials FromLook(const DragonLook& look);
    static DragonMaterials FromColors(const eng::Color& body, const eng::Color& eyes);
};

class DragonRig : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;      // the root's, found at Awake when unset
    eng::Ref<eng::Transform> pivot;        // the body's node (bank, pitch, fall)
    eng::Ref<eng::Transform> head;
    eng::Ref<eng::Transform> leftWing, rightWing;
    eng::Ref<eng::MeshRenderer> body;
    eng::Ref<eng::MeshRenderer> leftWingRenderer, rightWingRenderer, headRenderer;

    // Shape of the motion (degrees, beats per second).
    float bankDegrees = 32.0f;
    float yawDegrees = 10.0f;
    float pitchDegrees = 45.0f;
    float diveDegrees = 24.0f;     // nose down while sinking fast (a dive)
    float beatAmplitude = 34.0f;
    float idleBeatRate = 0.9f;
    float flightBeatRate = 2.2f;
    float climbBeatRate = 3.4f;

    // Posed state, readable by tests.
    float bank() const { return bank_; }
    float pitch() const { return pitch_; }
    float wingAngle() const { return wing_; }
    float deadBlend() const { return dead_; }

    void Awake() override;
    void LateUpdate() override;

private:
    float phase_ = 0.0f;
    float bank_ = 0.0f, pitch_ = 0.0f, yaw_ = 0.0f, wing_ = 0.0f, dead_ = 0.0f;
    float stroke_ = 0.0f, snap_ = 0.0f;
    float lastY_ = 0.0f;
    bool haveY_ = false;
};

struct DragonParts {
    eng::GameObject* root = nullptr;     // with the Animator and the DragonRig
    eng::Animator* animator = nullptr;
    DragonRig* rig = nullptr;
    eng::MeshRenderer* body = nullptr;   // Dragon1S (and Dragon2S, Dragon3S)
    eng::MeshRenderer* eyes = nullptr;   // Dragon1EYE ...
    eng::Transform* muzzle = nullptr;    // at the mouth: PlayerController::shootDir
};

DragonParts BuildDragon(eng::World& world, eng::Transform* parent, const DragonMaterials& materials,
                        const std::string& name = "Dragon", float scale = 1.0f);

// The soft dark ellipse under a lobby dragon (texture "dragon_shadow", made
// on first use), lying flat on the ground; its colour's alpha is what the
// shadow fade writes.
eng::SpriteRenderer* BuildShadow(eng::World& world, eng::Transform* parent, float size = 7.0f);
// Registers the "dragon_shadow" texture in Services::graphics() if missing.
void EnsureShadowTexture();

} // namespace dl::content
