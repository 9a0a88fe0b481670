/*
 * Checks when the engine calls a behaviour's Awake, OnEnable, Start, Update, OnDisable and focus
 * methods. Probe components write "label.Method" into a static journal; a test adds them, steps
 * the runner or changes activity, and compares the whole journal, so a missing, extra or misplaced
 * call fails. Some tests clear the journal midway to look at one transition alone.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "support/probe.h"

using namespace platform;
using testsupport::Probe;

namespace {

using Lifecycle = testsupport::EngineTest;
using J = std::vector<std::string>;

TEST_F(Lifecycle, AwakeAndEnableInsideAddStartBeforeFirstUpdate) {
    GameObject* go = Make("A");
    Add<Probe>(go, "a");
    EXPECT_EQ(Probe::Journal(), (J{"a.Awake", "a.OnEnable"}));
    runner->Step(2);
    EXPECT_EQ(Probe::Journal(), (J{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

// A component added during a frame starts before its first Update, in the next frame.
class Adder : public MonoBehaviour {
public:
    void Update() override {
        // Without this flag a new probe would be added on each frame.
        if (!added) {
            added = true;
            // Set before AddComponent, because Awake runs inside that call and already writes the
            // label. It is cleared afterwards so that later probes do not inherit it.
            Probe::nextLabel = "late";
            gameObject()->AddComponent<Probe>();
            Probe::nextLabel.clear();
        }
    }
    bool added = false;
};

TEST_F(Lifecycle, ComponentAddedMidFrameStartsNextFrame) {
    GameObject* go = Make("A");
    Add<Adder>(go);
    runner->Step(1);
    EXPECT_EQ(Probe::Journal(), (J{"late.Awake", "late.OnEnable"}));
    runner->Step(1);
    EXPECT_EQ(Probe::Journal(), (J{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(Lifecycle, DisabledBehaviourWakesButDoesNotStartOrUpdate) {
    GameObject* go = Make("A");
    go->SetActive(false);
    auto* p = Add<Probe>(go, "p");
    EXPECT_TRUE(Probe::Journal().empty()) << "inactive object: nothing runs yet";
    // Disabled before the object's first activation, so activation brings only Awake; OnEnable and
    // Start wait until the component is enabled.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Probe::Journal(), (J{"p.Awake"}));
    runner->Step(1);
    EXPECT_EQ(Probe::Journal(), (J{"p.Awake"}));
    p->SetEnabled(true);
    runner->Step(1);
    EXPECT_EQ(Probe::Journal(), (J{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child");
    child->transform()->SetParent(parent->transform());
    Add<Probe>(parent, "parent");
    Add<Probe>(child, "child");
    runner->Step(1);
    Probe::Journal().clear();
    parent->SetActive(false);
    EXPECT_EQ(Probe::Journal(), (J{"parent.OnDisable", "child.OnDisable"}));
    // Only the parent's own flag changed: the child keeps its own and is inactive through its
    // parent, which is why it comes back with the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Probe::Journal().clear();
    parent->SetActive(true);
    EXPECT_EQ(Probe::Journal(), (J{"parent.OnEnable", "child.OnEnable"}));
}

TEST_F(Lifecycle, FocusReachesActiveEnabledBehaviours) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Add<Probe>(a, "a");
    Add<Probe>(b, "b");
    b->SetActive(false);
    // Drops the entries from setup and from b's deactivation, leaving only the focus call.
    Probe::Journal().clear();
    runner->world().SendFocus(false);
    EXPECT_EQ(Probe::Journal(), (J{"a.Focus(false)"}));
}

// The duplicate-singleton case: a behaviour that destroys its own object inside Awake.
class SelfDestroyer : public MonoBehaviour {
public:
    // Runs while AddComponent is still in progress, so the object is gone by the time that call
    // returns.
    void Awake() override { DestroyImmediate(gameObject()); }
};

TEST_F(Lifecycle, ImmediateDestroyInsideAwakeSkipsTheRestOfTheObject) {
    GameObject* go = Make("Dup");
    // Taken before the object dies: the reference turns false on destruction, while the plain
    // pointer go must not be used after Add.
    Ref<GameObject> ref(go);
    Add<SelfDestroyer>(go);
    EXPECT_FALSE(ref);
    // Frames must still run with the object removed in the middle of its own setup.
    runner->Step(2);
    EXPECT_TRUE(Probe::Journal().empty());
}

}  // namespace
