// codepuzzlecam: a trigger zone in front of the code lock that switches the view to the puzzle
// camera object while the player stands in it. A collider tagged "Player" entering shows `cam`, then
// hides `camMain`; one leaving hides `cam`, then shows `camMain`. Colliders with other tags change
// nothing. Both camera objects are tagged "MainCamera" in the scenes, so that whichever is shown is the
// main camera the lock's buttons cast their rays from.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class codepuzzlecam : public platform::MonoBehaviour {
public:
    platform::Ref<platform::GameObject> cam;      // the puzzle camera object
    platform::Ref<platform::GameObject> camMain;  // the main camera object

    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);
};
