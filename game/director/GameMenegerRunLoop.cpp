// GameMeneger: the run loop of each physics step and the run-start boosters.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/PlayerController.h"
#include "game/director/GameMeneger.h"

namespace dl {

// Runs on the physics step. While spawnobjects is false the whole step is skipped, so the gauge,
// the power-up bars, the spawn timers and the backdrop hold their values until it is true again.
void GameMeneger::FixedUpdate() {
    if (!spawnobjects) return;
    RunStep(eng::Time::deltaTime());
}

// The gauge and bars are updated before the fill and percentage are read, so the display shows
// this step's values. The three _STUDY flags each skip a spawner call entirely, which also freezes
// its distance timer; the borders have no such flag and keep coming during the guided run.
void GameMeneger::RunStep(float dt) {
    // 1. Ability gauge.
    UpdateSuperGauge(dt);
    // 2. Power-up bars.
    UpdatePowerUpBars(dt);
    // 3. Power-up lines.
    if (!spawnPowerUp_STUDY) PowerUpLineSpawn();
    // 4. The gauge's fill and percentage.
    if (SuperFill) SuperFill->fillAmount = floatSupers;
    // Can read above 100: a gauge at 0.99 that gains 0.03 shows 102%.
    SetText(procentSuper, std::to_string(eng::RoundHalfEven(static_cast<double>(floatSupers * 100.0f))) + "%");
    // 5.-7. The track.
    BorderSpawn();
    if (!spawnObject_STUDY) ObjcectSpawn();
    if (!spawnEnemy_STUDY) EnemyWaveSpawn();
    // 8. The backdrop drifts toward the far end.
    if (MovingBack && playerController) {
        // With speed_Z 12 and a 0.02 s step the backdrop moves 0.2 units. MoveTowards doesn't
        // overshoot, so it comes to rest at the target.
        const float step = playerController->speed_Z / 1.2f * dt;
        MovingBack->SetPosition(eng::MoveTowards(MovingBack->position(), eng::Vec3(0.0f, 0.0f, -300.0f), step));
    }
}

void GameMeneger::UpdateSuperGauge(float dt) {
    // timeReload is the seconds from empty to full: at 20, a 0.02 s step adds 0.001. Without
    // dragon data, or with a timeReload of 0, the gauge stands still. From 1 on it stops growing
    // until other code lowers it.
    if (floatSupers < 1.0f) {
        // Not capped: the last step may carry the gauge a little past 1.
        if (currentDragonData && currentDragonData->timeReload > 0.0f)
            floatSupers += dt / currentDragonData->timeReload;
        if (procentSuper) {
            procentSuper->color = eng::Color::white;
            procentSuper->fontSize = 52.0f;
        }
        Show(SuperGame, false);
    } else if (SuperGame && !SuperGame->activeSelf()) {
        // The activeSelf test above lets this branch run only while the button is still hidden, so
        // the full-gauge look is set once and not on every step.
        Show(SuperGame, true);
        if (procentSuper) {
            procentSuper->color = eng::Color::red;
            procentSuper->fontSize = 70.0f;
        }
    }
}

// The place number is shared by PowerUpDuration, floatPowerUp, UIObjectPowerUps and
// FillForThisPowerUps, so a reordering here must be repeated in all of them.
bool GameMeneger::PowerUpActive(int place) const {
    const PlayerController* pc = playerController;
    switch (place) {
    case 0: return pc && pc->Impossible;
    case 1: return PlayerController::Rocket;
    case 2: return pc && pc->X2Score;
    case 3: return PlayerController::Rage;
    case 4: return PlayerController::Invisible;
    case 5: return PlayerController::Magnite;
    default: return false;
    }
}

float GameMeneger::PowerUpDuration(int place) const {
    const PlayerController* pc = playerController;
    if (!pc) return 0.0f;
    switch (place) {
    case 0: return pc->ImpossibleDuration;
    case 1: return pc->RocketDuration;
    case 2: return pc->X2ScoreDuration;
    case 3: return pc->RageDuration;
    case 4: return pc->InvisibleDuration;
    case 5: return pc->MagniteDuration;
    default: return 0.0f;
    }
}

// These bars only display time: the flags behind PowerUpActive decide when a power-up ends. A flag
// that outlasts its duration makes the bar start again from full.
void GameMeneger::UpdatePowerUpBars(float dt) {
    // Must come before the loop, which holds a reference into the vector that a resize could
    // invalidate.
    if (floatPowerUp.size() < 6) floatPowerUp.resize(10, 0.0f);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        float& left = floatPowerUp[at];
        const eng::Ref<eng::GameObject> icon = at < UIObjectPowerUps.size() ? UIObjectPowerUps[at] : nullptr;
        if (!PowerUpActive(i)) {
            left = 0.0f;
            Show(icon, false);
            continue;
        }
        const float full = PowerUpDuration(i);
        // A (re)started power-up sets `reset`; the first active bar in place
        // order takes it and restarts from full. A bar at 0 is a new one.
        if (left <= 0.0f || reset) {
            left = full;
            reset = false;
        } else {
            // With full at 20 and left at 12, a 0.02 s step leaves 11.98 and a fill of 0.599.
            left -= dt;
        }
        Show(icon, true);
        if (at < FillForThisPowerUps.size() && FillForThisPowerUps[at])
            FillForThisPowerUps[at]->fillAmount = full > 0.0f ? left / full : 0.0f;
    }
}

// ---- run-start boosters -------------------------------------------------------------------------

void GameMeneger::IeSeeByungObject() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    SetText(MagniteCountText, std::to_string(static_cast<std::int32_t>(rec->MagniteCount)));
    SetText(RocketCountText, std::to_string(static_cast<std::int32_t>(rec->RocketCount)));
    SetText(X2CountText, std::to_string(static_cast<std::int32_t>(rec->X2Count)));
    Show(Stg, true);
    Show(S1, rec->MagniteCount > 0);
    Show(S2, rec->RocketCount > 0);
    Show(S3, rec->X2Count > 0);
    StartCoroutine(IEhideObjects());
}

eng::Routine GameMeneger::IEhideObjects() {
    // Counts scaled game time, so a pause that stops the clock lengthens the offer.
    co_await eng::WaitForSeconds(5.0);
    Show(Stg, false);
}

// The player is checked before anything is spent, so a booster isn't used up without a controller
// to apply it. The pointer chosen below leads into the record itself, so the decrement changes the
// stored count directly.
void GameMeneger::UseBBBItem(int id) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec || !playerController) return;
    // The booster's stored count, its button and its count label.
    SafeInt* count = nullptr;
    eng::Ref<eng::GameObject> button;
    eng::Ref<eng::Text> label;
    switch (id) {
    case 1: count = &rec->MagniteCount; button = S1; label = MagniteCountText; break;
    case 2: count = &rec->RocketCount; button = S2; label = RocketCountText; break;
    case 3: count = &rec->X2Count; button = S3; label = X2CountText; break;
    default: return;
    }
    // An empty stock ends here, before the count, the label or the effect is touched, which keeps
    // the count from going below 0.
    if (*count <= 0) return;
    *count -= 1;
    SetText(label, std::to_string(static_cast<std::int32_t>(*count)));
    if (*count <= 0) Show(button, false);
    if (id == 1) playerController->MaginteVoid(20.0f);
    if (id == 2) playerController->RocketVoid(20.0f);
    if (id == 3) playerController->X2ScoreVoid(20.0f);
}

// The s values follow the same order as the ids in UseBBBItem; any other value grants nothing.
eng::Routine GameMeneger::IEgiveItem(int s, SafeInt c) {
    // Boosters bought in the shop: magnets (8), rockets (9), x2 (10).
    if (s == 1) GiveBeautifulResorse(8, c);
    else if (s == 2) GiveBeautifulResorse(9, c);
    else if (s == 3) GiveBeautifulResorse(10, c);
    co_return;
}

} // namespace dl
