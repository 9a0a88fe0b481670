/*
 * Each call leaves a Services record and then a log line, and does nothing else: no state is kept,
 * so calls work in any order.
 */
#include "platform/services/game_services.h"

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace platform {

void GameServices::LogIn() {
    Services::Record("GameServices.LogIn");
    Debug::Log("GameServices: log in");
}

void GameServices::ShowLeaderboards() {
    Services::Record("GameServices.ShowLeaderboards");
    Debug::Log("GameServices: show leaderboards");
}

void GameServices::ShowAchievements() {
    Services::Record("GameServices.ShowAchievements");
    Debug::Log("GameServices: show achievements");
}

}  // namespace platform
