// LevelCompletePopup: opened by the in-game interface one second of game time after a run has ended.
//
// At every opening it submits the run's score (InGameInterface::currentDistance) to the saved status's
// UpdateHighScore, which stores and saves it only when it beats the stored high score, and shows
// "Score: <score>" and "HighScore: <high score>". When the score equals the high score after the update
// (a new best, or a tie, 0 and 0 included) the sound "Highscore" plays 0.5 s of game time later, as the
// delayed call PlayHighscoreSound.
//
// "RestartButton" counts one custom event of the rate-the-game package, asks for an interstitial and
// closes with notification and a restart of the game loop as the close callback. "LeaderboardButton"
// and "AchievementsButton" open the game services' screens and leave the popup open. "SubmitButton"
// only plays the click sound. Main thread only.
#pragma once

#include <cstdint>

#include "hoplet/ui/generic_popup.h"
#include "platform/ui/text.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class LevelCompletePopup : public GenericPopup {
public:
    // Set in the template.
    platform::Ref<platform::Text> scoreText;      // "Score: <n>"
    platform::Ref<platform::Text> highScoreText;  // "HighScore: <n>"
    // Captions shown by the localization package, never written by code.
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Text> submitText;
    platform::Ref<platform::Text> restartText;

    LevelCompletePopup() = default;

    void Initialize() override;
    void PerformClickActionsPopup(platform::GameObject* button) override;

    // The high score the saved status answered at this opening.
    std::int32_t shownBestScore() const { return bestScore; }

    static void Describe(platform::ClassBuilder& c);

private:
    void PlayHighscoreSound();

    std::int32_t bestScore = 0;
};

}  // namespace Hoplet
