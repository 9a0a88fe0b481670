/*
 * Forwards a call, registered by name, to the player controller's gameOver().
 */
#include "adventure/drone/sansor.h"

using namespace platform;

void sansor::gameover() {
    characterControls->gameOver();
}

void sansor::Describe(ClassBuilder& c) {
    c.Field("characterControls", &sansor::characterControls);
    c.Method("gameover", &sansor::gameover);
}

