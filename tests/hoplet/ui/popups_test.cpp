/*
 * Follows the title, pause and level-complete popups from opening to closing and checks what they
 * leave behind: the saved record, the sound volumes, the recorded service calls and the state of
 * the run. Title and LevelComplete work without a game loop, while TitlePlay and Restart are built
 * on PlayTest, which starts one. A button's effects are split between the release and the end of
 * the outro, so several tests look at both moments. A new RateGame.ShowRatePopup call is taken as
 * the sign that the run was restarted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "hoplet/ui/level_complete_popup.h"
#include "hoplet/ui/pause_popup.h"
#include "hoplet/ui/title_screen_popup.h"
#include "screen_fixture.h"

namespace screentest {
namespace {

// What a fresh load of the saved record finds.
SavedProperties Stored() {
    // A second store reads the file itself, so the result is what was written and not what the
    // manager holds in memory. The properties are returned by value because the store ends with
    // this function.
    GameStatusStore fresh;
    fresh.Load();
    return *fresh.savedProperties();
}

// ---- title ---------------------------------------------------------------------------------------------

class Title : public ScreenTest {
protected:
    GameStatusStore* Status() { return manager->GameStatus(); }
    SoundLoaderManager* Sound() { return manager->SoundLoader().TryGet(); }
    // With the file gone, finding one later proves a new save. Removing a file that does not exist
    // is no error, so this also works before the first save.
    void RemoveSaveFile() { std::filesystem::remove(Status()->SavePath()); }
};

TEST_F(Title, OpeningShowsTheSoundStateTiesTheMusicToTheEffectsAndSaves) {
    // The two volumes start apart, so both ending at 0.4 shows that the music took the effects'
    // value and not the reverse.
    Status()->SetFxVolume(0.4f);
    Status()->SetMusicVolume(0.9f);
    // Comes after the volumes are set, so a file found below cannot stem from setting them.
    RemoveSaveFile();
    auto* title = OpenPopup<TitleScreenPopup>(PopupType::TitleScreenPopup);
    EXPECT_EQ(title->soundButton->sprite(), title->onTexture) << "any effects volume but 0 shows on";
    // Two missing or identical sprites would let the check above pass without telling on from off.
    ASSERT_TRUE(title->onTexture && title->offTexture && title->onTexture != title->offTexture);
    EXPECT_FLOAT_EQ(Status()->MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Sound()->GetFxVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.4f);
    ASSERT_TRUE(std::filesystem::exists(Status()->SavePath())) << "saved at the opening, nothing pressed";
    EXPECT_FLOAT_EQ(Stored().musicVolume, 0.4f);
    EXPECT_FLOAT_EQ(Stored().fxVolume, 0.4f);
}

TEST_F(Title, TheSoundButtonSwitchesAllSoundOffAndOnAndSavesEachTime) {
    Status()->SetFxVolume(0.4f);
    auto* title = OpenPopup<TitleScreenPopup>(PopupType::TitleScreenPopup);
    GameObject* sound = Child(title->gameObject(), "SoundButton");
    ASSERT_EQ(title->soundButton->gameObject(), sound);
    struct Press {
        float volume;
        bool on;
    };
    // Starting from 0.4, the first press gives 0, the second gives full volume and not the earlier
    // 0.4, and the third gives 0 again.
    const Press presses[] = {{0, false}, {1, true}, {0, false}};
    // Later counts are relative to this one, so clicks already in the play log do not matter.
    const int clicks = Plays("Button");
    int n = 0;
    for (const Press& p : presses) {
        // Removed before each press, so that the file found afterwards must come from that press.
        RemoveSaveFile();
        Click(sound);
        ++n;
        EXPECT_EQ(Plays("Button"), clicks + n);
        EXPECT_FLOAT_EQ(Status()->FxVolume(), p.volume) << "press " << n;
        EXPECT_FLOAT_EQ(Status()->MusicVolume(), p.volume) << "press " << n;
        EXPECT_FLOAT_EQ(Sound()->GetFxVolume(), p.volume);
        EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), p.volume);
        EXPECT_EQ(title->soundButton->sprite(), p.on ? title->onTexture : title->offTexture) << "press " << n;
        ASSERT_TRUE(std::filesystem::exists(Status()->SavePath())) << "press " << n;
        EXPECT_FLOAT_EQ(Stored().fxVolume, p.volume);
    }
    EXPECT_TRUE(title->buttonsEnabledNow()) << "the title stays open";
}

TEST_F(Title, TheBackKeyClosesTheTitleAndNothingFollows) {
    auto* title = OpenPopup<TitleScreenPopup>(PopupType::TitleScreenPopup);
    ClosedEvents closed;
    AssetsLoaderManager::onPopupWasClosed.Add(&closed, &ClosedEvents::Closed);
    BackKey();
    ASSERT_TRUE(WaitClosed(title->gameObject()));
    EXPECT_EQ(closed.names, (std::vector<std::string>{"TitleScreenPopup"})) << "closed with notification";
    EXPECT_FALSE(Built("InGameInterface")->activeSelf()) << "no game starts";
    EXPECT_EQ(loader->GetCurrentInterface(), nullptr);
    // The play button asks for the promotion, as the TitlePlay test shows; leaving by the back key
    // must not.
    EXPECT_EQ(Services::CallCount("CrossPromo.ShowPromoPopup"), 0u);
    // The listener is a local of this test, so its address has to leave the static list before the
    // test returns.
    AssetsLoaderManager::onPopupWasClosed.Remove(&closed, &ClosedEvents::Closed);
}

// ---- level complete: the score and the high score -----------------------------------------------------

class LevelComplete : public ScreenTest {
protected:
    // The stored high score, saved; the file is then removed, so a save shows as a file again.
    void StoredHighScore(std::int32_t highScore) {
        manager->GameStatus()->UpdateHighScore(highScore);
        std::filesystem::remove(manager->GameStatus()->SavePath());
    }
    LevelCompletePopup* OpenOverInterface(std::int32_t score) {
        InGameInterface* ui = ShowInterface();
        // The popup takes its score from the static currentDistance, so the value has to be in
        // place before ShowLevelComplete opens it. The popup is returned while its intro may still
        // be running; a caller that wants to click has to wait for buttonsEnabledNow first.
        InGameInterface::currentDistance = score;
        ui->ShowLevelComplete();
        return ScreenOf<LevelCompletePopup>("LevelCompletePopup");
    }
};

// The best value is the greater of the two scores. A save is expected just for a strictly higher
// score, while the sound is expected for a tie too.
struct ScoreCase {
    std::int32_t stored, score;
    bool saved;
    std::int32_t best;
    bool sound;
};

// GoogleTest finds this function through the argument's namespace and uses it in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.stored << " stored, " << c.score << " scored";
}

// LevelComplete already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LevelCompleteScore : public LevelComplete, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(LevelCompleteScore, TheScoreIsSubmittedShownAndABestOrTiedScoreSoundsHalfASecondLater) {
    const ScoreCase& c = GetParam();
    // The stored score has to be there before the popup opens, because the texts and the save are
    // checked straight after the opening.
    StoredHighScore(c.stored);
    LevelCompletePopup* popup = OpenOverInterface(c.score);
    EXPECT_EQ(popup->scoreText->text(), "Score: " + std::to_string(c.score));
    EXPECT_EQ(popup->highScoreText->text(), "HighScore: " + std::to_string(c.best));
    EXPECT_EQ(popup->shownBestScore(), c.best);
    EXPECT_EQ(std::filesystem::exists(manager->GameStatus()->SavePath()), c.saved);
    if (c.saved) {
        EXPECT_EQ(Stored().highScore, c.best);
    }
    // At 60 frames a second, 28 frames are about 0.47 s and 32 are about 0.53 s, so the sound has
    // to fall within the four frames around the half second.
    runner->Step(28);
    EXPECT_EQ(Plays("Highscore"), 0) << "not before half a second";
    runner->Step(4);
    EXPECT_EQ(Plays("Highscore"), c.sound ? 1 : 0);
    runner->Step(60);
    EXPECT_EQ(Plays("Highscore"), c.sound ? 1 : 0) << "once";
}

INSTANTIATE_TEST_SUITE_P(StoredAndScored, LevelCompleteScore,
                         ::testing::Values(ScoreCase{10, 15, true, 15, true},   // a new high score
                                           ScoreCase{15, 15, false, 15, true},  // a tie
                                           ScoreCase{0, 0, false, 0, true},     // a tie at nothing
                                           ScoreCase{20, 7, false, 20, false}),  // lower
                         [](const ::testing::TestParamInfo<ScoreCase>& param) {
                             // Gives names such as Stored10Scored15. GoogleTest wants these names
                             // unique and made of letters, digits and underscores, so a negative
                             // score or a repeated pair would need another scheme.
                             return "Stored" + std::to_string(param.param.stored) + "Scored" +
                                    std::to_string(param.param.score);
                         });

TEST_F(LevelComplete, TheHighScoreSoundWaitsOnGameTime) {
    StoredHighScore(3);
    // Time stops before the interface is shown, so its intro has to end without game time, since
    // OpenOverInterface waits for it. The 90 frames that follow would be 1.5 s, three times the
    // delay, if time ran.
    Time::SetTimeScale(0);
    OpenOverInterface(9);
    runner->Step(90);
    EXPECT_EQ(Plays("Highscore"), 0);
    Time::SetTimeScale(1);
    // None of the delay has been used up while time stood, so the full half second still has to
    // pass.
    runner->Step(32);
    EXPECT_EQ(Plays("Highscore"), 1);
}

TEST_F(LevelComplete, LeaderboardsAndAchievementsOpenTheServicesAndSubmitOnlyClicks) {
    LevelCompletePopup* popup = OpenOverInterface(4);
    // The buttons take no input during the intro, so clicks sent earlier would be lost.
    ASSERT_TRUE(StepUntil([&] { return popup->buttonsEnabledNow(); }));
    const int clicks = Plays("Button");
    Click(Child(popup->gameObject(), "LeaderboardButton"));
    Click(Child(popup->gameObject(), "AchievementsButton"));
    Click(Child(popup->gameObject(), "SubmitButton"));
    EXPECT_EQ(Services::CallCount("GameServices.ShowLeaderboards"), 1u);
    EXPECT_EQ(Services::CallCount("GameServices.ShowAchievements"), 1u);
    // Three clicks sound but just two services are called: the submit button adds nothing beyond
    // its sound.
    EXPECT_EQ(Plays("Button"), clicks + 3);
    runner->Step(30);
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the popup stays open";
    EXPECT_TRUE(popup->buttonsEnabledNow());
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 0u);
}

// ---- with the game loop: starting and restarting ---------------------------------------------------------

using TitlePlay = PlayTest;

TEST_F(TitlePlay, PlayAsksForThePromotionThenAfterTheOutroShowsTheInterfaceAndStartsARun) {
    auto* title = OpenPopup<TitleScreenPopup>(PopupType::TitleScreenPopup);
    ClosedEvents closed;
    AssetsLoaderManager::onPopupWasClosed.Add(&closed, &ClosedEvents::Closed);
    // A click steps two frames, one for the press and one for the release, so the checks that
    // follow see the popup with its outro still running.
    Click(Child(title->gameObject(), "PlayButton"));
    EXPECT_EQ(Services::CallCount("CrossPromo.ShowPromoPopup"), 1u) << "at the release";
    EXPECT_FALSE(Built("InGameInterface")->activeSelf()) << "not before the outro has ended";
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), 0u);
    ASSERT_TRUE(WaitClosed(title->gameObject()));
    EXPECT_TRUE(Built("InGameInterface")->activeSelf());
    EXPECT_EQ(loader->GetCurrentInterface().TryGet(), Built("InGameInterface"));
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), 1u) << "the run was restarted";
    // The run is back at its first count, while the label shows the start message in place of a
    // number.
    EXPECT_EQ(level->Counter(), 4);
    auto* ui = ScreenOf<InGameInterface>("InGameInterface");
    EXPECT_EQ(ui->counterText->text(), "Tap to start");
    EXPECT_TRUE(closed.names.empty()) << "the title closes without notification";
    EXPECT_TRUE(StepUntil([&] { return ui->buttonsEnabledNow(); })) << "the interface's intro plays and ends";
    AssetsLoaderManager::onPopupWasClosed.Remove(&closed, &ClosedEvents::Closed);
}

// Records, at the moment a popup reports its closing, whether the restart has run and the time scale.
struct AtClosing {
    std::vector<std::string> seen;
    void Closed(std::string name) {
        // Builds a line such as "PausePopup restarts 2 timeScale 0". The cast drops decimals, so a
        // time scale of 0.5 would also read as 0.
        seen.push_back(name + " restarts " + std::to_string(Services::CallCount("RateGame.ShowRatePopup")) +
                       " timeScale " + std::to_string(static_cast<int>(Time::timeScale())));
    }
};

using Restart = PlayTest;

TEST_F(Restart, ThePauseRestartRunsAtTheEndOfTheOutroStillPausedAndOnlyThenIsTheInterfaceBack) {
    InGameInterface* ui = StartPlaying();
    // Read after StartPlaying, whose own restart has already added to the count.
    const std::size_t restarts = Services::CallCount("RateGame.ShowRatePopup");
    // Moves the label off zero, so that "0 m" at the end proves a reset.
    ui->UpdateDistance(7);
    AtClosing at;
    // Listeners run in the order they were added, and the interface joins the list when the pause
    // opens. Added later, this one would see the time scale after the interface had reacted.
    AssetsLoaderManager::onPopupWasClosed.Add(&at, &AtClosing::Closed);  // called before the interface
    MouseDownOn(Child(ui->gameObject(), "MenuButton"));
    MouseUp();
    auto* pause = ScreenOf<PausePopup>("PausePopup");
    ASSERT_TRUE(StepUntil([&] { return pause->buttonsEnabledNow(); }));
    Click(Child(pause->gameObject(), "RestartButton"));
    // Five frames after the release still lie inside the outro, which is where a restart run too
    // early would show.
    runner->Step(5);
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), restarts) << "not during the outro";
    EXPECT_FALSE(ui->buttonsEnabledNow());
    ASSERT_TRUE(WaitClosed(pause->gameObject()));
    // One line proves the order: when the pause reports its closing, the restart has already run
    // and game time still stands.
    EXPECT_EQ(at.seen, (std::vector<std::string>{"PausePopup restarts " + std::to_string(restarts + 1) +
                                                 " timeScale 0"}));
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ui->distanceText->text(), "0 m") << "the interface was reset for the new run";
    EXPECT_EQ(level->Counter(), 4);
    AssetsLoaderManager::onPopupWasClosed.Remove(&at, &AtClosing::Closed);
}

TEST_F(Restart, TheLevelCompleteRestartRequestsTheInterstitialAtTheReleaseAndRestartsAfterTheOutro) {
    InGameInterface* ui = StartPlaying();
    const std::size_t restarts = Services::CallCount("RateGame.ShowRatePopup");
    ui->ShowLevelComplete();
    auto* complete = ScreenOf<LevelCompletePopup>("LevelCompletePopup");
    ASSERT_TRUE(StepUntil([&] { return complete->buttonsEnabledNow(); }));
    Click(Child(complete->gameObject(), "RestartButton"));
    EXPECT_EQ(Services::CallCount("RateGame.IncreaseCustomEvents"), 1u);
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u) << "at the release, before the outro";
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), restarts);
    ASSERT_TRUE(WaitClosed(complete->gameObject()));
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), restarts + 1);
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The calls come in this order: the custom event, the interstitial, then the restart's rate popup.
    std::vector<std::string> order;
    // Keeps just the three calls whose order matters, so other service calls in between do not
    // disturb the comparison.
    for (const std::string& call : Services::Calls())
        if (call == "RateGame.IncreaseCustomEvents" || call == "Ads.ShowInterstitial" || call == "RateGame.ShowRatePopup")
            order.push_back(call);
    // Guards the step back from end() below. The last three entries are compared because
    // StartPlaying's restart has already put an earlier rate popup into the list.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
              (std::vector<std::string>{"RateGame.IncreaseCustomEvents", "Ads.ShowInterstitial", "RateGame.ShowRatePopup"}));
}

}  // namespace
}  // namespace screentest
