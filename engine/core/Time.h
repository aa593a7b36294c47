#pragma once
// Time — the frame loop's clock values, per world.
//
//   float dt = eng::Time::deltaTime();     // of the current world (Services::world())
//   eng::Time::SetTimeScale(0.0f);         // pause: fixed steps and scaled waits stop
//   world.time().timeScale = 1.0f;         // the same through a world you hold
//
// Scaled values (deltaTime, time) follow timeScale; unscaled ones follow the
// real frame duration the host passes to World::Frame. Inside FixedUpdate and
// the contact callbacks, deltaTime is fixedDeltaTime and time is fixedTime,
// so movement code reads the same in both. With no current world the static
// accessors read the defaults below and the setters do nothing.
#include <cstdint>

namespace eng {

struct TimeState {
    // Settings (write freely).
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;          // seconds of game time per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on the game time one frame may simulate

    // Written by the frame loop (read-only for game code).
    float deltaTime = 0.0f;                // scaled, capped; fixedDeltaTime inside fixed steps
    float unscaledDeltaTime = 0.0f;        // the real duration of this frame
    double time = 0.0;                     // game time at the start of this frame (fixedTime in fixed steps)
    double unscaledTime = 0.0;             // sum of unscaledDeltaTime
    double fixedTime = 0.0;                // game time of the latest fixed step
    double realtimeSinceStartup = 0.0;     // real seconds since the world began, per frame
    std::int64_t frameCount = 0;           // 1 during the first frame
    bool inFixedTimeStep = false;
};

class Time {
public:
    static float timeScale();
    static void SetTimeScale(float scale);     // negative values are treated as 0
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
};

} // namespace eng
