#pragma once
// Flight — the flying widget of the squad and incubator screens: a taken card
// or egg leaves its list for the take layer and flies towards a target.
//
//   dl::flight::Lift(card->transform(), TakeTransform.get());   // under the take layer, 1.05×, no taps
//   MovingPoint = dl::flight::CentreIn(target, TakeTransform.get());
//   dl::flight::Glide(MoveCard.get(), MovingPoint, speedMove, dt);  // each frame, eased
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace dl::flight {

// The centre of widget `of` in the space of widget `in` (0, 0 when either is not a widget).
eng::Vec2 CentreIn(const eng::Transform* of, const eng::Transform* in);
// Moves `widget` under `take`, keeping where it shows; scales it to 1.05 and
// turns off its touches and drags.
void Lift(eng::Transform* widget, eng::Transform* take);
// One frame of the flight: at most `step` pixels towards `target`.
void Step(eng::Transform* widget, eng::Vec2 target, float step);
// One frame of the eased flight at about `speed` pixels a second over `dt`
// seconds: fast at first, slowing into the target, always arriving; the
// widget is held a little larger while it is far from it (1.05 at the end).
void Glide(eng::Transform* widget, eng::Vec2 target, float speed, float dt);

} // namespace dl::flight
