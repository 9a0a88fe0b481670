// sansor: the scene's way to end the game from the sensors — `gameover` (bound in the scene to an
// animation event or a button) calls gameOver() of the player controller set in `characterControls`,
// which shows the game-over panel and stops the game. An unset or destroyed controller stops the call
// with an error.
#pragma once

#include "adventure/player/character_controls.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class sansor : public platform::MonoBehaviour {
public:
    platform::Ref<::characterControls> characterControls;

    void gameover();

    static void Describe(platform::ClassBuilder& c);
};
