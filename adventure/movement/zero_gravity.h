// ZeroGravity: a movement state of the character controller in which the character floats. It never
// counts as grounded; its velocity eases toward the movement direction; pitch and roll turn its up
// direction freely; jump and crouch push it along its own up axis. The state only shapes the actor's
// velocity and orientation: the controller moves the body and decides when the state is entered or left.
#pragma once

#include "platform/character/character_state.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

class ZeroGravity : public platform::CharacterState {
public:
    float baseSpeed = 10;     // world units per second: planar movement and the up/down push
    float acceleration = 20;  // units per second squared while there is movement input; also the push
    float deceleration = 20;  // units per second squared without movement input
    bool invertRoll = false;
    bool invertPitch = false;

    void Awake() override;
    void EnterBehaviour(float dt, platform::CharacterState* fromState) override;
    void UpdateBehaviour(float dt) override;

    static void Describe(platform::ClassBuilder& c);

protected:
    platform::Vector3 targetUp{0, 1, 0};

private:
    platform::Vector3 targetVerticalVelocity{0, 0, 0};
};
