// The game loop: title idle, restart, the countdown, the run, the corn, and the end of a run.
#include "hoplet/level/level_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hoplet/level/level_test_fixture.h"
#include "hoplet/ui/level_complete_popup.h"
#include "platform/services/services.h"

namespace {

using leveltest::GameObject;
using leveltest::Ref;
using leveltest::Transform;
using leveltest::Vector3;
using platform::Services;
using platform::Time;

// Much smaller than what one frame changes: at 60 frames a second, a speed of 1 unit per second
// moves 0.0167 a frame, so a position that is one frame off still fails.
constexpr float kNear = 1e-3f;

// Drives the whole loop frame by frame, with 60 frames to a second of game time, so durations are
// checked by counting frames. The helpers bring the loop to a given state by moving the character,
// camera or hazards directly, and the loop reacts only in the frames stepped afterwards. An ASSERT
// that fails in a helper leaves that helper and not the test.
class GameLoop : public leveltest::LoopTest {
protected:
    // A restart and the four landings of the countdown; the run is on afterwards.
    void StartRun() {
        ShowInterfaceAndRestart();
        // The move takes 0.4 s, or 24 frames, the first of them inside the restart. Another 23
        // land the camera and one more completes the move, so 25 leaves a frame to spare.
        runner->Step(25);  // the camera's move
        for (int i = 0; i < 4; ++i) JumpAndLand(1);
        ASSERT_TRUE(level->IsRunning());
    }
    // Puts the character so that, in the next frame, the camera lifts the spawn line to exactly `height`.
    void CharacterForSpawnLineAt(float height) {
        // A first estimate from the spawn line's distance above the camera, which rounding can
        // leave a few floats off.
        float y = height - 7.32f;
        // Uses the camera as a probe, nudging y one float at a time towards the height until the
        // spawn line matches it exactly. The exact match matters to the test that a line at 25
        // places nothing while one above it does.
        for (int i = 0; i < 64; ++i) {
            CameraTransform()->SetPosition(Vector3(0, y, -10));
            if (SpawnLine() == height) break;
            y = std::nextafter(y, SpawnLine() < height ? 1e9f : -1e9f);
        }
        ASSERT_EQ(SpawnLine(), height);
        // The camera only follows upward, so it is set 1 lower than the character. The next frame
        // then lifts it to y, and with it the spawn line to the wanted height.
        CameraTransform()->SetPosition(Vector3(0, y - 1, -10));
        Vector3 p = player->transform()->position();
        player->transform()->SetPosition(Vector3(p.x, y, p.z));
    }
    // Steps frame by frame until the run has ended; false after `limit` frames.
    bool StepUntilGameOver(int limit) {
        // The state is tested before each step, so a run that is already over costs no frame. The
        // test after the loop covers a run that ends in the last frame.
        for (int i = 0; i < limit; ++i) {
            if (level->IsGameOver()) return true;
            runner->Step(1);
        }
        return level->IsGameOver();
    }
    // Moves the wall's current hazard onto the character.
    void HazardOntoCharacter(bool left) {
        Ref<GameObject> hazard = left ? obstacles->LastLeft() : obstacles->LastRight();
        // Hazards are placed only once the run starts, so callers need StartRun first.
        ASSERT_TRUE(hazard);
        hazard->transform()->SetPosition(player->transform()->position());
    }
    Vector3 CameraAt() const { return CameraTransform()->position(); }
    static int InGameInterfaceDistance() { return Hoplet::InGameInterface::currentDistance; }
};

TEST_F(GameLoop, UntilTheFirstRestartTheHiddenCharacterClimbsAndTheCameraFollows) {
    EXPECT_TRUE(level->IsIdleRising());
    EXPECT_TRUE(level->IsFollowingPlayer());
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "the character is hidden";
    const float y0 = player->transform()->position().y;
    runner->Step(120);
    // 120 frames are 2 s. The tolerance of 0.02 allows for one frame's movement, about 0.0167.
    EXPECT_NEAR(player->transform()->position().y, y0 + 2, 0.02f) << "1 unit per second";
    EXPECT_NEAR(CameraAt().y, player->transform()->position().y, 0.02f);
    EXPECT_EQ(CameraAt().x, 0);
    EXPECT_EQ(CameraAt().z, -10);
    EXPECT_FALSE(obstacles->LastRight()) << "no hazard is placed";
    EXPECT_FALSE(cylinder->IsMoving());
    EXPECT_EQ(cylinder->transform()->position(), Vector3(0, -7.55f, 0));
    EXPECT_FALSE(corn->gameObject()->activeSelf());
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(GameLoop, ARestartSetsTheCharacterOnItsStartAndParksTheCameraAtMinusHundred) {
    runner->Step(30);
    ShowInterfaceAndRestart();
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), 1u) << "the first start asks for the rate popup too";
    EXPECT_FALSE(level->IsIdleRising());
    EXPECT_FALSE(level->IsFollowingPlayer());
    EXPECT_EQ(level->Counter(), 4);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    // The screen's left edge is at -4.5 and its bottom edge at -8, which gives -4.5 + 1 = -3.5
    // here and -8 + 1.56 = -6.44 below.
    EXPECT_NEAR(player->transform()->position().x, -3.5f, kNear) << "1 in from the screen's left edge";
    EXPECT_NEAR(player->transform()->position().y, -6.44f, kNear) << "1.56 above its bottom edge";
    // Put at (0, 3, −10), then the move's first step is taken inside the restart: 90.05 units in 0.4 s.
    EXPECT_NEAR(CameraAt().y, 3 - 3.0f / 24, kNear);
    EXPECT_NEAR(CameraAt().z, -10 - 90.0f / 24, kNear);
    EXPECT_EQ(CameraAt().x, 0);
    EXPECT_EQ(CounterText(), "Tap to start");
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(ui->distanceText->text(), "0 m");

    // With the step taken inside the restart this makes 12 of 24, so height and depth are both
    // half-way: 1.5 and -55.
    runner->Step(11);  // half-way, in a straight line at constant speed
    EXPECT_NEAR(CameraAt().y, 1.5f, kNear);
    EXPECT_NEAR(CameraAt().z, -55, 0.01f);
    EXPECT_FALSE(level->IsFollowingPlayer());
    runner->Step(12);
    EXPECT_EQ(CameraAt(), Vector3(0, 0, -100)) << "landed";
    EXPECT_FALSE(level->IsFollowingPlayer()) << "the completion comes one frame after the landing";
    runner->Step(1);
    EXPECT_EQ(CameraAt(), Vector3(0, 0, -100)) << "z = -100, not -10";
    EXPECT_TRUE(level->IsFollowingPlayer());
    runner->Step(30);
    EXPECT_EQ(CameraAt(), Vector3(0, 0, -100)) << "it waits there while the character is lower";

    ShowInterfaceAndRestart();
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), 2u) << "every restart asks";
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(GameLoop, TheFirstThreeLandingsCountDownAndTheFourthStartsTheRun) {
    ShowInterfaceAndRestart();
    runner->Step(25);
    const char* shown[] = {"3", "2", "1"};
    for (int i = 0; i < 3; ++i) {
        // Switched off by hand before each jump, so that the check below can pass only if the
        // landing itself switches it on again.
        ui->gameplayButton->SetInteractable(false);  // as the interface leaves it after a release
        JumpAndLand(1);
        EXPECT_EQ(CounterText(), shown[i]);
        EXPECT_TRUE(CounterShown());
        EXPECT_FALSE(player->IsSliding()) << "the character clings during the countdown";
        EXPECT_TRUE(ui->gameplayButton->interactable()) << "each landing re-enables the button";
        EXPECT_FALSE(cylinder->IsMoving());
        EXPECT_FALSE(obstacles->LastRight());
    }
    // The fourth landing takes the counter from 1 to 0. The text is still written as "0", although
    // the counter is hidden in the same step.
    JumpAndLand(1);
    EXPECT_TRUE(level->IsRunning());
    EXPECT_EQ(level->Counter(), 0);
    EXPECT_FALSE(CounterShown()) << "the run hides the counter";
    EXPECT_EQ(CounterText(), "0");
    EXPECT_TRUE(cylinder->IsMoving());
    EXPECT_TRUE(obstacles->LastRight()) << "the first hazards are placed";
    EXPECT_TRUE(obstacles->LastLeft());
    EXPECT_TRUE(player->IsSliding());

    // The counter keeps falling below 0 with later landings, so code that reads it can't take 0 as
    // its lowest value.
    JumpAndLand(0.5f);
    EXPECT_EQ(level->Counter(), -1);
    EXPECT_TRUE(player->IsSliding()) << "every later landing turns sliding on again";
    EXPECT_EQ(CounterText(), "0") << "the counter is no longer written";
    JumpAndLand(0.5f);
    EXPECT_EQ(level->Counter(), -2);
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(GameLoop, TheCameraFollowsTheCharacterUpButNeverDown) {
    ShowInterfaceAndRestart();
    runner->Step(25);
    // A jump of full charge lands 6 higher: -6.44 to -0.44, then to 5.56. Only the second landing
    // is above the parked camera at 0, and only then does the camera move and return to depth -10.
    JumpAndLand(1);  // to −0.44: still below the parked camera
    EXPECT_EQ(CameraAt(), Vector3(0, 0, -100));
    JumpAndLand(1);  // to 5.56
    EXPECT_NEAR(CameraAt().y, 5.56f, kNear);
    EXPECT_EQ(CameraAt().x, 0);
    EXPECT_EQ(CameraAt().z, -10) << "back at -10 once it follows";
    EXPECT_EQ(InGameInterfaceDistance(), 5);
    JumpAndLand(1);
    JumpAndLand(1);  // the run starts; the character now slides down
    // Read after the run has started, because from then on the character slides and the camera has
    // a reason to go down if it ever could.
    const float top = CameraAt().y;
    runner->Step(60);
    EXPECT_LT(player->transform()->position().y, top - 0.9f);
    EXPECT_EQ(CameraAt().y, top) << "the camera never moves down";
}

TEST_F(GameLoop, TheHeightHandedOverIsTheCamerasTruncatedTowardZero) {
    ShowInterfaceAndRestart();
    runner->Step(25);
    struct Case {
        float takeOff;  // a jump of charge 0 lands 1 higher, and the camera is there at the landing
        int shown;
    };
    // 0.7 shows 0 and 12.9 shows 12, where rounding would show 1 and 13. The lower case has to
    // come first, since the camera doesn't go down again.
    for (Case c : {Case{-0.3f, 0}, Case{11.9f, 12}}) {
        player->transform()->SetPosition(Vector3(player->transform()->position().x, c.takeOff, 0));
        JumpAndLand(0);
        EXPECT_NEAR(CameraAt().y, c.takeOff + 1, kNear);
        EXPECT_EQ(InGameInterfaceDistance(), c.shown) << "camera at " << c.takeOff + 1;
        EXPECT_EQ(ui->distanceText->text(), std::to_string(c.shown) + " m");
    }
}

TEST_F(GameLoop, CornsArePlacedWhenTheSpawnLinePassesDoublingHeights) {
    StartRun();
    // The height doubles with each corn placed: 25, 50, 100, 200. It is compared strictly, so a
    // spawn line at exactly 25 changes nothing.
    EXPECT_EQ(level->NextCornHeight(), 25);
    CharacterForSpawnLineAt(25);
    runner->Step(1);
    EXPECT_EQ(SpawnLine(), 25);
    EXPECT_FALSE(corn->gameObject()->activeSelf()) << "exactly 25 places nothing";
    EXPECT_EQ(level->NextCornHeight(), 25);

    CharacterForSpawnLineAt(25.5f);
    runner->Step(1);
    EXPECT_TRUE(corn->gameObject()->activeSelf());
    EXPECT_NEAR(corn->transform()->position().y, 25.5f, 0.1f) << "placed at the spawn line";
    EXPECT_EQ(level->NextCornHeight(), 50);

    CharacterForSpawnLineAt(60);
    runner->Step(1);
    EXPECT_NEAR(corn->transform()->position().y, 60, 0.1f) << "the single corn is moved, shown or not";
    EXPECT_EQ(level->NextCornHeight(), 100) << "one corn per frame, even past two heights";
    // The spawn line is still near 60, below the new height of 100, so a further frame places
    // nothing.
    runner->Step(1);
    EXPECT_EQ(level->NextCornHeight(), 100);

    // The next run goes on from there.
    ShowInterfaceAndRestart();
    EXPECT_EQ(level->NextCornHeight(), 100);
    runner->Step(25);
    for (int i = 0; i < 4; ++i) JumpAndLand(1);
    // The corn may still be shown from before. Hiding it makes its active state below a sure sign
    // of a new placement.
    corn->Hide();
    CharacterForSpawnLineAt(90);
    runner->Step(1);
    EXPECT_FALSE(corn->gameObject()->activeSelf()) << "the next run's first corn comes only above 100";
    CharacterForSpawnLineAt(100.5f);
    runner->Step(1);
    EXPECT_TRUE(corn->gameObject()->activeSelf());
    EXPECT_EQ(level->NextCornHeight(), 200);
}

TEST_F(GameLoop, TheRollerPassingTheCharacterEndsTheRun) {
    StartRun();
    // The limit is 20 s of game time, in which the character only slides and never jumps.
    ASSERT_TRUE(StepUntilGameOver(60 * 20)) << "the roller catches the sliding character";
    // The sounds tell the two endings apart: the roller's catch has its own, while a lethal
    // contact plays one of two others.
    EXPECT_EQ(Plays("Death(cylinder)"), 1);
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 0);
    EXPECT_FALSE(level->IsRunning());
    EXPECT_FALSE(cylinder->IsMoving()) << "the roller stops with the run";
    EXPECT_FALSE(player->IsSliding());
    EXPECT_TRUE(BoxColliderOn()) << "the catch leaves the collider on";
    EXPECT_TRUE(level->IsFollowingPlayer()) << "the scenery keeps recycling through the game over";
    const float rollerAt = cylinder->transform()->position().y;
    runner->Step(30);
    EXPECT_EQ(cylinder->transform()->position().y, rollerAt);
    EXPECT_EQ(Plays("Death(cylinder)"), 1) << "the run ends once";
}

TEST_F(GameLoop, AHazardEndsTheRunOnceAndTheLevelCompletePopupOpensOneSecondLater) {
    StartRun();
    HazardOntoCharacter(/*left=*/true);  // four jumps: back on the left wall
    ASSERT_TRUE(StepUntilGameOver(5));
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 1);
    EXPECT_FALSE(BoxColliderOn()) << "a lethal contact switches the collider off";
    EXPECT_FALSE(cylinder->IsMoving());
    EXPECT_FALSE(PopupShown("LevelCompletePopup"));

    // The popup is due 60 frames after the death, so it must still be closed after 59.
    runner->Step(59);
    EXPECT_FALSE(PopupShown("LevelCompletePopup"));
    runner->Step(1);
    ASSERT_TRUE(PopupShown("LevelCompletePopup")) << "one second of game time after the death";
    auto* popup = GameObject::Find("LevelCompletePopup")->GetComponent<Hoplet::LevelCompletePopup>().TryGet();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->scoreText->text(), "Score: " + std::to_string(Hoplet::InGameInterface::currentDistance));

    // A second end of the run changes nothing: no second death, no second popup on its way.
    GameObject* deathFeathers = nullptr;
    for (GameObject* go : runner->world().objects())
        if (go && go->IsAlive() && go->name() == "FeathersDeath(Clone)") deathFeathers = go;
    ASSERT_NE(deathFeathers, nullptr);
    const Vector3 diedAt = deathFeathers->transform()->position();
    // Without this distance the check below would prove nothing: feathers placed again at the
    // character would land in nearly the same spot.
    ASSERT_GT(diedAt.y - player->transform()->position().y, 0.5f) << "the character has fallen since";
    level->LevelComplete();
    // The first popup call has already fired, so a pending one could only come from the second
    // LevelComplete.
    EXPECT_FALSE(level->IsInvoking("OpenLevelComplete"));
    EXPECT_EQ(deathFeathers->transform()->position(), diedAt);
    runner->Step(90);
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(GameLoop, AContactAfterTheRollersCatchPlaysADeathSoundButTheLoopIgnoresIt) {
    StartRun();
    ASSERT_TRUE(StepUntilGameOver(60 * 20));
    // Counted from the catch, before the contact. The steps below stop one frame short of this and
    // then go one frame past it.
    const int firstPopupFrame = runner->framesRun() + 60;
    // The hazard has to come from the wall the character is on, and after a long slide the test
    // asks for the side instead of assuming it.
    HazardOntoCharacter(player->IsOnRightWall() ? false : true);
    runner->Step(3);
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 1) << "its collider was still on";
    EXPECT_TRUE(level->IsGameOver());
    runner->Step(firstPopupFrame - runner->framesRun() - 1);
    EXPECT_FALSE(PopupShown("LevelCompletePopup"));
    runner->Step(2);
    EXPECT_TRUE(PopupShown("LevelCompletePopup")) << "still one second after the catch, not after the contact";
}

TEST_F(GameLoop, ARestartWithinTheSecondAfterAGameOverStillOpensThePopupOverTheNewRun) {
    StartRun();
    HazardOntoCharacter(true);
    ASSERT_TRUE(StepUntilGameOver(5));
    // Half of the 60 frames pass before the restart, and the 31 after it go just beyond the end.
    // The restart leaves the pending popup in place.
    runner->Step(30);
    ShowInterfaceAndRestart();
    EXPECT_FALSE(level->IsGameOver());
    runner->Step(31);
    EXPECT_TRUE(PopupShown("LevelCompletePopup"));
    EXPECT_FALSE(level->IsGameOver()) << "the new run goes on beneath it";
}

TEST_F(GameLoop, TheCornGivesFiveSecondsOfImmunityWithTheBubbleForThreeAndAHalf) {
    ShowInterfaceAndRestart();
    runner->Step(25);
    ASSERT_TRUE(player->bubble);
    EXPECT_FALSE(player->bubble->activeSelf());
    corn->PlaceCorn(player->transform()->position().y);
    // PlaceCorn shows the corn and chooses its position, so the move onto the character has to
    // come after it.
    corn->transform()->SetPosition(player->transform()->position());
    int pickup = -1;
    for (int i = 0; i < 5 && pickup < 0; ++i) {
        runner->Step(1);
        // framesRun counts finished frames, so the frame in which the corn vanished is one less.
        // The later times are measured from that frame.
        if (!corn->gameObject()->activeSelf()) pickup = runner->framesRun() - 1;
    }
    ASSERT_GE(pickup, 0) << "the character touched the corn";
    EXPECT_EQ(Plays("Collect"), 1);
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 0) << "the corn is not lethal";
    EXPECT_TRUE(player->bubble->activeSelf());
    EXPECT_FALSE(BoxColliderOn());

    // Steps to an absolute frame number, so the checks don't add up each other's waits. The frame
    // must lie ahead of the current one.
    auto stepTo = [&](int frame) { runner->Step(frame - runner->framesRun()); };
    // 3.5 s are 210 frames, and the bubble is checked one frame before and one after.
    stepTo(pickup + 209);
    EXPECT_TRUE(player->bubble->activeSelf());
    EXPECT_EQ(Plays("CollectableAlert"), 0);
    stepTo(pickup + 211);
    EXPECT_FALSE(player->bubble->activeSelf()) << "the bubble goes 3.5 s after the pickup";
    EXPECT_EQ(Plays("CollectableAlert"), 1);
    EXPECT_FALSE(BoxColliderOn());
    // 5 s are 300 frames, checked with two frames of margin on either side.
    stepTo(pickup + 298);
    EXPECT_FALSE(BoxColliderOn());
    stepTo(pickup + 302);
    EXPECT_TRUE(BoxColliderOn()) << "the collider returns after 5 s";
}

TEST_F(GameLoop, APauseDelaysTheBubbleAndTheImmunityByItsLength) {
    ShowInterfaceAndRestart();
    runner->Step(25);
    corn->PlaceCorn(player->transform()->position().y);
    corn->transform()->SetPosition(player->transform()->position());
    runner->Step(2);
    ASSERT_FALSE(corn->gameObject()->activeSelf());
    const int pickup = runner->framesRun() - 1;
    // One second of game time runs first, so the pause falls in the middle of both delays.
    runner->Step(60);
    Time::SetTimeScale(0);
    // Frames go on being counted at time scale 0 while game time stands still, which is why the
    // frame numbers below are shifted by 600.
    runner->Step(600);
    Time::SetTimeScale(1);
    EXPECT_TRUE(player->bubble->activeSelf()) << "ten seconds of pause count for nothing";
    runner->Step(pickup + 600 + 212 - runner->framesRun());
    EXPECT_FALSE(player->bubble->activeSelf());
    EXPECT_FALSE(BoxColliderOn());
    runner->Step(pickup + 600 + 303 - runner->framesRun());
    EXPECT_TRUE(BoxColliderOn());
}

TEST_F(GameLoop, WhileImmuneTheHazardsDoNothingButTheRollerStillEndsTheRun) {
    StartRun();
    corn->PlaceCorn(player->transform()->position().y);
    corn->transform()->SetPosition(player->transform()->position());
    runner->Step(2);
    ASSERT_EQ(Plays("Collect"), 1);
    // The hazard lies on the character for ten frames without effect, because the pickup has
    // switched the collider off.
    HazardOntoCharacter(true);
    runner->Step(10);
    EXPECT_FALSE(level->IsGameOver());
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 0);
    // The roller's catch is a height test.
    cylinder->transform()->SetPosition(player->transform()->position() + Vector3(0, 0.5f, 0));
    runner->Step(1);
    EXPECT_TRUE(level->IsGameOver());
    EXPECT_EQ(Plays("Death(cylinder)"), 1);
}

TEST_F(GameLoop, ARestartDuringTheBubbleLeavesItShownUntilItsTimeIsUp) {
    ShowInterfaceAndRestart();
    runner->Step(25);
    corn->PlaceCorn(player->transform()->position().y);
    corn->transform()->SetPosition(player->transform()->position());
    runner->Step(2);
    ASSERT_TRUE(player->bubble->activeSelf());
    const int pickup = runner->framesRun() - 1;
    runner->Step(60);
    ShowInterfaceAndRestart();
    EXPECT_TRUE(player->bubble->activeSelf()) << "the restart cancels nothing";
    EXPECT_TRUE(BoxColliderOn()) << "the reset switched the collider on";
    // Still counted from the pickup: the restart neither ends the bubble early nor starts its 3.5
    // s again, and the alert plays once.
    runner->Step(pickup + 212 - runner->framesRun());
    EXPECT_FALSE(player->bubble->activeSelf());
    EXPECT_EQ(Plays("CollectableAlert"), 1);
    EXPECT_EQ(Errors(""), 0u);
}

}  // namespace
