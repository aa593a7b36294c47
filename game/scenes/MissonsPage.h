#pragma once
// The missions page: a window over the lobby with the daily missions and the
// achievements as two tabs, its row template, and the missions manager's
// wiring to the director (texts, rewards, the refresh after a claim).
//
//   BuildMissonsPage(world, parts);   // after the scene's interface, before its bindings are collected
#include "game/scenes/GameSceneParts.h"

namespace dl {

void BuildMissonsPage(eng::World& w, SceneParts& p);

} // namespace dl
