/*
 * Checks what rays, sphere checks and sphere overlaps report for small scenes placed by hand near
 * the origin. Each test builds its boxes and bodies through the shared fixture, then queries the
 * world, often without running a step in between, so a query has to take in earlier changes by
 * itself. Two tests go the longer way round: a parsed input script presses the mouse, a behaviour
 * casts the ray during its update, and the names it gathered are compared afterwards. Expected
 * distances follow from box centres and half sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/settings.h"
#include "platform/core/time.h"
#include "platform/geometry/mesh.h"
#include "platform/input/input.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/camera.h"
#include "platform/runtime/script.h"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

using Queries = PhysicsTest;

// Taps cast a ray from the main camera, as the player controller does, and note the hit object.
class Tapper : public MonoBehaviour {
public:
    // Static, so it outlives the component and the test; each test that adds a Tapper clears it
    // first.
    static inline std::vector<std::string> hits;
    void Update() override {
        // Acts only in the frame the button goes down, so one tap adds at most one name however
        // many frames run.
        if (!Input::GetMouseButtonDown(0)) return;
        RaycastHit hit;
        if (Physics::Raycast(Camera::main()->ScreenPointToRay(Input::mousePosition()), hit, 100.0f))
            hits.push_back(hit.transform()->gameObject()->name());
    }
};

// The grip has the collider and its parent the body, so the expected name "Remote" shows that a
// hit's transform is the body's, not the collider's.
TEST_F(Queries, TapRayThroughScreenPointReportsNearestBodysObject) {
    Tapper::hits.clear();
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    Add<Tapper>(cam);
    // An item whose collider sits on a child, in front of a wall; both straight ahead of the camera.
    GameObject* item = Make("Remote");
    item->transform()->SetPosition({0, 0, 0});
    Body(item, false, false);
    GameObject* grip = Box("Grip", {0, 0, 0});
    grip->transform()->SetParent(item->transform());
    Box("Wall", {0, 0, 5}, {10, 10, 1});
    GameObject* side = Box("Side", {3, 0, 0});

    std::string error;
    auto script = Script::Parse("at 1 tap-object Grip\nat 3 tap-object Side\nat 5 tap 0 0\n", "taps", error);
    // Stops here on a parse failure, because the script is dereferenced just below.
    ASSERT_TRUE(script) << error;
    runner->SetScript(*script);
    // Seven frames take the run past the last tap, at 5.
    runner->Step(7);
    // The grip's hit names the body's object; the screen corner (0, 0) sees nothing within 100.
    EXPECT_EQ(Tapper::hits, (std::vector<std::string>{"Remote", "Side"}));
    (void)side;
}

// The box is centred at z 60 with size 1, so its near face is at 59.5: beyond a ray of 50, within
// one of 100.
TEST_F(Queries, RayLengthLimitsTheHit) {
    Box("Far", {0, 0, 60});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vec3::Forward, hit, 50.0f));
    EXPECT_FALSE(hit.collider);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vec3::Forward, hit, 100.0f));
    EXPECT_EQ(hit.collider->name(), "Far");
    EXPECT_NEAR(hit.distance, 59.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 59.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.transform()->gameObject()->name(), "Far") << "no body: the collider's own object";
}

// Three boxes stand in line at z 2, 4 and 6, so the name reported is that of the nearest one whose
// layer is in the mask. The default mask passes over the box on layer 2 and stops at the one at z
// 4.
TEST_F(Queries, MasksAndDefaultRayLayers) {
    GameObject* ignored = Box("Ignored", {0, 0, 2});
    ignored->SetLayer(2);  // "Ignore Raycast"
    GameObject* top = Box("Layer31", {0, 0, 4});
    top->SetLayer(31);
    Box("Default", {0, 0, 6});

    struct Case {
        std::uint32_t mask;
        const char* expect;
    };
    const Case cases[] = {
        {kDefaultRaycastLayers, "Layer31"},
        {kAllLayers, "Ignored"},
        {LayerBit(0), "Default"},
        // A layer looked up by a name that does not exist is −1: its bit is layer 31's.
        {LayerBit(LayerMask::NameToLayer("No Such Layer")), "Layer31"},
        {LayerBit(2) | LayerBit(0), "Ignored"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vec3::Forward, hit, 100.0f, c.mask)) << c.expect;
        EXPECT_EQ(hit.collider->name(), c.expect) << "mask " << c.mask;
    }
    RaycastHit hit;
    // None of the boxes is on layer 5, so the ray passes through all three.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vec3::Forward, hit, 100.0f, LayerBit(5)));
}

// No step runs between the layer change and the checks, so the queries themselves must notice it.
TEST_F(Queries, LayerChangeIsSeenByTheNextQueryAtOnce) {
    GameObject* box = Box("Box", {0, 0, 3});
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.1f, LayerBit(0)));
    box->SetLayer(9);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.1f, LayerBit(0)));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.1f, LayerBit(9)));
}

TEST_F(Queries, RayStartingInsideAColliderDoesNotReportIt) {
    // The first-person camera sits inside the player's own capsule.
    GameObject* player = Make("Player");
    auto capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    Body(player, true);
    // A second collider around the ray's start, this one without a body: the rule does not depend
    // on having one.
    GameObject* shell = Make("Shell");
    shell->AddComponent<SphereCollider>()->SetRadius(1.5f);
    Box("Item", {0, 0, 5});
    RaycastHit hit;
    // The start lies within both the capsule and the shell, and the ray leaves each without a hit
    // before reaching the item.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.5f, 0), Vec3::Forward, hit, 100.0f));
    EXPECT_EQ(hit.collider->name(), "Item");
}

TEST_F(Queries, TriggersAreHitAsTheSettingAndTheCallSay) {
    Box("Zone", {0, 0, 2}, {1, 1, 1}, true);
    Box("Solid", {0, 0, 4});
    // Gives the name of the first collider hit, or "-" for a miss, so that a failure prints
    // something readable.
    auto first = [](QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast(Vector3(0, 0, 0), Vec3::Forward, hit, 100.0f, kDefaultRaycastLayers, q)
                   ? hit.collider->name()
                   : std::string("-");
    };
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Zone");
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "Solid");
    ProjectSettings::Get().queriesHitTriggers = false;
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Solid");
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "Zone");
    // With no trigger argument the sphere check follows the setting too: it sits at the zone's
    // centre and still finds nothing.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 2}, 0.2f));
}

TEST_F(Queries, ZeroOrBrokenRaysHitNothing) {
    Box("Box", {0, 0, 0}, {10, 10, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -20), Vector3(0, 0, 0), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -20), Vector3(NAN, 0, 1), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -20), Vec3::Forward, hit, 0.0f));
    // The same start and direction as the zero-length ray above, so only the length made that one
    // miss.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, -20), Vec3::Forward, hit)) << "unbounded length";
}

TEST_F(Queries, SphereCheckMeetsTheRadiusAndTheMask) {
    Box("Box", {0, 0, 0});                  // faces at ±0.5
    GameObject* ball = Make("Ball");
    ball->transform()->SetPosition({10, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    ball->SetLayer(8);
    struct Case {
        Vector3 at;
        float r;
        std::uint32_t mask;
        bool expect;
    };
    // The box's face at 0.5 is 1.5 away from x 2, so radius 1.45 falls short and 1.55 reaches it.
    // In the last case the ball's centre is 2.2 away, more than 1 + 1.1.
    const Case cases[] = {
        {{2, 0, 0}, 1.45f, kAllLayers, false},
        {{2, 0, 0}, 1.55f, kAllLayers, true},
        {{0, 0, 0}, 0.1f, kAllLayers, true},  // wholly inside the box
        {{11.95f, 0, 0}, 1.0f, kAllLayers, true},  // the ball's radius counts too: 1.95 < 1 + 1
        {{11.95f, 0, 0}, 1.0f, LayerBit(0), false},
        {{11.95f, 0, 0}, 1.0f, LayerBit(8), true},
        {{12.2f, 0, 0}, 1.1f, LayerBit(8), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::CheckSphere(c.at, c.r, c.mask), c.expect) << c.at.x << " r " << c.r << " mask " << c.mask;
}

// Hidden and Off lie within the sphere but are inactive or disabled, and Outside is too far away,
// so none of them is listed.
TEST_F(Queries, OverlapListsCollidersInCreationOrderOncePerCollider) {
    GameObject* a = Box("A", {1, 0, 0});
    GameObject* crate = Make("Crate");  // a body with two colliders, both inside
    crate->transform()->SetPosition({-1, 0, 0});
    Body(crate, true);
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<SphereCollider>()->SetRadius(0.3f);
    GameObject* b = Box("B", {0, 1, 0});
    GameObject* hidden = Box("Hidden", {0, 0, 0});
    hidden->SetActive(false);
    GameObject* off = Box("Off", {0, -1, 0});
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Outside", {20, 0, 0});
    // The lowest in the list moves last: the order stays that of creation, not of distance or motion.
    a->transform()->SetPosition({0.5f, 0, 0});

    auto hits = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    std::vector<std::string> names;
    // Both of the crate's colliders carry its name, so the suffix is what tells them apart and
    // shows their order.
    for (auto& c : hits) names.push_back(c->name() + (dynamic_cast<SphereCollider*>(c.TryGet()) ? "(sphere)" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Crate", "Crate(sphere)", "B"}));
    EXPECT_EQ(hits[1]->attachedRigidbody(), hits[2]->attachedRigidbody());
    (void)b;
}

// At time scale zero the queries cannot lean on simulated time to bring colliders up to date with
// their transforms.
TEST_F(Queries, QueriesSeeMovesAndWorkAtTimeScaleZero) {
    Time::SetTimeScale(0);
    GameObject* box = Box("Box", {0, 0, 0});
    runner->Step(1);
    box->transform()->SetPosition({0, 5, 0});
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.2f));
    EXPECT_TRUE(Physics::CheckSphere({0, 5, 0}, 0.2f));
    // A parent's move carries the child collider with it.
    GameObject* parent = Make("Parent");
    // The parent is still at the origin, so the box stays at (0, 5, 0) and then moves by the
    // parent's 3 along x.
    box->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({3, 0, 0});
    EXPECT_TRUE(Physics::CheckSphere({3, 5, 0}, 0.2f));
    // Sizes and scale follow at once as well.
    box->GetComponent<BoxCollider>()->SetSize({4, 1, 1});
    // Size 4 around x 3 reaches x 5, which takes in the sphere at 4.8. Halving the scale pulls the
    // edge back to 4, short of the sphere's near side at 4.6.
    EXPECT_TRUE(Physics::CheckSphere({4.8f, 5, 0}, 0.2f));
    box->transform()->SetLocalScale({0.5f, 1, 1});
    EXPECT_FALSE(Physics::CheckSphere({4.8f, 5, 0}, 0.2f));
    Time::SetTimeScale(1);
}

// A point is inside the triangle while x + y is below its side length: 0.2 + 0.2 is under 1, 0.8 +
// 0.8 = 1.6 is not. Once the side is 2, the same ray hits.
TEST_F(Queries, ConvexMeshColliderFromAFlatTriangle) {
    auto mesh = Mesh::Create("Splinter");
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The triangle is listed in both windings, giving the flat shape a face on each side.
    mesh->triangles = {0, 1, 2, 2, 1, 0};
    GameObject* s = Make("Glass Splinter");
    s->transform()->SetPosition({0, 0, 3});
    s->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 0.2f, 0), Vec3::Forward, hit, 10.0f));
    EXPECT_EQ(hit.collider->name(), "Glass Splinter");
    EXPECT_NEAR(hit.distance, 3.0f, 0.05f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.8f, 0.8f, 0), Vec3::Forward, hit, 10.0f)) << "outside the triangle";
    // A changed mesh is picked up through its version.
    mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    // The vertices were written directly to the field, so this call is what announces the change
    // to the collider.
    mesh->MarkChanged();
    EXPECT_TRUE(Physics::Raycast(Vector3(0.8f, 0.8f, 0), Vec3::Forward, hit, 10.0f));
}

// The scene has no camera, so the tap's update ends in a logged error before a name is added.
// Three frames run but only one has the press, hence exactly one error.
TEST_F(Queries, MainCameraMissingStopsTheTapStepWithAnError) {
    Tapper::hits.clear();
    GameObject* host = Make("Host");
    Add<Tapper>(host);
    std::string error;
    auto script = Script::Parse("at 1 tap 10 10\n", "taps", error);
    runner->SetScript(*script);
    runner->Step(3);
    EXPECT_TRUE(Tapper::hits.empty());
    EXPECT_EQ(Errors("No main camera"), 1u);
}

}  // namespace
