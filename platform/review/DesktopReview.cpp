// DesktopReview: the prompt's window and its answers.
#include "platform/review/DesktopReview.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace plat {

namespace {

// The cast is unchecked, so `o` must be a UI object whose transform really is a RectTransform.
void Place(eng::GameObject* o, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
    auto* rt = static_cast<eng::RectTransform*>(o->transform());
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
}

eng::Text* Label(eng::World& w, const char* name, eng::GameObject* parent, const std::string& text, eng::Vec2 anchor,
                 eng::Vec2 size, float fontSize, eng::Color color) {
    eng::Text* t = eng::CreateText(w, name, parent, text);
    Place(t->gameObject(), anchor, {0, 0}, size);
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

} // namespace

DesktopReview::DesktopReview(eng::World& world, DesktopReviewSettings settings) : world_(world), settings_(settings) {
    hook_ = world_.AddFrameHook(eng::FramePhase::AfterUpdate, [this](eng::World&) { OnFrame(); });
}

DesktopReview::~DesktopReview() {
    // The hook holds `this`, so it must go before the object does. A prompt still open is taken
    // down without its callback being called.
    world_.RemoveFrameHook(hook_);
    if (eng::GameObject* v = view_.get()) world_.Destroy(v);
}

// Just stores the callback; OnFrame calls it, so the caller is not answered from inside this call.
void DesktopReview::RequestReviewFlow(std::function<void(bool, eng::ReviewInfo)> done) { requested_ = std::move(done); }

void DesktopReview::LaunchReviewFlow(const eng::ReviewInfo&, std::function<void(int)> done) {
    if (launched_) {  // one prompt at a time: a second launch ends at once
        if (done) done(0);
        return;
    }
    // launched_ doubles as the "prompt is showing" flag, so an empty callback is replaced by one
    // that does nothing.
    launched_ = done ? std::move(done) : [](int) {};
    answer_ = -1;
    BuildView();
}

// Records the first answer and ignores later ones, or one given with no prompt up, which makes
// Close harmless at such times. The window is destroyed later, in OnFrame, and not inside the
// click handler of one of its own buttons.
void DesktopReview::Answer(int stars) {
    if (launched_ && answer_ < 0) answer_ = stars;
}

void DesktopReview::BuildView() {
    eng::GameObject* canvas = eng::CreateCanvas(world_, "ReviewPrompt");
    canvas->GetComponent<eng::Canvas>()->sortingOrder = kSortingOrder;
    // A dim backdrop takes every touch, so nothing under the prompt reacts.
    eng::GameObject* back = eng::CreateUIObject(world_, "ReviewBackdrop", canvas);
    eng::StretchToParent(back);
    back->AddComponent<eng::Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    eng::GameObject* window = eng::CreateUIObject(world_, "ReviewWindow", canvas);
    Place(window, {0.5f, 0.5f}, {0, 0}, {940, 720});
    window->AddComponent<eng::Image>()->color = {0.1f, 0.08f, 0.16f, 0.97f};

    const eng::Color gold{1.0f, 0.83f, 0.25f, 1.0f};
    Label(world_, "ReviewTitle", window, texts_.title, {0.5f, 0.83f}, {880, 120}, 64, gold);
    Label(world_, "ReviewRate", window, texts_.rate, {0.5f, 0.63f}, {880, 80}, 44, eng::Color::white);
    for (int i = 1; i <= 5; ++i) {
        eng::Button* star = eng::CreateButton(world_, "ReviewStar" + std::to_string(i), window, {150, 150}, "\u2605");
        // Offsets run -330, -165, 0, 165, 330: stars 150 wide with gaps of 15, a row of 810 inside
        // the 940 window.
        Place(star->gameObject(), {0.5f, 0.42f}, {static_cast<float>(i - 3) * 165.0f, 0}, {150, 150});
        star->GetComponent<eng::Image>()->color = {0.45f, 0.22f, 0.55f, 1.0f};
        if (eng::Text* t = star->GetComponentInChildren<eng::Text>()) {
            t->fontSize = 96;
            t->color = gold;
        }
        star->onClick.AddListener([this, i] { Answer(i); });
    }
    eng::Button* later = eng::CreateButton(world_, "ReviewLater", window, {420, 120}, texts_.later);
    Place(later->gameObject(), {0.5f, 0.14f}, {0, 0}, {420, 120});
    later->GetComponent<eng::Image>()->color = {0.93f, 0.47f, 0.16f, 1.0f};
    if (eng::Text* t = later->GetComponentInChildren<eng::Text>()) t->fontSize = 50;
    later->onClick.AddListener([this] { Answer(0); });
    view_ = canvas;
}

// Answers a waiting request first, then looks at the prompt. A request callback that launches at
// once is therefore already seen by the second half in the same frame.
void DesktopReview::OnFrame() {
    if (requested_) {
        // The slot is emptied before the call, so a new request made inside the callback is kept
        // for the next frame.
        auto done = std::exchange(requested_, {});
        // Successful requests are numbered 1, 2, 3 and so on; a failed one carries 0 and uses up
        // no number.
        done(!settings_.failRequests, eng::ReviewInfo{settings_.failRequests ? 0 : ++next_});
    }
    if (!launched_) return;
    // A star chosen before the canvas vanished still counts; without one the result is 0.
    if (!view_) answer_ = answer_ < 0 ? 0 : answer_;  // its canvas went with a scene load
    else if (world_.input().GetKeyDown(eng::Key::Escape)) Answer(0);
    if (answer_ < 0) return;
    if (eng::GameObject* v = view_.get()) world_.Destroy(v);
    view_ = nullptr;
    // Both launched_ and answer_ are reset before the callback body runs, so it can launch a new
    // prompt without this code wiping that prompt's state.
    auto done = std::exchange(launched_, {});
    done(std::exchange(answer_, -1));
}

}  // namespace plat
