/*
 * Fills the ad component's reward callbacks with director actions, run later when a reward
 * arrives.
 */
#include "game/director/AdRewards.h"

#include "game/ads/AdsManeger.h"
#include "game/director/GameMeneger.h"

namespace dl {

void WireAdRewards(AdsManeger& ads, GameMeneger& gm) {
    // Each callback holds its own copy of this reference, not the gm parameter, and tests it for
    // null before acting, since the director may be gone by then.
    const eng::Ref<GameMeneger> director = &gm;
    ads.rewards.continueRun = [director] {
        if (GameMeneger* g = director; g && g->fillDead) g->ContineGame();
    };
    ads.rewards.doubleAndClaim = [director] {
        GameMeneger* g = director;
        if (!g || g->claiming) return;
        g->GiveX2();
        g->ClaimReward(false);
    };
    ads.rewards.startPack = [director] {
        if (GameMeneger* g = director) {
            g->GiveStartPack();
            g->UpdateGUI();
        }
    };
    ads.rewards.levelUpPack = [director] {
        if (GameMeneger* g = director) {
            g->GiveLevelUpPack();
            g->UpdateGUI();
        }
    };
}

} // namespace dl
