#pragma once
// RunFeel — the in-run display's answer to what happens in a run, heard on
// RunEvents: the crystal counter shows from the first crystal on (the guided
// run starts without it) and pulses at every crystal (bigger for a quick
// chain), a hit flashes red at the screen's edges and shakes the camera, and
// the health bar drops at once while a pale trailing bar behind it follows
// after a short hold, so the player sees how much the hit took. A power-up's
// bar blinks through its last two seconds.
//
//   auto* feel = control->AddComponent<dl::RunFeel>();
//   feel->counter = crystalPanel->transform();   feel->pulsing = {icon, number};   feel->hitFlash = edgeFrame;
//   feel->healthTrail = trailBar;  feel->healthBar = pc->sliderHealth;  feel->playerController = pc;
//
// All of it runs on the real clock (a frozen prompt or the pause stops the
// game, not the display) and costs a few assignments a frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/events/RunEvents.h"

namespace dl {

class PlayerController;

class RunFeel : public eng::Component {
public:
    eng::Ref<eng::Transform> counter;       // the crystal counter's panel: shown at the first crystal
    // What pulses, each about its own centre: the counter's icon and number,
    // which swell inside the panel rather than the panel over its neighbours.
    std::vector<eng::Ref<eng::Transform>> pulsing;
    eng::Ref<eng::CanvasGroup> hitFlash;    // the red frame at the screen's edges
    eng::Ref<eng::Slider> healthTrail;      // the pale bar behind the health bar
    eng::Ref<eng::Slider> healthBar;        // the health bar (the trail takes its scale)
    eng::Ref<PlayerController> playerController;
    std::vector<eng::Ref<eng::CanvasGroup>> powerUpBars;  // the six bars, in the director's place order

    static constexpr float kPulseSeconds = 0.22f;
    static constexpr float kPulseScale = 0.3f;    // a lone crystal: 30 percent bigger at the peak
    static constexpr float kChainSeconds = 0.6f;  // crystals closer than this make a chain
    static constexpr float kFlashSeconds = 0.35f;
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kShakeUnits = 0.45f;
    static constexpr float kTrailHold = 0.3f;     // the trail waits, then falls at...
    static constexpr float kTrailSpeed = 0.8f;    // ...this share of the bar's length per second
    static constexpr float kBlinkFrom = 2.0f;     // seconds left when a power-up's bar starts to blink
    static constexpr float kBlinkHz = 4.0f;

    int chain = 0;          // crystals of the current chain
    float pulse = 0.0f;     // seconds of pulse left
    float flash = 0.0f;     // seconds of red flash left
    float shake = 0.0f;     // seconds of shake left

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void React(const RunEvent& e);

private:
    RunEvents::Subscription link_;
    float sinceCrystal_ = 1e9f;
    float clock_ = 0.0f;
    float trailHold_ = 0.0f;
    eng::Random shakeRandom_{0x5eedu};  // its own: the run's seeded draws stay as they were
};

} // namespace dl
