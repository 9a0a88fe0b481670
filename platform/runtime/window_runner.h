// The windowed and offscreen runners: the same frames as the headless runner, drawn into an SDL window
// (or an offscreen GL surface), with SDL's input turned into the frame's input snapshot.
#pragma once

#include <string>

#include "platform/runtime/runner.h"

namespace platform {

struct WindowOptions {
    bool offscreen = false;       // SDL_VIDEODRIVER=offscreen: no display needed
    int frames = 0;               // stop after this many frames (0: until the window closes)
    std::string screenshotAtExit; // PNG of the last frame drawn, written at exit
    std::string title = "Phone Games";
    // Open the audio device for the run (the executable: windowed runs always, offscreen runs when
    // asked). With sound an offscreen run keeps real time, one frame time per frame, so that what is
    // heard matches the frames. No device: one warning, and the run goes on silent.
    bool sound = false;
};

// What RunWindowed answers when no window or GL context can be had (after printing SDL's message).
inline constexpr int kWindowStartFailed = 3;

// Runs until the window is closed (or `frames` frames). Returns the process exit code: 0, 1 when the
// screenshot cannot be written, kWindowStartFailed on a failure to start (no video, no GL). Windowed
// frames take the measured frame time; offscreen frames the runner's fixed frame time, so that a
// scripted offscreen run gives the same frames every time. While it runs, runner.screenshot writes
// the current frame (the script's `screenshot` command).
int RunWindowed(Runner& runner, const WindowOptions& options);

}  // namespace platform
