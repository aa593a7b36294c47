#include "game/screens/HatchReveal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace dl {

namespace {

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Ease out with a small overshoot past 1 before coming back.
float EaseOutBack(float x) {
    const float c = 1.70158f, y = x - 1.0f;
    return 1.0f + (c + 1.0f) * y * y * y + c * y * y;
}
void Alpha(eng::Image* i, float a) {
    if (i) i->color.a = a;
}
void Scale(eng::Component* c, float x, float y) {
    if (c) c->transform()->SetLocalScale({x, y, 1.0f});
}

} // namespace

void HatchReveal::Play(const std::string& eggIcon, const eng::Color& tint) {
    if (egg) egg->sprite = eggIcon;
    if (face) face->color = {tint.r, tint.g, tint.b, 1.0f};
    t_ = 0.0f;
    burst_ = false;
    Pose();
}

void HatchReveal::Update() {
    if (t_ < 0.0f) return;
    t_ += eng::Time::unscaledDeltaTime();
    if (!burst_ && t_ >= kShake) {
        burst_ = true;
        if (onBurst) onBurst();
    }
    Pose();
}

void HatchReveal::Pose() {
    const float t = std::max(t_, 0.0f);
    // The egg: a shake that grows, a swell just before it bursts.
    if (egg) {
        const bool showing = t < kShake;
        egg->gameObject()->SetActive(showing);
        if (showing) {
            const float k = t / kShake;
            auto* rt = static_cast<eng::RectTransform*>(egg->transform());
            rt->anchoredPosition.x = std::sin(t * 55.0f) * 14.0f * k;
            const float s = 1.0f + 0.18f * k * k;
            Scale(egg.get(), s, s);
        }
    }
    // The flash: full at the burst, gone half a second later.
    const float since = t - kShake;
    if (flash) {
        const float a = since < 0.0f ? 0.0f : 1.0f - Clamp01(since / 0.5f);
        Alpha(flash.get(), a);
        const float s = 0.6f + 1.4f * Clamp01(since / 0.5f);
        Scale(flash.get(), s, s);
    }
    // The rays: grow out of the burst, then shimmer by turns.
    const float grow = Clamp01(since / 0.35f);
    const float shimmer = 0.5f + 0.5f * std::sin(t * 2.4f);
    Alpha(rays.get(), raysColor.a * grow * (0.55f + 0.45f * shimmer));
    Alpha(rays2.get(), raysColor.a * grow * (0.55f + 0.45f * (1.0f - shimmer)));
    Scale(rays.get(), 0.3f + 0.75f * grow + 0.04f * shimmer, 0.3f + 0.75f * grow + 0.04f * shimmer);
    Scale(rays2.get(), 0.3f + 0.8f * grow, 0.3f + 0.8f * grow);

    // The card: its back turns edge-on, then the face turns towards us.
    const float f = since < 0.0f ? -1.0f : Clamp01(since / kFlip);
    const float grown = since < 0.0f ? 0.0f : EaseOutBack(Clamp01(since / (kFlip + kSettle)));
    const float size = 0.55f + 0.45f * grown;
    const bool faceShows = f >= 0.5f;
    const float turn = f < 0.0f ? 0.0f : std::fabs(std::cos(f * 3.14159265f));  // 1 → 0 → 1
    if (back) {
        back->gameObject()->SetActive(f >= 0.0f && !faceShows);
        Scale(back.get(), size * turn, size);
    }
    if (card) {
        card->SetActive(faceShows);
        card->transform()->SetLocalScale({size * turn, size, 1.0f});
    }
    if (name) name->color.a = Clamp01((since - kFlip * 0.6f) / 0.3f);
}

} // namespace dl
