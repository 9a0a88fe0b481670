// Drone: a behaviour the drone objects carry that has no fields and does nothing when created or in
// any frame; nothing refers to it. It is kept so that scenes naming it load.
#pragma once

#include "platform/core/mono_behaviour.h"

class Drone : public platform::MonoBehaviour {};
