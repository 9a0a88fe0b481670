// The windowed and offscreen runners: the same frames as the headless runner, drawn into an SDL window
// (or an offscreen GL surface), with SDL's input turned into the frame's input snapshot.
#pragma once

#include <string>

#include "platform/runtime/runner.h"

namespace platform {

struct WindowOptions {
    bool offscreen = false;       // SDL_VIDEODRIVER=offscreen: no display needed
    int frames = 0;               // stop after this many frames (0: until the window closes)
    std::string screenshotAtExit; // PNG written after the last frame
    std::string title = "Phone Games";
};

// Runs until the window is closed (or `frames` frames). Returns the process exit code; on a failure to
// start (no video, no GL) prints SDL's message and returns non-zero.
int RunWindowed(Runner& runner, const WindowOptions& options);

}  // namespace platform
