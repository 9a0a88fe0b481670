// CharacterLook: first-person looking — the pointer turns the character about its up axis and tilts the
// camera (pitch clamped) — in every state.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

class CharacterLook : public MonoBehaviour {
public:
    Ref<Transform> cameraPivot;  // the camera (a child of the character)
    float minPitch = -80, maxPitch = 80;

    void Update() override;
    static void Describe(ClassBuilder& c);

private:
    float pitch_ = 0;
};

}  // namespace platform
