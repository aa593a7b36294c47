/*
 * Static accessors that look up the current world anew on each call and work on its TimeState.
 * Reads share one helper, while setters filter their input first.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace eng {

namespace {
const TimeState& Read() {
    // Static because the function returns a reference, which must outlive the call.
    static const TimeState kDefaults;
    World* w = Services::world();
    return w ? w->time() : kDefaults;
}
} // namespace

float Time::timeScale() { return Read().timeScale; }
void Time::SetTimeScale(float scale) {
    // The positive test also turns NaN into 0.
    if (World* w = Services::world()) w->time().timeScale = scale > 0.0f ? scale : 0.0f;
}
float Time::deltaTime() { return Read().deltaTime; }
float Time::unscaledDeltaTime() { return Read().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Read().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // A zero, negative or NaN step is ignored and the former one stays.
    if (World* w = Services::world())
        if (seconds > 0.0f) w->time().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() { return Read().maximumDeltaTime; }
double Time::time() { return Read().time; }
double Time::unscaledTime() { return Read().unscaledTime; }
double Time::fixedTime() { return Read().fixedTime; }
double Time::realtimeSinceStartup() { return Read().realtimeSinceStartup; }
std::int64_t Time::frameCount() { return Read().frameCount; }
bool Time::inFixedTimeStep() { return Read().inFixedTimeStep; }

} // namespace eng
