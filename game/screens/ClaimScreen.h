#pragma once
// ClaimScreen — the claim's input blocker: a clear full-screen graphic over
// the run's-end windows that takes every touch while the claim's covered
// transition runs (and while the run is left from the pause), so nothing
// under it is tapped twice.
//
//   auto* claim = dl::ClaimScreen::Build(world, canvas, host);
//   claim->Block(true);   // the transition begins
//   claim->Block(false);  // the lobby is back
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace eng {
class World;
}  // namespace eng

namespace dl {

class ClaimScreen : public eng::Component {
public:
    eng::Ref<eng::Graphic> backgoudn;

    static ClaimScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host);

    void Block(bool on);
    bool Blocking() const { return backgoudn && backgoudn->raycastTarget; }
};

} // namespace dl
