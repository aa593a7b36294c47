#pragma once
// DeathScreen — the death panel: the countdown bar and, once the tutorial is
// done, the continue offer (pay crystals, or watch an ad).
//
//   auto* death = dl::DeathScreen::Build(world, canvas, host, stack);
//   death->onContinue = [gm](bool ad) { gm->ContineGameButton(ad); };
//   death->ShowPrice(1000, /*short of crystals*/ false);
//   death->Open(/*offer*/ true);  death->ShowCountdown(secondsLeft, 4.0f);
//
// Widgets: DiePanel (the window), DiePanel2 (the offer), sliderDead,
// DimondBuyText (the price), AdFroom (the ad button). Enter on the panel is
// the paid continue while the offer shows.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class DeathScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> DiePanel, DiePanel2, AdFroom;
    eng::Ref<eng::Slider> sliderDead;
    eng::Ref<eng::Text> DimondBuyText;
    eng::Ref<eng::Image> payFace;  // the paid continue's button face

    std::function<void(bool ad)> onContinue;  // a continue button was tapped

    // Builds the panel on `canvas`, the component on `host`; registers the
    // panel with `stack` when there is one.
    static DeathScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack);

    void ShowPrice(int price, bool shortOfCrystals);   // red when the player can't pay
    void ShowCountdown(float secondsLeft, float full);
    void Open(bool offer);                             // the panel, with the continue offer or without
    void Close();
    void HideOffer();
    void OfferAd(bool on);                             // the ad continue (once per run)
    bool IsOpen() const;
    bool OfferShown() const;
    void Continue(bool ad);                            // what the buttons do
};

} // namespace dl
