// Teleporter: a zone that moves whatever enters it to `target`: the entering collider's own object is
// put at the target's position, and its rigid body too when it has one. Rotation and velocity stay.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class Teleporter : public platform::MonoBehaviour {
public:
    platform::Ref<platform::Transform> target;

    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);
};
