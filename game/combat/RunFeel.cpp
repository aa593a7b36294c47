/*
 * Turns run events into short countdowns and plays them out on the display frame by frame. React
 * only sets timers, the crystal chain and a few start values; Update runs the timers down on
 * unscaled time and derives scale, flash, health trail and bar blinking from them. LateUpdate uses
 * the shake time left by Update to displace the camera. The subscription lives from OnEnable to
 * OnDisable, so a disabled component hears nothing.
 */
#include "game/combat/RunFeel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"

namespace dl {

void RunFeel::OnEnable() {
    link_ = RunEvents::Subscribe([this](const RunEvent& e) { React(e); });
}

void RunFeel::OnDisable() { link_.Release(); }

void RunFeel::React(const RunEvent& e) {
    switch (e.kind) {
    case RunEventKind::CrystalPicked:
        // The time since the last crystal starts out huge, so the first one always opens a chain
        // at 1. Crystals at 0 s, 0.5 s and 1.2 s give 1, 2 and 1 again.
        chain = sinceCrystal_ < kChainSeconds ? chain + 1 : 1;
        sinceCrystal_ = 0.0f;
        pulse = kPulseSeconds;
        // The guided run starts with the counter hidden: it shows from the first crystal on.
        if (eng::Transform* t = counter; t && !t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
        break;
    case RunEventKind::DamageTaken:
    case RunEventKind::ObstacleHit:
        // TakeDamage raises its event before it lowers the health, so only timers are set here and
        // Update reads the new health itself. Each further hit renews the trail's hold.
        flash = kFlashSeconds;
        shake = kShakeSeconds;
        trailHold_ = kTrailHold;
        break;
    case RunEventKind::RunStarted:
        chain = 0;
        flash = shake = pulse = 0.0f;
        if (eng::Slider* trail = healthTrail) trail->SetValueWithoutNotify(trail->maxValue);
        break;
    default: break;
    }
}

void RunFeel::Update() {
    const float dt = eng::Time::unscaledDeltaTime();
    sinceCrystal_ += dt;
    pulse = std::max(0.0f, pulse - dt);
    // Up fast, down slowly; a chain of crystals swells a little more each (to twice).
    const float k = pulse / kPulseSeconds;
    // A lone crystal grows by 0.3; from the seventh of a chain on the growth stays at 0.3 * 1.9 =
    // 0.57.
    const float grow = kPulseScale * (1.0f + 0.15f * static_cast<float>(std::min(chain - 1, 6)));
    // k runs from 1 to 0. The scale climbs during the first quarter (0.055 s), peaks at k = 0.75
    // and sinks over the rest; both branches give 1 at their outer ends, so nothing jumps.
    const float s = 1.0f + grow * (k > 0.75f ? (1.0f - k) * 4.0f : k / 0.75f);
    for (const auto& part : pulsing)
        if (eng::Transform* t = part) t->SetLocalScale({s, s, 1.0f});
    flash = std::max(0.0f, flash - dt);
    if (eng::CanvasGroup* f = hitFlash) {
        f->alpha = flash / kFlashSeconds;
        f->gameObject()->SetActive(flash > 0.0f);
    }
    // The trail follows the health bar down after its hold; it jumps up with a heal.
    if (eng::Slider* trail = healthTrail; trail && playerController) {
        if (eng::Slider* bar = healthBar) trail->maxValue = bar->maxValue;
        RunDirector* gm = playerController->gameMeneger.get();
        const float health = gm ? std::max(0.0f, static_cast<float>(gm->HealthDragon)) : 0.0f;
        // The hold counts down only while health is below the trail. With a maximum of 100 and a
        // drop from 100 to 60, the trail waits 0.3 s, then falls 80 units a second and arrives
        // after 0.5 s.
        if (health >= trail->value()) trail->SetValueWithoutNotify(health);
        else if ((trailHold_ -= dt) <= 0.0f)
            trail->SetValueWithoutNotify(std::max(health, trail->value() - kTrailSpeed * trail->maxValue * dt));
    }
    shake = std::max(0.0f, shake - dt);

    clock_ += dt;
    if (RunDirector* gm = playerController ? playerController->gameMeneger.get() : nullptr) {
        // Doubling the rate counts half periods: 8 a second, so the bars are lit for 0.125 s and
        // dimmed for 0.125 s.
        const bool lit = static_cast<int>(clock_ * kBlinkHz * 2.0f) % 2 == 0;
        for (std::size_t i = 0; i < powerUpBars.size() && i < gm->floatPowerUp.size(); ++i)
            if (eng::CanvasGroup* g = powerUpBars[i]) {
                const float left = gm->floatPowerUp[i];
                g->alpha = left > 0.0f && left < kBlinkFrom && !lit ? 0.25f : 1.0f;
            }
    }
}

void RunFeel::LateUpdate() {
    // The camera's own step smooths the displacement away; this adds a new one each frame.
    RunDirector* gm = playerController ? playerController->gameMeneger.get() : nullptr;
    CameraController* cam = gm ? gm->FollowCamera() : nullptr;
    if (!cam || shake <= 0.0f) return;
    eng::Random& r = shakeRandom_;
    // The reach fades with the time left: 0.45 units at the start, 0.225 when half of the 0.25 s
    // is gone.
    const float a = kShakeUnits * shake / kShakeSeconds;
    const eng::Vec3 d{r.Range(-a, a), r.Range(-a, a), 0.0f};
    cam->transform()->SetPosition(cam->transform()->position() + d);
}

} // namespace dl
