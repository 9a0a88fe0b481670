// The frame clock, read from the current world.
#include "platform/core/time.h"

#include <algorithm>
#include <cassert>

#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace platform {

float Time::deltaTime() {
    const TimeState& t = World::Current().time();
    // Code shared by both kinds of step can use one call, as the fixed step replaces the frame
    // time during physics steps.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
// The cast to float loses precision as the clock grows; GameClock below returns the value without
// it.
float Time::time() { return static_cast<float>(World::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
float Time::timeScale() { return World::Current().time().timeScale; }
void Time::SetTimeScale(float scale) {
    assert(scale >= 0 && "the time scale cannot be negative");
    // Where asserts are compiled out, a negative or NaN scale fails the comparison and becomes 0.
    // A scale of 250 becomes 100.
    World::Current().time().timeScale = scale > 0 ? std::min(scale, kMaxTimeScale) : 0.0f;
}
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
// The floor keeps the step above zero, so 0 or a negative step becomes 0.0001.
void Time::SetFixedDeltaTime(float step) { World::Current().time().fixedDeltaTime = std::max(1e-4f, step); }
std::int64_t Time::frameCount() { return World::Current().time().frameCount; }

namespace detail {
std::int64_t CurrentFrame() { return World::Current().time().frameCount; }
double GameClock() { return World::Current().time().time; }
double RealClock() { return World::Current().time().unscaledTime; }
}  // namespace detail

}  // namespace platform
