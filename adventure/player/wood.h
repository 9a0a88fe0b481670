// Wood: the plank barrier that the hammer breaks. When a collider tagged "Hammer" enters its trigger it
// switches its own first box collider off, lets its two planks (children 0 and 1, rigid bodies with
// gravity off) fall, releases the hammer (DropCake; the hammer stays active and falls, still hidden)
// and plays its sound.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class Wood : public platform::MonoBehaviour {
public:
    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);
};
