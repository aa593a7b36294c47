#pragma once
// HouseAds — the built-in advertising provider (engine/services/Ads.h): the
// game's own full-screen ads, with no network and no SDK.
//
//   plat::HouseAds ads(world, {.loadDelaySeconds = 1.5, .failLoads = false, .watchSeconds = 5});
//   eng::ServiceScope in({.ads = &ads});   // what the game's AdsManeger finds
//   ...                                    // `in` ends before `ads` goes
//
// A load is ready `loadDelaySeconds` of real time after it starts (or fails
// then, with failLoads). Show covers the screen with a canvas "HouseAd"
// (sorting order above the game's) that counts `watchSeconds` of real time
// down in "HouseAdCountdown"; the game's time scale is held at 0 meanwhile, as
// a phone app is paused under a full-screen ad, and restored when it closes.
// Watched to the end, a rewarded ad fires earnedReward and then closed; the
// close button "HouseAdClose" (or Esc) before the end fires closed only.
// Interstitials close the same way and never reward. If the ad's canvas is
// destroyed under it (a scene load), the show ends as closed early.
//
// Load on an ad that is showing starts its next load as soon as it closes.
//
// Everything runs on the main thread in a frame hook of the world (after
// Update), so events never fire inside the call that caused them.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace plat {

struct HouseAdSettings {
    double loadDelaySeconds = 1.5;  // real seconds from Load to loaded
    bool failLoads = false;         // every load fails (the game's "not ready" paths)
    double watchSeconds = 5.0;      // length of an ad
};

class HouseAds final : public eng::Ads {
public:
    static constexpr int kSortingOrder = 1000;

    HouseAds(eng::World& world, HouseAdSettings settings);
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void Initialize(std::function<void()> done) override;
    AdId Create(eng::AdFormat format, const std::string& unitId, Events events) override;
    void Load(AdId ad) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Destroy(AdId ad) override;
    bool Showing() const override { return shown_ != 0; }

    // The close button: ends the show at the next hook (no reward before the end).
    void RequestClose() { closeRequested_ = true; }
    const HouseAdSettings& settings() const { return settings_; }
    // Loads started from now on fail (true) or succeed (false).
    void SetFailLoads(bool fail) { settings_.failLoads = fail; }
    // The unit the ad object was made for ("" for an unknown ad).
    std::string UnitOf(AdId ad) const;

private:
    enum class State { Idle, Loading, Loaded, Showing };
    struct Ad {
        eng::AdFormat format = eng::AdFormat::Rewarded;
        std::string unit;
        Events events;
        State state = State::Idle;
        double readyAt = 0.0;
        bool loadAfterShow = false;  // Load was called while it showed
    };

    void OnFrame();
    void BuildView(const Ad& ad);
    void EndShow(bool watched);
    double Now() const;

    eng::World& world_;
    HouseAdSettings settings_;
    eng::FrameHookId hook_ = 0;
    std::map<AdId, Ad> ads_;
    AdId next_ = 0;
    std::function<void()> initDone_;

    AdId shown_ = 0;
    double showEnd_ = 0.0;
    float savedTimeScale_ = 1.0f;
    bool closeRequested_ = false;
    eng::Ref<eng::GameObject> view_;
    eng::Ref<eng::Text> countdown_;
};

}  // namespace plat
