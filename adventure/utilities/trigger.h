// trigger: a one-shot zone. When the player walks in it shows `Info` and switches its own object off,
// so it reacts at most once until something activates it again.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class trigger : public platform::MonoBehaviour {
public:
    platform::Ref<platform::GameObject> Info;

    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);
};
