// Screen: the size of the game's view in pixels (read at each use: the window may be resized) and the
// display's sleep timeout. The runner sets the size.
#pragma once

namespace platform {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // −1 (NeverSleep) keeps the display on while the game runs.
    static void SetSleepTimeout(int timeout);
    static int GetSleepTimeout();
    // Back to SleepTimeout::SystemSetting, silently (the services' reset between runs).
    static void ResetSleepTimeout();
};

}  // namespace platform
