// The rate-the-game package stand-in: it decides by itself whether to show its popup, so callers get
// no answer. Custom events are only counted.
#pragma once

namespace platform {

class RateGame {
  public:
    static void ShowRatePopup();
    static void IncreaseCustomEvents();
    // Custom events counted since start (or Services::Reset).
    static int CustomEvents();
};

}  // namespace platform
