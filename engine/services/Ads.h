#pragma once
// Ads — the advertising service: rewarded ads and interstitials by ad-unit id.
//
//   eng::Ads& ads = eng::Services::ads();          // engine/services/Services.h
//   ads.Initialize([] { /* ready; the game may ignore it */ });
//   eng::Ads::AdId live = ads.Create(eng::AdFormat::Rewarded, unitId, {
//       .loaded = [] { ... },
//       .failedToLoad = [](const std::string& why) { ... },
//       .earnedReward = [this] { gm->ContineGame(); },   // watched to the end
//       .closed = [] { ... },
//   });
//   ads.Load(live);                       // ready some time later (loaded / failedToLoad)
//   if (ads.IsLoaded(live)) ads.Show(live);
//   ads.Destroy(live);                    // its events never fire again
//
// Every event reaches the game on the main thread, from inside the frame loop
// (never from within the call that caused it, so a handler may call back into
// the service freely). A rewarded ad fires earnedReward at most once per
// show, and only when the player watched it to the end; closed follows every
// show. Show on an ad that is not loaded does nothing and fires nothing. A
// shown ad must be loaded again before its next show.
//
// The app installs the real provider in the service registry
// (eng::ServiceScope; platform/ads has the house-ad provider). Until then
// Services::ads() is NullAds, whose ads never become ready, so the game's
// no-ad paths run without one.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

enum class AdFormat { Rewarded, Interstitial };

// The ad units of the game's placements, as the build's configuration names
// them ([ads] of the config file): four rewarded placements and the lobby
// interstitial. With `Test` set every rewarded placement uses TestStr and the
// interstitial TestMenuID.
struct AdUnits {
    bool Test = false;
    std::string RewUnitID_Live = "house-rewarded-continue";
    std::string RewUnitID_X2 = "house-rewarded-x2";
    std::string RewUnitID_StartPack = "house-rewarded-start-pack";
    std::string RewUnitID_LevelUp = "house-rewarded-level-up";
    std::string MenuID = "house-interstitial-lobby";
    std::string TestStr = "house-test-rewarded";
    std::string TestMenuID = "house-test-interstitial";
};

class Ads {
public:
    using AdId = std::uint32_t;  // 0 is never a valid ad
    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string& reason)> failedToLoad;
        std::function<void()> earnedReward;  // rewarded ads only
        std::function<void()> closed;
    };

    virtual ~Ads() = default;

    // Starts the provider; `done` follows on the main thread (may be empty).
    virtual void Initialize(std::function<void()> done) = 0;
    // A new ad object for one ad unit, with its event handlers.
    virtual AdId Create(AdFormat format, const std::string& unitId, Events events) = 0;
    // Starts loading (again); a load in progress or a loaded ad is left as it is.
    virtual void Load(AdId ad) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    // Shows a loaded ad full-screen; anything else does nothing.
    virtual void Show(AdId ad) = 0;
    // Forgets the ad; pending events are dropped.
    virtual void Destroy(AdId ad) = 0;
    // An ad covers the screen now (the game's own keys should wait).
    virtual bool Showing() const { return false; }
};

// The fallback provider: every load fails. Its failure events are not
// delivered at all (it has no frame loop to deliver them from); the game
// sees an ad that never becomes ready, which is the same to it.
class NullAds final : public Ads {
public:
    void Initialize(std::function<void()>) override {}
    AdId Create(AdFormat, const std::string&, Events) override { return ++next_; }
    void Load(AdId) override {}
    bool IsLoaded(AdId) const override { return false; }
    void Show(AdId) override {}
    void Destroy(AdId) override {}

private:
    AdId next_ = 0;
};

} // namespace eng
