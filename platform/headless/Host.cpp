/*
 * Runs whole frames in a fixed order; Run checks for quit and the limit before each one, so a
 * limit of 0 runs none.
 */
#include "platform/headless/Host.h"

#include "engine/core/World.h"

namespace plat {

void Host::RunFrame(eng::World& world) {
    PumpEvents(world);
    BeginFrame();
    world.Frame(FrameTime());
    Present();
}

int Host::Run(eng::World& world, int maxFrames) {
    int frames = 0;
    while (!ShouldQuit() && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame(world);
        ++frames;
    }
    return frames;
}

} // namespace plat
