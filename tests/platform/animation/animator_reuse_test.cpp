// The animator works in buffers it keeps from frame to frame, and writes described fields through a
// value it keeps: neither may leak one update into another. An update run by hand from inside a
// state callback must leave the outer update's remaining callbacks alone, and a field written frame
// after frame must take each frame's value (whole-number fields the nearest whole number).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "support/probe.h"

using namespace platform;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Runs its animator's update by hand the first time it is told its state began.
class HandStepper : public StateMachineBehaviour {
public:
    static inline bool stepped = false;
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info) override {
        Journal().push_back("hand enter " + info.name);
        if (stepped) return;
        stepped = true;
        a.Update(0.0f);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info) override { Journal().push_back("hand update " + info.name); }
};

class Listener : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override { Journal().push_back("listen enter " + info.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info) override {
        Journal().push_back("listen update " + info.name);
    }
};

class Gauge : public MonoBehaviour {
public:
    static void Describe(ClassBuilder& c) {
        c.Field("level", &Gauge::level);
        c.Field("tint", &Gauge::tint);
    }
    int level = -1;
    Color tint{0, 0, 0, 0};
};

class AnimatorReuse : public testsupport::EngineTest {
protected:
    void SetUp() override {
        RegisterStateBehaviour<HandStepper>();
        RegisterStateBehaviour<Listener>();
        RegisterComponent<Gauge>();
        EngineTest::SetUp();
        Journal().clear();
        HandStepper::stepped = false;
    }
    Animator* MakeAnimator(GameObject* go, const std::string& controllerJson) {
        auto* a = Add<Animator>(go);
        a->SetController(AnimatorController::FromJson(Json::parse(controllerJson), "test controller"));
        return a;
    }
};

TEST_F(AnimatorReuse, AnUpdateRunFromACallbackLeavesTheOuterUpdatesCallbacks) {
    MakeAnimator(Make("Panel"), R"({"states": [{"name": "PopupInAnimation", "behaviours": ["HandStepper", "Listener"]}]})");
    runner->Step(1);
    // The outer update: the enter of both behaviours, then their update; inside the first enter the
    // hand-run update reports its own update of the state to both.
    const std::vector<std::string> expected = {
        "hand enter PopupInAnimation",   "hand update PopupInAnimation", "listen update PopupInAnimation",
        "listen enter PopupInAnimation", "hand update PopupInAnimation", "listen update PopupInAnimation"};
    EXPECT_EQ(Journal(), expected);
    Journal().clear();
    runner->Step(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hand update PopupInAnimation", "listen update PopupInAnimation"}));
}

TEST_F(AnimatorReuse, DescribedFieldsTakeEachFramesValue) {
    GameObject* go = Make("Meter");
    auto* gauge = Add<Gauge>(go);
    MakeAnimator(go, R"({"states": [{"name": "Fill", "clip": {"curves": [
        {"property": "Gauge.level", "keys": [[0, 0], [1, 10]]},
        {"property": "Gauge.tint", "keys": [[0, [0, 0, 0, 1]], [1, [1, 0.5, 0, 1]]]}]}}]})");
    // Frame by frame over the clip: the level rounds to the nearest whole number each time (frames
    // chosen away from the halves, where the rounding would turn on the last bit of the time).
    for (int frame : {1, 2, 10, 20, 25, 40, 50, 55}) {
        while (runner->framesRun() < frame) runner->Step(1);
        const float t = static_cast<float>(frame) / 60.0f;
        EXPECT_EQ(gauge->level, std::lround(t * 10)) << "frame " << frame;
        EXPECT_NEAR(gauge->tint.r, t, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(gauge->tint.g, t * 0.5f, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(gauge->tint.a, 1.0f, 1e-6f) << "frame " << frame;
    }
}

}  // namespace
