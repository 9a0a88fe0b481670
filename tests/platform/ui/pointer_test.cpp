/*
 * Drives buttons, images and canvas groups through a headless runner with queued mouse and touch
 * input, then checks what each handler heard and which clicks counted. A test places elements,
 * queues input, steps frames so the input is dispatched, and compares the shared journal with an
 * exact list, so both the set and the order of events matter. JournalButton writes its state after
 * the base handling into that journal, which keeps the arrival of an event apart from the button
 * acting on it. Input only takes effect at the next Frame, and Take empties the journal, so each
 * list covers the time since the last Take.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/runtime/script.h"
#include "platform/ui/ui_fixture.h"

namespace uitest {
namespace {

using Names = std::vector<std::string>;

// A button subclass in the way the games write one: each override runs the base first, then reads
// what the base did.
class JournalButton : public Button {
  public:
    int clicks = 0;  // run-time listener count, bumped by the base's click handling
    void Awake() override {
        Button::Awake();
        // Counted through onClick rather than in OnPointerClick, so a click event that the base
        // declines to act on still journals but leaves the count alone.
        onClick.AddListener([this] { ++clicks; });
    }
    void OnPointerDown(const PointerEventData& e) override {
        // The base call must stay first: the journal line reads isPointerDown afterwards, so
        // down=1 proves that the base accepted this press.
        Button::OnPointerDown(e);
        Note("Down", e, "down=" + std::to_string(isPointerDown()));
    }
    void OnPointerUp(const PointerEventData& e) override {
        Button::OnPointerUp(e);
        Note("Up", e, "down=" + std::to_string(isPointerDown()));
    }
    void OnPointerEnter(const PointerEventData& e) override {
        Button::OnPointerEnter(e);
        Note("Enter", e, "inside=" + std::to_string(isPointerInside()));
    }
    void OnPointerExit(const PointerEventData& e) override {
        Button::OnPointerExit(e);
        Note("Exit", e, "inside=" + std::to_string(isPointerInside()));
    }
    void OnPointerClick(const PointerEventData& e) override {
        // The base invokes the onClick listeners inside this call, so the first accepted click
        // already journals clicks=1.
        Button::OnPointerClick(e);
        Note("Click", e, "clicks=" + std::to_string(clicks));
    }

  private:
    // Extends the Recorder format with state, as in "A.Down(-1L) down=1 own=1 effective=1". The
    // own value is the button's flag alone; effective also takes in the canvas groups above it, so
    // the two differ when only a group is switched off.
    void Note(const char* what, const PointerEventData& e, const std::string& after) {
        Events().push_back(Line(name(), what, e) + " " + after + " own=" + std::to_string(interactable()) +
                           " effective=" + std::to_string(IsInteractable()));
    }
};

// Fails on the press only; the other pointer events keep the handler's default behaviour.
class Throwing : public MonoBehaviour, public PointerHandler {
  public:
    void OnPointerDown(const PointerEventData&) override {
        throw MissingReference("the thrower's target is gone");
    }
};

// Adds a canvas to the base fixture. The members a and b stay null until TwoButtons runs, so tests
// that place their own buttons keep them in locals.
class UiPointer : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // Two 100x100 buttons side by side: A centred at (100, 400), B at (300, 400).
    void TwoButtons() {
        // A covers x 50 to 150 and B x 250 to 350, both y 350 to 450. That leaves a gap between
        // them, and the point (200, 700) used below is off both.
        a = MakeButton<JournalButton>("A", canvas, {100, 400});
        b = MakeButton<JournalButton>("B", canvas, {300, 400});
    }
    // Hands over the journal and empties it; also called with the result dropped, to discard the
    // events of a test's preparation.
    Names Take() {
        Names n = Events();
        Events().clear();
        return n;
    }
    GameObject* canvas = nullptr;
    JournalButton* a = nullptr;
    JournalButton* b = nullptr;
};

TEST_F(UiPointer, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    TwoButtons();
    struct Case {
        const char* what;
        Vector2 press, release;
        int clicksA, clicksB;
    };
    // The first release, at (120, 380), is 20 pixels off A's centre on each axis and so still
    // inside it: a click needs the same button, not the same point.
    const Case cases[] = {
        {"press and release on A", {100, 400}, {120, 380}, 1, 0},
        {"press on A, release on B", {100, 400}, {300, 400}, 0, 0},
        {"press on A, release off both", {100, 400}, {200, 700}, 0, 0},
        {"press off both, release on A", {200, 700}, {100, 400}, 0, 0},
        {"press and release on B", {300, 400}, {300, 400}, 0, 1},
    };
    for (const Case& c : cases) {
        // The same two buttons serve all the cases, so the counts start from zero each time.
        a->clicks = b->clicks = 0;
        // The move is queued ahead of the button change, so within the one frame the press lands
        // at the new position.
        MouseTo(c.press.x, c.press.y);
        Mouse(0, true);
        Frame();
        MouseTo(c.release.x, c.release.y);
        Mouse(0, false);
        Frame();
        EXPECT_EQ(a->clicks, c.clicksA) << c.what;
        EXPECT_EQ(b->clicks, c.clicksB) << c.what;
    }
    // Leaving and coming back while pressed still clicks.
    a->clicks = 0;
    // The middle frame at (200, 700) makes the pointer really leave A; without it the two moves
    // would fall into one frame and the exit would go untested.
    MouseTo(100, 400);
    Mouse(0, true);
    Frame();
    MouseTo(200, 700);
    Frame();
    MouseTo(100, 400);
    Mouse(0, false);
    Frame();
    EXPECT_EQ(a->clicks, 1);
}

TEST_F(UiPointer, MouseEnterAndExitFollowMovementAndTheReleaseGoesToThePressedButton) {
    TwoButtons();
    Frame();
    // Drops whatever the first frame sent, so that the next list holds the effect of the move
    // alone.
    Take();
    MouseTo(100, 400);
    Frame();
    EXPECT_EQ(Take(), (Names{"A.Enter(-1L) inside=1 own=1 effective=1"})) << "no press needed";
    Frame(3);
    EXPECT_EQ(Take(), Names{}) << "staying over it sends nothing more";
    Mouse(0, true);
    Frame();
    EXPECT_EQ(Take(), (Names{"A.Down(-1L) down=1 own=1 effective=1"}));
    // Move and release share a frame: the exit and enter caused by the move are expected before
    // the release, and the release still goes to A although the pointer is over B.
    MouseTo(300, 400);
    Mouse(0, false);
    Frame();
    EXPECT_EQ(Take(),
              (Names{"A.Exit(-1L) inside=0 own=1 effective=1", "B.Enter(-1L) inside=1 own=1 effective=1",
                     "A.Up(-1L) down=0 own=1 effective=1"}))
        << "the release reaches the button that took the press, without a click";
    MouseTo(200, 700);
    Frame();
    EXPECT_EQ(Take(), (Names{"B.Exit(-1L) inside=0 own=1 effective=1"}));
}

TEST_F(UiPointer, OtherMouseButtonsReachTheHandlersButNotTheBaseHandling) {
    TwoButtons();
    MouseTo(100, 400);
    Frame();
    Take();
    // Each mouse button has a pointer id of its own: 0 gives -1L, 1 gives -2R and 2 gives -3M.
    // Hovering is reported under the id of the left button.
    Mouse(1, true);
    Frame();
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Highlighted)
        << "not pressed by a right button";
    Mouse(1, false);
    Frame();
    Mouse(2, true);
    Frame();
    Mouse(2, false);
    Frame();
    // The overrides hear down, up and click for both buttons, yet down=0 and clicks=0 show that
    // the base ignored them. No enter or exit appears, because the pointer never moved.
    EXPECT_EQ(Take(),
              (Names{"A.Down(-2R) down=0 own=1 effective=1", "A.Up(-2R) down=0 own=1 effective=1",
                     "A.Click(-2R) clicks=0 own=1 effective=1", "A.Down(-3M) down=0 own=1 effective=1",
                     "A.Up(-3M) down=0 own=1 effective=1", "A.Click(-3M) clicks=0 own=1 effective=1"}));
    EXPECT_EQ(a->clicks, 0) << "click listeners answer the primary button only";
}

TEST_F(UiPointer, ATouchEntersAtItsDownAndExitsAtItsUp) {
    TwoButtons();
    Frame();
    Take();
    // The finger's id becomes the pointer id in the journal, with L as its button. A finger has no
    // hover, so its enter comes in the same frame as its down, and its exit follows the up and
    // click.
    Finger(7, TouchPhase::Began, 100, 400);
    Frame();
    EXPECT_EQ(Take(),
              (Names{"A.Enter(7L) inside=1 own=1 effective=1", "A.Down(7L) down=1 own=1 effective=1"}));
    Finger(7, TouchPhase::Moved, 110, 410);
    // One frame handles the move and the second shows that nothing arrives late; (110, 410) is
    // still inside A.
    Frame(2);
    EXPECT_EQ(Take(), Names{})
        << "moving over the same button sends nothing; the mouse that follows the finger is no pointer";
    Finger(7, TouchPhase::Ended, 110, 410);
    Frame();
    EXPECT_EQ(Take(), (Names{"A.Up(7L) down=0 own=1 effective=1", "A.Click(7L) clicks=1 own=1 effective=1",
                             "A.Exit(7L) inside=0 own=1 effective=1"}));
    Frame(2);
    EXPECT_EQ(Take(), Names{}) << "no mouse hover appears where the finger left";
    MouseTo(300, 400);
    Frame();
    EXPECT_EQ(Take(), (Names{"B.Enter(-1L) inside=1 own=1 effective=1"}))
        << "a real mouse move is a pointer again";

    // A finger that slides off the button before lifting: exit at the slide, no click.
    Finger(3, TouchPhase::Began, 300, 400);
    Frame();
    Finger(3, TouchPhase::Moved, 300, 700);
    Frame();
    Finger(3, TouchPhase::Ended, 300, 700);
    Frame();
    // The mouse was left hovering over B, so its exit comes first, when the finger takes over. The
    // finger then leaves at the slide, and its up still reaches B because B took the press, but
    // with no click.
    EXPECT_EQ(Take(), (Names{"B.Exit(-1L) inside=0 own=1 effective=1",
                             "B.Enter(3L) inside=1 own=1 effective=1", "B.Down(3L) down=1 own=1 effective=1",
                             "B.Exit(3L) inside=0 own=1 effective=1", "B.Up(3L) down=0 own=1 effective=1"}));
    EXPECT_EQ(b->clicks, 0);
}

TEST_F(UiPointer, TwoTouchesAtOnceEachPressAndClickTheirOwnButton) {
    TwoButtons();
    Frame();
    Take();
    Finger(1, TouchPhase::Began, 100, 400);
    Finger(2, TouchPhase::Began, 300, 400);
    Frame();
    Finger(2, TouchPhase::Ended, 300, 400);
    Frame();
    Finger(1, TouchPhase::Ended, 100, 400);
    Frame();
    // Both fingers enter and press in the first frame, in the order they were queued. Lifting
    // finger 2 ends only B's press, and A keeps its own until finger 1 lifts a frame later.
    EXPECT_EQ(Take(),
              (Names{"A.Enter(1L) inside=1 own=1 effective=1", "A.Down(1L) down=1 own=1 effective=1",
                     "B.Enter(2L) inside=1 own=1 effective=1", "B.Down(2L) down=1 own=1 effective=1",
                     "B.Up(2L) down=0 own=1 effective=1", "B.Click(2L) clicks=1 own=1 effective=1",
                     "B.Exit(2L) inside=0 own=1 effective=1", "A.Up(1L) down=0 own=1 effective=1",
                     "A.Click(1L) clicks=1 own=1 effective=1", "A.Exit(1L) inside=0 own=1 effective=1"}));
}

TEST_F(UiPointer, TheTopmostElementWinsAndADimBackgroundBlocksWhatIsUnderIt) {
    // Under spans (150, 350) to (250, 450) and Over (170, 370) to (270, 470). The point (210, 410)
    // lies in both and (160, 360) in Under alone. Over is made second under the same canvas, which
    // puts it on top.
    auto* under = MakeButton<JournalButton>("Under", canvas, {200, 400});
    auto* over = MakeButton<JournalButton>("Over", canvas, {220, 420});
    ClickAt(210, 410);
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(under->clicks, 0);
    ClickAt(160, 360);
    EXPECT_EQ(under->clicks, 1) << "where only the lower one is";

    // A popup canvas above, with a full-screen dim image that handles nothing.
    GameObject* popups = MakeCanvas("PopupCanvas", 1);
    // Anchors from 0 to 1 with zero size stretch the image over the whole canvas, and sorting
    // order 1 puts that canvas above the first one.
    GameObject* dim = MakeRect("Dim", popups, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Add<Image>(dim)->SetColor({0, 0, 0, 0.5f});
    Take();
    // The mouse still rested on Under from the click at (160, 360), so the blocked click yields
    // that one exit and nothing for Over.
    ClickAt(210, 410);
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(Take(), (Names{"Under.Exit(-1L) inside=0 own=1 effective=1"})) << "the dim hides the buttons";
    popups->SetActive(false);
    ClickAt(210, 410);
    EXPECT_EQ(over->clicks, 2);
}

TEST_F(UiPointer, EventsGoToTheNearestAncestorWithAHandlerAndEnterExitFollowTheChain) {
    GameObject* panel = MakeImage("Panel", canvas, {200, 400}, {400, 400});
    Add<Recorder>(panel);
    // The position counts from the panel's bottom-left corner, which is at (0, 200) on screen, so
    // the button's centre lands at (200, 400).
    auto* button = MakeButton<JournalButton>("Button", panel, {200, 200});
    // A caption covering the button: a raycast target without a handler of its own.
    GameObject* caption = MakeRect("Caption", button->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Add<Text>(caption)->SetText("Go");
    MouseTo(200, 400);
    Frame();
    EXPECT_EQ(Take(), (Names{"Button.Enter(-1L) inside=1 own=1 effective=1", "Panel.Enter(-1L)"}))
        << "deepest first; the caption has no handler";
    ClickAt(200, 400);
    EXPECT_EQ(button->clicks, 1) << "a press on the caption is the button's";
    Take();
    // Inside the panel, which spans x 0 to 400 and y 200 to 600, but left of the button's edge at
    // 150. The later point (50, 50) is below the panel too.
    MouseTo(50, 250);
    Frame();
    EXPECT_EQ(Take(), (Names{"Button.Exit(-1L) inside=0 own=1 effective=1"})) << "still over the panel";
    MouseTo(50, 50);
    Frame();
    EXPECT_EQ(Take(), (Names{"Panel.Exit(-1L)"}));
}

TEST_F(UiPointer, InteractableOffKeepsTheEventsButStopsClicksOwnFlagAndCanvasGroupAlike) {
    TwoButtons();
    a->SetInteractable(false);
    Take();
    ClickAt(100, 400);
    EXPECT_EQ(a->clicks, 0);
    // The press is still tracked, down=1 and then down=0, while clicks=0 shows that only the
    // listeners are held back.
    EXPECT_EQ(Take(),
              (Names{"A.Enter(-1L) inside=1 own=0 effective=0", "A.Down(-1L) down=1 own=0 effective=0",
                     "A.Up(-1L) down=0 own=0 effective=0", "A.Click(-1L) clicks=0 own=0 effective=0"}));
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Disabled);

    // A canvas group that is not interactable: the own flag stays set, so a subclass testing it still acts.
    a->SetInteractable(true);
    auto* group = Add<CanvasGroup>(canvas);
    group->SetInteractable(false);
    ClickAt(300, 400);
    EXPECT_EQ(b->clicks, 0);
    // The mouse was still over A from the first click, so A's exit leads the list, already with
    // effective=0 because the group on the canvas covers both buttons.
    EXPECT_EQ(Take(),
              (Names{"A.Exit(-1L) inside=0 own=1 effective=0", "B.Enter(-1L) inside=1 own=1 effective=0",
                     "B.Down(-1L) down=1 own=1 effective=0", "B.Up(-1L) down=0 own=1 effective=0",
                     "B.Click(-1L) clicks=0 own=1 effective=0"}));
    group->SetInteractable(true);
    ClickAt(300, 400);
    EXPECT_EQ(b->clicks, 1);
    // A nested group that ignores its parents is judged on its own.
    group->SetInteractable(false);
    // The canvas group is off at this point, so B being interactable can only come from its own
    // group cutting the chain, while A still follows the canvas.
    auto* own = Add<CanvasGroup>(b->gameObject());
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_FALSE(a->IsInteractable());
}

TEST_F(UiPointer, ColourStatesTintTheTargetGraphic) {
    auto* button = MakeButton<Button>("B", canvas, {200, 400});
    // Four different colours, so that each tint below identifies exactly one state.
    button->colors.normalColor = {1, 1, 1, 1};
    button->colors.highlightedColor = {0, 1, 0, 1};
    button->colors.pressedColor = {0, 0, 1, 1};
    button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    auto* image = button->GetComponent<Image>().Get();
    Frame();
    EXPECT_EQ(image->tint(), Color(1, 1, 1, 1));
    MouseTo(200, 400);
    Frame();
    EXPECT_EQ(image->tint(), Color(0, 1, 0, 1));
    Mouse(0, true);
    Frame();
    EXPECT_EQ(image->tint(), Color(0, 0, 1, 1));
    // The alpha passed in scales only the alpha: 1 times 0.5 gives 0.5, and the blue stays full.
    EXPECT_EQ(image->FinalColor(0.5f), Color(0, 0, 1, 0.5f));
    Mouse(0, false);
    Frame();
    EXPECT_EQ(image->tint(), Color(0, 1, 0, 1));
    // The mouse is still over the button, so this also shows the disabled colour winning over the
    // highlighted one.
    Add<CanvasGroup>(canvas)->SetInteractable(false);
    Frame();
    EXPECT_EQ(image->tint(), Color(0.5f, 0.5f, 0.5f, 0.5f))
        << "a canvas group's change shows without an event";

    // Another graphic can be the target.
    GameObject* icon = MakeImage("Icon", button->gameObject(), {50, 50}, {10, 10});
    // The state does not change here, so the new target must pick up the current colour on the
    // next frame without any transition.
    button->targetGraphic = icon->GetComponent<Graphic>();
    Frame();
    EXPECT_EQ(icon->GetComponent<Image>()->tint(), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(UiPointer, AFailingHandlerStopsOnlyItselfAndTheUiWorksAtTimeScaleZero) {
    Time::SetTimeScale(0);
    auto* button = MakeButton<JournalButton>("A", canvas, {200, 400});
    // Added between the button and the Recorder, so the Recorder's lines prove that a handler
    // after the failing one is still called.
    Add<Throwing>(button->gameObject());
    Add<Recorder>(button->gameObject());
    Take();
    ClickAt(200, 400);
    EXPECT_EQ(Errors("the thrower's target is gone"), 1u);
    EXPECT_EQ(Errors("OnPointerDown"), 1u) << "the error names the step";
    EXPECT_EQ(button->clicks, 1);
    // Each event appears twice: once from the button with its state, then plain from the Recorder,
    // both under the object's name.
    EXPECT_EQ(Take(), (Names{"A.Enter(-1L) inside=1 own=1 effective=1", "A.Enter(-1L)",
                             "A.Down(-1L) down=1 own=1 effective=1", "A.Down(-1L)",
                             "A.Up(-1L) down=0 own=1 effective=1", "A.Up(-1L)",
                             "A.Click(-1L) clicks=1 own=1 effective=1", "A.Click(-1L)"}))
        << "the other handlers of the object still hear every event";
    ClickAt(200, 400);
    EXPECT_EQ(button->clicks, 2);
}

TEST_F(UiPointer, AButtonDeactivatedOrDestroyedWhilePressedGetsNothingMore) {
    TwoButtons();
    MouseTo(100, 400);
    Mouse(0, true);
    Frame();
    // Drops the enter and the press. The empty list further down therefore means that neither the
    // deactivation nor the release sent anything, not even an exit.
    Take();
    a->gameObject()->SetActive(false);
    Mouse(0, false);
    Frame();
    EXPECT_EQ(Take(), Names{});
    EXPECT_FALSE(a->isPointerDown()) << "its state was cleared when it went";

    MouseTo(300, 400);
    Mouse(0, true);
    Frame();
    // The object goes while the mouse button is held, so b must not be read after this; the test
    // can only check that the release logs no error.
    Component::DestroyImmediate(b->gameObject());
    Mouse(0, false);
    Frame();
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(UiPointer, ScriptedTapOnAnObjectTapsTheCentreOfItsRectangle) {
    TwoButtons();
    std::string error;
    auto script = Script::Parse("at 1 tap-object B\n", "taps.txt", error);
    // Stops the test here on a parse failure, since the script is dereferenced next.
    ASSERT_TRUE(script) << error;
    // The script supplies the input, so nothing is queued by hand; the four frames leave room for
    // both the press and the release of the tap.
    runner->SetScript(*script);
    Frame(4);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(a->clicks, 0);
    auto point = ScreenPointOf(*b->gameObject());
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, Vector2(300, 400));
}

}  // namespace
}  // namespace uitest
