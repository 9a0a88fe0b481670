/*
 * Feeds queued mouse, touch and key input to a UserInputManager and compares the events it raises,
 * in order, with a journal of strings. Input queued through InputState takes effect in the next
 * runner->Step, in which the manager raises its events and Recorder writes them down. The events
 * belong to the class and not to an instance, so a listener has to be removed before it is
 * destroyed. Further cases raise events directly through the Trigger methods, to check listeners
 * that unsubscribe, throw or are gone. The last fixture adds a camera and a box for the button
 * events that come from a ray.
 */
#include "hoplet/core/user_input_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/failure.h"
#include "platform/core/time.h"
#include "platform/core/screen.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/services/application.h"
#include "support/probe.h"

using namespace platform;
using Hoplet::UserInputManager;

namespace {

using J = std::vector<std::string>;

// Cuts the coordinates to whole numbers, so 270.5 is journaled as 270. Expected strings for
// computed points go through the same function and therefore lose the same fraction.
std::string Pos(Vector2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

// Listens to all nine events and journals them.
struct Recorder {
    J log;
    void Pressed(GameObject* b, Vector2 p) { log.push_back("pressed " + b->name() + " " + Pos(p)); }
    void Down(GameObject* b) { log.push_back("down " + b->name()); }
    void Up(GameObject* b) { log.push_back("up " + b->name()); }
    void Hover(GameObject* b, std::int32_t id) { log.push_back("hover " + b->name() + " " + std::to_string(id)); }
    void HoverExit(GameObject* b) { log.push_back("exit " + b->name()); }
    void Touch(Vector2 p) { log.push_back("touch " + Pos(p)); }
    void Begin() { log.push_back("begin"); }
    void End() { log.push_back("end"); }
    void Back() { log.push_back("back"); }

    // Listeners are called in the order in which they were added, so the moment of this call
    // decides whether the recorder hears an event before or after another listener.
    void Subscribe() {
        UserInputManager::onButtonPressed.Add(this, &Recorder::Pressed);
        UserInputManager::onButtonDown.Add(this, &Recorder::Down);
        UserInputManager::onButtonUp.Add(this, &Recorder::Up);
        UserInputManager::onButtonHover.Add(this, &Recorder::Hover);
        UserInputManager::onButtonHoverExit.Add(this, &Recorder::HoverExit);
        UserInputManager::onScreenTouch.Add(this, &Recorder::Touch);
        UserInputManager::onBeginScreenTouch.Add(this, &Recorder::Begin);
        UserInputManager::onEndScreenTouch.Add(this, &Recorder::End);
        UserInputManager::onBackButtonPressed.Add(this, &Recorder::Back);
    }
    // Names the same object and method pairs as Subscribe. A handler added there has to be removed
    // here too, or the event would keep a pointer to a recorder that is gone.
    void Unsubscribe() {
        UserInputManager::onButtonPressed.Remove(this, &Recorder::Pressed);
        UserInputManager::onButtonDown.Remove(this, &Recorder::Down);
        UserInputManager::onButtonUp.Remove(this, &Recorder::Up);
        UserInputManager::onButtonHover.Remove(this, &Recorder::Hover);
        UserInputManager::onButtonHoverExit.Remove(this, &Recorder::HoverExit);
        UserInputManager::onScreenTouch.Remove(this, &Recorder::Touch);
        UserInputManager::onBeginScreenTouch.Remove(this, &Recorder::Begin);
        UserInputManager::onEndScreenTouch.Remove(this, &Recorder::End);
        UserInputManager::onBackButtonPressed.Remove(this, &Recorder::Back);
    }
};

// A poller on a persistent-style object and a recorder of every event.
class InputLayer : public testsupport::EngineTest {
protected:
    // The platform is set to a desktop one because the manager takes the mouse into account there
    // and ignores it on a phone. The log is cleared after the first frame, so a test starts with
    // an empty journal.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Add<UserInputManager>(Make("GameManager"));
        recorder.Subscribe();
        runner->Step(1);
        recorder.log.clear();
    }
    // The recorder is a member of the fixture and dies with it, so it leaves the events first. The
    // platform is set back because it is global and a test may have switched it to Android.
    void TearDown() override {
        recorder.Unsubscribe();
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        EngineTest::TearDown();
    }
    // Returns what exactly one frame raised. Entries written since the last call, such as those
    // from direct Trigger calls, are dropped by the clear.
    J Frame() {
        recorder.log.clear();
        runner->Step(1);
        return recorder.log;
    }
    InputState& in() { return InputState::Get(); }

    Recorder recorder;
};

// A held button raises the touch again in each frame, also when the mouse has not moved. In the
// release frame the button no longer counts as held, so only the end is raised.
TEST_F(InputLayer, TheMouseRaisesScreenTouchInEveryHeldFrameAndBeginAndEndOnce) {
    in().QueueMouseMove(100, 200);
    in().QueueMouseButton(0, true);
    EXPECT_EQ(Frame(), (J{"touch 100,200", "begin"})) << "held first, then the press";
    in().QueueMouseMove(110, 210);
    EXPECT_EQ(Frame(), (J{"touch 110,210"}));
    EXPECT_EQ(Frame(), (J{"touch 110,210"}));
    in().QueueMouseButton(0, false);
    EXPECT_EQ(Frame(), (J{"end"}));
    EXPECT_EQ(Frame(), J{});
}

// Unlike the mouse, a finger raises its touch only in the frame in which it begins. Begin and end
// of the screen touch follow the finger at index 0, here finger 7.
TEST_F(InputLayer, TwoFingersEachBeginTheirOwnTouchAndOnlyTheFirstDrivesBeginAndEnd) {
    in().QueueTouch(7, TouchPhase::Began, 10, 20);
    in().QueueTouch(8, TouchPhase::Began, 30, 40);
    EXPECT_EQ(Frame(), (J{"begin", "touch 10,20", "touch 30,40"}));
    EXPECT_EQ(Frame(), J{}) << "a finger that stands still raises nothing";
    in().QueueTouch(8, TouchPhase::Ended, 30, 40);
    EXPECT_EQ(Frame(), J{}) << "the second finger's end is not the screen touch's end";
    in().QueueTouch(9, TouchPhase::Began, 50, 60);
    // Queued after finger 9 begins, yet "end" is journaled first: the first finger's begin or end
    // comes before the touches of the frame, whatever the queue order.
    in().QueueTouch(7, TouchPhase::Ended, 10, 20);
    EXPECT_EQ(Frame(), (J{"end", "touch 50,60"}));
}

// On a phone the mouse is no substitute for a missing finger. On the desktop platform the same
// press would raise a touch and a begin.
TEST_F(InputLayer, OnAPhoneWithNoFingerDownNothingIsRaisedNotEvenFromTheMouse) {
    Application::SetPlatform(RuntimePlatform::Android);
    in().QueueMouseButton(0, true);
    EXPECT_EQ(Frame(), J{});
}

TEST_F(InputLayer, TheBackKeyRaisesOncePerPressAlsoWhilePaused) {
    Time::SetTimeScale(0);
    in().QueueKey(KeyCode::Escape, true);
    EXPECT_EQ(Frame(), (J{"back"}));
    EXPECT_EQ(Frame(), J{}) << "held is not pressed again";
    in().QueueKey(KeyCode::Escape, false);
    // This frame takes in the release. Only then does the next key press count as a new one.
    Frame();
    in().QueueKey(KeyCode::Escape, true);
    EXPECT_EQ(Frame(), (J{"back"}));
    Time::SetTimeScale(1);
}

// Removes itself from onButtonDown when called.
struct OneShot {
    int calls = 0;
    void Down(GameObject*) {
        ++calls;
        // Changes the listener list while the event is walking through it, which is the situation
        // the test below needs.
        UserInputManager::onButtonDown.Remove(this, &OneShot::Down);
    }
};

// The listener that removes itself has to stand before the recorder. A raise that walked the live
// list by position would then skip the recorder once the entry in front of it was gone.
TEST_F(InputLayer, AListenerThatUnsubscribesDuringARaiseLeavesTheRaiseWhole) {
    GameObject* button = Make("PlayButton");
    OneShot first;
    Recorder& after = recorder;  // subscribed after the one-shot below is not: re-subscribe in order
    after.Unsubscribe();
    UserInputManager::onButtonDown.Add(&first, &OneShot::Down);
    after.Subscribe();
    UserInputManager::TriggerButtonDownEvent(button);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(after.log, (J{"down PlayButton"})) << "the listener after it is still called";
    // The journal is not cleared between the two raises, so two entries at the end mean that the
    // recorder was called once by each.
    UserInputManager::TriggerButtonDownEvent(button);
    EXPECT_EQ(first.calls, 1) << "gone from the next raise";
    EXPECT_EQ(after.log, (J{"down PlayButton", "down PlayButton"}));
}

// Throws from its listener: the raise stops there and the failure reaches the raiser.
struct Failing {
    void Up(GameObject*) { throw MissingReference("a missing label"); }
};

TEST_F(InputLayer, AFailingListenerStopsItsRaiseAndReachesTheRaiser) {
    GameObject* button = Make("CloseButton");
    Failing failing;
    // Taken out and added again so that the failing listener comes first. The empty journal then
    // shows that the exception kept the raise from going on to the recorder.
    recorder.Unsubscribe();
    UserInputManager::onButtonUp.Add(&failing, &Failing::Up);
    recorder.Subscribe();
    EXPECT_THROW(UserInputManager::TriggerButtonUpEvent(button), MissingReference);
    EXPECT_EQ(recorder.log, J{});
    // The listener is a local object and the event outlives the test, so leaving it in the list
    // would leave a dangling pointer for the next raise.
    UserInputManager::onButtonUp.Remove(&failing, &Failing::Up);
}

TEST_F(InputLayer, AfterUnsubscribingRaisesReachNobodyAndFailNothing) {
    GameObject* button = Make("MenuButton");
    // Eight events are raised directly, while the back event has to come through a real key press
    // and a frame. The release and the second frame leave the key up, so that the next run of this
    // lambda is a fresh press.
    auto raiseAll = [&] {
        UserInputManager::TriggerButtonPressedEvent(button, {1, 2});
        UserInputManager::TriggerButtonDownEvent(button);
        UserInputManager::TriggerButtonUpEvent(button);
        UserInputManager::TriggerButtonHoverEvent(button, 3);
        UserInputManager::TriggerButtonHoverExitEvent(button);
        UserInputManager::TriggerScreenTouchEvent({1, 2});
        UserInputManager::TriggerBeginScreenTouchEvent();
        UserInputManager::TriggerEndScreenTouchEvent();
        in().QueueKey(KeyCode::Escape, true);
        runner->Step(1);
        in().QueueKey(KeyCode::Escape, false);
        runner->Step(1);
    };
    raiseAll();
    EXPECT_EQ(recorder.log, (J{"pressed MenuButton 1,2", "down MenuButton", "up MenuButton", "hover MenuButton 3",
                               "exit MenuButton", "touch 1,2", "begin", "end", "back"}))
        << "while subscribed, each event reaches its listener";
    recorder.log.clear();
    recorder.Unsubscribe();
    raiseAll();
    EXPECT_EQ(recorder.log, J{});
    EXPECT_EQ(Log::Lines().size(), 0u);
    // Adds the recorder again, so that TearDown finds the subscriptions it removes.
    recorder.Subscribe();
}

// The main camera at z = -10 looking along +z, and a box on the layer "Buttons" in the middle of the view.
class ButtonsCast : public InputLayer {
protected:
    // The box reaches from z = -1 to 1, so a ray through the middle of the screen meets its front
    // face 9 units from the camera. The camera carries the tag because the manager casts through
    // the main camera.
    void SetUp() override {
        InputLayer::SetUp();
        GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        Add<Camera>(cam);
        box = Make("GameplayButton");
        box->SetLayer(LayerMask::NameToLayer("Buttons"));
        Add<BoxCollider>(box)->SetSize({2, 2, 2});
        runner->Step(1);
        recorder.log.clear();
    }
    Vector2 Centre() const { return {Screen::width() / 2.0f, Screen::height() / 2.0f}; }
    std::string At(Vector2 p) const { return Pos(p); }

    GameObject* box = nullptr;
};

// The screen events of a frame come before the button events. Down and up are raised once, pressed
// in each held frame including the first, and hover in each frame in which the ray meets the box.
// The mouse reports -1 as its hover number.
TEST_F(ButtonsCast, TheMouseOverAButtonsObjectRaisesTheButtonEventsThroughTheMainCamerasRay) {
    const Vector2 c = Centre();
    in().QueueMouseMove(c.x, c.y);
    EXPECT_EQ(Frame(), (J{"hover GameplayButton -1"})) << "hover also without a button held";
    in().QueueMouseButton(0, true);
    EXPECT_EQ(Frame(), (J{"touch " + At(c), "begin", "pressed GameplayButton " + At(c), "down GameplayButton",
                          "hover GameplayButton -1"}));
    EXPECT_EQ(Frame(), (J{"touch " + At(c), "pressed GameplayButton " + At(c), "hover GameplayButton -1"}));
    in().QueueMouseButton(0, false);
    EXPECT_EQ(Frame(), (J{"end", "up GameplayButton", "hover GameplayButton -1"}));
    // Off the box: nothing is hit.
    in().QueueMouseMove(5, 5);
    EXPECT_EQ(Frame(), J{});
}

// The hover number is the finger's index among the touches, so finger 6 reports 1. Here the first
// frame raises down without pressed, and pressed follows while the finger stays. With the mouse
// both come in the first frame.
TEST_F(ButtonsCast, ATouchOnAButtonsObjectRaisesDownUpAndHoverWithItsIndex) {
    const Vector2 c = Centre();
    in().QueueTouch(3, TouchPhase::Began, 5, 5);  // index 0, off the box
    in().QueueTouch(6, TouchPhase::Began, c.x, c.y);  // index 1, on it
    EXPECT_EQ(Frame(), (J{"begin", "touch 5,5", "touch " + At(c), "down GameplayButton", "hover GameplayButton 1"}));
    EXPECT_EQ(Frame(), (J{"pressed GameplayButton " + At(c), "hover GameplayButton 1"}));
    in().QueueTouch(6, TouchPhase::Ended, c.x, c.y);
    EXPECT_EQ(Frame(), (J{"up GameplayButton", "hover GameplayButton 1"}));
}

TEST_F(ButtonsCast, ObjectsOffTheButtonsLayerAndAMissingCameraHitNothing) {
    box->SetLayer(0);
    const Vector2 c = Centre();
    in().QueueMouseMove(c.x, c.y);
    in().QueueMouseButton(0, true);
    EXPECT_EQ(Frame(), (J{"touch " + At(c), "begin"}));
    // The box goes back on its layer before the camera is destroyed, so that only the missing
    // camera can explain why nothing is hit. The button is still held, so the screen touch goes on
    // without a second begin.
    box->SetLayer(LayerMask::NameToLayer("Buttons"));
    Component::DestroyImmediate(Camera::main().Get());
    EXPECT_EQ(Frame(), (J{"touch " + At(c)}));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

}  // namespace
