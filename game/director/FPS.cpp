/*
 * Smooths real frame time, inverts it into a rate and shows that, rounded, on an optional label.
 */
#include "game/director/FPS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace dl {

void FPS::Update() {
    // Starting from 0, a first frame of 0.02 s gives 0.002, so fps_ reads 500 and falls toward 50
    // over some dozens of frames.
    deltaTime += (eng::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    // Before the first measured frame the smoothed time is 0: no figure yet.
    fps_ = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    if (eng::Text* t = label.get()) {
        const bool show = !HideText;
        if (t->gameObject()->activeSelf() != show) t->gameObject()->SetActive(show);
        if (show) {
            if (!fonts.empty()) t->font = fonts;
            t->text = std::to_string(static_cast<int>(std::lround(fps_))) + " FPS";
        }
    }
}

void FPS::OnDisable() {
    if (eng::Text* t = label.get()) t->gameObject()->SetActive(false);
}

} // namespace dl
