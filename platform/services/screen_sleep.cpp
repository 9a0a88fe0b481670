/*
 * Passes the services' reset on to the Screen class's timeout.
 */
#include "platform/services/screen_sleep.h"

#include "platform/services/service_reset.h"

namespace platform {

void detail::ResetScreen() { Screen::ResetSleepTimeout(); }

}  // namespace platform
