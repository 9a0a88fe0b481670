#include "platform/services/screen_sleep.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/service_reset.h"

namespace platform {
namespace {

int& Timeout() {
    static int timeout = SleepTimeout::SystemSetting;
    return timeout;
}

}  // namespace

void Screen::SetSleepTimeout(int timeout) {
    Timeout() = timeout;
    Debug::Log(timeout == SleepTimeout::NeverSleep ? std::string("Screen: sleep timeout never")
                                                   : "Screen: sleep timeout " + std::to_string(timeout));
}

int Screen::GetSleepTimeout() {
    return Timeout();
}

void detail::ResetScreen() {
    Timeout() = SleepTimeout::SystemSetting;
}

}  // namespace platform
