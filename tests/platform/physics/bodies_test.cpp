/*
 * Checks that rigid bodies and their transforms stay in step while either side moves the other,
 * and that a simulation can be repeated exactly. Most tests build boxes with the fixture's
 * helpers, advance the physics with StepFixed and compare positions or velocities. The last two
 * write kScene to a file and load it with a Runner of their own, so they drop the fixture's runner
 * first. RunDrop plays that scene with a script and answers the final poses.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/data/scene_file.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/physics_fixture.h"
#include "platform/runtime/script.h"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, CarriedBodyFollowsItsMovingParentAndFallsWhenReleased) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* hand = Make("Hold Point");
    hand->transform()->SetPosition({0, 3, 0});
    GameObject* item = Box("Hammer", {4, 0.5f, 0});
    Rigidbody* rb = Body(item);
    StepFixed(5);
    // Picked up: gravity off, rotation frozen, put on the hold point and made its child.
    rb->SetUseGravity(false);
    rb->SetFreezeRotation(true);
    item->transform()->SetPosition(hand->transform()->position());
    item->transform()->SetParent(hand->transform());
    StepFixed(3);
    EXPECT_NEAR(item->transform()->position().y, 3.0f, 1e-3f);
    // The hand moves in ten steps to (3, 3, 1). The body is checked after each one, so a lag of a
    // single step would show.
    for (int i = 1; i <= 10; ++i) {
        hand->transform()->SetPosition({0.3f * i, 3, 0.1f * i});
        StepFixed(1);
        EXPECT_NEAR(Vec3::Distance(item->transform()->position(), hand->transform()->position()), 0.0f, 1e-3f) << i;
    }
    // Released: no parent, gravity on; it falls to the floor.
    item->transform()->SetParent(nullptr);
    rb->SetUseGravity(true);
    StepFixed(100);
    // The floor's top is at y = 0, so the box comes to rest with its centre half its height above
    // it. x is still the 3 where it was let go: being carried has left it no sideways speed.
    EXPECT_NEAR(item->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(item->transform()->position().x, 3.0f, 0.05f);
}

TEST_F(Bodies, PlaceTeleportsADynamicBodyWhichThenFallsOn) {
    GameObject* ball = Make("Ball");
    ball->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(ball);
    StepFixed(10);
    // Ten steps of 0.02 s are 0.2 s of free fall, enough for a clear speed that the teleport below
    // could lose.
    EXPECT_LT(rb->velocity().y, -1.0f);
    std::string error;
    auto script = Script::Parse("at 10 place Ball 5 20 0\n", "place", error);
    ASSERT_TRUE(script) << error;
    runner->SetScript(*script);
    StepFixed(1);  // frame 10: placed at the frame's start, then one step
    Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    // Below 20 shows that a step ran after the placing, above 19 that it was one step and not a
    // longer fall.
    EXPECT_LT(p.y, 20.0f);
    EXPECT_GT(p.y, 19.0f);
    EXPECT_LT(rb->velocity().y, -1.0f) << "the teleport keeps the velocity";
    // The body's own position setter does the same.
    rb->SetPosition({-5, 10, 0});
    EXPECT_NEAR(rb->position().x, -5.0f, 1e-5f);
    // The body reports its new position at once; the transform is compared after a step.
    StepFixed(1);
    EXPECT_NEAR(ball->transform()->position().x, -5.0f, 1e-4f);
    EXPECT_LT(ball->transform()->position().y, 10.0f);
}

TEST_F(Bodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectVelocity;  // after one 0.02 s step with a push of 10 on a 2 kg body
    };
    // In order 0.1, 0.2, 5 and 10. The first and third are divided by the mass of 2, and the first
    // two are multiplied by the step of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = Box("Puck", {0, 0, 0});
        Rigidbody* rb = Body(go, false, false);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        StepFixed(1);
        EXPECT_NEAR(rb->velocity().x, c.expectVelocity, 1e-3f) << static_cast<int>(c.mode);
        // No new push is given, so an unchanged velocity shows that the first one was used up and
        // not applied again.
        StepFixed(1);
        EXPECT_NEAR(rb->velocity().x, c.expectVelocity, 1e-3f) << "a push lasts one step";
        // Removed at once, because the next case puts its box at the same place and the two would
        // collide.
        Component::DestroyImmediate(go);
    }
}

TEST_F(Bodies, TorqueRightAfterActivationSpinsTheBody) {
    // Splinters are made under an inactive container and spun when it is activated.
    GameObject* container = Make("Splinters");
    container->SetActive(false);
    auto mesh = Mesh::Create("Splinter");
    mesh->vertices = {{0, 0, 0}, {0.4f, 0, 0}, {0, 0.4f, 0}};
    // The same triangle twice with opposite winding, so the flat splinter has a front on both
    // sides.
    mesh->triangles = {0, 1, 2, 2, 1, 0};
    GameObject* s = Make("Glass Splinter");
    s->transform()->SetParent(container->transform());
    s->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    Rigidbody* rb = s->AddComponent<Rigidbody>().Get();
    // The mean of the corners, (0.4 / 3, 0.4 / 3, 0). It is set by hand since a flat shape has no
    // volume to work it out from.
    rb->SetCenterOfMass((mesh->vertices[0] + mesh->vertices[1] + mesh->vertices[2]) / 3.0f);
    StepFixed(2);
    EXPECT_EQ(s->transform()->position().y, 0.0f) << "inactive: not simulated";
    container->SetActive(true);
    // Comes after the activation and before any step, so the torque must not be lost while the
    // body enters the simulation.
    rb->AddTorque({0, 0, 50});
    StepFixed(1);
    EXPECT_GT(std::abs(rb->angularVelocity().z), 1.0f);
    EXPECT_LT(s->transform()->position().y, 0.0f) << "and it falls";
    EXPECT_NEAR(rb->centerOfMass().x, 0.4f / 3, 1e-5f);
}

TEST_F(Bodies, FreezeRotationKeepsTheBodyUpright) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* go = Box("Crate", {0, 0.6f, 0});
    Rigidbody* rb = Body(go);
    rb->SetFreezeRotation(true);
    // The push acts 0.5 above the box's centre at 0.6, which would tip it over if it were free to
    // turn. Frozen, it slides along z.
    rb->AddForceAtPosition({0, 0, 30}, {0, 1.1f, 0}, ForceMode::Impulse);
    StepFixed(20);
    EXPECT_LT(Quat::Angle(go->transform()->rotation(), Quat::Identity), 0.01f);
    EXPECT_GT(go->transform()->position().z, 0.5f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushes) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* pusher = Box("Pusher", {-3, 0.5f, 0});
    Rigidbody* kin = Body(pusher, true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    // 100 steps of 0.05 move it 5 units, from x = -3 to 2. The game code moves the transform and
    // the body has to follow.
    for (int i = 0; i < 100; ++i) {
        pusher->transform()->Translate({0.05f, 0, 0}, Space::World);
        StepFixed(1);
    }
    // The crate's resistance must not show in the pusher's position, hence the narrow tolerance.
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f) << "never moved by the solver";
    EXPECT_GT(crate->transform()->position().x, 2.4f) << "pushed ahead";
    // Kinematic and back: it keeps its place and starts to fall only when dynamic.
    kin->SetIsKinematic(false);
    // Lifted clear of the floor after becoming dynamic, so that a fall can be seen.
    pusher->transform()->SetPosition({10, 5, 0});
    StepFixed(10);
    EXPECT_LT(pusher->transform()->position().y, 5.0f);
}

TEST_F(Bodies, RemovingTheBodyLeavesAStaticCollider) {
    GameObject* go = Box("Crate", {0, 5, 0});
    Body(go);
    StepFixed(5);
    float y = go->transform()->position().y;
    EXPECT_LT(y, 5.0f);
    Component::DestroyImmediate(go->GetComponent<Rigidbody>().Get());
    StepFixed(5);
    // An exact comparison: without a body nothing writes to the transform any more. The collider
    // stays where the fall had brought it and is still found by queries.
    EXPECT_EQ(go->transform()->position().y, y);
    EXPECT_TRUE(Physics::CheckSphere({0, y, 0}, 0.1f));
    EXPECT_FALSE(go->GetComponent<BoxCollider>()->attachedRigidbody());
}

// ---- scene data and determinism ----------------------------------------------------------------------

const char* kScene = R"({
  "name": "Drop",
  "objects": [
    {"id": 1, "name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"id": 2, "name": "Ramp", "position": [0, 1, 0], "rotation": [0, 0, 25],
     "components": [{"type": "BoxCollider", "fields": {"size": [6, 0.2, 3]}}]},
    {"id": 3, "name": "Crate", "position": [1.5, 4, 0.3], "rotation": [10, 20, 30],
     "components": [{"type": "BoxCollider", "fields": {"size": [0.8, 0.8, 0.8]}},
                    {"type": "Rigidbody", "fields": {"mass": 3, "angularDrag": 0.1}}]},
    {"id": 4, "name": "Ball", "position": [-1, 6, 0.2],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.4}},
                    {"type": "Rigidbody", "fields": {"mass": 1}}]},
    {"id": 5, "name": "Pill", "position": [0.5, 8, -0.2], "rotation": [80, 0, 0],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "direction": 1}},
                    {"type": "Rigidbody", "fields": {}}]},
    {"id": 6, "name": "Zone", "position": [0, 0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2], "isTrigger": true}}]}
  ]
})";

std::string WriteScene(const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::string file = dir + "/drop.json";
    std::ofstream(file) << kScene;
    return file;
}

// Loads the scene into a new Runner, plays the script over 240 frames and answers two vectors per
// object, position and then Euler angles, in the order Crate, Ball, Pill. Index 0 is therefore the
// crate's position and index 2 the ball's. The values are copied out because the Runner and its
// objects end with this function.
std::vector<Vector3> RunDrop(const std::string& dataDir, const std::string& scene, const char* script) {
    RunnerOptions o;
    o.dataFolder = dataDir;
    o.logFile = false;
    Runner r(o);
    // EXPECT and not ASSERT, as ASSERT works only in functions that return void.
    EXPECT_TRUE(r.Start(scene));
    std::string error;
    auto s = Script::Parse(script, "drop", error);
    EXPECT_TRUE(s) << error;
    r.SetScript(*s);
    r.Step(240);
    std::vector<Vector3> out;
    for (const char* name : {"Crate", "Ball", "Pill"}) {
        GameObject* go = r.world().FindByName(name);
        out.push_back(go->transform()->position());
        out.push_back(Quat::ToEuler(go->transform()->rotation()));
    }
    return out;
}

TEST_F(Bodies, SceneFileSetsTheComponents) {
    // The fixture's runner goes before the new one is made. Assigning straight to the pointer
    // would build the second while the first was still alive.
    runner.reset();
    std::string file = WriteScene(dataDir_ + "/scene");
    // The values are matched to the members of RunnerOptions by position, so a change in the order
    // of those members changes their meaning here.
    runner = std::make_unique<Runner>(RunnerOptions{"", dataDir_, 0, 0, 1.0f / 60, false, true});
    ASSERT_TRUE(runner->Start(file));
    Rigidbody* rb = runner->world().FindByName("Crate")->GetComponent<Rigidbody>().Get();
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
    auto* cap = runner->world().FindByName("Pill")->GetComponent<CapsuleCollider>().Get();
    EXPECT_EQ(cap->height(), 1.5f);
    EXPECT_TRUE(runner->world().FindByName("Zone")->GetComponent<BoxCollider>()->isTrigger());
    // A copy carries every setting.
    Ref<GameObject> copy = Instantiate(runner->world().FindByName("Crate"));
    Rigidbody* crb = copy->GetComponent<Rigidbody>().Get();
    EXPECT_EQ(crb->mass(), 3.0f);
    EXPECT_TRUE(crb->automaticCenterOfMass());
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vector3(0.8f));
}

// Plays the same scene twice and compares the bits of the floats, which is stricter than ==: even
// 0 and -0 would count as different. A tolerance would hide a small drift that grows over a longer
// run.
TEST_F(Bodies, SameSceneAndInputGiveTheSamePositionsToTheLastBit) {
    runner.reset();
    std::string file = WriteScene(dataDir_ + "/scene");
    // Includes a teleport and ten frames of pause, so both have to be repeatable too. The commands
    // lie well within the 240 frames.
    const char* script = "at 30 place Ball 0.3 5 0\nat 90 timescale 0\nat 100 timescale 1\n";
    auto a = RunDrop(dataDir_, file, script);
    auto b = RunDrop(dataDir_, file, script);
    // Checked first, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i][k]), std::bit_cast<std::uint32_t>(b[i][k])) << i << "/" << k;
    // The crate starts at y = 4. Without this, two runs in which nothing moved would pass as
    // equal.
    EXPECT_LT(a[0].y, 3.0f) << "the crate fell";
    // Leaves the fixture with a runner again and not with an empty pointer when the test body
    // ends.
    runner = std::make_unique<Runner>(RunnerOptions{"", dataDir_, 0, 0, 1.0f / 60, false, true});
}

}  // namespace
