/*
 * Sends key presses through the input queue and counts the clicks that reach a button carrying a
 * BackKey component. The fixture wires the button's onClick to a Counter, and each test steps the
 * runner so that queued keys are handled in frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/back_key.h"
#include "platform/ui/ui_fixture.h"

namespace uitest {
namespace {

class Counter : public MonoBehaviour {
  public:
    void Clicked() { ++clicks; }
    int clicks = 0;
};

class BackKeys : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        button = MakeButton("Back", canvas, {200, 100});
        Add<BackKey>(button->gameObject());
        counter = Add<Counter>(Make("Counter"));
        button->onClick.AddListener(counter, &Counter::Clicked);
        runner->Step(1);
    }
    // Press and release go into separate frames, so the key is seen down for one whole frame
    // before it goes up.
    void Press(KeyCode key) {
        InputState::Get().QueueKey(key, true);
        runner->Step(1);
        InputState::Get().QueueKey(key, false);
        runner->Step(1);
    }
    Button* button = nullptr;
    Counter* counter = nullptr;
};

TEST_F(BackKeys, EscapeClicksTheButtonOncePerPressAndOtherKeysDoNot) {
    Press(KeyCode::Escape);
    EXPECT_EQ(counter->clicks, 1);
    InputState::Get().QueueKey(KeyCode::Escape, true);
    // The key stays down for five frames and adds a single click: 1 from the first press, then 2.
    runner->Step(5);
    EXPECT_EQ(counter->clicks, 2) << "held down: one click";
    InputState::Get().QueueKey(KeyCode::Escape, false);
    runner->Step(1);
    Press(KeyCode::Space);
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(BackKeys, AButtonThatCannotBeClickedIgnoresTheKey) {
    button->SetInteractable(false);
    Press(KeyCode::Escape);
    EXPECT_EQ(counter->clicks, 0) << "not interactable";
    // Made interactable again first, so that the hidden object alone is what blocks the next
    // press.
    button->SetInteractable(true);
    button->gameObject()->SetActive(false);
    Press(KeyCode::Escape);
    EXPECT_EQ(counter->clicks, 0) << "its screen hidden";
    button->gameObject()->SetActive(true);
    Press(KeyCode::Escape);
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
}  // namespace uitest
