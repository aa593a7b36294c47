#pragma once
// The settings window on the scene's canvas, wired to the director: the
// volumes reach the music controller, the language the language manager,
// and a language switch redraws what the lobby draws itself.
//
//   BuildSettingsPage(world, parts);   // after the scene's interface, before its bindings are collected
#include "game/scenes/GameSceneParts.h"

namespace dl {

void BuildSettingsPage(eng::World& w, SceneParts& p);

} // namespace dl
