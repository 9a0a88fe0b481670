// The character, driven by the game loop as in play.
#include "hoplet/level/player.h"

#include <gtest/gtest.h>

#include <string>

#include "hoplet/level/level_test_fixture.h"

namespace {

using leveltest::GameObject;
using leveltest::Ref;
using leveltest::Transform;
using leveltest::Vector3;
using platform::Time;

// Tolerance in units for positions. It is far below the 1/60 unit that one frame of sliding adds,
// so a single stray frame of sliding breaks a check that uses it.
constexpr float kNear = 1e-3f;

// Each test starts after a restart, with the character on the left wall and the four-jump
// countdown untouched. It therefore clings without sliding until a test has made four jumps.
class Character : public leveltest::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ShowInterfaceAndRestart();
        runner->Step(25);  // the camera's move
        animator = player->playerAnimator.Get();
    }
    std::string AnimatorState() const { return animator->GetCurrentAnimatorStateInfo().name; }
    Vector3 At() const { return player->transform()->position(); }
    float MirrorX() const { return player->playerToMirror->localScale().x; }
    // Walks the world's object list without asking whether an object is active, so hidden feathers
    // are found too. Null and destroyed entries are skipped, and of several objects with the same
    // name the first in the list is returned.
    GameObject* FindNamed(const std::string& name) {
        for (GameObject* go : runner->world().objects())
            if (go && go->IsAlive() && go->name() == name) return go;
        return nullptr;
    }
    // A trigger named `name` on the character, for the next physics step.
    GameObject* TriggerOnCharacter(const std::string& name) {
        GameObject* go = Make(name);
        // Placed where the character is at this moment and not parented to it, so it stays behind
        // if the character moves on.
        go->transform()->SetPosition(At());
        Add<platform::BoxCollider>(go)->SetIsTrigger(true);
        return go;
    }
    // Steps until the death turn is over and the fall has begun.
    void StepThroughTheDeathTurn() { runner->Step(14); }

    platform::Animator* animator = nullptr;
};

TEST_F(Character, TheChargeSetsTheJumpsHeightAndSquashesTheFace) {
    struct Case {
        float tapTime;
        float climb;
        float faceX;
    };
    // The climb is 1 + 5 × tapTime and the face's x scale 1 − 0.24 × tapTime: a tap time of 0.5
    // gives 3.5 units and 0.88. Three jumps stay inside the countdown, so no sliding blurs the
    // heights.
    for (Case c : {Case{0, 1, 1}, Case{0.5f, 3.5f, 0.88f}, Case{1, 6, 0.76f}}) {
        const float takeOff = At().y;
        level->PrepareJump();
        level->UpdateJumpCharge(c.tapTime);
        // Has to be read before the release, because Jump sets the scale back to 1.
        EXPECT_NEAR(player->chickenFaceToScale->localScale().x, c.faceX, 1e-5f) << c.tapTime;
        EXPECT_EQ(player->chickenFaceToScale->localScale().y, 1);
        level->Jump(c.tapTime);
        EXPECT_EQ(player->chickenFaceToScale->localScale(), Vector3(1, 1, 1)) << "the face is straight again";
        runner->Step(26);
        EXPECT_NEAR(At().y, takeOff + c.climb, kNear) << c.tapTime;
        EXPECT_EQ(At().z, 0) << "every jump ends at depth 0";
    }
    EXPECT_EQ(Plays("Jump"), 3);
    EXPECT_EQ(Plays("Land"), 3);
}

TEST_F(Character, TheFirstJumpAfterAResetGoesRightAndTheNextOneBack) {
    EXPECT_FALSE(player->IsOnRightWall());
    level->PrepareJump();
    // The animator's state is read only after a frame has run, here and after each release.
    runner->Step(1);
    EXPECT_EQ(AnimatorState(), "FlyRight");
    level->Jump(0.2f);
    EXPECT_TRUE(player->IsOnRightWall()) << "the flag names the wall of arrival from the take-off on";
    EXPECT_EQ(MirrorX(), 1);
    runner->Step(1);
    EXPECT_EQ(AnimatorState(), "PushRight");
    // Together with the frame just stepped this makes 26, the count JumpAndLand uses for a
    // landing.
    runner->Step(25);
    // Half the view's width is 8 × 540 / 960 = 4.5, so the character stands at x = 3.5.
    EXPECT_NEAR(At().x, 4.5f - 1, kNear) << "1 unit inside the right wall";

    level->PrepareJump();
    runner->Step(1);
    EXPECT_EQ(AnimatorState(), "FlyLeft");
    level->Jump(0.2f);
    EXPECT_FALSE(player->IsOnRightWall());
    EXPECT_EQ(MirrorX(), -1);
    runner->Step(1);
    EXPECT_EQ(AnimatorState(), "PushLeft");
    runner->Step(25);
    EXPECT_NEAR(At().x, -4.5f + 1, kNear);
}

TEST_F(Character, TheJumpFeathersShowAtTheTakeOffAndGoAtTheLanding) {
    GameObject* feathers = FindNamed("Feathers(Clone)");
    ASSERT_NE(feathers, nullptr) << "made by the first reset";
    EXPECT_FALSE(feathers->activeSelf());
    const Vector3 takeOff = At();
    level->Jump(0);
    EXPECT_TRUE(feathers->activeSelf());
    // Shown after the move has started, whose first step is taken inside the call.
    EXPECT_EQ(feathers->transform()->position(), At());
    // The crossing from −3.5 to 3.5 is 7 units in 0.4 s, or 24 frames, at constant speed. One step
    // therefore puts the feathers at about −3.21.
    EXPECT_NEAR(feathers->transform()->position().x, takeOff.x + 7.0f / 24, kNear);
    // By now the character is well on its way across, so feathers that followed it would fail the
    // next check.
    runner->Step(5);
    EXPECT_NEAR(feathers->transform()->position().x, takeOff.x + 7.0f / 24, kNear) << "they stay where shown";
    EXPECT_EQ(feathers->transform()->parentPtr(), nullptr) << "at the scene root, not on the character";
    runner->Step(26);
    EXPECT_FALSE(feathers->activeSelf());
    EXPECT_EQ(FindNamed("Feathers(Clone)"), feathers) << "never made again";
}

TEST_F(Character, DuringARunItSlidesDownOneUnitASecondExceptWhilePaused) {
    // Four landings use up the countdown, and only then does the sliding begin.
    for (int i = 0; i < 4; ++i) JumpAndLand(1);
    ASSERT_TRUE(player->IsSliding());
    const float y0 = At().y;
    runner->Step(60);
    // The margin of 0.02 allows for one frame of sliding more or less, about 0.017.
    EXPECT_NEAR(At().y, y0 - 1, 0.02f);
    Time::SetTimeScale(0);
    runner->Step(30);
    EXPECT_NEAR(At().y, y0 - 1, 0.02f);
    Time::SetTimeScale(1);
    // The climb counts from the take-off: what was slid is lost.
    const float takeOff = At().y;
    JumpAndLand(0);
    // A tap time of 0 climbs 1 unit, and one frame of sliding after the landing takes 1/60 off
    // again.
    EXPECT_NEAR(At().y, takeOff + 1 - 1.0f / 60, 0.02f) << "sliding resumes with the landing frame";
}

TEST_F(Character, OnlyANameContainingCornCollectsEveryOtherContactIsLethal) {
    GameObject* cob = TriggerOnCharacter("BigCornCob");
    runner->Step(3);
    cob->SetActive(false);  // collected once; out of the way before the collider returns
    EXPECT_EQ(Plays("Collect"), 1);
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 0);
    EXPECT_FALSE(level->IsGameOver());
    EXPECT_TRUE(player->bubble->activeSelf());

    // The immunity ends; then a lower-case "corn" is a hazard like any other.
    runner->Step(5 * 60 + 5);
    // With the collider still off, the next trigger could not touch the character and the death
    // checks would fail for the wrong reason.
    ASSERT_TRUE(BoxColliderOn());
    TriggerOnCharacter("corn");
    runner->Step(3);
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 1);
    EXPECT_TRUE(level->IsGameOver());
    EXPECT_FALSE(BoxColliderOn());
}

TEST_F(Character, TheDeathSoundIsDeathZeroOrDeathOneWithEqualChance) {
    GameObject* hazard = TriggerOnCharacter("Electricity");
    hazard->SetActive(false);  // only its collider is handed over below
    platform::Collider* collider = hazard->GetComponent<platform::Collider>().Get();
    // Calls the handler directly, so the count is exactly one sound per call and does not depend
    // on physics steps or on the collider's state.
    for (int i = 0; i < 200; ++i) player->OnTriggerEnter(collider);
    EXPECT_EQ(Plays("Death0") + Plays("Death1"), 200);
    // An even chance gives about 100 of 200 with a standard deviation near 7, so 70 lies more than
    // four deviations below. The fixture's fixed random seed also makes the outcome repeatable.
    EXPECT_GT(Plays("Death0"), 70);
    EXPECT_GT(Plays("Death1"), 70);
}

TEST_F(Character, ItDiesWithAQuarterTurnTowardItsWallThenFalls) {
    struct Case {
        int jumps;
        float turn;  // Euler z in [0, 360)
    };
    // One jump ends on the right wall and turns the pivot by +90. No jump leaves it on the left
    // wall, where the turn of −90 reads as 270.
    for (Case c : {Case{1, 90}, Case{0, 270}}) {
        ShowInterfaceAndRestart();
        runner->Step(25);
        for (int i = 0; i < c.jumps; ++i) JumpAndLand(0);
        const Vector3 diedAt = At();
        level->LevelComplete();
        GameObject* deathFeathers = FindNamed("FeathersDeath(Clone)");
        ASSERT_NE(deathFeathers, nullptr);
        EXPECT_TRUE(deathFeathers->activeSelf());
        EXPECT_EQ(deathFeathers->transform()->position(), diedAt) << "shown where it died";
        runner->Step(6);
        // Holds for both directions: a turn to the left counts down from 360, so its angle is
        // large from the first step.
        EXPECT_GT(player->forDeath->transform()->eulerAngles().z, 0.1f) << "turning at constant speed";
        auto body = player->GetComponent<platform::Rigidbody>();
        EXPECT_TRUE(body->isKinematic()) << "no fall before the turn has ended";
        StepThroughTheDeathTurn();
        EXPECT_NEAR(player->forDeath->transform()->eulerAngles().z, c.turn, 0.01f);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
        const float y = At().y;
        runner->Step(30);
        // Sliding at 1 unit a second would lower it by just 0.5 in these 30 frames, so a greater
        // drop shows a real fall.
        EXPECT_LT(At().y, y - 0.5f) << "falling under gravity";
    }
}

TEST_F(Character, ARestartBeforeTheDeathTurnHasEndedStopsItAndStraightensThePivot) {
    level->LevelComplete();
    runner->Step(4);
    // Makes sure the turn is under way; otherwise the restart would have nothing to stop.
    ASSERT_GT(player->forDeath->transform()->eulerAngles().z, 1);
    ShowInterfaceAndRestart();
    EXPECT_EQ(player->forDeath->transform()->rotation(), platform::Quat::Euler(0, 0, 0));
    // Well past the 20 frames after which an undisturbed turn has ended and the fall begun, so a
    // completion left over from the old turn would show here.
    runner->Step(60);
    EXPECT_TRUE(player->GetComponent<platform::Rigidbody>()->isKinematic()) << "it never starts falling";
    EXPECT_EQ(player->forDeath->transform()->rotation(), platform::Quat::Euler(0, 0, 0));
}

TEST_F(Character, AfterAResetItIsShownOnTheLeftWallFrozenWithItsColliderOn) {
    // Moves it to the right wall first, so that the reset has to change the wall flag and the
    // mirroring.
    JumpAndLand(0);
    level->LevelComplete();  // dies on the right wall: collider off by nothing, body falling after the turn
    // Long enough for the turn to end and the body to fall, which gives the reset a moving body to
    // freeze.
    runner->Step(30);
    ShowInterfaceAndRestart();
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(player->IsOnRightWall());
    EXPECT_EQ(MirrorX(), -1);
    auto body = player->GetComponent<platform::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(BoxColliderOn());
    GameObject* feathers = FindNamed("Feathers(Clone)");
    GameObject* deathFeathers = FindNamed("FeathersDeath(Clone)");
    ASSERT_NE(feathers, nullptr);
    ASSERT_NE(deathFeathers, nullptr);
    EXPECT_FALSE(feathers->activeSelf());
    EXPECT_FALSE(deathFeathers->activeSelf());
    runner->Step(1);
    EXPECT_EQ(AnimatorState(), "PushLeft");
    EXPECT_EQ(Errors(""), 0u);
}

}  // namespace
