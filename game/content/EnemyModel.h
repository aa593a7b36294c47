#pragma once
// EnemyModel — the enemy flyer: a horned bat-winged imp that hovers ahead
// of the dragon, facing it, and fires from its open jaw.
//
//   using namespace dl::content;
//   EnemyParts e = BuildEnemyFlyer(world, nullptr, EnemyBodyMaterials()[0], EnemyEyeMaterials()[1]);
//   e.enemy->y = 12;                    // Enemy fields: Body, Eyes, shootDir, animator_e are wired
//
// The spawner recolours a flyer by giving `Enemy::Body` a material of
// `bodyMat` and `Enemy::Eyes` one of `EyesForBody`; FlyerRig draws the wings
// with the body's material, so the whole flyer changes colour. FlyerRig
// reads the flyer's Animator: the trigger "s" (attack) makes it lunge and
// snap its jaw (consumed), the bool "d" (dead) folds the wings and spins it
// into its fall; otherwise the wings beat and the flyer bobs.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace dl {
class Enemy;
}

namespace dl::content {

class FlyerRig : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Transform> pivot, leftWing, rightWing;
    eng::Ref<eng::MeshRenderer> body, leftWingRenderer, rightWingRenderer;
    float beatRate = 3.0f;       // beats per second
    float beatAmplitude = 40.0f; // degrees

    float wingAngle() const { return wing_; }
    float deadBlend() const { return dead_; }

    void LateUpdate() override;

private:
    float phase_ = 0.0f, wing_ = 0.0f, dead_ = 0.0f, lunge_ = 0.0f, spin_ = 0.0f;
};

struct EnemyParts {
    eng::GameObject* root = nullptr;  // with Enemy, Animator, FlyerRig and the collider
    Enemy* enemy = nullptr;
    eng::MeshRenderer* body = nullptr;
    eng::MeshRenderer* eyes = nullptr;
};

EnemyParts BuildEnemyFlyer(eng::World& world, eng::Transform* parent, const eng::MaterialPtr& body,
                           const eng::MaterialPtr& eyes);

// The looks the spawner draws from: bodies (violet, moss, crimson, slate,
// sand) and glowing eyes (amber, red, toxic green).
std::vector<eng::MaterialPtr> EnemyBodyMaterials();
std::vector<eng::MaterialPtr> EnemyEyeMaterials();

} // namespace dl::content
