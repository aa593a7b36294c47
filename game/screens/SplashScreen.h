#pragma once
// SplashScreen — what a start shows from its very first frame until the
// boot has something of its own to show: the title on the night sky and a
// progress bar that fills while the sign-in and the save are being read.
//
//   auto* splash = dl::SplashScreen::Build(world, canvas, canvas);
//   splash->until = {intro, welcome, loading};   // hides itself once any of these shows
//
//   dl::SplashScreen::Dress(world, cover, coverGroup);  // the same look on a cover
//   // that fades in and out (the game scene's): its bar starts over each time it shows
//
// The bar cannot know how long the sign-in takes: it fills quickly at first
// and ever more slowly towards 90 %, and the splash goes as soon as one of
// `until` is active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class World;
}  // namespace eng

namespace dl {

class SplashScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> Splash;
    eng::Ref<eng::Image> bar;
    std::vector<eng::Ref<eng::GameObject>> until;

    eng::Ref<eng::CanvasGroup> group;  // Dress: the cover's group, whose alpha says whether it shows

    static SplashScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host);
    // Puts the title and the bar on `panel` (a cover faded by `group`).
    static SplashScreen* Dress(eng::World& w, eng::GameObject* panel, eng::CanvasGroup* group);
    void Update() override;
    // The bar's fill after `seconds` shown: 0.1 at once, towards 0.9.
    static float Progress(double seconds);

private:
    static eng::Image* Decorate(eng::World& w, eng::GameObject* panel);
    double shownFor_ = 0.0;
};

}  // namespace dl
