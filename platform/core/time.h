// Time: the frame clock as game code reads it.
//
// deltaTime is the real frame time (capped) times the time scale, so it is 0 while the game is paused;
// inside FixedUpdate it is the fixed step. The time scale is process-wide: no scene load changes it.
#pragma once

#include <cstdint>

namespace platform {

// The highest time scale: SetTimeScale brings larger ones down to it (and scripts refuse them). At 100
// a frame of 1/60 s is 1.7 s of game time, about 80 physics steps, so fast-forwarding stays cheap.
inline constexpr float kMaxTimeScale = 100.0f;
// The most physics steps one frame runs. Past it the physics clock catches up with game time without
// stepping, so a slow frame cannot make the next one slower still.
inline constexpr int kMaxFixedStepsPerFrame = 1000;

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();             // game time since start
    static float unscaledTime();     // real time since start
    static float timeScale();
    static void SetTimeScale(float scale);  // brought into 0..kMaxTimeScale
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static std::int64_t frameCount();
};

}  // namespace platform
