/*
 * Holds the view size and the sleep timeout as process-wide values, which the setters here store
 * without checking their range.
 */
#include "platform/core/screen.h"

#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {

int gWidth = 540, gHeight = 960;

int& Timeout() {
    static int timeout = SleepTimeout::SystemSetting;
    return timeout;
}

}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int w, int h) {
    gWidth = w;
    gHeight = h;
}

void Screen::SetSleepTimeout(int timeout) {
    Timeout() = timeout;
    // Only −1 is logged as "never"; other values are logged as numbers, so SystemSetting appears
    // as −2.
    Debug::Log(timeout == SleepTimeout::NeverSleep ? std::string("Screen: sleep timeout never")
                                                   : "Screen: sleep timeout " + std::to_string(timeout));
}

int Screen::GetSleepTimeout() {
    return Timeout();
}

void Screen::ResetSleepTimeout() { Timeout() = SleepTimeout::SystemSetting; }

}  // namespace platform
