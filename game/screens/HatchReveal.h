#pragma once
// HatchReveal — the moment of a hatch, played on the reveal window over real
// time (a paused game still shows it): the egg shakes and swells, bursts
// in a flash of light (the sound plays then), and the dragon's card flips
// in from its back, overshooting a little; the rays behind it keep
// shimmering while the window stands.
//
//   auto* fx = reveal->AddComponent<dl::HatchReveal>();
//   fx->egg = eggImage;  fx->card = cardRoot;  fx->back = backImage;  ...
//   fx->onBurst = [] { /* the burst's sound */ };
//   fx->Play("egg_blue", cardTint);        // from the start
//
// It only moves and fades widgets: the record was changed before it starts,
// and the reveal's lock (EggInventory) runs on its own timer, so skipping
// or closing the window mid-moment loses nothing.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace dl {

class HatchReveal : public eng::Component {
public:
    // Seconds of real time from Play.
    static constexpr float kShake = 0.55f;    // the egg shakes and swells
    static constexpr float kFlip = 0.6f;      // then the card turns over
    static constexpr float kSettle = 0.25f;   // and settles from its overshoot

    eng::Ref<eng::Image> egg;                 // the egg in the middle
    eng::Ref<eng::Image> flash;               // a white glow at the burst
    eng::Ref<eng::Image> rays, rays2;         // two ray layers, shimmering in turn
    eng::Ref<eng::GameObject> card;           // the card's face (a widget tree)
    eng::Ref<eng::Image> back;                // the card's back, same place and size
    eng::Ref<eng::Image> face;                // the face's background, tinted per dragon
    eng::Ref<eng::Text> name;                 // fades in under the card
    eng::Color raysColor{1.0f, 0.9f, 0.55f, 0.55f};
    std::function<void()> onBurst;

    void Play(const std::string& eggIcon, const eng::Color& tint);
    // Seconds since Play (negative: not playing).
    float elapsed() const { return t_; }
    bool burst() const { return burst_; }

    void Update() override;

private:
    void Pose();
    float t_ = -1.0f;
    bool burst_ = false;
};

} // namespace dl
