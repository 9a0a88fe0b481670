// NormalMovement: the walking state — planar speed toward the movement reference, jumping off the
// ground, gravity while in the air, up kept on the world's up.
#pragma once

#include "platform/character/character_state.h"
#include "platform/core/reflect.h"

namespace platform {

class NormalMovement : public CharacterState {
public:
    float walkSpeed = 4.0f;        // metres per second
    float acceleration = 30.0f;    // metres per second squared, toward the input
    float deceleration = 40.0f;    // without input
    float airControl = 0.4f;       // share of acceleration in the air
    float jumpSpeed = 5.0f;        // upward speed given by a jump
    float gravity = 9.81f;         // downward acceleration in the air

    void EnterBehaviour(float dt, CharacterState* fromState) override;
    void UpdateBehaviour(float dt) override;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
