/*
 * Drives a MyButton both through queued mouse input and by calling its pointer handlers directly,
 * and compares a journal of strings with the exact events expected, in order. The fixture
 * subscribes one journal to the four events of UserInputManager, while single tests add the
 * button's own onClick to the same journal, so the order between the two kinds shows. Queued input
 * needs a frame to take effect; direct handler calls log at once.
 */
#include "hoplet/core/my_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hoplet/core/user_input_manager.h"
#include "platform/core/failure.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/probe.h"

using namespace platform;
using Hoplet::MyButton;
using Hoplet::UserInputManager;

namespace {

using J = std::vector<std::string>;

// Journals the four button events MyButton raises, and the button's own click listeners.
struct ButtonEvents {
    J log;
    // When set, Hover throws before it logs, so a failed call leaves the journal as it was.
    bool failHover = false;
    void Down(GameObject* b) { log.push_back("down " + b->name()); }
    void Up(GameObject* b) { log.push_back("up " + b->name()); }
    void Hover(GameObject* b, std::int32_t id) {
        if (failHover) throw MissingReference("a listener's missing label");
        log.push_back("hover " + b->name() + " " + std::to_string(id));
    }
    void Exit(GameObject* b) { log.push_back("exit " + b->name()); }
    void Clicked() { log.push_back("onClick"); }
};

// A canvas covering the screen with a 200 × 100 MyButton in its middle, named "PlayButton".
class Buttons : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvas = Make("MainCanvas");
        Add<Canvas>(canvas);
        buttonObject = Make("PlayButton");
        buttonObject->transform()->SetParent(canvas->transform(), false);
        // Takes the RectTransform if the object already has one and adds it otherwise, so the
        // layout below works in both cases.
        auto rect = buttonObject->GetComponent<RectTransform>();
        RectTransform* r = rect ? rect.TryGet() : buttonObject->AddComponent<RectTransform>().TryGet();
        // Anchors at 0.5 and a zero offset hold the button on the point that Centre() returns,
        // while the {5, 5} used for a release outside lies off it.
        r->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
        Add<Image>(buttonObject);
        button = Add<MyButton>(buttonObject);
        group = canvas;
        // The events belong to the class and not to this fixture, and they are given the address
        // of a member. Each Add here therefore needs its Remove in TearDown, or an event would
        // keep a pointer to a destroyed journal.
        UserInputManager::onButtonDown.Add(&events, &ButtonEvents::Down);
        UserInputManager::onButtonUp.Add(&events, &ButtonEvents::Up);
        UserInputManager::onButtonHover.Add(&events, &ButtonEvents::Hover);
        UserInputManager::onButtonHoverExit.Add(&events, &ButtonEvents::Exit);
        runner->Step(1);
    }
    void TearDown() override {
        UserInputManager::onButtonDown.Remove(&events, &ButtonEvents::Down);
        UserInputManager::onButtonUp.Remove(&events, &ButtonEvents::Up);
        UserInputManager::onButtonHover.Remove(&events, &ButtonEvents::Hover);
        UserInputManager::onButtonHoverExit.Remove(&events, &ButtonEvents::Exit);
        EngineTest::TearDown();
    }
    Vector2 Centre() const { return {Screen::width() / 2.0f, Screen::height() / 2.0f}; }
    void MouseTo(Vector2 p) { InputState::Get().QueueMouseMove(p.x, p.y); }
    void Mouse(bool down) { InputState::Get().QueueMouseButton(0, down); }
    // Ids from 0 up make a touch event and negative ids a mouse event: Pointer(-1) is the mouse,
    // Pointer(1) a touch.
    static PointerEventData Pointer(int id) {
        PointerEventData e;
        e.pointerId = id;
        e.isTouch = id >= 0;
        return e;
    }

    GameObject* buttonObject = nullptr;
    GameObject* group = nullptr;
    MyButton* button = nullptr;
    ButtonEvents events;
};

TEST_F(Buttons, PressAndReleaseOverTheButtonRaiseDownThenUpOnceEach) {
    MouseTo(Centre());
    runner->Step(1);
    // Drops whatever the move onto the button logged, so the journal starts with the press.
    events.log.clear();
    Mouse(true);
    runner->Step(1);
    EXPECT_EQ(events.log, (J{"down PlayButton"}));
    Mouse(false);
    // The second frame gives a doubled event the time to appear in the journal.
    runner->Step(2);
    EXPECT_EQ(events.log, (J{"down PlayButton", "up PlayButton"}));
}

TEST_F(Buttons, ReleasingOutsideTheButtonRaisesNoUp) {
    MouseTo(Centre());
    Mouse(true);
    runner->Step(1);
    // Leaving the button logs the exit while the mouse is still held. The up event comes from
    // OnPointerClick, and a release away from the button brings no click, so nothing follows.
    MouseTo({5, 5});
    runner->Step(1);
    Mouse(false);
    runner->Step(2);
    EXPECT_EQ(events.log, (J{"down PlayButton", "exit PlayButton"}));
}

TEST_F(Buttons, TheOwnInteractableFlagOffRaisesNothingFromAnyHandler) {
    button->onClick.AddListener(&events, &ButtonEvents::Clicked);
    button->SetInteractable(false);
    // Calling the handlers directly passes by the event routing, so the silence must come from the
    // check inside each handler.
    button->OnPointerDown(Pointer(-1));
    button->OnPointerClick(Pointer(-1));
    button->OnPointerEnter(Pointer(-1));
    button->OnPointerExit(Pointer(-1));
    EXPECT_EQ(events.log, J{});
}

TEST_F(Buttons, ACanvasGroupThatBlocksInteractionDoesNotSilenceTheEvents) {
    // The group makes the button not interactable while its own flag stays on. MyButton's events
    // look at the own flag alone, so down and up are still raised; the base click also respects
    // the group, so onClick is missing.
    Add<CanvasGroup>(group)->SetInteractable(false);
    button->onClick.AddListener(&events, &ButtonEvents::Clicked);
    button->OnPointerDown(Pointer(-1));
    button->OnPointerClick(Pointer(-1));
    EXPECT_EQ(events.log, (J{"down PlayButton", "up PlayButton"})) << "no onClick: the base's own test holds";
}

TEST_F(Buttons, AClickRunsTheBaseClickListenersBeforeRaisingUp) {
    button->onClick.AddListener(&events, &ButtonEvents::Clicked);
    button->OnPointerClick(Pointer(-1));
    EXPECT_EQ(events.log, (J{"onClick", "up PlayButton"}));
}

TEST_F(Buttons, EnteringWithTouchesGivesTheFingerIdOfTheTouchAtThePointersPlace) {
    // The finger ids 4 and 9 differ from their places 0 and 1 in the touch list. Pointer(1) must
    // therefore log 9; a handler that passed the pointer id on would log 1.
    InputState::Get().QueueTouch(4, TouchPhase::Began, 5, 5);
    InputState::Get().QueueTouch(9, TouchPhase::Began, 6, 900);
    runner->Step(1);
    events.log.clear();
    button->OnPointerEnter(Pointer(1));
    EXPECT_EQ(events.log, (J{"hover PlayButton 9"}));
    // A mouse pointer's negative id and an id beyond the list give nothing, and no error.
    button->OnPointerEnter(Pointer(-1));
    button->OnPointerEnter(Pointer(7));
    // A failing listener is swallowed by the enter handler alone.
    events.failHover = true;
    // Place 0 holds a touch, so the listener is really reached and throws. The journal keeps its
    // single old line and no error is logged.
    EXPECT_NO_THROW(button->OnPointerEnter(Pointer(0)));
    EXPECT_EQ(events.log, (J{"hover PlayButton 9"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

TEST_F(Buttons, WithoutTouchesEnterRaisesNothingButExitStillDoes) {
    // A hover needs a touch to take the finger id from, and here there is none. The exit event
    // carries no id, so it does not depend on touches.
    button->OnPointerEnter(Pointer(-1));
    button->OnPointerExit(Pointer(-1));
    EXPECT_EQ(events.log, (J{"exit PlayButton"}));
}

}  // namespace
