#pragma once
// Enemy — a flyer that hovers ahead of the dragon, pairs with the other enemy
// of the table, and fires homing projectiles at the dragon.
//
//   auto* e = flyer->AddComponent<dl::Enemy>();      // in the enemy template
//   e->y = 12; e->animWait = 0.3f; e->shootDir = muzzle; e->animator_e = anim;
//   // the spawner, after Instantiate:
//   PlayerController::enemy[PlayerController::FreeIndexEnemy()] = e;
//   e->Health = 100; e->Damage = 10; e->ReloadSpeed = 0.8f; e->BulletSpeed = 2;
//   e->BulletPrefab = shot; e->CheckDistance();
//
// Pairs: of two live enemies one leads (`PrioritiMove`, follows the dragon
// sideways at depth 250) and one follows (`ken`'s x, at depth `zorder`). The
// roles are decided by whichever enemy pairs last, by who is sideways closer
// to the dragon (ties: the pairing enemy follows); they are not re-decided
// while both live. Movement is per physics step in units (like the track).
// The enemy's collider goes on CombatLayers::Enemy.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace dl {

class Enemy : public eng::Component {
public:
    // Set by the spawner.
    float Health = 100.0f;
    float Damage = 10.0f;
    float BulletSpeed = 2.0f;       // units per physics step
    eng::Template BulletPrefab;
    float ReloadSpeed = 0.8f;       // seconds between shots

    // Editor data of the template.
    float animWait = 0.3f;
    eng::Ref<eng::Transform> shootDir;  // muzzle; the dragon's shots home on it
    eng::Ref<eng::MeshRenderer> Body, Eyes;
    eng::Ref<eng::Animator> animator_e;
    float y = 12.0f;                // hover height
    bool StartRotate = false;
    float fr = 0.0f;

    // Runtime.
    float speed = 0.0f;
    eng::Ref<eng::Transform> thisT;
    float f = 0.0f;
    int hashAttack = eng::Animator::StringToHash("s");
    int hashDead = eng::Animator::StringToHash("d");
    bool isDead = false;
    bool PrioritiMove = false;
    eng::Ref<Enemy> ken;
    float dist = 0.0f;
    float zorder = 250.0f;

    void TakeDamage(float d);
    void DeadEnemy();
    void CheckDistance();
    static float AbsDistance(float a, float b) { return a > b ? a - b : b - a; }
    void ShootPlayer();
    eng::Routine IESHOOTPLAYER();

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace dl
