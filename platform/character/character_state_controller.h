// CharacterStateController: runs a character's movement states. Each fixed step: the actor reads the
// ground and its body; the current state may be left for another (transitions below); the current state
// runs its step; the actor pushes the resulting velocity into its body; the physics step then moves it.
//
// Transitions: a state asks for a change with EnqueueTransition<T>() (for instance from
// CheckExitTransition, or a trigger zone in the scene calls SetState by type name), and other states may
// claim the character from CheckEnterTransition. initialState is the state the character starts in.
//
// The movement reference is the movement input turned into the world: x along the external reference's
// right axis, y along its forward axis flattened onto the actor's up plane (the camera, for a
// first-person player).
#pragma once

#include <string>

#include "platform/character/character_state.h"
#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

class CharacterStateController : public MonoBehaviour {
public:
    Ref<CharacterState> initialState;
    Ref<Transform> externalReference;

    CharacterState* CurrentState() const { return current_.TryGet(); }
    Vector3 InputMovementReference() const { return movementReference_; }
    Transform* ExternalReference() const;

    // Switches at the start of the next step.
    void EnqueueTransition(CharacterState* state) { queued_ = Ref<CharacterState>(state); }
    template <class T>
    void EnqueueTransition() {
        if (auto s = GetComponent<T>()) EnqueueTransition(s.Get());
    }
    // By the state's type name ("ZeroGravity"), for scene bindings; an unknown name logs an error.
    void SetState(std::string typeName);

    void Start() override;
    void FixedUpdate() override;

    static void Describe(ClassBuilder& c);

private:
    void SwitchTo(CharacterState* next, float dt);
    void UpdateMovementReference();

    Ref<CharacterState> current_, queued_;
    Vector3 movementReference_{0, 0, 0};
};

}  // namespace platform
