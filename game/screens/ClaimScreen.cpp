/*
 * Lays one transparent image over the canvas and blocks touches purely by switching its
 * raycastTarget, so the object itself is never shown or hidden.
 */
#include "game/screens/ClaimScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/screens/UiKit.h"

namespace dl {

ClaimScreen* ClaimScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host) {
    auto* s = host->AddComponent<ClaimScreen>();
    eng::GameObject* blocker = ui::Fill(w, "backgoudn", canvas, eng::Color::clear);
    auto* image = blocker->AddComponent<eng::Image>();
    image->color = eng::Color::clear;
    image->raycastTarget = false;  // catches touches only during the claim
    s->backgoudn = image;
    return s;
}

void ClaimScreen::Block(bool on) {
    // Does nothing while no image is set.
    if (backgoudn) backgoudn->raycastTarget = on;
}

} // namespace dl
