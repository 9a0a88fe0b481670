// Remot: the checker that drives the drone puzzle's box chain.
//
// Every frame it tests spheres around its own object's position: `BoxInSightRange` (radius
// `sightRange`, layers of `Box`) and `BoxOpenRange` (radius `attackRange`, layers of `BoxOpen`) keep
// its two animators in step, and every collider on any layer within `attackRange` is run through the
// seven tag tests "Box" .. "Box6". The tests are independent and each reads the tag again, so a re-tag
// by an earlier test is seen by the later ones. A match logs the object's name, makes it the current
// box, does its row's actions and permits the next sounds. The rows start timed routines
// (ActivateBox, MarkPartRed) that, after their wait, act on whatever box is current when they fire:
// they turn it green, play its sound, open a door, set "MovingWood" going, or arm the next part of
// the chain with the next tag and layer 9; done boxes are "Untagged" on layer 0.
//
// Nothing is counted or merged: a box that stays in range starts a new set of routines every frame,
// also while the game is paused (their waits count game time). A lookup that finds nothing, or an
// object lacking what a step uses, stops the step with an error: in the per-frame check the rest of
// that frame's check (remaining rows and colliders, the animators); in a routine the rest of that
// firing, which ends the routine. Routines already started run on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/core/settings.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"

class Remot : public platform::MonoBehaviour {
public:
    float sightRange = 0;
    float attackRange = 0;
    bool BoxInSightRange = false;
    bool BoxOpenRange = false;
    platform::Ref<platform::Animator> Animation1;  // has the bool "play"
    platform::Ref<platform::Animator> Animation2;  // has the bool "play"
    std::shared_ptr<platform::Material> red;       // given to a part by MarkPartRed
    platform::LayerMask Box;                       // layers of the sight check
    platform::LayerMask BoxOpen;                   // layers of the open check

    void Update() override;

    static void Describe(platform::ClassBuilder& c);

private:
    // A routine that waits `time` seconds of game time, then acts on the current box by its tag then.
    // `doorSound` names the object whose audio source gives the door sound, `Door` the one whose
    // animator opens the door (every caller passes the same name for both).
    platform::Routine ActivateBox(float time, std::string doorSound, std::string Door);
    // A routine that waits `time` seconds of game time, then gives `red` to the named part's renderer.
    platform::Routine MarkPartRed(float time, std::string name);

    // The tag tests of one collider, in their fixed order.
    void MatchTags(platform::Collider& hit);
    void UpdateAnimators();

    std::vector<platform::Ref<platform::Collider>> hits;
    platform::Ref<platform::GameObject> currentBox;
    bool playSound = true;
};
