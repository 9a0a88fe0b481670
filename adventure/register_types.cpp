/*
 * Hands the adventure's component classes to the platform's reflection layer, one
 * RegisterComponent call per class. The list is written out by hand, so a new component needs both
 * its header included above and a line in the function below. Classes whose Describe() is empty,
 * such as EggHolder or Wood, are listed like those that expose fields and methods.
 */
#include "adventure/register_types.h"

#include "adventure/codelock/button_lock_manager.h"
#include "adventure/codelock/code_lock_button.h"
#include "adventure/codelock/codepuzzlecam.h"
#include "adventure/drone/drone.h"
#include "adventure/drone/movable_obs.h"
#include "adventure/drone/remot.h"
#include "adventure/drone/sansor.h"
#include "adventure/enemy/enemy_ai_tutorial.h"
#include "adventure/enemy/head_look.h"
#include "adventure/movement/zero_gravity.h"
#include "adventure/player/card_holder.h"
#include "adventure/player/egg_holder.h"
#include "adventure/player/pc_usb.h"
#include "adventure/player/pick_up_controller.h"
#include "adventure/player/pick_up_egg.h"
#include "adventure/player/start_scene.h"
#include "adventure/player/vornik.h"
#include "adventure/player/wood.h"
#include "adventure/player/character_controls.h"
#include "adventure/utilities/breakable_window.h"
#include "adventure/utilities/shake.h"
#include "adventure/utilities/teleporter.h"
#include "adventure/utilities/wall_movable.h"
#include "adventure/utilities/exemple_script.h"
#include "adventure/utilities/trigger.h"
#include "platform/core/reflect.h"

// Nothing in this file registers a type during static initialisation; it happens when this
// function is called, so the caller decides the moment.
void RegisterAdventureTypes() {
    using platform::RegisterComponent;
    // The player: controls, what it carries and hands over.
    RegisterComponent<characterControls>();
    RegisterComponent<PickUpController>();
    RegisterComponent<CardHolder>();
    RegisterComponent<EggHolder>();
    // A class of its own, not a variant of PickUpController, so that line does not cover it.
    RegisterComponent<PickUpEgg>();
    RegisterComponent<PcUsb>();
    RegisterComponent<StartScene>();
    RegisterComponent<Vornik>();
    RegisterComponent<Wood>();
    // The code lock.
    RegisterComponent<ButtonLockManager>();
    // The three buttons are distinct classes, and each needs its own line.
    RegisterComponent<buttonLock1>();
    RegisterComponent<buttonLock2>();
    RegisterComponent<buttonLock3>();
    RegisterComponent<codepuzzlecam>();
    // The drone and its remote.
    RegisterComponent<Drone>();
    RegisterComponent<MovableObs>();
    RegisterComponent<Remot>();
    RegisterComponent<sansor>();
    // The enemy.
    RegisterComponent<EnemyAiTutorial>();
    // Some class names start with a lower-case letter; C++ is case-sensitive, so they must be
    // spelled exactly as declared.
    RegisterComponent<headLook>();
    // Movement and the rooms' pieces.
    RegisterComponent<ZeroGravity>();
    RegisterComponent<BreakableWindow>();
    RegisterComponent<Shake>();
    RegisterComponent<Teleporter>();
    RegisterComponent<WallMovable>();
    RegisterComponent<exempleScript>();
    RegisterComponent<trigger>();
}
