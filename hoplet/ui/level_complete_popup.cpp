/*
 * Turns a finished run's score into the popup's texts, and its clicks into a restart or a
 * game-services screen. Initialize settles the high score through the saved status and keeps the
 * answer in bestScore. Of the clicks, only the restart closes the popup, and the level restarts in
 * the close callback.
 */
#include "hoplet/ui/level_complete_popup.h"

#include <string>

#include "hoplet/core/game_status_store.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/ui/in_game_interface.h"
#include "platform/core/reflect.h"
#include "platform/services/advertising.h"
#include "platform/services/game_services.h"
#include "platform/services/rate_game.h"

namespace Hoplet {

void LevelCompletePopup::Initialize() {
    GenericPopup::Initialize();
    const std::int32_t score = InGameInterface::currentDistance;
    // With 30 stored, a run of 12 answers 30 and stays silent; a run of 31 answers 31, which
    // equals the score and schedules the sound.
    bestScore = GameStatus()->UpdateHighScore(score);
    // A new best and a tie alike, 0 and 0 included.
    if (bestScore == score) Invoke("PlayHighscoreSound", 0.5f);
    scoreText->SetText("Score: " + std::to_string(score));
    highScoreText->SetText("HighScore: " + std::to_string(bestScore));
}

void LevelCompletePopup::PlayHighscoreSound() { SoundLoader()->AddFxSound("Highscore", false); }

void LevelCompletePopup::PerformClickActionsPopup(platform::GameObject* button) {
    GenericPopup::PerformClickActionsPopup(button);
    if (!button) return;
    if (button->name() == "RestartButton") {
        platform::RateGame::IncreaseCustomEvents();
        platform::Advertising::ShowInterstitial();
        // The level manager is looked up when the callback runs, after the outro, not at the
        // click.
        ClosePopup(true, [] { LevelManager::Instance()->RestartLevel(); });
    }
    if (button->name() == "LeaderboardButton") platform::GameServices::ShowLeaderboards();
    if (button->name() == "AchievementsButton") platform::GameServices::ShowAchievements();
    // "SubmitButton": the click sound above is all it does.
}

void LevelCompletePopup::Describe(platform::ClassBuilder& c) {
    GenericPopup::Describe(c);
    c.Field("scoreText", &LevelCompletePopup::scoreText);
    c.Field("highScoreText", &LevelCompletePopup::highScoreText);
    c.Field("bestScore", &LevelCompletePopup::bestScore);
    c.Field("titleText", &LevelCompletePopup::titleText);
    c.Field("submitText", &LevelCompletePopup::submitText);
    c.Field("restartText", &LevelCompletePopup::restartText);
    // Initialize schedules this method by name, so this string must match the one given to Invoke.
    c.Method("PlayHighscoreSound", &LevelCompletePopup::PlayHighscoreSound);
}

}  // namespace Hoplet
