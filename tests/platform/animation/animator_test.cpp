/*
 * Builds small animation controllers from JSON text, advances whole frames through the runner, and
 * checks what the animator does to states, parameters, transforms, components and listeners.
 * Expected numbers follow from a frame of 1/60 s, so 30 frames are half a second. State callbacks
 * write to a static journal, and the tests compare its order as well as its contents. The journal,
 * the time scale and the resource root outlive a single test, so the fixtures or the tests
 * themselves put them back. The later fixture loads controllers from files in a temporary folder
 * and through the described fields a scene would use.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Records every state exit and enter it is told of; may switch its animator's object off on an exit.
class StateRecorder : public StateMachineBehaviour {
public:
    // One list serves every recorder, because the controller names behaviours only by type and a
    // test holds no instance to ask. It keeps its entries until SetUp clears it.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Holds a state name; while it is empty, no exit switches anything off.
    static inline std::string deactivateOnExitOf;
    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override { Journal().push_back("enter " + info.name); }
    // The suffix appears only if IsName also accepts the name with its layer in front, so each
    // expected "(path ok)" checks both. The entry is written before the object is switched off, so
    // the exit that causes the switch is still on record.
    void OnStateExit(Animator& a, const AnimatorStateInfo& info) override {
        Journal().push_back("exit " + info.name + (info.IsName("Base Layer." + info.name) ? " (path ok)" : ""));
        if (!deactivateOnExitOf.empty() && info.IsName(deactivateOnExitOf)) a.gameObject()->SetActive(false);
    }
};

// A receiver of animation events.
class Sensor : public MonoBehaviour {
public:
    // Curves and events find members by these strings. "Missing" is left out of the list, and one
    // event below relies on that.
    static void Describe(ClassBuilder& c) {
        c.Field("start", &Sensor::start);
        c.Method("gameover", &Sensor::gameover);
        c.Method("Say", &Sensor::Say);
        c.Method("Fail", &Sensor::Fail);
    }
    void gameover() { ++gameovers; }
    void Say(std::string s) { said.push_back(s); }
    // Stands for a receiver that fails: the exception has to be caught per event, or later events
    // of the clip would be lost.
    void Fail() { throw MissingReference("nothing here"); }
    int gameovers = 0;
    bool start = false;
    std::vector<std::string> said;
};

// Sets a parameter that does not exist every frame, then records that its step went on.
class BadWriter : public MonoBehaviour {
public:
    Ref<Animator> animator;
    int steps = 0;
    // The count comes last, so an exception from either setter would leave steps below the number
    // of frames run.
    void Update() override {
        animator->SetBool("nope", true);
        animator->SetTrigger("play");  // a bool, not a trigger
        ++steps;
    }
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    // The statics are reset here, at the start, so a test that stopped early at a failed ASSERT
    // cannot pass its journal or its switch-off name to the next one.
    void SetUp() override {
        RegisterStateBehaviour<StateRecorder>();
        RegisterComponent<Sensor>();
        EngineTest::SetUp();
        StateRecorder::Journal().clear();
        StateRecorder::deactivateOnExitOf.clear();
    }

    // The returned pointer is not owned by the caller and dangles once the object is destroyed; a
    // test that destroys the object wraps it in a Ref.
    Animator* MakeAnimator(GameObject* go, const std::string& controllerJson) {
        auto* a = Add<Animator>(go);
        a->SetController(AnimatorController::FromJson(Json::parse(controllerJson), "test controller"));
        return a;
    }
    static std::string State(const Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }
};

// Idle ⇄ Open on the bool "play"; a trigger "kick" from Idle into Kicked, back after its clip.
const char* kDoor = R"({
  "parameters": [{"name": "play", "type": "bool"}, {"name": "kick", "type": "trigger"}],
  "states": [
    {"name": "Idle"},
    {"name": "Open", "clip": {"curves": [{"property": "localPosition", "keys": [[0, [0,0,0]], [1, [0,2,0]]]}]}},
    {"name": "Kicked", "clip": {"length": 0.5}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Open", "conditions": [{"parameter": "play"}]},
    {"from": "Open", "to": "Idle", "conditions": [{"parameter": "play", "mode": "false"}]},
    {"from": "Idle", "to": "Kicked", "conditions": [{"parameter": "kick"}]},
    {"from": "Kicked", "to": "Idle", "hasExitTime": true, "exitTime": 1}
  ]
})";

// The curve climbs to y = 2 in one second, so 30 frames give 1.0. One frame is worth 2/60, about
// 0.033, so the tolerance of 0.05 forgives a single frame of offset and no more.
TEST_F(AnimatorTest, BoolConditionsMoveBetweenStates) {
    auto* a = MakeAnimator(Make("Door"), kDoor);
    runner->Step(2);
    EXPECT_EQ(State(a), "Idle");
    a->SetBool("play", true);
    EXPECT_TRUE(a->GetBool("play"));
    runner->Step(1);
    EXPECT_EQ(State(a), "Open");
    runner->Step(30);  // half of the one-second clip
    EXPECT_NEAR(a->transform()->localPosition().y, 1.0f, 0.05f);
    a->SetBool("play", false);
    runner->Step(1);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransitionAndKeptUntilThen) {
    auto* a = MakeAnimator(Make("Door"), kDoor);
    a->SetBool("play", true);
    runner->Step(1);
    ASSERT_EQ(State(a), "Open");
    // No transition from Open tests "kick": it stays set...
    a->SetTrigger("kick");
    runner->Step(5);
    EXPECT_EQ(State(a), "Open");
    // ...and is taken as soon as one can be.
    a->SetBool("play", false);
    // Both the bool and the waiting trigger would now allow Open to Idle to Kicked, but one update
    // takes one transition, so Kicked needs a second step.
    runner->Step(1);
    EXPECT_EQ(State(a), "Idle");
    runner->Step(1);
    EXPECT_EQ(State(a), "Kicked");
    // Taking it cleared it: back in Idle after the exit time, it does not fire again.
    runner->Step(40);
    // Kicked lasts 30 frames, so 40 leave time for a second kick. Had the trigger stayed set, the
    // state here would be Kicked again.
    EXPECT_EQ(State(a), "Idle");
    runner->Step(5);
    EXPECT_EQ(State(a), "Idle");
    // A reset trigger is not taken.
    a->SetTrigger("kick");
    a->ResetTrigger("kick");
    runner->Step(2);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTime) {
    auto* a = MakeAnimator(Make("Door"), kDoor);
    a->SetTrigger("kick");
    runner->Step(1);
    ASSERT_EQ(State(a), "Kicked");
    runner->Step(28);  // 28/60 s < 0.5 s
    EXPECT_EQ(State(a), "Kicked");
    // The step that enters Kicked adds no time to it. The 28 frames after it make 28/60 s, and
    // divided by the 0.5 s length that is 28/30, about 0.933.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 28.0f / 30.0f, 1e-3f);
    // The first of these frames reaches 29/60 s and the second 30/60 s; the transition is taken in
    // the same update that reaches the exit time, without a further frame.
    runner->Step(2);  // 30/60 s: the exit time is reached
    EXPECT_EQ(State(a), "Idle");
}

// With no parameters and no transitions, only Play can change the state here.
const char* kEnemy = R"({
  "states": [
    {"name": "walk", "loop": true, "clip": {"length": 1, "curves": [{"property": "localScale", "keys": [[0, [1,1,1]], [1, [2,2,2]]]}]}},
    {"name": "Attack", "clip": {"length": 1}}
  ]
})";

TEST_F(AnimatorTest, PlayByNameDoesNotRestartTheStateAlreadyPlaying) {
    auto* a = MakeAnimator(Make("Enemy"), kEnemy);
    // If each request restarted the state, the time would stay near 1/60 instead of reaching
    // 30/60. The scale runs from 1 to 2 over the second, hence 1.5 at the middle.
    for (int i = 0; i < 30; ++i) {
        a->Play("walk");
        runner->Step(1);
    }
    EXPECT_EQ(State(a), "walk");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f) << "asking every frame went on";
    EXPECT_NEAR(a->transform()->localScale().x, 1.5f, 1e-3f);
    a->Play("Attack");
    runner->Step(1);
    EXPECT_EQ(State(a), "Attack");
    // A state started by Play already receives the time of the step that follows, unlike a state
    // entered through a transition, which stands at 0 after its first step.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f / 60.0f, 1e-4f) << "a new state starts at 0";
    a->Play("walk");
    a->Play("Attack");  // the last request wins, and Attack is already playing
    runner->Step(1);
    EXPECT_EQ(State(a), "Attack");
    a->Play("run");  // no such state: a warning, nothing else
    runner->Step(1);
    EXPECT_EQ(State(a), "Attack");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "no state \"run\""), 1u);
}

// Both animators run the same clip under the same time scale, so the update mode alone explains
// the difference: 0 for the scaled one, and 30/60 of the way to x = 1 for the other.
TEST_F(AnimatorTest, UnscaledAnimatorPlaysAtTimeScaleZero) {
    const std::string moving = R"({"states": [{"name": "Move", "clip": {"curves":
        [{"property": "localPosition", "keys": [[0, [0,0,0]], [1, [1,0,0]]]}]}}]})";
    auto* scaled = MakeAnimator(Make("Scaled"), moving);
    auto* real = MakeAnimator(Make("Real"), moving);
    real->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0);
    runner->Step(30);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(scaled->transform()->localPosition().x, 0);
    EXPECT_NEAR(real->transform()->localPosition().x, 0.5f, 1e-3f);
}

// Hidden is named as the default state, so the tests do not lean on list order. Shown has no
// recorder, and therefore never appears in the journal. The two popup clips last 0.25 s, or 15
// frames, so the 20 frames the tests run cover the entering step and the whole clip. The flag
// defaults to true so that a reset can be told from a plain false.
const char* kPopup = R"({
  "parameters": [{"name": "StartAnimation", "type": "trigger"}, {"name": "EndAnimation", "type": "trigger"},
                 {"name": "flag", "type": "bool", "default": true}],
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "behaviours": ["StateRecorder"]},
    {"name": "PopupInAnimation", "behaviours": ["StateRecorder"], "clip": {"length": 0.25,
       "curves": [{"property": "localScale", "keys": [[0, [0,0,0]], [0.25, [1,1,1]]]}]}},
    {"name": "Shown"},
    {"name": "PopupOutAnimation", "behaviours": ["StateRecorder"], "clip": {"length": 0.25}}
  ],
  "transitions": [
    {"from": "Hidden", "to": "PopupInAnimation", "conditions": [{"parameter": "StartAnimation"}]},
    {"from": "PopupInAnimation", "to": "Shown", "hasExitTime": true},
    {"from": "Shown", "to": "PopupOutAnimation", "conditions": [{"parameter": "EndAnimation"}]},
    {"from": "PopupOutAnimation", "to": "Hidden", "hasExitTime": true}
  ]
})";

TEST_F(AnimatorTest, StateExitsAreReportedWithTheStateName) {
    auto* a = MakeAnimator(Make("Popup"), kPopup);
    a->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    a->SetTrigger("StartAnimation");
    Time::SetTimeScale(0);  // the pause popup opens while the game is stopped
    runner->Step(20);
    Time::SetTimeScale(1);
    EXPECT_EQ(State(a), "Shown");
    // Hidden is entered and left even though the trigger was set before the first step: the
    // default state is not skipped. The journal ends with the intro's exit because Shown reports
    // nothing.
    EXPECT_EQ(StateRecorder::Journal(),
              (std::vector<std::string>{"enter Hidden", "exit Hidden (path ok)", "enter PopupInAnimation",
                                        "exit PopupInAnimation (path ok)"}));
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.0f) << "the clip's last value stays";
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Shown"));
    // Names are compared whole: neither a shortened name nor a longer one behind the layer prefix
    // may match.
    EXPECT_FALSE(info.IsName("Show"));
    EXPECT_FALSE(info.IsName("Base Layer.Shown2"));
}

TEST_F(AnimatorTest, ReactivationRestartsFromTheDefaultStateWithDefaults) {
    GameObject* go = Make("Popup");
    auto* a = MakeAnimator(go, kPopup);
    a->SetBool("flag", false);
    a->SetTrigger("StartAnimation");
    runner->Step(20);
    ASSERT_EQ(State(a), "Shown");
    go->SetActive(false);
    a->SetTrigger("StartAnimation");  // on an inactive animator: stored, no failure
    go->SetActive(true);
    // No step has run since activation, so the restart has to be visible at once rather than at
    // the next update.
    EXPECT_EQ(State(a), "Hidden");
    EXPECT_TRUE(a->GetBool("flag")) << "parameters are back to their defaults";
    runner->Step(3);
    EXPECT_EQ(State(a), "Hidden") << "a trigger set while inactive does not survive the restart";
    // Reopened: the trigger set right after activation is kept and replays the intro.
    go->SetActive(false);
    // Order matters: activation resets the parameters, so the trigger has to be set after it. Set
    // before, it would be thrown away as in the case above.
    go->SetActive(true);
    a->SetTrigger("StartAnimation");
    runner->Step(1);
    EXPECT_EQ(State(a), "PopupInAnimation");
}

TEST_F(AnimatorTest, TriggerSetRightAfterEnablingIsKept) {
    GameObject* go = Make("Drone");
    auto* a = MakeAnimator(go, kPopup);
    a->SetEnabled(false);
    runner->Step(2);
    // Here the component is switched, not its object. If the reset were put off until the next
    // update, it would wipe the trigger set between enabling and stepping.
    a->SetEnabled(true);
    a->SetTrigger("StartAnimation");
    runner->Step(1);
    EXPECT_EQ(State(a), "PopupInAnimation");
    // A disabled animator stands still.
    a->SetEnabled(false);
    float t = a->GetCurrentAnimatorStateInfo().normalizedTime;
    runner->Step(5);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, t);
}

// The recorder switches the object off from inside the animator's own update, while the enter of
// the next state is still waiting to be reported. The update has to notice this after the callback
// and drop the rest. The second opening shows that the animator still works after being cut short.
TEST_F(AnimatorTest, ExitListenerMayDeactivateTheAnimatorsOwnObject) {
    GameObject* go = Make("Popup");
    auto* a = MakeAnimator(go, kPopup);
    StateRecorder::deactivateOnExitOf = "PopupOutAnimation";
    a->SetTrigger("StartAnimation");
    runner->Step(20);
    a->SetTrigger("EndAnimation");
    runner->Step(20);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(StateRecorder::Journal().back(), "exit PopupOutAnimation (path ok)")
        << "the enter of Hidden in the same update is dropped once the object is off";
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
    StateRecorder::deactivateOnExitOf.clear();
    go->SetActive(true);
    a->SetTrigger("StartAnimation");
    runner->Step(20);
    EXPECT_EQ(State(a), "Shown");
}

TEST_F(AnimatorTest, EventsCallMethodsByNameOnTheAnimatedObject) {
    GameObject* go = Make("sansors");
    auto* sensor = Add<Sensor>(go);
    auto* a = MakeAnimator(go, R"({"states": [
        {"name": "Run", "clip": {"length": 1, "events": [
            {"time": 0, "function": "Say", "argument": "begin"},
            {"time": 0.5, "function": "gameover"},
            {"time": 0.6, "function": "Fail"},
            {"time": 0.7, "function": "Missing"},
            {"time": 0.8, "function": "Say", "argument": "after"}]}},
        {"name": "Loop", "loop": true, "clip": {"length": 0.25, "events": [{"time": 0.1, "function": "gameover"}]}}]})");
    // 29 frames reach 0.483 s, just short of the event at 0.5, while the event at time 0 has
    // already fired. Two more frames reach 0.517 s and pass it.
    runner->Step(29);
    EXPECT_EQ(sensor->gameovers, 0);
    EXPECT_EQ(sensor->said, (std::vector<std::string>{"begin"}));
    runner->Step(2);
    EXPECT_EQ(sensor->gameovers, 1);
    // Ends at 91/60 s, beyond the clip's length, so the throwing receiver, the unknown method and
    // the event after them have all had their turn.
    runner->Step(60);
    EXPECT_EQ(sensor->gameovers, 1) << "a clip that does not loop fires each event once";
    EXPECT_EQ(sensor->said, (std::vector<std::string>{"begin", "after"})) << "a failing receiver stops only itself";
    EXPECT_EQ(Errors("nothing here"), 1u);
    EXPECT_EQ(Errors("AnimationEvent 'Missing' has no receiver"), 1u);
    a->Play("Loop");
    // The event falls at 0.1, 0.35, 0.6 and 0.85 s, once in each loop, which adds four calls to
    // the earlier one.
    runner->Step(60);  // one second: four loops of 0.25 s
    EXPECT_EQ(sensor->gameovers, 1 + 4);
}

TEST_F(AnimatorTest, ClipsDriveChildrenActiveFlagsAndDescribedFields) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Light");
    child->transform()->SetParent(root->transform(), false);
    auto* sensor = Add<Sensor>(child);
    auto* a = MakeAnimator(root, R"({"states": [{"name": "S", "clip": {"length": 1, "curves": [
        {"path": "Light", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"path": "Light", "property": "Sensor.start", "keys": [[0, false], [0.75, true]]},
        {"path": "Light", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
        {"path": "Nowhere", "property": "localScale", "keys": [[0, [1, 1, 1]]]}]}}]})");
    (void)a;
    // The animator sits on the root, so it goes on driving the child while the child is inactive;
    // otherwise the curve could never switch it back on. The curve for "Nowhere" finds no target
    // and must not hold up the others.
    runner->Step(10);
    EXPECT_FALSE(child->activeSelf());
    // On and off values jump at their keys instead of blending. At 35/60 s, or 0.583, the active
    // flag has passed its key at 0.5 but start has not reached 0.75; at 50/60 s, or 0.833, it has.
    runner->Step(25);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(sensor->start);
    runner->Step(15);
    EXPECT_TRUE(sensor->start);
    EXPECT_NEAR(child->transform()->localEulerAngles().y, 90.0f * 50 / 60, 0.1f);
}

TEST_F(AnimatorTest, CrossFadeBlendsAndReportsTheExitAtItsEnd) {
    auto* a = MakeAnimator(Make("X"), R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "states": [
        {"name": "A", "behaviours": ["StateRecorder"], "loop": true,
         "clip": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0,0,0]]]}]}},
        {"name": "B", "behaviours": ["StateRecorder"],
         "clip": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [10,0,0]]]}]}}],
      "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "go"}]}]})");
    runner->Step(1);
    a->SetTrigger("go");
    runner->Step(1);  // the transition starts
    EXPECT_TRUE(a->IsInTransition());
    runner->Step(15);  // 0.25 s into it
    // Halfway through the 0.5 s blend, the constant positions 0 and 10 mix to 5. One frame moves
    // the mix by 10/30, about 0.33, so 0.4 allows one frame of offset.
    EXPECT_NEAR(a->transform()->localPosition().x, 5.0f, 0.4f);
    // The new state's enter is reported while the blend runs, and the old state's exit only when
    // it is over, so for a while both states count as entered.
    EXPECT_EQ(StateRecorder::Journal().back(), "enter B");
    runner->Step(15);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(StateRecorder::Journal().back(), "exit A (path ok)");
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 10.0f);
}

TEST_F(AnimatorTest, WrongParametersWarnOnceAndNeverStopTheStep) {
    GameObject* go = Make("Remot");
    auto* a = MakeAnimator(go, kDoor);
    auto* w = Add<BadWriter>(go);
    w->animator = Ref<Animator>(a);
    runner->Step(5);
    EXPECT_EQ(w->steps, 5);
    // Five frames made five bad calls of each kind, yet each mistake is logged once, so a script
    // that errs every frame does not flood the log.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Parameter 'nope' does not exist."), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "'play'"), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
    // No controller at all: warnings, no failure.
    auto* bare = Add<Animator>(Make("Bare"));
    bare->SetBool("play", true);
    bare->Play("walk");
    EXPECT_FALSE(bare->GetBool("play"));
    runner->Step(1);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

// Both events are due at 0.1 s and so fall in the same update. The first destroys the object along
// with the receiver, the animator and its clip position, so the second must not be delivered.
TEST_F(AnimatorTest, DestroyingTheObjectFromAnEventIsSafe) {
    class Destroyer : public MonoBehaviour {
    public:
        static void Describe(ClassBuilder& c) { c.Method("Boom", &Destroyer::Boom); }
        void Boom() { DestroyImmediate(gameObject()); }
    };
    // The class is local to the test, so it is registered under an explicit name.
    RegisterComponent<Destroyer>("AnimatorTest.Destroyer");
    GameObject* go = Make("Bomb");
    Add<Destroyer>(go);
    Ref<Animator> a(MakeAnimator(go, R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0.1, "function": "Boom"}, {"time": 0.1, "function": "Boom"}]}}]})"));
    runner->Step(10);
    // A Ref turns false once its target is destroyed, where a raw pointer would dangle. The
    // system's count shows that it has let go of the animator as well.
    EXPECT_FALSE(a);
    EXPECT_EQ(AnimationSystem::ActiveCount(), 0u);
}

// ---- controllers as resources and as scene fields --------------------------------------------------------

class ControllerFiles : public testsupport::EngineTest {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    void SetUp() override {
        EngineTest::SetUp();
        root_ = ::testing::TempDir() + "anim-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
        std::filesystem::create_directories(root_ + "/Animations");
        Resources::SetRoot(root_);
    }
    // Resources is pointed back at the real assets before the folder goes, so it never refers to a
    // deleted root.
    void TearDown() override {
        Resources::SetAssetsFolder(GAMES_ASSETS_DIR);
        std::filesystem::remove_all(root_);
        EngineTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next call loads it. It creates no folders: the parent has to exist, or nothing is
    // written and no error shows.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ + "/" + path) << text; }
    std::string root_;
};

TEST_F(ControllerFiles, MissingGivesNullAndDamagedThrows) {
    EXPECT_EQ(Resources::Load<AnimatorController>("Animations/None"), nullptr);
    Write("Animations/Broken.json", "{ \"states\": [");
    EXPECT_THROW(Resources::Load<AnimatorController>("Animations/Broken"), ResourceLoadError);
    struct Case {
        const char* json;
        const char* says;
    };
    // Each case pairs one damaged controller with words its message must contain. The exception is
    // caught by hand because its text is checked too: it has to name both the fault and the
    // source.
    for (Case c : {Case{R"({"states": []})", "states"},
                   Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})", "no state \"B\""},
                   Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "conditions or an exit time"},
                   Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x"}]}]})", "no parameter"},
                   Case{R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "A"}]})", "\"float\""},
                   Case{R"({"states": [{"name": "A", "clip": "Animations/Nope"}]})", "no animation clip"},
                   Case{R"({"states": [{"name": "A", "clip": {"curves": [{"property": "localScale", "keys": [[0, 1]]}]}}]})", "takes 3"}}) {
        try {
            AnimatorController::FromJson(Json::parse(c.json), "ctl.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ResourceLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("ctl.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ControllerFiles, SceneFieldsLoadTheControllerAndItsClips) {
    Write("Animations/Up.json", R"({"curves": [{"property": "localPosition", "keys": [[0, [0,0,0]], [1, [0,1,0]]]}]})");
    Write("Animations/Door.json", R"({"states": [{"name": "Up", "clip": "Animations/Up", "speed": 2,
        "behaviours": ["NoSuchBehaviour"]}]})");
    GameObject* go = Make("Door");
    auto* a = Add<Animator>(go);
    const ClassInfo* info = ClassRegistry::Find("Animator");
    ASSERT_NE(info, nullptr);
    struct NoRefs : ReadContext {
        GameObject* ResolveObject(const Json&) override { return nullptr; }
    } ctx;
    // The fields are set through the class description, as text values, and the controller's clip
    // is itself a path that has to be resolved in turn.
    info->FindField("controller")->read(*a, Json("Animations/Door"), ctx);
    info->FindField("updateMode")->read(*a, Json("UnscaledTime"), ctx);
    EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(info->FindField("controller")->write(*a), Json("Animations/Door"));
    // The rejected value must leave the earlier mode in place; the motion at time scale 0 below
    // depends on it.
    EXPECT_THROW(info->FindField("updateMode")->read(*a, Json("Sometimes"), ctx), DataError);
    // An unknown behaviour is logged and left out, and the controller still loads and plays.
    EXPECT_EQ(Errors("no state behaviour type \"NoSuchBehaviour\""), 1u);
    Time::SetTimeScale(0);
    runner->Step(15);  // a quarter second at speed 2
    Time::SetTimeScale(1);
    EXPECT_NEAR(go->transform()->localPosition().y, 0.5f, 1e-3f);
}

}  // namespace

// ---- values of the renderer and the interface ------------------------------------------------------------

#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace {

TEST_F(AnimatorTest, ClipsDriveMaterialImageAndCanvasGroupValues) {
    GameObject* go = Make("Screen");
    auto* renderer = Add<MeshRenderer>(go);
    auto shared = std::make_shared<Material>(Color::White());
    renderer->SetMaterial(shared);
    auto* image = Add<Image>(go);
    auto* group = Add<CanvasGroup>(go);
    // (Calling into the group's own code also keeps its class registration linked into this program.)
    ASSERT_TRUE(CanvasGroup::GroupsAllowInteraction(*go));
    MakeAnimator(go, R"({"states": [{"name": "S", "clip": {"length": 1, "curves": [
        {"property": "material.color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 1]]]},
        {"property": "image.color", "keys": [[0, [0, 0, 0, 0]], [1, [0, 0, 1, 1]]]},
        {"property": "canvasGroup.alpha", "keys": [[0, 0], [1, 1]]}]}}]})");
    runner->Step(30);
    // The colour is read through the renderer because the animated value lands in a material of
    // its own, not in the one handed to SetMaterial. Green falls from 1 to 0, so half a second
    // gives 0.5.
    EXPECT_NEAR(renderer->sharedMaterial()->color().g, 0.5f, 1e-3f);
    EXPECT_EQ(shared->color(), Color::White()) << "the shared material asset stays as it is";
    EXPECT_NEAR(image->color().b, 0.5f, 1e-3f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
}

}  // namespace
