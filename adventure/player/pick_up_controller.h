// PickUpController: makes the remote control ("Remot"), the USB stick ("Usb"), the hammer ("Hammer")
// and the key cards ("Card", "Card2") carryable.
//
// PickUpCake() (the player's tap) takes the item into the hands: it is put on the hold point
// `theDest`, parented to it (keeping its world placement) and stops falling. The remote control stays
// visible and wakes the drone ("Drone100 (1)") and the spheres ("Sphere_1", "Sphere_2"); every other
// item is hidden while carried. DropCake() (only the receivers call it) lets the item go.
//
// `check`, the hands-free flag of these items, is one value for the whole process, true from the
// start: DropCake() sets it true and nothing clears it, so any number of these items is carried at
// once. No scene load resets it.
//
// The item needs a rigid body, an audio source (the pick-up sound) and box colliders in a meaningful
// order: the first stays on while carried (the remote switches it off), the second is switched off.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class PickUpController : public platform::MonoBehaviour {
public:
    platform::Ref<platform::GameObject> theDest;  // the hold point; set in the scene
    static inline bool check = true;

    void PickUpCake();
    void DropCake();

    static void Describe(platform::ClassBuilder& c);
};
