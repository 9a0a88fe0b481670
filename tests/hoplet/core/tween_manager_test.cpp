/*
 * Checks moves, turns and value runs started on a TweenManager by stepping a test clock frame by
 * frame and comparing positions, values and callback frames with worked numbers. The cases share
 * one rhythm: a call takes its first step at once, later steps come from runner->Step, and the
 * completion follows one frame after the end is reached. Moves and turns follow the scaled clock,
 * while value runs follow real time. Callbacks write to locals captured by reference, so a tween
 * must not call back after its test body has returned.
 */
#include "hoplet/core/tween_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "support/probe.h"

using namespace platform;
using Hoplet::TweenManager;

namespace {

// A tween manager on one object and a target on another, with the frame clock at 1/60 s.
class Tweens : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tween = Add<TweenManager>(Make("Manager"));
        target = Make("Target");
        runner->Step(1);  // the calls below take this frame's time step, as from a per-frame step
    }
    // The frame in which a callback ran.
    static std::int64_t Frame() { return Time::frameCount(); }

    TweenManager* tween = nullptr;
    GameObject* target = nullptr;
};

// With no distance to cover, the callback runs before MoveTo returns, not a frame after the
// landing as for a real move. The three extra frames show that no tween was left behind to
// complete a second time.
TEST_F(Tweens, MoveToWhereTheTargetStandsCompletesInsideTheCall) {
    target->transform()->SetPosition({1, 2, 3});
    int completions = 0;
    tween->MoveTo(target->transform(), 1, 2, 3, 0.4f, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    runner->Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target->transform()->position(), Vector3(1, 2, 3));
}

// The speed is distance over duration: 9 / 0.4 = 22.5 units per second, or 0.375 in a frame of
// 1/60 s.
TEST_F(Tweens, MoveToCoversNineUnitsInPointFourSecondsAndCompletesOneFrameAfterLanding) {
    std::vector<float> heights;
    std::int64_t completedAt = -1;
    const std::int64_t start = Frame();
    tween->MoveTo(target->transform(), 0, 9, 0, 0.4f, [&] { completedAt = Frame(); });
    heights.push_back(target->transform()->position().y);  // the first step ran inside the call
    std::int64_t landedAt = -1;
    // The limit of 60 frames ends the loop if the completion never comes. completedAt then stays
    // at -1 and the check on the completion frame fails, so the test cannot hang.
    while (completedAt < 0 && Frame() < start + 60) {
        runner->Step(1);
        heights.push_back(target->transform()->position().y);
        if (landedAt < 0 && target->transform()->position() == Vector3(0, 9, 0)) landedAt = Frame();
    }
    ASSERT_GE(heights.size(), 24u);
    // Compares the first 23 heights with a tolerance, since the steps add up rounding. The 24th is
    // the landing, which has to be exact and is checked through landedAt.
    for (std::size_t i = 0; i + 1 < 24; ++i)
        EXPECT_NEAR(heights[i], 0.375f * static_cast<float>(i + 1), 1e-4f) << "step " << i;
    // 24 steps of 0.375: the 24th (frame start + 23) lands exactly, the completion follows a frame later.
    EXPECT_EQ(landedAt, start + 23);
    EXPECT_EQ(completedAt, start + 24);
    EXPECT_EQ(target->transform()->position(), Vector3(0, 9, 0)) << "exactly on the destination";
}

TEST_F(Tweens, MovesAndTurnsStandStillWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0);
    // One frame has to pass after the time scale changes, so that the first step inside the calls
    // below already sees a time step of zero.
    runner->Step(1);
    bool moved = false, turned = false;
    tween->MoveTo(target->transform(), 3, 0, 0, 0.4f, [&] { moved = true; });
    tween->RotateBy(target->transform(), 0, 90, 0, 0.2f, [&] { turned = true; });
    runner->Step(30);
    EXPECT_EQ(target->transform()->position(), Vector3(0, 0, 0));
    EXPECT_NEAR(Quat::Dot(target->transform()->rotation(), Quat::Identity), 1.0f, 1e-6f);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(turned);
    Time::SetTimeScale(1);
    // The speeds were worked out at the call: 7.5 units and 450 degrees per second.
    runner->Step(1);
    // A single frame after the pause moves by one ordinary step, 7.5 / 60 = 0.125. The 30 paused
    // frames are not made up for.
    EXPECT_NEAR(target->transform()->position().x, 7.5f / 60.0f, 1e-5f);
    runner->Step(30);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(turned);
    EXPECT_EQ(target->transform()->position(), Vector3(3, 0, 0));
}

TEST_F(Tweens, RotateByTurnsToAnAbsoluteRotationAt450DegreesPerSecond) {
    target->transform()->SetRotation(Quat::Identity);
    std::int64_t completedAt = -1;
    const std::int64_t start = Frame();
    tween->RotateBy(target->transform(), 0, 0, 90, 0.2f, [&] { completedAt = Frame(); });
    EXPECT_NEAR(Quat::Angle(Quat::Identity, target->transform()->rotation()), 7.5f, 1e-3f);
    runner->Step(1);
    EXPECT_NEAR(Quat::Angle(Quat::Identity, target->transform()->rotation()), 15.0f, 1e-3f);
    std::int64_t reachedAt = -1;
    while (completedAt < 0 && Frame() < start + 60) {
        runner->Step(1);
        // The limit on the dot product accepts only about 0.16 degrees of error. One step earlier
        // the turn is still 7.5 degrees short and the dot product is about 0.998, so the wrong
        // frame cannot pass.
        if (reachedAt < 0 && Quat::Dot(target->transform()->rotation(), Quat::Euler(0, 0, 90)) > 0.999999f)
            reachedAt = Frame();
    }
    // 90 / 7.5 = 12 steps; the 12th reaches the rotation and the completion comes a frame later.
    EXPECT_EQ(reachedAt, start + 11);
    EXPECT_EQ(completedAt, start + 12);
    EXPECT_NEAR(target->transform()->eulerAngles().z, 90.0f, 1e-3f);
    // Calling again with the same absolute angles turns no further: it completes inside the call.
    int again = 0;
    tween->RotateBy(target->transform(), 0, 0, 90, 0.2f, [&] { ++again; });
    EXPECT_EQ(again, 1);
}

TEST_F(Tweens, ValueToRunsOnRealTimeDuringAPauseAndHandsTheEndValueTwice) {
    Time::SetTimeScale(0);
    runner->Step(1);
    std::vector<float> values;
    tween->ValueTo(0, 0.5f, 0.5f, [&](float v) { values.push_back(v); });
    runner->Step(40);
    // Set back before the ASSERT below, which returns from the test when it fails and would
    // otherwise skip this line.
    Time::SetTimeScale(1);
    // 1 per second of real time: 1/60 a frame, 30 frames to 0.5, then 0.5 once more and the end.
    ASSERT_EQ(values.size(), 31u);
    for (std::size_t i = 0; i + 1 < 30; ++i) EXPECT_NEAR(values[i], static_cast<float>(i + 1) / 60.0f, 1e-5f);
    EXPECT_EQ(values[29], 0.5f);
    EXPECT_EQ(values[30], 0.5f);
}

TEST_F(Tweens, ValueToFallsToExactlyTheTargetAndAnEqualRunCallsOnce) {
    std::vector<float> values;
    // Falls by 0.5 / 0.3 = 1.667 per second, about 0.028 a frame, so the first value handed over
    // is about 0.472 and not the start value 0.5.
    tween->ValueTo(0.5f, 0, 0.3f, [&](float v) { values.push_back(v); });
    runner->Step(30);
    ASSERT_GE(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.5f - 0.5f / 0.3f / 60.0f, 1e-5f);
    EXPECT_EQ(values.back(), 0.0f);
    // The last two values are both exactly 0: one from the step that reaches the target, one from
    // the completion. An overshoot below 0 would show here.
    EXPECT_EQ(values[values.size() - 2], 0.0f);
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i], values[i - 1]);

    std::vector<float> once;
    tween->ValueTo(0.25f, 0.25f, 0.3f, [&](float v) { once.push_back(v); });
    EXPECT_EQ(once, std::vector<float>{0.25f});
    runner->Step(2);
    EXPECT_EQ(once.size(), 1u);
}

TEST_F(Tweens, StopAllTweensStopsThisComponentsTweensOnly) {
    TweenManager* other = Add<TweenManager>(Make("Other"));
    GameObject* second = Make("Second");
    bool jumpLanded = false, fadeEnded = false, otherDone = false;
    std::vector<float> fade;
    tween->MoveTo(target->transform(), 0, 9, 0, 0.4f, [&] { jumpLanded = true; });
    tween->ValueTo(0, 0.5f, 0.5f, [&](float v) {
        fade.push_back(v);
        if (v == 0.5f) fadeEnded = true;
    });
    other->MoveTo(second->transform(), 1, 0, 0, 0.1f, [&] { otherDone = true; });
    runner->Step(3);
    const Vector3 stoppedAt = target->transform()->position();
    const std::size_t fadeSteps = fade.size();
    tween->StopAllTweens();
    // 40 frames would be enough for both stopped tweens to finish, as the move needs 24 steps and
    // the fade 30. Silence over that time means they were really stopped.
    runner->Step(40);
    EXPECT_EQ(target->transform()->position(), stoppedAt) << "the move keeps where its last step left it";
    EXPECT_EQ(fade.size(), fadeSteps);
    EXPECT_FALSE(jumpLanded);
    EXPECT_FALSE(fadeEnded);
    EXPECT_TRUE(otherDone) << "another component's tween is not touched";
}

TEST_F(Tweens, AZeroDurationLandsAtOnceEvenWhilePaused) {
    Time::SetTimeScale(0);
    runner->Step(1);
    int done = 0;
    tween->MoveTo(target->transform(), 4, 5, 6, 0, [&] { ++done; });
    EXPECT_EQ(target->transform()->position(), Vector3(4, 5, 6));
    // The landing happens inside the call, but the completion still waits for the next frame. That
    // differs from a move whose target already stands at the destination.
    EXPECT_EQ(done, 0);
    runner->Step(1);
    EXPECT_EQ(done, 1);
    Time::SetTimeScale(1);
}

TEST_F(Tweens, ADestroyedTargetEndsOnlyItsOwnTween) {
    GameObject* doomed = Make("Doomed");
    bool survivorDone = false, doomedDone = false;
    tween->MoveTo(doomed->transform(), 0, 5, 0, 0.4f, [&] { doomedDone = true; });
    tween->MoveTo(target->transform(), 0, 1, 0, 0.1f, [&] { survivorDone = true; });
    // The doomed move has already taken its first step inside its call, so the target disappears
    // in mid-tween. The next step fails, and that tween ends without its callback.
    Component::DestroyImmediate(doomed);
    runner->Step(20);
    EXPECT_FALSE(doomedDone);
    EXPECT_TRUE(survivorDone);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Transform"), 1u) << "the failed step is reported once";
}

}  // namespace
