// The in-run display's feedback: the crystal counter pulses (more for a
// chain) and settles, a hit flashes the edges and shakes the camera, and the
// trailing health bar holds, then follows the health down.
#include "CombatFixture.h"

#include "game/combat/RunFeel.h"

namespace combattest {
namespace {

// Checks the feedback that RunFeel gives on run events and on the director's values. SetUp wires a
// RunFeel to bare interface objects and runs one frame at full health; the tests then emit events
// or change health and power-up times, run frames, and read scale, alpha, slider values and camera
// position. Because the effects are animated, the checks take a peak over several frames or wait
// for the effect to settle.
class Feel : public CombatWorld {
protected:
    dl::RunFeel* feel = nullptr;
    eng::Transform* counter = nullptr;
    eng::Transform* number = nullptr;
    eng::CanvasGroup* flash = nullptr;
    eng::Slider* trail = nullptr;
    eng::Slider* bar = nullptr;

    void SetUp() override {
        CombatWorld::SetUp();
        counter = world.CreateObject("Counter")->transform();
        number = world.CreateObject("Number", counter)->transform();
        flash = world.CreateObject("Flash")->AddComponent<eng::CanvasGroup>();
        trail = world.CreateObject("Trail")->AddComponent<eng::Slider>();
        bar = world.CreateObject("Bar")->AddComponent<eng::Slider>();
        bar->maxValue = 100.0f;
        feel = world.CreateObject("Feel")->AddComponent<dl::RunFeel>();
        feel->counter = counter;
        feel->pulsing = {number};
        feel->hitFlash = flash;
        feel->healthTrail = trail;
        feel->healthBar = bar;
        feel->playerController = pc;
        // Set before the first frame, so that the trail starts at the bar's full 100.
        gm->HealthDragon = 100.0f;
        world.Frames(1);
    }
    float Scale() const { return number->localScale().x; }
    float PeakAfterCrystal() {
        dl::RunEvents::Emit({dl::RunEventKind::CrystalPicked});
        float peak = 0.0f;
        // The swell rises and falls within a few frames, so the highest scale of ten frames is
        // kept rather than the last one.
        for (int i = 0; i < 10; ++i) {
            world.Frames(1);
            peak = std::max(peak, Scale());
        }
        return peak;
    }
};

TEST_F(Feel, TheCrystalCounterPulsesMoreForAChainAndSettles) {
    counter->gameObject()->SetActive(false);  // as the guided run starts
    const float lone = PeakAfterCrystal();
    EXPECT_TRUE(counter->gameObject()->activeSelf()) << "shown from the first crystal on";
    EXPECT_GT(lone, 1.1f);
    const float second = PeakAfterCrystal();  // within the chain time of the first
    EXPECT_GT(second, lone);
    EXPECT_FLOAT_EQ(counter->localScale().x, 1.0f) << "the number swells inside its panel, not the panel over its neighbours";
    // One second does two things: the number returns to scale 1, and the chain time runs out, so
    // the next crystal pulses as a lone one.
    world.Advance(1.0, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_LT(PeakAfterCrystal(), second) << "a crystal after a pause starts a new chain";
}

TEST_F(Feel, AHitFlashesShakesAndTheTrailFollowsTheHealthDown) {
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(trail->value(), 100.0f);
    const eng::Vec3 before = cam->transform()->position();
    // Health drops by the 40 that the event reports; the trail later settles at this 60.
    gm->HealthDragon = 60.0f;
    dl::RunEvents::Emit({dl::RunEventKind::DamageTaken, 40});
    world.Frames(1);
    EXPECT_TRUE(flash->gameObject()->activeSelf());
    EXPECT_GT(flash->alpha, 0.5f);
    EXPECT_NE(cam->transform()->position(), before) << "the camera shakes";
    // Small steps of 1/60 s let the hold and the slide play out in frames: at about 0.2 s the
    // trail is still at 100, and a second later it has reached 60.
    world.Advance(0.2, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(trail->value(), 100.0f) << "the trail holds a moment";
    world.Advance(1.0, 1.0 / 60.0);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(trail->value(), 60.0f);
    gm->HealthDragon = 90.0f;  // a heal: the trail jumps up with the bar
    world.Frames(1);
    EXPECT_FLOAT_EQ(trail->value(), 90.0f);
}

TEST_F(Feel, APowerUpsBarBlinksThroughItsLastTwoSeconds) {
    // Hides the fixture's health slider of the same name.
    auto* bar = world.CreateObject("Bar0")->AddComponent<eng::CanvasGroup>();
    feel->powerUpBars = {bar};
    auto dims = [&](float left) {
        gm->floatPowerUp[0] = left;
        bool dimmed = false;
        // A blinking bar is bright in some frames, so one dimmed frame among the thirty is enough.
        for (int i = 0; i < 30; ++i) {
            world.Frames(1);
            dimmed = dimmed || bar->alpha < 1.0f;
        }
        return dimmed;
    };
    EXPECT_FALSE(dims(5.0f));
    EXPECT_TRUE(dims(1.5f));
    EXPECT_FALSE(dims(0.0f)) << "a bar that is off does not blink";
}

} // namespace
} // namespace combattest
