#pragma once
// The lobby's reward places: the dragon chest on the Play page with its 3-D
// chest beside the resting dragons, the daily panel with its button, and the
// season countdown and claim on the rating page; wired to the director.
//
//   BuildRewards(world, parts);   // after the scene's interface, before its bindings are collected
#include "game/scenes/GameSceneParts.h"

namespace dl {

void BuildRewards(eng::World& w, SceneParts& p);

} // namespace dl
