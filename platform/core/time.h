// Time: the frame clock as game code reads it.
//
// deltaTime is the real frame time (capped) times the time scale, so it is 0 while the game is paused;
// inside FixedUpdate it is the fixed step. The time scale is process-wide: no scene load changes it.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();             // game time since start
    static double timeAsDouble();
    static float unscaledTime();     // real time since start
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static std::int64_t frameCount();
};

}  // namespace platform
