// TweenManager: linear, constant-speed tweens run as routines of this component.
//
// MoveTo carries a transform to a world position, RotateBy turns it to an absolute world rotation
// (Euler degrees), both on game time (they stand still while the time scale is 0); ValueTo runs a
// number from one value to another on real time, handing every value to a callback (the popups' fades,
// which must play while the game is paused). Each starting call runs the tween's first step before it
// returns, with the time step of the current frame; later steps run once per frame after the
// behaviours' per-frame steps. A move or turn lands exactly on its target and calls its completion at
// the next step, one frame later.
//
// There is no handle per tween: starting one never stops another, and StopAllTweens stops every
// tween of this component (and only of this component) without calling any callback. The callbacks
// must be set. A tween whose target is destroyed fails at its next step; only that tween ends.
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class TweenManager : public platform::MonoBehaviour {
public:
    using CompleteMethod = std::function<void()>;
    using UpdateMethodType = std::function<void(float)>;

    // Moves `target` to the world position (x, y, z) in `time` seconds of game time, then calls
    // completeMethod.
    void MoveTo(const platform::Ref<platform::Transform>& target, float x, float y, float z, float time,
                CompleteMethod completeMethod);
    // Turns `target` to the world rotation of the Euler angles (x, y, z), in degrees, in `time` seconds
    // of game time, then calls completeMethod. The angles are absolute, not an amount to add.
    void RotateBy(const platform::Ref<platform::Transform>& target, float x, float y, float z, float time,
                  CompleteMethod completeMethod);
    // Runs a value from `from` to `to` in `time` seconds of real time, calling UpdateMethod at each step
    // (with `to` twice: at the step that reaches it and at the one after, which ends the run).
    void ValueTo(float from, float to, float time, UpdateMethodType UpdateMethod);
    // Stops every running tween of this component; no callback runs.
    void StopAllTweens();

    static void Describe(platform::ClassBuilder& c);

private:
    platform::Routine MoveToRoutine(platform::Ref<platform::Transform> target, platform::Vector3 destination,
                                    float speed, CompleteMethod completeMethod);
    platform::Routine RotateToRoutine(platform::Ref<platform::Transform> target, platform::Quaternion targetRotation,
                                      float speed, CompleteMethod completeMethod);
    platform::Routine ValueToRoutine(float from, float to, float speed, UpdateMethodType UpdateMethod);
};

}  // namespace Hoplet
