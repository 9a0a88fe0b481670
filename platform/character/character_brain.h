// CharacterActions: the inputs a character state reads in one step — movement (2-D), jump, crouch,
// pitch and roll — and CharacterBrain, the component that fills them from the keyboard and mouse:
// WASD or the arrow keys move, Space jumps, C crouches, Q/E roll, R/F pitch, and the mouse looks while
// the right button is held (the left button stays the tap).
#pragma once

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

struct BoolAction {
    bool value = false;    // held
    bool started = false;  // went down since the last character step
    bool canceled = false; // went up since the last character step
};

struct Vector2Action {
    Vector2 value{0, 0};
    bool Detected() const { return value.x != 0.0f || value.y != 0.0f; }
};

struct FloatAction {
    float value = 0;
};

struct CharacterActions {
    Vector2Action movement;
    BoolAction jump;
    BoolAction crouch;
    FloatAction pitch;
    FloatAction roll;
    Vector2 look{0, 0};  // pointer movement this frame, degrees (yaw, pitch)
};

// Reads the devices once per frame; edges are kept until the next character step uses them, so a press
// between two physics steps is not lost.
class CharacterBrain : public MonoBehaviour {
public:
    float lookSensitivity = 2.0f;  // degrees per unit of "Mouse X"/"Mouse Y"
    bool lookNeedsRightButton = true;

    const CharacterActions& actions() const { return actions_; }
    // Lets tests and scripts drive the character without devices.
    void SetActions(const CharacterActions& a) { actions_ = a; scripted_ = true; }
    // Called by the state controller after each character step: the edges have been seen.
    void ConsumeEdges();

    void Update() override;

    static void Describe(ClassBuilder& c);

private:
    CharacterActions actions_;
    bool scripted_ = false;
};

}  // namespace platform
