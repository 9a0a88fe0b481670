// Shake: jitters its object's position for `duration` seconds, with a strength (world units) that
// follows `curve` over the shake's normalised time, whenever `start` is raised (by the scene's stored
// value or an animation). A shake already running goes on; a new one starts from wherever the object
// is then.
#pragma once

#include "platform/animation/animation_curve.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class Shake : public platform::MonoBehaviour {
public:
    bool start = false;
    platform::AnimationCurve curve;
    float duration = 1;

    void Update() override;
    platform::Routine Shaking();

    static void Describe(platform::ClassBuilder& c);
};
