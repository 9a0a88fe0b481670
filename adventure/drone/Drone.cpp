/*
 * Registers Drone, whose class body is empty, as a component.
 */
#include "adventure/drone/Drone.h"

#include "platform/core/reflect.h"

PLATFORM_REGISTER_COMPONENT(Drone)
