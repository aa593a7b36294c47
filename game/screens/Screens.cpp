/*
 * Builds the hidden, centred frame that the screens' windows start from, with the tap blocker as
 * its first child.
 */
#include "game/screens/Screens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/screens/FitInside.h"
#include "game/screens/UiKit.h"

namespace dl {

eng::GameObject* ModalWindow(eng::World& w, const std::string& name, eng::GameObject* canvas, eng::Vec2 size) {
    // With a dim of 0.5 the lift is 2: red 0.1 is drawn as 0.2 and darkened back to 0.1.
    const float lift = 1.0f / (1.0f - kModalDim);
    const eng::Color ground{kWindowColor.r * lift, kWindowColor.g * lift, kWindowColor.b * lift, 1.0f};
    eng::GameObject* o = ui::Panel(w, name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, ground);
    eng::CreateImage(w, "Modal", o, {kModalBlockerSize, kModalBlockerSize}, {0, 0, 0, kModalDim});
    o->AddComponent<ui::FitInside>();  // a short landscape window
    o->SetActive(false);
    return o;
}

} // namespace dl
