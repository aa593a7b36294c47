// PlayerController: health, damage, obstacles, death and the dragon's side of a continue.
#include "engine/core/Time.h"
#include "game/combat/CameraController.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"
#include "game/events/RunEvents.h"

#include <algorithm>
#include <limits>

namespace dl {

void PlayerController::TakeDamage(float damageT) {
    if (Impossible || isDead) return;
    RunDirector* gm = GM();
    if (!gm) return;
    // The event goes out before any value changes, and also for a hit that armour absorbs, so a
    // listener that reads HealthDragon inside it still sees the old health.
    RunEvents::Emit({RunEventKind::DamageTaken, eng::RoundToInt(damageT)});
    // Armour takes the whole hit, however much of it is left.
    if (gm->ShildDragon > 0.0f) {
        // Nothing spills over to health: with 5 armour left, a hit of 20 leaves -15 and health
        // untouched, and the next hit is the first to reach health.
        gm->ShildDragon -= damageT;
        return;
    }
    gm->HealthDragon -= damageT;
    if (gm->HealthDragon <= 0.0f) DragonDeadVoid();
    UpdateHealhValue();
    if (ShildSuper && ShildSuper->isPlaying()) ShildSuper->Stop();
}

void PlayerController::AddHealth(float healht) {
    RunDirector* gm = GM();
    // Added without a cap, because UpdateHealhValue cuts the sum back to the card's HP: 95 + 10 on
    // a 100 HP card ends at 100.
    if (gm) gm->HealthDragon += healht;
    if (HealthAddPatric) HealthAddPatric->Play();
    UpdateHealhValue();
    RunEvents::Emit({RunEventKind::Healed});
}

void PlayerController::UpdateHealhValue() {
    RunDirector* gm = GM();
    if (!gm) return;
    if (sliderHealth) sliderHealth->SetValueWithoutNotify(gm->HealthDragon);
    if (CardData* card = CurrentCard(); card && gm->HealthDragon > static_cast<float>(card->HP))
        gm->HealthDragon = static_cast<float>(card->HP);
    // The fatal hit can leave health below zero, so the text stops at 0. Halves round to even: 2.5
    // reads "2", and 0.4 reads "0" while the dragon still lives.
    if (Healtht) Healtht->text = std::to_string(std::max<long long>(0, eng::RoundHalfEven(gm->HealthDragon)));
}

// An obstacle kills outright, whatever health or armour is left; Impossible is what lets the
// dragon pass.
void PlayerController::OnCollisionEnter(eng::Collider& other) {
    if (other.gameObject()->layer != CombatLayers::Obstacle || Impossible) return;
    // Two rocks met in the same physics step are one death: a second call
    // would hand the run to a second squad dragon at once.
    if (isDead) return;
    DragonDeadVoid();
    RunEvents::Emit({RunEventKind::ObstacleHit});
}

void PlayerController::DragonDeadVoid() {
    RunDirector* gm = GM();
    // Raised before the event, so listeners and any further hit already find the dragon dead.
    isDead = true;
    RunEvents::Emit({RunEventKind::DragonDied});
    DisableVoid();
    if (gm) gm->HideBoosters();
    // Power-up routines cut off here never reach their own clean-up, which is why DisableVoid
    // resets their flags and effects by hand. CamShake has to come after this call, or its routine
    // would be stopped too.
    StopAllCoroutines();

    SpeedJobects = 0.0f;
    if (gm) gm->spawnobjects = false;

    isMove = false;
    if (animatorDragon) animatorDragon->SetBool(_idDead, true);
    if (colliders) colliders->isTrigger = true;

    const eng::Vec3 p = transform()->position();
    // Only the height changes, so the dragon drops straight down from where it died; ContineGame
    // aims back up to 20 the same way.
    _vectorMoveTarget = {p.x, -35.0f, p.z};
    if (CameraController* cam = gm ? gm->FollowCamera() : nullptr) cam->FollowOffset = MoveTransDead;

    if (gm) gm->DragonDied();

    _moveAnim = {0.0f, 0.0f};
    CamShake();
}

void PlayerController::DisableVoid() {
    for (auto* o : {&RageObjectPowerUp, &RocketObject, &RocketLens, &ScoreObjectPowerUp, &MagtiteObjectPowerUp})
        if (*o) (*o)->SetActive(false);
    rockkt = 0.0f;
    yJump = 0.0f;
    Rocket = Magnite = Invisible = Rage = false;
    X2Score = false;
    isJump = isJumpFly = false;
    if (CardData* card = CurrentCard(); card && Dragon1S && FindMaterial)
        if (auto m = FindMaterial(card->BodyTexture)) Dragon1S->material = m;
    if (GM()) GM()->scoreMultiple = 1.0f;
    ieragefloat = 1.0f;
    if (ShildPatricle) ShildPatricle->Stop();
}

void PlayerController::ContineGame() {
    RunDirector* gm = GM();
    // The shield starts first and covers the return, while isDead stays true until IEREPEAT clears
    // it one second later.
    ImpossibleVoid(continueShieldTime);
    if (gm) {
        if (CardData* card = CurrentCard()) gm->HealthDragon = static_cast<float>(card->HP);
        UpdateHealhValue();
    }
    WindChange(std::numeric_limits<float>::infinity());
    if (gm) gm->spawnobjects = true;
    if (animatorDragon) animatorDragon->SetBool(_idDead, false);
    const eng::Vec3 p = transform()->position();
    _vectorMoveTarget = {p.x, 20.0f, p.z};
    if (animatorDragon) {
        animatorDragon->SetFloat(_idHorizpntal, 0.0f);
        animatorDragon->SetFloat(_idVertical, 0.5f);
    }
    StartCoroutine(IEREPEAT());
}

// Brings the dragon back in two steps: after 1 s it is alive and moves again, after 4 s in all its
// collider is solid again, undoing the trigger set at death.
eng::Routine PlayerController::IEREPEAT() {
    co_await eng::WaitForSeconds(1.0);
    isDead = false;
    isMove = true;
    co_await eng::WaitForSeconds(3.0);
    if (colliders) colliders->isTrigger = false;
}

void PlayerController::CamShake() { StartCoroutine(IESHAKE()); }

eng::Routine PlayerController::IESHAKE() {
    static constexpr eng::Vec2 kMoves[] = {{-0.7f, 0.7f}, {0.7f, 0.7f}, {-0.7f, -0.7f}, {0.7f, 0.7f}};
    for (const eng::Vec2& m : kMoves) {
        // Each offset is added to wherever the camera is at that moment, not to a stored start, so
        // movement made by others between the steps is kept. Four steps of 0.05 s last 0.2 s of
        // real time, even if game time is frozen.
        if (eng::Transform* cam = cameraTransform) cam->SetPosition(cam->position() + eng::Vec3{m.x, m.y, 0.0f});
        co_await eng::WaitForSecondsRealtime(0.05);
    }
}

} // namespace dl
