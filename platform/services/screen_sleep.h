// The screen's sleep timeout: how long the display may stay idle before it dims or locks.
//
// The value is stored with the Screen class in the core (core/screen.cpp); the window runner reads it and keeps the display awake (SDL's screen
// saver off) while it is SleepTimeout::NeverSleep. Other values are seconds of idleness, or
// SleepTimeout::SystemSetting (the default) to leave it to the system.
#pragma once

// The Screen class (size and sleep timeout) lives in the core; the services' reset puts the timeout
// back to SleepTimeout::SystemSetting between runs.
#include "platform/core/screen.h"
