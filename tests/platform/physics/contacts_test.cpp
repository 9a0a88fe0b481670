#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/physics/physics_fixture.h"

using namespace platform;
using physicstest::ContactLog;
using physicstest::PhysicsTest;

namespace {

using Contacts = PhysicsTest;
using Lines = std::vector<std::string>;

TEST_F(Contacts, KinematicBodyThroughStaticTriggerEntersAndExits) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Log(zone, "zone");
    GameObject* player = Make("Player");
    player->transform()->SetPosition({-5, 0, 0});
    Body(player, true);
    Log(player, "player");
    // The player's collider sits on a child: the body's object hears the contacts too.
    GameObject* feet = Box("Feet", {-5, 0, 0});
    feet->transform()->SetParent(player->transform());
    Log(feet, "feet");

    StepFixed(2);
    EXPECT_TRUE(J().empty());
    player->transform()->SetPosition({0, 0, 0});
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Feet)", "feet:Enter(Zone)", "player:Enter(Zone)"}));
    J().clear();
    StepFixed(3);
    EXPECT_TRUE(J().empty()) << "one enter per overlap";
    player->transform()->SetPosition({5, 0, 0});
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Exit(Feet)", "feet:Exit(Zone)", "player:Exit(Zone)"}));
}

TEST_F(Contacts, StaticTriggerMovedByItsTransformMeetsKinematicBody) {
    // The jumper's hazards are static triggers placed by moving their transforms.
    GameObject* player = Box("Player", {0, 3, 0});
    Body(player, true, false);
    Log(player, "player");
    GameObject* rail = Make("Rail");
    GameObject* hazard = Box("Hazard", {0, -10, 0}, {1, 1, 1}, true);
    hazard->transform()->SetParent(rail->transform());
    StepFixed(2);
    EXPECT_TRUE(J().empty());
    rail->transform()->SetPosition({0, 13, 0});
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"player:Enter(Hazard)"}));
}

TEST_F(Contacts, StaticPairsAndOneBodysOwnCollidersReportNothing) {
    GameObject* a = Box("A", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* b = Box("B", {0.5f, 0, 0});
    Log(a, "a");
    Log(b, "b");
    GameObject* body = Box("Body", {10, 0, 0});
    Body(body, true);
    body->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Log(body, "body");
    StepFixed(3);
    EXPECT_TRUE(J().empty());
}

TEST_F(Contacts, NoContactsWhileTimeScaleIsZero) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Log(zone, "zone");
    GameObject* player = Box("Player", {-5, 0, 0});
    Body(player, true);
    StepFixed(1);
    Time::SetTimeScale(0);
    player->transform()->SetPosition({0, 0, 0});
    StepFixed(10);
    EXPECT_TRUE(J().empty());
    Time::SetTimeScale(1);
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Player)"}));
}

TEST_F(Contacts, DeactivatingEndsTheOverlapSilentlyAndReenablingEntersAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Log(zone, "zone");
    GameObject* player = Box("Player", {0, 0, 0});
    Body(player, true);
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Player)"}));
    J().clear();

    player->SetActive(false);
    StepFixed(2);
    EXPECT_TRUE(J().empty()) << "no exit for a deactivated object";
    player->SetActive(true);
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Player)"}));
    J().clear();

    // The same with the collider's own switch (the corn's invulnerability).
    player->GetComponent<BoxCollider>()->SetEnabled(false);
    StepFixed(1);
    EXPECT_TRUE(J().empty());
    player->GetComponent<BoxCollider>()->SetEnabled(true);
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Player)"}));
}

TEST_F(Contacts, InactiveObjectsHearNothingButDisabledBehavioursDo) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Log(zone, "zone")->SetEnabled(false);
    GameObject* player = Box("Player", {0, 0, 0});
    Body(player, true);
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Player)"}));
}

// Reacts to the first enter by changing the world: deactivates the entering object, disables its own
// trigger and destroys a third object at once.
class Grabber : public MonoBehaviour {
public:
    static inline std::vector<std::string> seen;
    GameObject* doomed = nullptr;
    void OnTriggerEnter(Collider* other) override {
        seen.push_back(other->name());
        other->gameObject()->SetActive(false);
        GetComponent<BoxCollider>()->SetEnabled(false);
        if (doomed) {
            Component::DestroyImmediate(doomed);
            doomed = nullptr;
        }
    }
};

TEST_F(Contacts, TheWorldMayChangeInsideAHandler) {
    Grabber::seen.clear();
    GameObject* holder = Box("Holder", {0, 0, 0}, {4, 4, 4}, true);
    auto* g = Add<Grabber>(holder);
    GameObject* egg = Box("Egg", {0, 0, 0});
    Body(egg, true);
    Log(egg, "egg");
    GameObject* card = Box("Card", {1, 0, 0});
    Body(card, true);
    Log(card, "card");
    g->doomed = card;
    StepFixed(1);
    // The first pair's handler switched the egg off (its own handler is not called: it is inactive)
    // and destroyed the card: the card's pending enters are dropped, nothing crashes.
    EXPECT_EQ(Grabber::seen, (std::vector<std::string>{"Egg"}));
    EXPECT_TRUE(J().empty());
    StepFixed(2);
    EXPECT_EQ(Grabber::seen.size(), 1u);
    EXPECT_FALSE(egg->activeSelf());
}

// A failing handler stops only its own call.
class Failing : public MonoBehaviour {
public:
    void OnTriggerEnter(Collider*) override { throw MissingReference("nothing here"); }
};

TEST_F(Contacts, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Add<Failing>(zone);
    Log(zone, "zone");
    GameObject* player = Box("Player", {0, 0, 0});
    Body(player, true);
    Log(player, "player");
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Player)", "player:Enter(Zone)"}));
    EXPECT_EQ(Errors("nothing here"), 1u);
}

TEST_F(Contacts, FallingBoxReportsCollisionWithItsImpulse) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Log(floor, "floor");
    GameObject* crate = Box("Crate", {0, 2, 0});
    Rigidbody* rb = Body(crate);
    rb->SetMass(2.0f);
    Log(crate, "crate");
    StepFixed(100);
    ASSERT_EQ(J(), (Lines{"floor:Collision(Crate)", "crate:Collision(Floor)"}));
    ASSERT_EQ(ContactLog::collisions.size(), 2u);
    const Collision& onFloor = ContactLog::collisions[0];
    const Collision& onCrate = ContactLog::collisions[1];
    // Dropped 1.5 m: about 5.4 m/s at impact, so an impulse of about m·v = 10.8 N·s stops it.
    float v = std::sqrt(2 * 9.81f * 1.5f);
    EXPECT_GT(Vec3::Magnitude(onCrate.impulse), 0.5f * 2 * v);
    EXPECT_LT(Vec3::Magnitude(onCrate.impulse), 1.5f * 2 * v);
    EXPECT_GT(onCrate.impulse.y, 0) << "the floor pushes the crate up";
    EXPECT_NEAR(onFloor.impulse.y, -onCrate.impulse.y, 1e-4f);
    EXPECT_NEAR(onCrate.relativeVelocity.y, v, 0.6f);
    EXPECT_EQ(onFloor.rigidbody.TryGet(), rb);
    EXPECT_EQ(onCrate.transform->gameObject(), floor);
    EXPECT_FALSE(onCrate.contacts.empty());
    // It comes to rest on the floor.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, CollisionNamesTheChildColliderThatTouched) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* table = Make("Table");
    table->transform()->SetPosition({0, 1, 0});
    Body(table);
    Log(table, "table");
    GameObject* leg = Box("Leg", {0, 0.5f, 0}, {0.2f, 1, 0.2f});
    leg->transform()->SetParent(table->transform());
    Log(leg, "leg");
    GameObject* top = Box("Top", {0, 1.1f, 0}, {2, 0.2f, 2});
    top->transform()->SetParent(table->transform());
    Log(top, "top");
    StepFixed(60);
    // The leg met the floor; the table's object hears it as well; the top touched nothing.
    ASSERT_GE(ContactLog::collisions.size(), 2u);
    EXPECT_EQ(J(), (Lines{"leg:Collision(Floor)", "table:Collision(Floor)"}));
    EXPECT_EQ(ContactLog::collisions[0].contacts.front().thisCollider, leg->GetComponent<BoxCollider>().TryGet());
    EXPECT_NEAR(leg->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, LayerCollisionSwitchLetsOneLayersObjectsPassThroughEachOther) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* low = Box("Low", {0, 0.5f, 0});
    Body(low);
    GameObject* high = Box("High", {0, 2, 0});
    Body(high);
    low->SetLayer(11);
    high->SetLayer(11);
    Log(high, "high");
    StepFixed(1);
    Physics::IgnoreLayerCollision(11, 11);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 11));
    StepFixed(100);
    EXPECT_NEAR(high->transform()->position().y, 0.5f, 0.05f) << "fell through its layer mate onto the floor";
    EXPECT_NEAR(low->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(J(), (Lines{"high:Collision(Floor)"}));

    // Triggers on the layer meet nothing on it either, but still meet other layers.
    J().clear();
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {3, 3, 3}, true);
    zone->SetLayer(11);
    Log(zone, "zone");
    GameObject* probe = Box("Probe", {0, 1.6f, 3});
    Body(probe, true);
    StepFixed(1);
    EXPECT_TRUE(J().empty());
    probe->transform()->SetPosition({1, 1.6f, 0});  // in the zone, above the two boxes
    StepFixed(1);
    EXPECT_EQ(J(), (Lines{"zone:Enter(Probe)"}));
}

TEST_F(Contacts, LayerSwitchOutlivesTheWorld) {
    Physics::IgnoreLayerCollision(11, 11);
    // A new runner (as after a scene load) keeps it for the rest of the process.
    runner.reset();
    runner = std::make_unique<Runner>(RunnerOptions{"", dataDir_, 0, 0, 1.0f / 60, false, true});
    EXPECT_FALSE(Physics::LayersCollide(11, 11));
    EXPECT_TRUE(Physics::LayersCollide(11, 0));
    Physics::IgnoreLayerCollision(11, 11, false);
    EXPECT_TRUE(Physics::LayersCollide(11, 11));
}

}  // namespace
