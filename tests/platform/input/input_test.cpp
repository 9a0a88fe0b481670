/*
 * Checks how queued mouse, key and touch events turn into the state that a frame reads. Events go
 * in through the Queue calls and become visible with the next BeginFrame, which also ends the
 * edges of the frame before. The tests therefore alternate between queueing, BeginFrame and reads
 * through Input.
 */
#include <gtest/gtest.h>

#include "platform/core/failure.h"
#include "platform/input/input.h"

using namespace platform;

namespace {

class InputSnapshot : public ::testing::Test {
protected:
    // The state is one shared instance, so buttons or touches left by an earlier test would
    // otherwise carry over.
    void SetUp() override { InputState::Get().Reset(); }
    InputState& in = InputState::Get();
};

TEST_F(InputSnapshot, PressedReleasedAndHeldEdgesLastOneFrame) {
    in.QueueMouseMove(10, 20);
    in.QueueMouseButton(0, true);
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    in.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    in.QueueMouseButton(0, false);
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The release is held back by one frame. If both were applied at once, the button would be up
// again before the frame could see it pressed.
TEST_F(InputSnapshot, APressAndReleaseInOneFrameAreSeenInTwo) {
    in.QueueMouseButton(0, true);
    in.QueueMouseButton(0, false);
    in.QueueKey(KeyCode::Escape, true);
    in.QueueKey(KeyCode::Escape, false);
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputSnapshot, TouchesKeepFingerIdsPhasesAndEndedStaysForItsFrame) {
    in.QueueTouch(3, TouchPhase::Began, 100, 200);
    in.QueueTouch(7, TouchPhase::Began, 300, 400);
    in.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first touch drives the primary button";
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    in.QueueTouch(7, TouchPhase::Moved, 310, 400);
    // Finger 3 has no event in this frame and becomes Stationary. Finger 7 went from x 300 to 310,
    // a delta of (10, 0).
    in.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));
    in.QueueTouch(3, TouchPhase::Ended, 100, 200);
    in.BeginFrame();
    // The ended touch still counts in this frame, so its end can be read. It leaves with the next
    // BeginFrame, and finger 7 moves up to index 0.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    in.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_THROW(Input::GetTouch(1), IndexOutOfRange);
}

TEST_F(InputSnapshot, KeyNamesAndAxes) {
    EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("W"), KeyCode::W);
    EXPECT_EQ(KeyCodeFromName("Alpha3"), KeyCode::Alpha3);
    // An unknown name gives None and no error.
    EXPECT_EQ(KeyCodeFromName("Nope"), KeyCode::None);
    in.QueueKey(KeyCode::D, true);
    in.QueueKey(KeyCode::S, true);
    in.BeginFrame();
    // D pushes its axis to +1 and S the other to -1, both in full on the first frame.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
}

}  // namespace
