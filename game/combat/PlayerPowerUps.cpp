// PlayerController: the six power-ups and the pickup handler.
#include "engine/core/Time.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"
#include "game/combat/RunDirector.h"
#include "game/record/DataPlayer.h"
#include "game/events/RunEvents.h"

namespace dl {

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Raised by start methods however the power-up began, for instance by the shield of a continue;
// PowerUpTaken comes from ApplyPickup alone. A shield pickup therefore raises both, started first.
void PowerUpStarted(PowerUpKind kind) { RunEvents::Emit({RunEventKind::PowerUpStarted, 1, kind}); }
void PowerUpTaken(PowerUpKind kind) { RunEvents::Emit({RunEventKind::PowerUpTaken, 1, kind}); }
} // namespace

// Every start method: flag the director's bar to restart, store the duration,
// replace the running routine (durations never add up).
void PlayerController::RestartPowerUp(float& durationField, eng::RoutineHandle& routineField, eng::Routine routine,
                                      float time) {
    if (RunDirector* gm = GM()) gm->reset = true;
    durationField = time;
    // The old routine must go before the new one starts: its tail would otherwise clear the flag
    // early. With 4 s left of a 10 s shield, a fresh 10 s one would end after 4 s instead of 10.
    StopCoroutine(routineField);
    routineField = StartCoroutine(std::move(routine));
}

void PlayerController::ImpossibleVoid(float time) {
    RestartPowerUp(ImpossibleDuration, ImpossibleTemp, IEIIMPOSSIBLE(time), time);
    PowerUpStarted(PowerUpKind::Shield);
}

void PlayerController::RocketVoid(float time) {
    RestartPowerUp(RocketDuration, RocketTempTemp, IEROCKET(time), time);
    Show(RocketObject, true);
    Show(RocketLens, true);
    PowerUpStarted(PowerUpKind::Rocket);
    // IEROCKET only takes this flag away again after its first second, so it has to be raised
    // here.
    Impossible = true;
}

void PlayerController::X2ScoreVoid(float time) {
    RestartPowerUp(X2ScoreDuration, X2ScoreTemp, IEX2SCORE(time), time);
    Show(ScoreObjectPowerUp, true);
    PowerUpStarted(PowerUpKind::X2);
}

void PlayerController::RageVoid(float time) {
    RestartPowerUp(RageDuration, RageTemp, IERAGE(time), time);
    Show(RageObjectPowerUp, true);
}

void PlayerController::InvisibleVoid(float time) {
    RestartPowerUp(InvisibleDuration, InvisibleTemp, IEINVISIBLE(time), time);
    PowerUpStarted(PowerUpKind::Invisibility);
}

void PlayerController::MaginteVoid(float time) {
    RestartPowerUp(MagniteDuration, MagniteTemp, IEMAGNITE(time), time);
    PowerUpStarted(PowerUpKind::Magnet);
}

// Slots count from 0 in the order of the pickup kinds from Shield on, so slot = kind - 2: Shield
// is kind 2 and slot 0, Rage kind 5 and slot 3. Any number outside 0..4 starts the magnet.
void PlayerController::StartPowerUp(int slot, float time) {
    switch (slot) {
    case 0: ImpossibleVoid(time); break;
    case 1: RocketVoid(time); break;
    case 2: X2ScoreVoid(time); break;
    case 3: RageVoid(time); break;
    case 4: InvisibleVoid(time); break;
    default: MaginteVoid(time); break;
    }
}

eng::Routine PlayerController::IEIIMPOSSIBLE(float time) {
    // TakeDamage and OnCollisionEnter both return early while this is set, so hits and obstacles
    // are ignored for the whole wait.
    Impossible = true;
    if (ShildPatricle) ShildPatricle->Play();
    co_await eng::WaitForSeconds(time);
    Impossible = false;
    if (ShildPatricle) ShildPatricle->Stop();
}

eng::Routine PlayerController::IEROCKET(float time) {
    // While this is set, IESHOOT drops its shots, so the dragon does not fire during a rocket.
    Rocket = true;
    rockkt = 30.0f;
    SpeedJobects = 10.0f;
    co_await eng::WaitForSeconds(1.0);
    // Only the first second of a rocket is invulnerable (this also ends a
    // shield power-up that was running).
    Impossible = false;
    // The first second is already spent, so a 6 s rocket waits 1 + 5. The sum matches the stored
    // duration only for times of at least 1 s.
    co_await eng::WaitForSeconds(time - 1.0f);
    rockkt = 0.0f;
    // The speed is worked out anew from i_sSpeed rather than restored from a saved value, so a
    // rocket restarted in mid-flight cannot leave the world at 10.
    SpeedJobects = i_sSpeed + 1.0f;
    Rocket = false;
    Show(RocketObject, false);
    Show(RocketLens, false);
}

eng::Routine PlayerController::IEX2SCORE(float time) {
    X2Score = true;
    // Set to a fixed 2, not multiplied, so a second pickup during the first keeps the factor at 2
    // instead of raising it to 4.
    if (GM()) GM()->scoreMultiple = 2.0f;
    co_await eng::WaitForSeconds(time);
    X2Score = false;
    if (GM()) GM()->scoreMultiple = 1.0f;
    Show(ScoreObjectPowerUp, false);
}

eng::Routine PlayerController::IERAGE(float time) {
    Rage = true;
    // FiringCheck multiplies the reload time by this: a 1 s reload shrinks to 0.45 s, a little
    // over twice the rate of fire.
    ieragefloat = 0.45f;
    co_await eng::WaitForSeconds(time);
    Rage = false;
    ieragefloat = 1.0f;
    Show(RageObjectPowerUp, false);
}

eng::Routine PlayerController::IEINVISIBLE(float time) {
    Invisible = true;
    CardData* card = CurrentCard();
    if (card && Dragon1S && FindMaterial)
        if (auto m = FindMaterial(card->BodyInvisible)) Dragon1S->material = m;
    co_await eng::WaitForSeconds(time);
    Invisible = false;
    // The card is looked up again after the wait, since the pointer taken before it may no longer
    // be the current card. The body texture put back is that of the card in play now.
    card = CurrentCard();
    if (card && Dragon1S && FindMaterial)
        if (auto m = FindMaterial(card->BodyTexture)) Dragon1S->material = m;
}

eng::Routine PlayerController::IEMAGNITE(float time) {
    Magnite = true;
    Show(MagtiteObjectPowerUp, true);
    co_await eng::WaitForSeconds(time);
    Magnite = false;
    Show(MagtiteObjectPowerUp, false);
}

void PlayerController::UpdateTakeDimond() {
    if (Dimondt && GM()) Dimondt->text = std::to_string(static_cast<int>(GM()->DiamondCollected));
}

// Applies one pickup by its kind and leaves removing the object to OnTriggerEnter. Timed kinds
// take their length from pickupDurations and go through the same start methods as StartPowerUp, so
// picking up a running kind restarts it.
void PlayerController::ApplyPickup(int idObject) {
    RunDirector* gm = GM();
    switch (idObject) {
    case PowerUpObject::Crystal:
        if (gm) gm->DiamondCollected += 1;
        UpdateTakeDimond();
        if (takeDimondParticle) takeDimondParticle->Play();
        RunEvents::Emit({RunEventKind::CrystalPicked});
        break;
    case PowerUpObject::Shield:
        ImpossibleVoid(pickupDurations.shield);
        PowerUpTaken(PowerUpKind::Shield);
        break;
    case PowerUpObject::RocketKind:
        RocketVoid(pickupDurations.rocket);
        PowerUpTaken(PowerUpKind::Rocket);
        break;
    case PowerUpObject::X2:
        X2ScoreVoid(pickupDurations.x2);
        PowerUpTaken(PowerUpKind::X2);
        break;
    case PowerUpObject::RageKind:
        RageVoid(pickupDurations.rage);
        PowerUpTaken(PowerUpKind::Rage);
        break;
    case PowerUpObject::InvisibilityKind:
        InvisibleVoid(pickupDurations.invisible);
        PowerUpTaken(PowerUpKind::Invisibility);
        break;
    case PowerUpObject::MagnetKind:
        MaginteVoid(pickupDurations.magnet);
        PowerUpTaken(PowerUpKind::Magnet);
        break;
    case PowerUpObject::Heal:
        // A tenth of the card's full HP, not of the health left: a card with 125 HP heals 12.5, as
        // the cast comes before the division. AddHealth applies the cap and raises the event.
        if (CardData* card = CurrentCard()) AddHealth(static_cast<float>(card->HP) / 10.0f);
        break;
    case PowerUpObject::ChestStar:
        // Chest stars go to the player's record, unlike crystals, which are counted on the run's
        // director.
        if (DataPlayer::dataPlayer) DataPlayer::dataPlayer->ChestStarts += 1;
        RunEvents::Emit({RunEventKind::ChestStarPicked});
        break;
    default:
        break;
    }
}

void PlayerController::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* hit = other.gameObject();
    if (hit->layer != CombatLayers::Pickup) return;
    PowerUpObject* p = other.GetComponentInParent<PowerUpObject>(true);
    // The collider may sit on a child, so the object that holds the PowerUpObject is the one to
    // destroy. An object on the pickup layer without that component is removed with no effect.
    eng::GameObject* pickup = p ? p->gameObject() : hit;
    // Taken once: the pickup stays in the world until the end of the frame.
    if (pickup->isPendingDestroy()) return;
    if (p) ApplyPickup(p->idObject);
    world().Destroy(pickup);
}

} // namespace dl
