// AdsManeger: creating, loading and showing the ads, and the rewards.
#include "game/ads/AdsManeger.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace dl {

// Creation is guarded by Initilize, so a repeated call makes no second set of ads and only asks
// for loading again. The initialisation must be requested first, and Initilize must be set before
// LoadAd, which returns at once while it is false. The interstitial gets an empty Events, since
// showing it earns nothing.
void AdsManeger::Start() {
    eng::Ads& ads = eng::Services::ads();
    ads.Initialize({});  // its completion is not waited for
    if (!Initilize) {
        ads_ = &ads;
        const eng::AdUnits& u = units;
        const std::string& live = u.Test ? u.TestStr : u.RewUnitID_Live;
        const std::string& x2 = u.Test ? u.TestStr : u.RewUnitID_X2;
        const std::string& pack = u.Test ? u.TestStr : u.RewUnitID_StartPack;
        const std::string& level = u.Test ? u.TestStr : u.RewUnitID_LevelUp;
        const std::string& menu = u.Test ? u.TestMenuID : u.MenuID;
        // The handlers reach this component through a Ref: an event that
        // arrives after the scene is gone finds it null and does nothing.
        auto rewarded = [this](void (AdsManeger::*handler)()) {
            // Binds one handler to one ad: the member pointer is captured beside the Ref and
            // called through it once the Ref is found live.
            eng::Ads::Events e;
            e.earnedReward = [self = eng::Ref<AdsManeger>(this), handler] {
                if (self) (self.get()->*handler)();
            };
            return e;
        };
        rewardedAdLive = ads.Create(eng::AdFormat::Rewarded, live, rewarded(&AdsManeger::RewardedAdLive_OnUserEarnedReward));
        rewardedAdX2 = ads.Create(eng::AdFormat::Rewarded, x2, rewarded(&AdsManeger::RewardedAdX2_OnUserEarnedReward));
        rewardedAdStartPack =
            ads.Create(eng::AdFormat::Rewarded, pack, rewarded(&AdsManeger::RewardedAdStartPack_OnUserEarnedReward));
        rewardedAdLevelUp =
            ads.Create(eng::AdFormat::Rewarded, level, rewarded(&AdsManeger::RewardedAdLevelUp_OnUserEarnedReward));
        menuRewAd = ads.Create(eng::AdFormat::Interstitial, menu, {});
        Initilize = true;
    }
    LoadAd();
}

void AdsManeger::OnDestroy() {
    // Ad ids mean something only to the service that issued them. The stored pointer is compared,
    // not dereferenced, before that check passes, because the old service may no longer exist.
    if (!ads_ || ads_ != &eng::Services::ads()) return;  // made on a provider that is gone
    // An id of 0 is an ad that was not created, so it is skipped.
    for (eng::Ads::AdId ad : {rewardedAdLive, rewardedAdX2, rewardedAdStartPack, rewardedAdLevelUp, menuRewAd})
        if (ad) ads_->Destroy(ad);
}

// Does nothing until Start has created the ads, so a show call made earlier has no effect.
void AdsManeger::LoadAd() {
    if (!Initilize || !ads_) return;
    for (eng::Ads::AdId ad : {rewardedAdLive, rewardedAdX2, rewardedAdStartPack, rewardedAdLevelUp, menuRewAd})
        ads_->Load(ad);
}

// The reload comes after the show attempt and asks for all five ads, not just the one passed in.
void AdsManeger::ShowIfLoaded(eng::Ads::AdId ad) {
    if (Initilize && ads_ && ads_->IsLoaded(ad)) ads_->Show(ad);
    LoadAd();
}

void AdsManeger::ShowLiveAd() { ShowIfLoaded(rewardedAdLive); }
void AdsManeger::ShowX2Ad() { ShowIfLoaded(rewardedAdX2); }
void AdsManeger::ShowStartPackAd() { ShowIfLoaded(rewardedAdStartPack); }
void AdsManeger::ShowLevelPackAd() { ShowIfLoaded(rewardedAdLevelUp); }
void AdsManeger::ShowMenuAd() { ShowIfLoaded(menuRewAd); }

void AdsManeger::RewardedAdLive_OnUserEarnedReward() {
    if (rewards.continueRun) rewards.continueRun();
}

void AdsManeger::RewardedAdX2_OnUserEarnedReward() {
    if (rewards.doubleAndClaim) rewards.doubleAndClaim();
}

// An unset callback returns before giver is set, so it doesn't use up the single grant. The flag
// goes up before the callback runs, so a reward arriving during it is already refused.
void AdsManeger::RewardedAdStartPack_OnUserEarnedReward() {
    if (giver || !rewards.startPack) return;
    giver = true;
    eng::Log::Info("start pack given by an ad");
    rewards.startPack();
}

// Same order as for the start pack: giver2 is set before the callback, and rewards that arrive
// while it is set are dropped.
void AdsManeger::RewardedAdLevelUp_OnUserEarnedReward() {
    if (giver2 || !rewards.levelUpPack) return;
    giver2 = true;
    eng::Log::Info("level-up pack given by an ad");
    rewards.levelUpPack();
}

} // namespace dl
