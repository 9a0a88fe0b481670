#include "hoplet/core/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Hoplet {

using platform::Quaternion;
using platform::Ref;
using platform::Routine;
using platform::Transform;
using platform::Vector3;

namespace {

// Two positions closer than 0.00001 count as the same point (squared distance below 1e-10 as a float).
constexpr float kSamePointSqr = 9.9999994e-11f;
// Two rotations whose dot product exceeds this count as the same rotation.
constexpr float kSameRotationDot = 0.999999f;

// speed × time step. A duration of 0 gives an unbounded speed; in a frame whose step is 0 that product
// has no value, and the tween then lands on its target as it would with any positive step.
float AllowedStep(float speed, float deltaTime) {
    const float step = speed * deltaTime;
    return std::isnan(step) ? std::numeric_limits<float>::infinity() : step;
}

}  // namespace

void TweenManager::MoveTo(const Ref<Transform>& target, float x, float y, float z, float time,
                          CompleteMethod completeMethod) {
    const Vector3 destination(x, y, z);
    const float speed = platform::Vec3::Distance(target->position(), destination) / time;
    StartCoroutine(MoveToRoutine(target, destination, speed, std::move(completeMethod)));
}

void TweenManager::RotateBy(const Ref<Transform>& target, float x, float y, float z, float time,
                            CompleteMethod completeMethod) {
    // Degrees to radians by 0.017453292, applied about z, then x, then y.
    const Quaternion targetRotation = platform::Quat::Euler(x, y, z);
    // The angle (2 acos |dot| in degrees, 0 above 0.999999) is the same as the one each step uses.
    const float speed = platform::Quat::Angle(targetRotation, target->rotation()) / time;
    StartCoroutine(RotateToRoutine(target, targetRotation, speed, std::move(completeMethod)));
}

void TweenManager::ValueTo(float from, float to, float time, UpdateMethodType UpdateMethod) {
    const float speed = std::fabs((to - from) / time);
    StartCoroutine(ValueToRoutine(from, to, speed, std::move(UpdateMethod)));
}

void TweenManager::StopAllTweens() { StopAllCoroutines(); }

Routine TweenManager::MoveToRoutine(Ref<Transform> target, Vector3 destination, float speed,
                                    CompleteMethod completeMethod) {
    for (;;) {
        const Vector3 position = target->position();
        if (platform::Vec3::SqrMagnitude(position - destination) < kSamePointSqr) {
            completeMethod();
            co_return;
        }
        // Lands exactly on the destination when the remaining distance fits in this frame's step.
        target->SetPosition(platform::Vec3::MoveTowards(position, destination, AllowedStep(speed, platform::Time::deltaTime())));
        co_await platform::NextFrame{};
    }
}

Routine TweenManager::RotateToRoutine(Ref<Transform> target, Quaternion targetRotation, float speed,
                                      CompleteMethod completeMethod) {
    for (;;) {
        const Quaternion rotation = target->rotation();
        // The signed dot: the same orientation reached by the opposite quaternion does not count.
        if (platform::Quat::Dot(rotation, targetRotation) > kSameRotationDot) {
            completeMethod();
            co_return;
        }
        const float angle = platform::Quat::Angle(rotation, targetRotation);
        if (angle == 0.0f) {
            target->SetRotation(targetRotation);
        } else {
            const float t = std::min(1.0f, AllowedStep(speed, platform::Time::deltaTime()) / angle);
            target->SetRotation(platform::Quat::SlerpUnclamped(rotation, targetRotation, t));
        }
        co_await platform::NextFrame{};
    }
}

Routine TweenManager::ValueToRoutine(float from, float to, float speed, UpdateMethodType UpdateMethod) {
    for (;;) {
        if (from == to) {
            UpdateMethod(from);
            co_return;
        }
        // Real time, so the value keeps running while the game is paused.
        const float step = AllowedStep(speed, platform::Time::unscaledDeltaTime());
        if (std::fabs(to - from) <= step) from = to;
        else from = (to - from >= 0.0f) ? from + step : from - step;
        UpdateMethod(from);
        co_await platform::NextFrame{};
    }
}

void TweenManager::Describe(platform::ClassBuilder& c) { c.Method("StopAllTweens", &TweenManager::StopAllTweens); }

}  // namespace Hoplet

