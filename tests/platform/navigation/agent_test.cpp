/*
 * Checks how an agent finds its way and walks it on a floor split by a wall. The fixture builds
 * the walkable floor, the obstacle and the agent; the tests set a destination, step the runner and
 * look at position, velocity and hasPath. A true answer from SetDestination means that the agent
 * took the target, a false one that its earlier way stands. No test bakes the mesh itself.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "support/probe.h"

using namespace platform;

namespace {

class Navigation : public testsupport::EngineTest {
protected:
    // A 20 × 20 floor with a wall across its middle that leaves a gap at the far end (x > 6).
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = Make("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        // Centred at y = -0.5 and 1 high, so its top is at y = 0, where the agent walks. It
        // reaches from -10 to 10 in x and z.
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        floor->AddComponent<NavMeshWalkable>();
        GameObject* wall = Make("Wall");
        wall->transform()->SetPosition({-2, 1, 0});
        // 16 wide around x = -2, so it spans -10 to 6 and leaves the gap from 6 to 10. It is 0.5
        // thick, from z = -0.25 to 0.25.
        wall->AddComponent<BoxCollider>()->SetSize({16, 2, 0.5f});
        wall->AddComponent<NavMeshWalkable>()->obstacle = true;
        enemy = Make("Enemy");
        enemy->transform()->SetPosition({-6, 0, -5});
        agent = enemy->AddComponent<NavMeshAgent>().Get();
    }
    GameObject* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(Navigation, AgentWalksAroundTheWallToAReachablePoint) {
    const Vector3 target(-6, 0, 5);
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(NavMesh::IsBaked());
    // Past the wall's end at (6, 0) the way takes about 13 units there and 13 back, some 26 in
    // all, well over the limit.
    EXPECT_GT(agent->remainingDistance(), 20.0f) << "the way round the wall's end, not the 10 straight across";
    float closestToWall = 1e9f;
    // At most 1200 frames, or 20 s, so a stuck agent fails the test and does not hang it.
    for (int i = 0; i < 60 * 20 && agent->hasPath(); ++i) {
        runner->Step(1);
        Vector3 p = enemy->transform()->position();
        // Samples beyond x = 5.5 are left out, as the agent has to cross z = 0 when it rounds the
        // wall's end.
        if (p.x < 5.5f) closestToWall = std::min(closestToWall, std::abs(p.z));
    }
    EXPECT_FALSE(agent->hasPath());
    Vector3 end = enemy->transform()->position();
    EXPECT_LT(Vec3::Distance(Vector3(end.x, 0, end.z), target), 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 0.15f) << "on the floor (to the mesh's cell height)";
    EXPECT_GT(closestToWall, 0.25f) << "never through the wall";
    EXPECT_EQ(agent->velocity(), Vector3(0));
}

TEST_F(Navigation, MovesAtItsSpeedOnGameTimeAndFacesItsWay) {
    agent->speed = 2;
    // High enough to reach full speed within the first frame (1000 / 60 is about 16.7), so one
    // second at speed 2 covers 2 units, from x = -6 to -4.
    agent->acceleration = 1000;
    ASSERT_TRUE(agent->SetDestination({4, 0, -5}));
    runner->Step(60);
    EXPECT_NEAR(enemy->transform()->position().x, -6 + 2.0f, 0.1f);
    EXPECT_NEAR(Vec3::Magnitude(agent->velocity()), 2.0f, 1e-3f);
    EXPECT_LT(Quat::Angle(enemy->transform()->rotation(), Quat::LookRotation(Vec3::Right)), 1.0f);
    // Paused: it stands, though its destination is kept.
    Time::SetTimeScale(0);
    Vector3 before = enemy->transform()->position();
    runner->Step(30);
    EXPECT_EQ(enemy->transform()->position(), before);
    EXPECT_TRUE(agent->hasPath());
    Time::SetTimeScale(1);
}

TEST_F(Navigation, RefusesAPointOffTheMeshAndKeepsItsWay) {
    ASSERT_TRUE(agent->SetDestination({6, 0, -5}));
    EXPECT_FALSE(agent->SetDestination({60, 0, 60}));
    EXPECT_FALSE(agent->SetDestination({0, 30, 0})) << "far above the floor";
    EXPECT_TRUE(agent->hasPath());
    // The refused calls left the first target in place.
    EXPECT_NEAR(agent->destination().x, 6, 1e-3f);
}

TEST_F(Navigation, AnAgentOffTheMeshRefusesSilently) {
    enemy->transform()->SetPosition({50, 0, 50});
    EXPECT_FALSE(agent->SetDestination({0, 0, -5}));
    EXPECT_FALSE(agent->isOnNavMesh());
    runner->Step(10);
    EXPECT_EQ(enemy->transform()->position(), Vector3(50, 0, 50));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0u);
}

TEST_F(Navigation, ADestinationAtItsOwnPlaceStopsIt) {
    ASSERT_TRUE(agent->SetDestination({6, 0, -5}));
    runner->Step(30);
    Vector3 here = enemy->transform()->position();
    EXPECT_GT(here.x, -5.5f);
    // The target is the agent's own position: it is accepted, and the agent loses its speed within
    // a frame without coasting on.
    ASSERT_TRUE(agent->SetDestination(here));
    runner->Step(1);
    Vector3 stopped = enemy->transform()->position();
    EXPECT_LT(Vec3::Distance(stopped, here), 1e-3f);
    runner->Step(30);
    EXPECT_EQ(enemy->transform()->position(), stopped);
    EXPECT_EQ(agent->velocity(), Vector3(0));
}

TEST_F(Navigation, StopsWithinItsStoppingDistanceAndFollowsAMovedObject) {
    agent->stoppingDistance = 2;
    ASSERT_TRUE(agent->SetDestination({0, 0, -5}));
    runner->Step(60 * 5);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Vec3::Distance(enemy->transform()->position(), {0, 0, -5}), 2.0f, 0.1f);
    // Moved by game code (a teleport): it walks on from the new place.
    enemy->transform()->SetPosition({6, 0, 6});
    ASSERT_TRUE(agent->SetDestination({6, 0, 2}));
    runner->Step(60 * 3);
    // Starts at z = 6 for a target at z = 2 and stops 2 units short, at z = 4.
    EXPECT_NEAR(enemy->transform()->position().z, 4.0f, 0.1f);
}

TEST_F(Navigation, SceneWithoutWalkableObjectsHasNoMesh) {
    // Disabling both components leaves nothing to build a mesh from.
    for (GameObject* go : {runner->world().FindByName("Floor"), runner->world().FindByName("Wall")})
        go->GetComponent<NavMeshWalkable>()->SetEnabled(false);
    EXPECT_FALSE(NavMesh::IsBaked());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    runner->world().FindByName("Floor")->GetComponent<NavMeshWalkable>()->SetEnabled(true);
    // The wall's component is still disabled, so the point where the wall stands can be reached.
    // The mesh follows the change without a Step in between.
    EXPECT_TRUE(agent->SetDestination({0, 0, 0}));
}

}  // namespace
