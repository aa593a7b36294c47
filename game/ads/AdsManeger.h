#pragma once
// AdsManeger — the game scene's advertising component: four rewarded
// placements (continue, x2, start pack, level-up pack) and the lobby
// interstitial, on the installed advertising service (engine/services/Ads.h).
//
//   dl::AdsManeger::configured = config.ads.units;   // the app, from its configuration
//   auto* ads = director->AddComponent<dl::AdsManeger>();
//   dl::WireAdRewards(*ads, *gm);  gm->adsManeger = ads;   // the rewards (game/director/AdRewards.h)
//   // Start creates the five ads once and loads them.
//   ads->ShowLiveAd();      // the death panel's ad button; the reward continues the run
//   ads->ShowX2Ad();        // the results' x2 button; the reward doubles and claims
//
// Unit ids (eng::AdUnits): with `Test` set every rewarded placement uses
// TestStr and the interstitial TestMenuID; otherwise each has its production
// unit. `units` starts from the static `configured`, so a scene builder or
// test may still change it before Start. A show call on an ad that has not loaded shows nothing
// and grants nothing; every show call (loaded or not) starts loading again,
// which is the only retry. Each reward handler is attached once, when its ad
// is made; the service delivers the events on the main thread.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Ads.h"

namespace dl {

class AdsManeger : public eng::Component {
public:
    // The build's ad units (the app sets them from its configuration).
    static inline eng::AdUnits configured;

    eng::AdUnits units = configured;

    // What each reward does; unset: nothing. The start pack and the level-up
    // pack are given at most once each (giver, giver2) however often their
    // reward arrives.
    struct Rewards {
        std::function<void()> continueRun;     // the continue ad
        std::function<void()> doubleAndClaim;  // the x2 ad
        std::function<void()> startPack;
        std::function<void()> levelUpPack;
    };
    Rewards rewards;
    eng::Ads::AdId rewardedAdLive = 0, rewardedAdX2 = 0, rewardedAdStartPack = 0, rewardedAdLevelUp = 0;
    eng::Ads::AdId menuRewAd = 0;
    bool Initilize = false;  // the five ads exist
    bool giver = false;      // the start pack was given by an ad (never cleared)
    bool giver2 = false;     // a level-up pack is being given (cleared by the pack routine)

    void Start() override;   // creation
    void OnDestroy() override;

    void LoadAd();
    void ShowLiveAd();
    void ShowX2Ad();
    void ShowStartPackAd();
    void ShowLevelPackAd();
    void ShowMenuAd();

    void RewardedAdLive_OnUserEarnedReward();
    void RewardedAdX2_OnUserEarnedReward();
    void RewardedAdStartPack_OnUserEarnedReward();
    void RewardedAdLevelUp_OnUserEarnedReward();

private:
    void ShowIfLoaded(eng::Ads::AdId ad);
    eng::Ads* ads_ = nullptr;  // the service the ads were made on
};

} // namespace dl
