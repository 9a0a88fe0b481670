// Small fast bodies and thin static geometry: glass splinters (flat convex triangles) dropped from a
// height, spinning, must come to rest on a thin floor rather than pass through it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "platform/geometry/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody.h"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

using Continuous = PhysicsTest;

class Splinters : public Continuous {
protected:
    // A splinter as the breakable window makes one: a triangle with its first corner at the object's
    // origin, a convex mesh collider on it, a body with gravity and its centre of mass at the centroid.
    GameObject* Splinter(int i, const Vector3& at, const Vector3& a, const Vector3& b, float scale) {
        GameObject* go = Make("Splinter " + std::to_string(i));
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({scale, scale, 1});
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, a, b});
        mesh->SetTriangles({0, 1, 2, 2, 1, 0});
        auto collider = go->AddComponent<MeshCollider>();
        collider->SetSharedMesh(mesh);
        collider->SetConvex(true);
        auto body = go->AddComponent<Rigidbody>();
        body->SetCenterOfMass((a + b) / 3.0f);
        return go;
    }

    // Drops `count` splinters from `height` over a floor `thickness` thick whose top is at y 0, each
    // turned and spun at random (a fixed seed) as a breaking pane spins its pieces, and returns how many
    // end with their centre below the floor's top (in it or through it).
    std::vector<Rigidbody*> bodies;

    int DropAndCountFallenThrough(int count, float height, float thickness, float cellSize) {
        Box("Floor", {0, -thickness / 2, 0}, {40, thickness, 40});
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> u(0, 1);
        for (int i = 0; i < count; ++i) {
            Vector3 a{cellSize * (0.5f + u(rng)), cellSize * (u(rng) - 0.5f), 0};
            Vector3 b{cellSize * (u(rng) - 0.5f), cellSize * (0.5f + u(rng)), 0};
            Vector3 at{(i % 10) * 1.5f - 7, height + (i / 10) * 0.3f, (i / 10) * 1.5f - 7};
            GameObject* go = Splinter(i, at, a, b, 2);
            go->transform()->SetRotation(Quat::Euler(u(rng) * 360, u(rng) * 360, u(rng) * 360));
            bodies.push_back(go->GetComponent<Rigidbody>().Get());
        }
        StepFixed(1);
        for (Rigidbody* rb : bodies)
            rb->AddTorque({(u(rng) - 0.5f) * 100, (u(rng) - 0.5f) * 100, (u(rng) - 0.5f) * 100});
        StepFixed(250);  // five seconds: long enough to land and settle
        int below = 0;
        for (Rigidbody* rb : bodies)
            if (rb->worldCenterOfMass().y < 0) ++below;
        return below;
    }
};

TEST_F(Splinters, NoneOfAHundredPassesThroughAThinFloor) {
    EXPECT_EQ(DropAndCountFallenThrough(100, 4.0f, 0.2f, 0.2f), 0);
}

// Landed spinning, they do not go on turning like tops: a few seconds later every one lies still.
TEST_F(Splinters, TheyComeToRestRatherThanSpinOnTheFloor) {
    ASSERT_EQ(DropAndCountFallenThrough(100, 4.0f, 0.2f, 0.2f), 0);
    StepFixed(150);
    for (Rigidbody* rb : bodies) {
        EXPECT_LT(Vec3::Magnitude(rb->angularVelocity()), 0.1f) << rb->name();
        EXPECT_LT(Vec3::Magnitude(rb->velocity()), 0.05f) << rb->name();
        EXPECT_LT(rb->worldCenterOfMass().y, 0.3f) << rb->name();
    }
}

TEST_F(Splinters, TinyOnesFromHigherUpStayOnTheFloorToo) {
    EXPECT_EQ(DropAndCountFallenThrough(100, 10.0f, 0.2f, 0.05f), 0);
}

// A small fast ball thrown at a thin wall stops at it instead of tunnelling.
TEST_F(Continuous, AFastSmallBallDoesNotTunnelThroughAThinWall) {
    Box("Wall", {5, 1, 0}, {0.1f, 4, 4});
    GameObject* ball = Make("Ball");
    ball->transform()->SetPosition({0, 1, 0});
    auto sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.05f);
    Rigidbody* rb = Body(ball, false, false);
    StepFixed(1);
    rb->SetVelocity({60, 0, 0});  // 1.2 m a step against a wall 0.1 m thick
    StepFixed(30);
    EXPECT_LT(ball->transform()->position().x, 5.0f);
}

// Large slow bodies keep behaving as before: a crate lands and rests on the floor.
TEST_F(Continuous, ALargeBodyStillRestsOnTheFloor) {
    Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    GameObject* crate = Box("Crate", {0, 3, 0});
    Body(crate);
    StepFixed(200);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
}

}  // namespace
