/*
 * Spends the run's charged gauge on the current dragon's special ability and runs the effects that
 * last beyond the call. SuperSpecialUse checks and empties the gauge, then Apply picks the effect
 * by the card's number. Several timed effects start a routine on the director that later undoes
 * what Apply set, and those routines ask the director for the dragon after their wait, since it
 * may have changed or gone. IEMANYDRAGOND stands apart: it moves the fallen dragon, continues the
 * run and hands over to the next squad member.
 */
#include "game/combat/Abilities.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/combat/CameraController.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/combat/SquadCards.h"
#include "game/combat/RunDirector.h"
#include "game/events/RunEvents.h"

namespace dl {

void Abilities::SuperSpecialUse(RunDirector& gm) {
    // A fallen dragon fires nothing: the gauge waits for the continue.
    if (gm.floatSupers < 1.0f || PlayerController::isDead) return;
    // The gauge is emptied before the card is looked up, so a use without a card still costs the
    // charge and still reports AbilityUsed.
    gm.floatSupers = 0.0f;
    gm.HideAbilityButton();
    if (CardData* card = gm.currentDragonData.get()) Apply(gm, card->numberSpecial, card->SuperSpecial);
    RunEvents::Emit({RunEventKind::AbilityUsed});
}

void Abilities::Apply(RunDirector& gm, int number, float s) {
    PlayerController* pc = gm.Dragon();
    switch (number) {
    case 1:
        if (pc) pc->ShootEnemy(pc->LightPrefab, s, 0.0f);
        break;
    case 2:
        // The storm's damage is dealt at once, to falling enemies too.
        for (const auto& slot : PlayerController::enemy)
            if (Enemy* e = slot) e->TakeDamage(s);
        gm.ShowBlizzard(true);
        gm.RunRoutine(IEBLIZZ(gm));
        break;
    case 3:
        if (pc) pc->AddHealth(s);
        break;
    case 4:
        if (pc) pc->DoubleShoot = true;
        gm.RunRoutine(IESHOTD(gm, s));
        break;
    case 6:
        gm.DamageDragon *= 2.0f;
        if (pc) pc->RageVoid(s);
        gm.RunRoutine(IEDOMINAN(gm, s));
        break;
    case 7:
        if (pc) {
            pc->StartPowerUp(pc->world().random().Range(0, 6), pc->abilityRandomTime);
        }
        break;
    case 8:
        if (pc && pc->ShildSuper) pc->ShildSuper->Play();
        gm.ShildDragon = s;
        gm.RunRoutine(IESHILDDD(gm));
        break;
    case 9:
        if (pc) pc->ShootEnemy(pc->EmeraldPrefab, s, 0.0f);
        break;
    case 10:
        if (pc) pc->RocketVoid(s);
        break;
    default: // 5 and unknown numbers: the gauge is spent without effect
        break;
    }
}

// Fades to white, holds, and clears again. With v changing by 2 per second, each fade lasts about
// half a second: at a 0.02 s frame v moves 0.04 a pass, so about 25 passes. Unscaled time keeps
// that pace even when game time is slowed or stopped.
eng::Routine Abilities::IEBLIZZ(RunDirector& gm) {
    // White-to-clear at v: opaque at 0, gone at 1.
    auto paint = [&gm](float v) { gm.FadeBlizzard(v); };
    float v = 1.0f;
    do {
        paint(v);
        co_await eng::WaitForSecondsRealtime(eng::Time::unscaledDeltaTime());
        v -= 2.0f * eng::Time::unscaledDeltaTime();
    } while (v > 0.0f);
    co_await eng::WaitForSecondsRealtime(2.0);
    v = 0.0f;
    // The loop above leaves before painting a v of 0 or less, so full white is painted here, after
    // the hold and just before clearing begins.
    paint(0.0f);
    while (true) {
        co_await eng::WaitForSecondsRealtime(eng::Time::unscaledDeltaTime());
        v += 2.0f * eng::Time::unscaledDeltaTime();
        if (v >= 1.0f) break;
        paint(v);
    }
    gm.ShowBlizzard(false);
}

eng::Routine Abilities::IESHOTD(RunDirector& gm, float tt) {
    co_await eng::WaitForSeconds(tt);
    if (PlayerController* pc = gm.Dragon()) pc->DoubleShoot = false;
}

// Writes the card's Damage back instead of halving the current value, so a card damage of 25
// raised to 50 returns to exactly 25.
eng::Routine Abilities::IEDOMINAN(RunDirector& gm, float tt) {
    co_await eng::WaitForSeconds(tt);
    if (CardData* card = gm.currentDragonData.get()) gm.DamageDragon = static_cast<float>(card->Damage);
}

eng::Routine Abilities::IESHILDDD(RunDirector& gm) {
    PlayerController* owner = gm.Dragon();
    // The armour time is read once, before the wait; 10 seconds applies when there is no dragon to
    // ask.
    co_await eng::WaitForSeconds(owner ? owner->abilityArmourTime : 10.0f);
    gm.ShildDragon = 0.0f;
    if (PlayerController* pc = gm.Dragon())
        if (pc->ShildSuper) pc->ShildSuper->Stop();
}

eng::Routine Abilities::IEMANYDRAGOND(RunDirector& gm) {
    co_await eng::WaitForSeconds(1.0);

    PlayerController* pc = gm.Dragon();
    if (pc) {
        if (pc->animatorDragon) pc->animatorDragon->SetBool(pc->_idDead, false);
        eng::Transform* t = pc->transform();
        const eng::Vec3 p = t->position();
        // Height comes from the first lane point, or from the dragon itself if that point is
        // absent. From lane height 0 and depth 100 the dragon is put at height -10 and depth 10.
        const float laneY = !pc->T_Points.empty() && pc->T_Points[0] ? pc->T_Points[0]->position().y : p.y;
        t->SetPosition({p.x, laneY - 10.0f, p.z - 90.0f});
    }
    gm.ContinueRun();

    // The new look: with three squad dragons the second one flies first.
    if (pc) {
        // Lives has already been lowered by the caller: with a third dragon in the squad, 1 left
        // means the second look and 0 left means the third.
        const bool third = gm.ThirdDragon && pc->Lives == 0;
        const eng::Ref<eng::MeshRenderer>& body = third ? pc->Dragon3S : pc->Dragon2S;
        const eng::Ref<eng::MeshRenderer>& eyes = third ? pc->Dragon3EYE : pc->Dragon2EYE;
        // The first dragon's renderers stay in use and just take over the other dragon's
        // materials.
        if (pc->Dragon1S && body) pc->Dragon1S->material = body->material;
        if (pc->Dragon1EYE && eyes) pc->Dragon1EYE->material = eyes->material;
    }
    co_await eng::WaitForSeconds(2.0);

    if (CameraController* cam = gm.FollowCamera()) cam->enabled = true;
    pc = gm.Dragon();
    const int lives = pc ? pc->Lives : 0;
    int place = 0;
    // Same reading of Lives as for the look: with three dragons, 1 selects place 2 and 0 selects
    // place 3. Place 0 means that no card is switched.
    if (gm.ThirdDragon) place = lives != 1 ? 3 : 2;
    else if (lives == 0) place = 2;
    if (place != 0 && pc) {
        if (auto card = SquadCard(gm, place)) pc->ApplyCard(card, false);
    }
    gm.HideAbilityButton();
}

} // namespace dl
