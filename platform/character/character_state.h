// CharacterState: the base of a character's movement states (walking, floating...). The state
// controller calls, for the current state, in this order of a step: EnterBehaviour when it becomes
// current, PreUpdateBehaviour, UpdateBehaviour, PostUpdateBehaviour, PreCharacterSimulation, then (after
// the actor moved its body) PostCharacterSimulation, and ExitBehaviour when it is left. Before each step
// the controller asks the current state CheckExitTransition and, when it allows, each other state
// CheckEnterTransition. UpdateIK and GetInfo are for animation rigs and debugging. The creation and
// start steps are the component's Awake and Start.
#pragma once

#include <string>

#include "platform/character/character_brain.h"
#include "platform/core/mono_behaviour.h"

namespace platform {

class CharacterActor;
class CharacterStateController;

class CharacterState : public MonoBehaviour {
public:
    void Awake() override;
    void Start() override {}

    virtual void EnterBehaviour(float dt, CharacterState* fromState) {}
    virtual void PreUpdateBehaviour(float dt) {}
    virtual void UpdateBehaviour(float dt) {}
    virtual void PostUpdateBehaviour(float dt) {}
    virtual void PreCharacterSimulation(float dt) {}
    virtual void PostCharacterSimulation(float dt) {}
    virtual void ExitBehaviour(float dt, CharacterState* toState) {}
    // Whether the current state lets the controller look for another one.
    virtual void CheckExitTransition() {}
    // Whether this state wants to take over from `fromState`.
    virtual bool CheckEnterTransition(CharacterState* fromState) { return false; }
    virtual void UpdateIK(int layerIndex) {}
    virtual std::string GetInfo() { return {}; }

protected:
    // The actor, the controller and this step's inputs (the actions of the brain on the same object).
    CharacterActor& Actor();
    CharacterStateController& Controller();
    const CharacterActions& Actions();

private:
    Ref<CharacterActor> actor_;
    Ref<CharacterStateController> controller_;
    Ref<CharacterBrain> brain_;
};

}  // namespace platform
