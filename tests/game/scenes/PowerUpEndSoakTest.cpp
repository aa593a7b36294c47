// A soak for traps at the end of a power-up: the bot flies runs while a
// random power-up is forced on at random moments for a random time, and
// every fall is checked against the power-ups that ended in the second
// before it. A fall that close to a power-up's end means the power-up left
// the dragon somewhere it could not get out of (inside a rock, over a rock
// it could not see coming). Prints the figures per power-up. The shield and
// the rocket are the two that change what can hurt the dragon and where it
// flies, so no fall may follow their end; x2, rage, magnet and
// invisibility leave both alone, and a fall after them is the bot's own.
#include "tests/game/scenes/SceneFixture.h"

#include "game/combat/PlayerController.h"

#include <array>
#include <iostream>

namespace scenetest {
namespace {

class PowerUpEndSoak : public SceneFixture {};

TEST_F(PowerUpEndSoak, NoFallFollowsAPowerUpsEnd) {
    constexpr int kSeeds = SoakSeeds(40);
    constexpr double kRunSeconds = 45.0, kDt = 1.0 / 30.0;
    static const char* const kNames[] = {"shield", "rocket", "x2", "rage", "invisibility", "magnet"};
    int powerUps = 0, falls = 0;
    std::array<int, 6> after{};  // falls within 1 s of each power-up's end
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        Reseed(seed);
        MakeReturningPlayer(30);
        dl::GameSceneOptions scene;
        scene.autoplay = true;
        Enter(scene);
        auto* bot = world->FindObjectOfType<dl::AutoPilot>();
        ASSERT_NE(bot, nullptr);
        bot->tuning.maxRunSeconds = 600.0f;
        bot->loop.paidContinues = 0;
        dl::PlayerController* pc = gm().playerController;
        for (int i = 0; i < 600 && !pc->isMove; ++i) Advance(kDt, kDt);
        ASSERT_TRUE(pc->isMove) << "seed " << seed;

        eng::Random draw(seed * 7919u);
        auto flags = [pc] {
            return std::array<bool, 6>{pc->Impossible, dl::PlayerController::Rocket, pc->X2Score,
                                       dl::PlayerController::Rage, dl::PlayerController::Invisible,
                                       dl::PlayerController::Magnite};
        };
        std::array<double, 6> endedAt;
        endedAt.fill(-100.0);
        std::array<bool, 6> was = flags();
        double next = draw.Range(1.0f, 3.0f);
        for (double t = 0.0; t < kRunSeconds && !pc->isDead; t += kDt) {
            if (t >= next) {
                const int kind = draw.Range(0, 6);
                const float seconds = draw.Range(1.0f, 8.0f);
                pc->StartPowerUp(kind, seconds);
                ++powerUps;
                next = t + draw.Range(2.0f, 9.0f);
            }
            // Up on a rocket nothing should need dodging: the bot lets go.
            bot->enabled = !dl::PlayerController::Rocket;
            Advance(kDt, kDt);
            const std::array<bool, 6> now = flags();
            for (int k = 0; k < 6; ++k)
                if (was[static_cast<std::size_t>(k)] && !now[static_cast<std::size_t>(k)] && !pc->isDead)
                    endedAt[static_cast<std::size_t>(k)] = t;
            was = now;
            if (!pc->isDead) continue;
            ++falls;
            for (int k = 0; k < 6; ++k)
                if (t - endedAt[static_cast<std::size_t>(k)] <= 1.0) {
                    ++after[static_cast<std::size_t>(k)];
                    if (k <= 1)
                        ADD_FAILURE() << "seed " << seed << ": fell " << t - endedAt[static_cast<std::size_t>(k)]
                                      << " s after the " << kNames[k] << " ended";
                }
        }
    }
    std::cout << "power-up end soak: " << kSeeds << " runs, " << powerUps << " power-ups forced, " << falls
              << " falls; within 1 s of the end of";
    for (int k = 0; k < 6; ++k) std::cout << (k ? ", " : " ") << kNames[k] << ' ' << after[static_cast<std::size_t>(k)];
    std::cout << '\n';
    EXPECT_GT(powerUps, kSeeds * 3);
}

} // namespace
} // namespace scenetest
