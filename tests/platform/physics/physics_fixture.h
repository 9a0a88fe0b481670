// Test support for the physics tests: a fresh runner per test (see support/probe.h), helpers that
// build boxes and bodies, and a behaviour that journals the contacts it is told about.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "support/probe.h"

namespace physicstest {

using namespace platform;

// Appends "<label>:<Event>(<other collider's object>)" to the shared journal.
class ContactLog : public MonoBehaviour {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    static inline std::vector<Collision> collisions;
    std::string label = "log";

    void OnTriggerEnter(Collider* other) override { Journal().push_back(label + ":Enter(" + other->name() + ")"); }
    void OnTriggerExit(Collider* other) override { Journal().push_back(label + ":Exit(" + other->name() + ")"); }
    void OnCollisionEnter(const Collision& c) override {
        Journal().push_back(label + ":Collision(" + c.gameObject->name() + ")");
        collisions.push_back(c);
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ContactLog::Journal().clear();
        ContactLog::collisions.clear();
    }
    void TearDown() override {
        Physics::ResetIgnoredLayerCollisions();
        EngineTest::TearDown();
    }

    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}, bool trigger = false) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(pos);
        auto box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
        Rigidbody* rb = go->AddComponent<Rigidbody>().Get();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
    ContactLog* Log(GameObject* go, const std::string& label) {
        ContactLog* l = go->AddComponent<ContactLog>().Get();
        l->label = label;
        return l;
    }
    static std::vector<std::string>& J() { return ContactLog::Journal(); }
    // One fixed step per frame keeps the arithmetic of the tests simple.
    void StepFixed(int steps = 1) {
        runner->SetFrameTime(0.02f);
        runner->Step(steps);
    }
};

}  // namespace physicstest
