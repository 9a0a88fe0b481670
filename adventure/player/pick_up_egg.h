// PickUpEgg: makes an egg ("Egg") carryable, one egg at a time.
//
// PickUpCake() (the player's tap) takes the egg onto the hold point `theDest`, hidden, unless an egg
// is already held: then it logs "fullOfEggs" and does nothing. DropCake() (the egg holder) lets the
// egg go and deactivates it, freeing the hands for the next egg.
//
// `check` (true: no egg is held) is one value for the whole process, separate from
// PickUpController's. No scene load resets it: an egg still held when its scene is left keeps it false.
//
// The egg needs a rigid body, an audio source, a mesh renderer and at least two box colliders (the
// first stays on while carried, the second is switched off).
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class PickUpEgg : public platform::MonoBehaviour {
public:
    platform::Ref<platform::GameObject> theDest;  // the hold point; set in the scene
    static inline bool check = true;

    void PickUpCake();
    void DropCake();

    static void Describe(platform::ClassBuilder& c);
};
