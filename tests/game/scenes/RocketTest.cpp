// A rocket flight is safe for its whole length and for the landing after it,
// however it starts: the booster at take-off, a pickup, the rocket ability or
// the random ability drawing it. The bot flies the run as a careful player
// would, but lets go of the controls while the rocket flies (nothing should
// need dodging up there); the dragon must be alive two seconds after the
// rocket has ended.
#include "tests/game/scenes/SceneFixture.h"

#include "game/combat/Abilities.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"

#include <functional>

namespace scenetest {
namespace {

struct RocketStart {
    const char* how;
    float lead;       // seconds of flight before the rocket starts
    float seconds;    // the rocket's length
    std::function<void(dl::GameMeneger&, dl::PlayerController&)> start;
};

class Rocket : public SceneFixture {
protected:
    // True when the dragon is still flying `after` seconds past the rocket's end.
    // Sets *why to what happened otherwise.
    bool FlyRocket(std::uint64_t seed, const RocketStart& c, std::string* why) {
        Reseed(seed);
        MakeReturningPlayer(30);
        record().RocketCount = 1;
        dl::GameSceneOptions options;
        options.autoplay = true;
        Enter(options);
        auto* bot = world->FindObjectOfType<dl::AutoPilot>();
        if (!bot) return *why = "no bot", false;
        bot->tuning.maxRunSeconds = 600.0f;
        dl::PlayerController* pc = gm().playerController;
        for (int i = 0; i < 600 && !pc->isMove; ++i) Advance(1.0 / 30.0, 1.0 / 30.0);
        if (!pc->isMove) return *why = "the run never took off", false;
        Advance(c.lead, 1.0 / 30.0);
        if (pc->isDead) return *why = "fell before the rocket", false;
        c.start(gm(), *pc);
        if (!dl::PlayerController::Rocket) return *why = "no rocket started", false;
        bot->enabled = false;
        const double started = world->time().time;
        for (int i = 0; i < 3000 && dl::PlayerController::Rocket && !pc->isDead; ++i) Advance(1.0 / 30.0, 1.0 / 30.0);
        const double flown = world->time().time - started;
        if (pc->isDead) return *why = "fell " + std::to_string(flown) + " s into the rocket", false;
        bot->enabled = true;
        for (int i = 0; i < 60 && !pc->isDead; ++i) Advance(1.0 / 30.0, 1.0 / 30.0);
        if (pc->isDead) return *why = "fell within 2 s of the rocket's end (" + std::to_string(flown) + " s)", false;
        // A rocket flying again by now is a new one (a pickup or the ability
        // the bot fired once it had the controls back), not a landing that
        // never came.
        if (!dl::PlayerController::Rocket &&
            pc->transform()->position().y > gm().playerController->currentT->position().y + 2.0f)
            return *why = "still up in the air after the rocket", false;
        return true;
    }
};

TEST_F(Rocket, TheRocketBoosterAtTakeOffLandsSafelyOnEverySeed) {
    const RocketStart booster{"booster", 0.0f, 20.0f, [](dl::GameMeneger& g, dl::PlayerController&) { g.UseBBBItem(2); }};
    constexpr int kSeeds = SoakSeeds(50);
    int alive = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        std::string why;
        if (FlyRocket(seed, booster, &why)) ++alive;
        else ADD_FAILURE() << "seed " << seed << ": " << why;
    }
    EXPECT_EQ(alive, kSeeds);
}

TEST_F(Rocket, EveryOtherWayARocketStartsLandsSafely) {
    auto ability = [](int number, float seconds) {
        return [number, seconds](dl::GameMeneger& g, dl::PlayerController&) {
            dl::Abilities::Apply(g, number, seconds);
        };
    };
    const RocketStart starts[] = {
        {"pickup", 8.0f, 12.0f,
         [](dl::GameMeneger&, dl::PlayerController& pc) { pc.ApplyPickup(dl::PowerUpObject::RocketKind); }},
        {"ability", 15.0f, 10.0f, ability(10, 10.0f)},
        {"the random ability's 6 s", 4.0f, 6.0f, ability(10, 6.0f)},
    };
    constexpr int kSeeds = SoakSeeds(8);
    for (const RocketStart& c : starts)
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
            std::string why;
            EXPECT_TRUE(FlyRocket(seed, c, &why)) << c.how << ", seed " << seed << ": " << why;
        }
}

} // namespace
} // namespace scenetest
