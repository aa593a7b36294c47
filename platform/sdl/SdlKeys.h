#pragma once
// SdlKeys — SDL key codes to the engine's Key.
#include <SDL.h>

#include "engine/core/Input.h"

namespace plat {

eng::Key KeyFromSdl(SDL_Keycode code);

} // namespace plat
