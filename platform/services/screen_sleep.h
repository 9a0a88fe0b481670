// The screen's sleep timeout: how long the display may stay idle before it dims or locks.
//
// The value is only stored here; the window runner reads it and keeps the display awake (SDL's screen
// saver off) while it is SleepTimeout::NeverSleep. Other values are seconds of idleness, or
// SleepTimeout::SystemSetting (the default) to leave it to the system.
#pragma once

// The Screen class (size and sleep timeout) lives in the core; this header keeps the sleep timeout
// definitions with the other platform services.
#include "platform/core/screen.h"
