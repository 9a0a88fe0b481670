// headLook: turns its own object every frame so that its forward axis points at `player`, with the
// world's up as up (for instance an enemy's head following the player).
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"

class headLook : public platform::MonoBehaviour {
public:
    platform::Ref<platform::Transform> player;  // the object to face; set in the scene

    void Update() override;

    static void Describe(platform::ClassBuilder& c);
};
