/*
 * Draws the title and a progress bar that moves by elapsed time alone, in two modes told apart by
 * group. Build makes a separate splash object and leaves group null, so Update hides it once an
 * object in until shows; Dress decorates an existing panel and sets group, so Update follows that
 * group's alpha instead. Both share Decorate for the look and Progress for the fill.
 */
#include "game/screens/SplashScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using namespace dl::ui;
const eng::Color kNight{0.16f, 0.11f, 0.3f, 1.0f};
constexpr double kPace = 1.5;  // seconds to cover two thirds of the way
}  // namespace

SplashScreen* SplashScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host) {
    auto* s = host->AddComponent<SplashScreen>();
    eng::GameObject* splash = Fill(w, "Splash", canvas, kNight);
    // A picture only: a tap goes to the boot's own panels, even in the frame
    // the splash is about to go.
    auto* group = splash->AddComponent<eng::CanvasGroup>();
    // This local group is not stored in s->group: a value there would switch Update to the cover
    // mode, which does not hide Splash.
    group->blocksRaycasts = false;
    group->interactable = false;
    s->bar = Decorate(w, splash);
    s->Splash = splash;
    return s;
}

SplashScreen* SplashScreen::Dress(eng::World& w, eng::GameObject* panel, eng::CanvasGroup* group) {
    if (auto* ground = panel->GetComponent<eng::Image>()) ground->color = kNight;
    auto* s = panel->AddComponent<SplashScreen>();
    s->bar = Decorate(w, panel);
    s->group = group;
    return s;
}

eng::Image* SplashScreen::Decorate(eng::World& w, eng::GameObject* splash) {
    eng::Text* title = Label(w, "SplashTitle", splash, "DRAGON LANES", {0.5f, 0.62f}, {0, 0}, {1000, 200}, 100, kGold);
    title->bold = true;
    eng::GameObject* track = Panel(w, "SplashBar", splash, {0.5f, 0.42f}, {0.5f, 0.42f}, {0, 0}, {640, 28},
                                   {0.06f, 0.04f, 0.12f, 1.0f});
    eng::GameObject* fill = Fill(w, "Fill", track, kAccent);
    auto* image = fill->GetComponent<eng::Image>();
    image->fillMethod = eng::Image::FillMethod::Horizontal;
    image->fillAmount = Progress(0.0);
    return image;
}

float SplashScreen::Progress(double seconds) {
    // At 1.5 s the fill is 0.1 + 0.8 × 0.632, about 0.61; at 3 s it is about 0.79. Negative times
    // count as 0.
    return static_cast<float>(0.1 + 0.8 * (1.0 - std::exp(-std::max(seconds, 0.0) / kPace)));
}

void SplashScreen::Update() {
    if (group) {
        // A cover: the bar starts over whenever the cover has gone.
        if (group->alpha <= 0.0f) shownFor_ = 0.0;
        else shownFor_ += eng::Time::unscaledDeltaTime();
        if (bar) bar->fillAmount = Progress(shownFor_);
        return;
    }
    if (!Splash || !Splash->activeSelf()) return;
    // Checked before the bar advances; an object under an inactive parent does not count as
    // showing.
    for (const auto& next : until)
        if (next && next->activeInHierarchy()) {
            Splash->SetActive(false);
            return;
        }
    shownFor_ += eng::Time::unscaledDeltaTime();
    if (bar) bar->fillAmount = Progress(shownFor_);
}

}  // namespace dl
