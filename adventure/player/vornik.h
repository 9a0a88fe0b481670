// Vornik: the boot scene's start-up. When its object starts it initialises the advertising service and
// starts a routine that, 5 seconds later, opens the title scene (build index 1). The wait is game time;
// but when the boot scene is entered with the game stopped (time scale 0, e.g. through a home button on
// a panel shown while paused), it waits 5 seconds of real time instead, so the boot screen never hangs.
// Leaving the boot scene ends the routine with its object.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class Vornik : public platform::MonoBehaviour {
public:
    void Start() override;

    static void Describe(platform::ClassBuilder& c);

private:
    platform::Routine LoadNextSceneAfterDelay();
};
