// The game-services package stand-in (sign-in, leaderboards, achievements). No callbacks; nothing is
// shown or submitted.
#pragma once

namespace platform {

class GameServices {
  public:
    static void LogIn();
    static void ShowLeaderboards();
    static void ShowAchievements();
};

}  // namespace platform
