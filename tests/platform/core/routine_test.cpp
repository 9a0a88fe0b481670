/*
 * Checks when coroutines and delayed calls run, and what ends them. Stepper's routines and
 * callbacks write a label with the current frame into steps, so a test starts something, steps the
 * runner, and compares the list with the expected frames. Time scale 0 serves as the pause that
 * tells game time from real time. Starting a routine runs its first part at once, which is why a
 * list often has an entry before the first Step.
 */
#include <gtest/gtest.h>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Records the frame at which each step of its routines ran.
class Stepper : public MonoBehaviour {
public:
    std::vector<std::string> steps;
    Ref<GameObject> missing;  // never set: using it fails the step

    // Adds the label with the current frame, such as "second@2", so one comparison covers both
    // order and timing.
    void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine Frames() {
        Mark("first");
        co_await NextFrame{};
        Mark("second");
        co_await NextFrame{};
        Mark("third");
    }
    Routine GameWait(float s) {
        Mark("before");
        co_await WaitForSeconds{s};
        Mark("after");
    }
    Routine RealWait(float s) {
        Mark("before");
        co_await WaitForSecondsRealtime{s};
        Mark("after");
    }
    Routine Failing() {
        Mark("a");
        co_await NextFrame{};
        Mark("b");
        missing->SetActive(true);  // throws: the routine ends here
        Mark("never");
    }
    // The tag is taken by value on purpose: a coroutine keeps its own copy of it, while a
    // reference to the caller's temporary string would dangle after the first co_await.
    Routine Forever(std::string tag) {
        for (;;) {
            Mark(tag);
            co_await NextFrame{};
        }
    }
    void Ping() { Mark("ping"); }
    void Update() override {
        if (markUpdates) Mark("update");
    }
    bool markUpdates = false;

    // Invoke finds the method by this string, so a name that is not listed, such as "Nope", cannot
    // be called.
    static void Describe(ClassBuilder& c) { c.Method("Ping", &Stepper::Ping); }
};

class Routines : public testsupport::EngineTest {
protected:
    void SetUp() override {
        RegisterComponent<Stepper>();
        EngineTest::SetUp();
    }
};
using J = std::vector<std::string>;

TEST_F(Routines, FirstStepRunsInsideTheCallLaterStepsAfterUpdates) {
    auto* s = Add<Stepper>(Make("S"));
    runner->Step(1);  // frame 1
    s->markUpdates = true;
    s->StartCoroutine(s->Frames());  // between frames: the first step runs now
    EXPECT_EQ(s->steps, (J{"first@1"}));
    runner->Step(2);
    // Within a frame the update entry comes before the routine's, so a resumed routine sees what
    // that frame's Update did.
    EXPECT_EQ(s->steps, (J{"first@1", "update@2", "second@2", "update@3", "third@3"}));
}

TEST_F(Routines, GameTimeWaitStandsStillAtTimeScaleZero) {
    auto* s = Add<Stepper>(Make("S"));
    s->StartCoroutine(s->GameWait(0.5f));
    runner->Step(29);
    EXPECT_EQ(s->steps.size(), 1u);
    runner->Step(1);  // 30 frames of 1/60 s
    EXPECT_EQ(s->steps, (J{"before@0", "after@30"}));

    s->steps.clear();
    s->StartCoroutine(s->GameWait(0.1f));
    Time::SetTimeScale(0);
    runner->Step(120);
    EXPECT_EQ(s->steps.size(), 1u) << "no game time passes while paused";
    Time::SetTimeScale(1);
    // 0.1 s are 6 frames of 1/60 s. The 120 paused frames before them counted for nothing.
    runner->Step(6);
    EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(Routines, RealTimeWaitRunsWhilePaused) {
    auto* s = Add<Stepper>(Make("S"));
    Time::SetTimeScale(0);
    s->StartCoroutine(s->RealWait(0.25f));
    // 0.25 s are 15 frames of 1/60 s. Real time thus advances with the stepped frames here and not
    // with the wall clock.
    runner->Step(15);
    EXPECT_EQ(s->steps, (J{"before@0", "after@15"}));
}

TEST_F(Routines, NextFrameRoutinesKeepResumingWhilePaused) {
    auto* s = Add<Stepper>(Make("S"));
    Time::SetTimeScale(0);
    s->StartCoroutine(s->Frames());
    runner->Step(2);
    EXPECT_EQ(s->steps.size(), 3u);
}

TEST_F(Routines, DeactivationEndsTheObjectsRoutinesDisablingDoesNot) {
    GameObject* go = Make("S");
    auto* s = Add<Stepper>(go);
    s->StartCoroutine(s->Forever("x"));
    runner->Step(2);
    s->SetEnabled(false);
    runner->Step(2);
    // One entry at the start, two while enabled and two while disabled make five.
    EXPECT_EQ(s->steps.size(), 5u) << "a disabled behaviour's routines go on";
    go->SetActive(false);
    runner->Step(3);
    go->SetActive(true);
    runner->Step(3);
    EXPECT_EQ(s->steps.size(), 5u) << "deactivation ended the routine for good";
    EXPECT_EQ(runner->world().routineCount(), 0u);
}

TEST_F(Routines, AFailingStepEndsThatRoutineOnlyAndIsLogged) {
    auto* s = Add<Stepper>(Make("S"));
    s->StartCoroutine(s->Failing());
    s->StartCoroutine(s->Forever("y"));
    runner->Step(3);
    // Both start in frame 0. The first throws in frame 1 after writing "b", and the second still
    // runs in that same frame and in the later ones.
    EXPECT_EQ(s->steps, (J{"a@0", "y@0", "b@1", "y@1", "y@2", "y@3"}));
    EXPECT_EQ(Errors("has not been assigned"), 1u);
}

TEST_F(Routines, StopAllTouchesOnlyThatBehaviour) {
    GameObject* go = Make("S");
    auto* a = Add<Stepper>(go);
    auto* b = Add<Stepper>(go);
    a->StartCoroutine(a->Forever("a"));
    b->StartCoroutine(b->Forever("b"));
    a->StopAllCoroutines();
    runner->Step(2);
    EXPECT_EQ(a->steps.size(), 1u);
    // One entry from the start and two from the frames; its neighbour on the same object stays at
    // the one from its start.
    EXPECT_EQ(b->steps.size(), 3u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    GameObject* go = Make("S");
    auto* s = Add<Stepper>(go);
    go->SetActive(false);
    // 0 is the answer for a refused start. The list stays empty, so calling Frames() alone runs
    // none of its body.
    EXPECT_EQ(s->StartCoroutine(s->Frames()), 0u);
    EXPECT_TRUE(s->steps.empty());
    EXPECT_EQ(Errors("Coroutine couldn't be started"), 1u);
}

TEST_F(Routines, DelayedCallsByNameOnGameTime) {
    GameObject* go = Make("S");
    auto* s = Add<Stepper>(go);
    s->Invoke("Ping", 0.5f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    runner->Step(29);
    EXPECT_TRUE(s->steps.empty());
    Time::SetTimeScale(0);
    runner->Step(100);
    EXPECT_TRUE(s->steps.empty()) << "delayed calls stand still while paused";
    Time::SetTimeScale(1);
    go->SetActive(false);  // a delayed call survives deactivation
    runner->Step(1);
    // 29 + 100 + 1 = 130 frames have passed, but just 30 of them moved game time, which makes the
    // 0.5 s.
    EXPECT_EQ(s->steps, (J{"ping@130"}));
    EXPECT_FALSE(s->IsInvoking("Ping"));
}

TEST_F(Routines, DelayedCallOfAnUnknownMethodIsAnErrorAndDestroyedOwnerDropsItsCalls) {
    GameObject* go = Make("S");
    auto* s = Add<Stepper>(go);
    s->Invoke("Nope", 0.1f);
    EXPECT_EQ(Errors("Stepper.Nope couldn't be called"), 1u);
    s->Invoke("Ping", 0.1f);
    Component::Destroy(go);
    // The call was due after 6 frames, but its owner went at the end of the first. The 20 frames
    // would show a late call or a new error. s must not be used from here on.
    runner->Step(20);
    EXPECT_EQ(Errors(""), 1u);
}

}  // namespace
