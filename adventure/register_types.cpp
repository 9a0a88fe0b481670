#include "adventure/register_types.h"

#include "adventure/codelock/ButtonLockManager.h"
#include "adventure/codelock/CodeLockButton.h"
#include "adventure/codelock/codepuzzlecam.h"
#include "adventure/drone/Drone.h"
#include "adventure/drone/MovableObs.h"
#include "adventure/drone/Remot.h"
#include "adventure/drone/sansor.h"
#include "adventure/enemy/EnemyAiTutorial.h"
#include "adventure/enemy/headLook.h"
#include "adventure/movement/ZeroGravity.h"
#include "adventure/player/CardHolder.h"
#include "adventure/player/EggHolder.h"
#include "adventure/player/PcUsb.h"
#include "adventure/player/PickUpController.h"
#include "adventure/player/PickUpEgg.h"
#include "adventure/player/StartScene.h"
#include "adventure/player/Vornik.h"
#include "adventure/player/Wood.h"
#include "adventure/player/characterControls.h"
#include "adventure/utilities/BreakableWindow.h"
#include "adventure/utilities/Shake.h"
#include "adventure/utilities/Teleporter.h"
#include "adventure/utilities/WallMovable.h"
#include "adventure/utilities/exempleScript.h"
#include "adventure/utilities/trigger.h"
#include "platform/core/reflect.h"

void RegisterAdventureTypes() {
    using platform::RegisterComponent;
    // The player: controls, what it carries and hands over.
    RegisterComponent<characterControls>();
    RegisterComponent<PickUpController>();
    RegisterComponent<CardHolder>();
    RegisterComponent<EggHolder>();
    RegisterComponent<PickUpEgg>();
    RegisterComponent<PcUsb>();
    RegisterComponent<StartScene>();
    RegisterComponent<Vornik>();
    RegisterComponent<Wood>();
    // The code lock.
    RegisterComponent<ButtonLockManager>();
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
