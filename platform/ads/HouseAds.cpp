// HouseAds: loads on a timer, the full-screen view and its countdown.
#include "platform/ads/HouseAds.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace plat {

namespace {

// The cast is unchecked, so only objects that have a RectTransform may be passed.
eng::RectTransform* Rect(eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

void Place(eng::GameObject* o, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
    eng::RectTransform* rt = Rect(o);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
}

} // namespace

// The hook captures this, so it must be removed before the object goes; the destructor does that
// first.
HouseAds::HouseAds(eng::World& world, HouseAdSettings settings) : world_(world), settings_(settings) {
    hook_ = world_.AddFrameHook(eng::FramePhase::AfterUpdate, [this](eng::World&) { OnFrame(); });
}

HouseAds::~HouseAds() {
    world_.RemoveFrameHook(hook_);
    // Tearing down during a show gives the game its time scale back, but calls no closed or reward
    // handler.
    if (shown_ != 0) {
        world_.time().timeScale = savedTimeScale_;
        if (eng::GameObject* v = view_.get()) world_.Destroy(v);
    }
}

// Unscaled time is needed because a show sets the time scale to 0, which would otherwise stop its
// own countdown and the load timers.
double HouseAds::Now() const { return world_.time().unscaledTime; }

// The callback isn't run here but on the next OnFrame, so the caller has returned from its setup
// by then.
void HouseAds::Initialize(std::function<void()> done) { initDone_ = std::move(done); }

eng::Ads::AdId HouseAds::Create(eng::AdFormat format, const std::string& unitId, Events events) {
    const AdId id = ++next_;
    Ad& ad = ads_[id];
    ad.format = format;
    ad.unit = unitId;
    ad.events = std::move(events);
    return id;
}

std::string HouseAds::UnitOf(AdId ad) const {
    auto it = ads_.find(ad);
    return it == ads_.end() ? std::string() : it->second.unit;
}

// A request during the ad's own show is remembered and carried out by EndShow. One that is already
// loading or loaded is left alone, so its timer doesn't restart. With a delay of 2 seconds, a load
// asked for at 10.0 is due at 12.0.
void HouseAds::Load(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    if (it->second.state == State::Showing) it->second.loadAfterShow = true;
    if (it->second.state != State::Idle) return;
    it->second.state = State::Loading;
    it->second.readyAt = Now() + settings_.loadDelaySeconds;
}

bool HouseAds::IsLoaded(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

// Does nothing, and calls no handler, when another ad is on screen or this one isn't loaded.
void HouseAds::Show(AdId id) {
    auto it = ads_.find(id);
    if (shown_ != 0 || it == ads_.end() || it->second.state != State::Loaded) return;
    it->second.state = State::Showing;
    shown_ = id;
    showEnd_ = Now() + settings_.watchSeconds;
    closeRequested_ = false;
    // A phone app stands still under a full-screen ad; so does the game here.
    savedTimeScale_ = world_.time().timeScale;
    world_.time().timeScale = 0.0f;
    BuildView(it->second);
}

// Destroying the ad on screen takes its view away and restores the time scale without calling its
// handlers.
void HouseAds::Destroy(AdId id) {
    if (id == shown_) {
        world_.time().timeScale = savedTimeScale_;
        if (eng::GameObject* v = view_.get()) world_.Destroy(v);
        shown_ = 0;
    }
    ads_.erase(id);
}

void HouseAds::BuildView(const Ad& ad) {
    eng::GameObject* canvas = eng::CreateCanvas(world_, "HouseAd");
    canvas->GetComponent<eng::Canvas>()->sortingOrder = kSortingOrder;
    // The backdrop takes every touch, so nothing under the ad reacts.
    eng::GameObject* back = eng::CreateUIObject(world_, "HouseAdBackdrop", canvas);
    eng::StretchToParent(back);
    back->AddComponent<eng::Image>()->color = {0.04f, 0.03f, 0.08f, 1.0f};

    eng::Text* title = eng::CreateText(world_, "HouseAdTitle", canvas, "DRAGON LANES");
    Place(title->gameObject(), {0.5f, 0.62f}, {0, 0}, {1000, 200});
    title->fontSize = 110.0f;
    title->alignment = eng::TextAnchor::MiddleCenter;
    title->color = {1.0f, 0.83f, 0.25f, 1.0f};
    eng::Text* line = eng::CreateText(world_, "HouseAdText", canvas,
                                      ad.format == eng::AdFormat::Rewarded ? "Watch to the end for your reward"
                                                                           : "Fly further, fly together");
    Place(line->gameObject(), {0.5f, 0.5f}, {0, 0}, {1000, 120});
    line->fontSize = 52.0f;
    line->alignment = eng::TextAnchor::MiddleCenter;

    // Starts empty; OnFrame writes the seconds left.
    eng::Text* count = eng::CreateText(world_, "HouseAdCountdown", canvas, "");
    Place(count->gameObject(), {0.5f, 0.35f}, {0, 0}, {400, 160});
    count->fontSize = 120.0f;
    count->alignment = eng::TextAnchor::MiddleCenter;
    countdown_ = count;

    eng::Button* close = eng::CreateButton(world_, "HouseAdClose", canvas, {150, 150}, "X");
    Place(close->gameObject(), {1.0f, 1.0f}, {-110, -110}, {150, 150});
    close->onClick.AddListener([this] { RequestClose(); });
    // Only the canvas is kept, since the other parts are created under it and go with it.
    view_ = canvas;
}

// The show is fully undone before any handler runs, so a handler finds the game's own time scale
// and may show another loaded ad at once. The reward comes before closed, and only for a rewarded
// ad watched to its end.
void HouseAds::EndShow(bool watched) {
    auto it = ads_.find(shown_);
    shown_ = 0;
    world_.time().timeScale = savedTimeScale_;
    if (eng::GameObject* v = view_.get()) world_.Destroy(v);
    view_ = nullptr;
    countdown_ = nullptr;
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    ad.state = State::Idle;  // loaded again before its next show
    // The state must be Idle by now, because Load ignores a loaded ad and would only set the flag
    // again on a showing one.
    if (std::exchange(ad.loadAfterShow, false)) Load(it->first);
    // Copies: a handler may destroy or reload this ad.
    const Events events = ad.events;
    if (watched && ad.format == eng::AdFormat::Rewarded && events.earnedReward) events.earnedReward();
    if (events.closed) events.closed();
}

void HouseAds::OnFrame() {
    // The exchange empties the member before the call, so the callback runs once and may itself
    // call Initialize.
    if (initDone_) std::exchange(initDone_, {})();

    const double now = Now();
    // Loads that are due, in id order; a handler may start other loads.
    std::vector<AdId> due;
    for (auto& [id, ad] : ads_)
        if (ad.state == State::Loading && now >= ad.readyAt) due.push_back(id);
    // Ids are gathered first because handlers may add or remove ads, which must not happen while
    // ads_ is being walked. Each id is looked up again in case an earlier handler destroyed that
    // ad.
    for (AdId id : due) {
        auto it = ads_.find(id);
        if (it == ads_.end()) continue;
        it->second.state = settings_.failLoads ? State::Idle : State::Loaded;
        const Events events = it->second.events;
        if (settings_.failLoads) {
            if (events.failedToLoad) events.failedToLoad("house ads are set to fail");
        } else if (events.loaded) {
            events.loaded();
        }
    }

    if (shown_ == 0) return;
    if (!view_) {  // its canvas went with a scene load
        EndShow(false);
        return;
    }
    if (world_.input().GetKeyDown(eng::Key::Escape)) closeRequested_ = true;
    const double left = showEnd_ - now;
    // Tested before the close request, so closing in the very frame the time runs out still counts
    // as watched.
    if (left <= 0.0) {
        EndShow(true);
        return;
    }
    if (closeRequested_) {
        EndShow(false);
        return;
    }
    // While it shows, the game's time stays stopped whatever the game sets.
    world_.time().timeScale = 0.0f;
    // Rounding up shows 5 with 4.2 seconds left and 1 with 0.3, so 0 is never shown.
    if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(left)));
}

}  // namespace plat
