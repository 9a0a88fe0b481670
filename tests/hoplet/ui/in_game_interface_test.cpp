/*
 * Plays the in-game interface with the game loop running: a press on the gameplay button starts a
 * charge, the release jumps with it, and the landing enables the button again. Frames serve as the
 * clock, 60 to a second of game time. Input comes by two routes: MouseDownOn and MouseUp go
 * through the input queue and step one frame each, while the UserInputManager trigger calls raise
 * the event at once without a frame. The route decides how much charge has been counted when the
 * release is heard.
 */
#include "hoplet/ui/in_game_interface.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "hoplet/ui/pause_popup.h"
#include "screen_fixture.h"

namespace screentest {
namespace {

class Interface : public PlayTest {
protected:
    // The base set-up comes first because StartPlaying needs its loader and level. Afterwards the
    // intro has ended and a run has been restarted, so each test begins with a button that can be
    // pressed.
    void SetUp() override {
        PlayTest::SetUp();
        ui = StartPlaying();
        gameplay = Child(ui->gameObject(), "GameplayButton");
        menu = Child(ui->gameObject(), "MenuButton");
    }
    // The charge label as shown now.
    std::string Charge() const { return ui->tapLength->text(); }

    InGameInterface* ui = nullptr;
    GameObject* gameplay = nullptr;
    GameObject* menu = nullptr;
};

TEST_F(Interface, ARestartShowsTheStartMessageAZeroDistanceAndAnEnabledGameplayButton) {
    EXPECT_EQ(ui->counterText->text(), "Tap to start");
    EXPECT_TRUE(ui->counterText->gameObject()->activeSelf());
    EXPECT_EQ(ui->distanceText->text(), "0 m");
    EXPECT_EQ(ui->tapLength->text(), "");
    EXPECT_TRUE(ui->gameplayButton->interactable());
    EXPECT_EQ(ui->gameplayButton->gameObject(), gameplay);
    // The distance is static and outlives a run, so the restart has to set it back.
    EXPECT_EQ(InGameInterface::currentDistance, 0);
}

// The label at the pointer while the button is held: 1 + 5 × the seconds held, at most one second.
TEST_F(Interface, TheChargeGoesFromOneToSixWithTwoDecimalsAndStopsAtOneSecond) {
    struct Case {
        int framesHeld;
        const char* shown;
    };
    // Six frames are 0.1 s and show 1 + 5 × 0.1 = 1.50; 30 frames show 3.50. 150 frames are 2.5 s,
    // cut to one second, so they show the same 6.00 as 60 frames.
    const Case cases[] = {{0, "1.00"}, {6, "1.50"}, {30, "3.50"}, {60, "6.00"}, {150, "6.00"}};
    for (const Case& c : cases) {
        level->RestartLevel();  // each case one jump of the countdown, so no hazard is met
        runner->Step(26);
        MouseDownOn(gameplay);  // the press and the first update share a frame: nothing held yet
        ASSERT_TRUE(ui->isCharging());
        runner->Step(c.framesHeld);
        EXPECT_EQ(Charge(), c.shown) << c.framesHeld << " frames";
        Vector3 pointer = Input::mousePosition();
        EXPECT_EQ(ui->tapLength->transform()->position().x, pointer.x);
        EXPECT_EQ(ui->tapLength->transform()->position().y, pointer.y) << "the label sits at the pointer";
        MouseUp();
        EXPECT_FALSE(ui->isCharging());
        EXPECT_EQ(Charge(), "") << "the release clears the label";
        EXPECT_FALSE(ui->gameplayButton->interactable()) << "no presses until the landing";
        // Thirty frames have to cover the flight of both the lowest and the highest jump in the
        // table. The assertion below ends the test if a landing is late, since the next press
        // would not be taken.
        runner->Step(30);  // the landing re-enables it
        ASSERT_TRUE(ui->gameplayButton->interactable()) << c.framesHeld << " frames";
    }
}

// A numeric locale with a decimal comma, for the C library and for C++ streams alike.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(Interface, TheChargeAlwaysUsesAPointWhateverTheLocale) {
    // The locale owns the new facet and deletes it, so there is no delete here. A locale combined
    // like this has no name, and installing it leaves the C library's locale alone; that one is
    // set separately below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string cLocaleBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first name the machine knows. If it knows none, the C library keeps its locale
    // and just the stream side is tested.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    MouseDownOn(gameplay);
    runner->Step(6);
    const std::string shown = Charge();
    std::setlocale(LC_NUMERIC, cLocaleBefore.c_str());
    std::locale::global(before);
    EXPECT_EQ(shown, "1.50");
}

TEST_F(Interface, AReleaseInTheFrameAfterThePressJumpsWithThatOneUpdatesCharge) {
    MouseDownOn(gameplay);
    EXPECT_EQ(Charge(), "1.00");
    const float startY = FindAny<Player>()->transform()->position().y;
    // The release is heard before that frame's charge update, so the charge is still the 0 s left
    // by the frame of the press.
    MouseUp();
    EXPECT_FALSE(ui->isCharging());
    EXPECT_EQ(ui->chargeSeconds(), 0.0f);
    runner->Step(30);
    // After the landing the player stands higher by the height of the jump, so the difference in y
    // reads the charge back.
    EXPECT_NEAR(FindAny<Player>()->transform()->position().y, startY + 1, 0.05f) << "a jump of 1 + 5 × 0";
}

TEST_F(Interface, ThePressKeepsTheLastChargeSoAReleaseBeforeAnyUpdateJumpsWithIt) {
    MouseDownOn(gameplay);
    runner->Step(30);
    MouseUp();
    // The 30 frames after the press count as 30 / 60 = 0.5 s; the frame of the release adds
    // nothing.
    EXPECT_NEAR(ui->chargeSeconds(), 0.5f, 1e-4f);
    runner->Step(30);  // landed
    const float startY = FindAny<Player>()->transform()->position().y;
    // Press and release with no per-frame update in between: the press leaves the charge as it was.
    UserInputManager::TriggerButtonDownEvent(gameplay);
    EXPECT_NEAR(ui->chargeSeconds(), 0.5f, 1e-4f) << "the press does not reset it";
    UserInputManager::TriggerButtonUpEvent(gameplay);
    EXPECT_FALSE(ui->isCharging());
    runner->Step(30);
    EXPECT_NEAR(FindAny<Player>()->transform()->position().y, startY + 3.5f, 0.05f) << "a jump of 1 + 5 × 0.5";
}

TEST_F(Interface, ASecondPressWhileChargingRestartsTheChargeFromThatPress) {
    UserInputManager::TriggerButtonDownEvent(gameplay);
    runner->Step(40);
    UserInputManager::TriggerButtonDownEvent(gameplay);
    runner->Step(6);
    // Counted from the first press, 46 frames would show 1 + 5 × 46 / 60 = 4.83.
    EXPECT_EQ(Charge(), "1.50");
}

TEST_F(Interface, OtherReleasesAndAReleaseWithoutAChargeDoNothing) {
    UserInputManager::TriggerButtonUpEvent(gameplay);  // not charging
    EXPECT_TRUE(ui->gameplayButton->interactable());
    UserInputManager::TriggerButtonDownEvent(gameplay);
    runner->Step(3);
    // A release is matched by the object the event carries, so another button and null are both
    // passed over.
    UserInputManager::TriggerButtonUpEvent(menu);
    UserInputManager::TriggerButtonUpEvent(nullptr);
    EXPECT_TRUE(ui->isCharging()) << "only the gameplay button's release jumps";
    EXPECT_TRUE(ui->gameplayButton->interactable());
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(Interface, AfterAJumpTheGameplayButtonRaisesNoPressUntilTheLandingReEnablesIt) {
    Click(gameplay);
    ASSERT_FALSE(ui->gameplayButton->interactable());
    // Pressed with the mouse on purpose: TriggerButtonDownEvent raises the event itself and would
    // not show whether a disabled button does.
    MouseDownOn(gameplay);
    EXPECT_FALSE(ui->isCharging());
    MouseUp();
    ASSERT_TRUE(StepUntil([&] { return ui->gameplayButton->interactable(); }, 60));
    EXPECT_EQ(ui->counterText->text(), "3") << "the game loop counted the landing";
    MouseDownOn(gameplay);
    EXPECT_TRUE(ui->isCharging());
    MouseUp();
}

TEST_F(Interface, TheShownDistanceNeverGoesDownWithinARun) {
    struct Step {
        int height;
        const char* shown;
    };
    // Heights below the best so far, negative ones included, change neither the label nor
    // currentDistance.
    const Step steps[] = {{5, "5 m"}, {3, "5 m"}, {12, "12 m"}, {12, "12 m"}, {-4, "12 m"}};
    for (const Step& s : steps) {
        ui->UpdateDistance(s.height);
        EXPECT_EQ(ui->distanceText->text(), s.shown) << s.height;
    }
    EXPECT_EQ(InGameInterface::currentDistance, 12);
    ui->RestartLevel();
    EXPECT_EQ(InGameInterface::currentDistance, 0);
    EXPECT_EQ(ui->distanceText->text(), "0 m");
}

TEST_F(Interface, ARestartEndsAChargeAndShowsTheCounterAgain) {
    // Counter and text are moved away from their restart values first, so the checks below cannot
    // pass on what the set-up's restart left.
    ui->ShowCounter(false);
    ui->SetCounterText("2");
    MouseDownOn(gameplay);
    runner->Step(10);
    ui->RestartLevel();
    EXPECT_FALSE(ui->isCharging());
    EXPECT_EQ(Charge(), "");
    EXPECT_EQ(ui->counterText->text(), "Tap to start");
    EXPECT_TRUE(ui->counterText->gameObject()->activeSelf());
    // The mouse button is still down during these frames, so holding alone must not bring the
    // charge back.
    runner->Step(3);
    EXPECT_EQ(Charge(), "") << "no charge runs after the restart";
    MouseUp();
}

TEST_F(Interface, TheMenuStopsGameTimeAndWhileThePauseIsUpTheHeldChargeStillShows) {
    MouseDownOn(gameplay);
    runner->Step(6);
    // The mouse is already holding the gameplay button, so this press is raised as an event.
    UserInputManager::TriggerButtonDownEvent(menu);  // a second pointer on the menu button
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Built("PausePopup")->activeSelf());
    runner->Step(30);
    EXPECT_TRUE(ui->isCharging());
    EXPECT_EQ(Charge(), "1.50") << "game time stands, so the charge does too";
    UserInputManager::TriggerButtonUpEvent(gameplay);  // the interface waits: the release is not heard
    EXPECT_TRUE(ui->isCharging());
    // The trigger call above left the mouse button itself down; this lets it go.
    MouseUp();
}

}  // namespace
}  // namespace screentest
