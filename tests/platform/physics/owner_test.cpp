// The body a collider belongs to follows the hierarchy and the bodies as they change: the first live
// Rigidbody on its object or an ancestor, the nearest first. The physics world keeps that answer per
// collider between steps; each change below must be seen at the next query, the same as walking the
// hierarchy afresh (Collider::attachedRigidbody) says.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/physics_fixture.h"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

using ColliderOwner = PhysicsTest;

// The body a ray straight down onto the part reports ("" for none).
std::string BodyHitAt(GameObject* part) {
    RaycastHit hit;
    const Vector3 top = part->transform()->position() + Vector3(0, 5, 0);
    if (!Physics::Raycast(top, {0, -1, 0}, hit, 10)) return "(no hit)";
    return hit.rigidbody ? hit.rigidbody->name() : "";
}

std::string Attached(GameObject* part) {
    Ref<Rigidbody> rb = part->GetComponent<BoxCollider>()->attachedRigidbody();
    return rb ? rb->name() : "";
}

TEST_F(ColliderOwner, FollowsReparentingAndBodiesJoiningAndLeaving) {
    auto still = [this](GameObject* go) { return Body(go, /*kinematic*/ true, /*gravity*/ false); };
    GameObject* cart = Make("Cart");
    GameObject* truck = Make("Truck");
    still(truck);
    GameObject* bracket = Make("Bracket");
    bracket->transform()->SetParent(cart->transform());
    GameObject* part = Box("Part", {0, 0, 0});
    Rigidbody* cartBody = nullptr;
    Rigidbody* bracketBody = nullptr;

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* owner;
    };
    const Case cases[] = {
        {"alone", [] {}, ""},
        {"under a plain object", [&] { part->transform()->SetParent(cart->transform()); }, ""},
        {"its parent gets a body", [&] { cartBody = still(cart); }, "Cart"},
        {"moved under another body", [&] { part->transform()->SetParent(truck->transform()); }, "Truck"},
        {"moved under a plain child of a body", [&] { part->transform()->SetParent(bracket->transform()); }, "Cart"},
        {"that child gets a body of its own", [&] { bracketBody = still(bracket); }, "Bracket"},
        {"the nearer body destroyed", [&] { Component::DestroyImmediate(bracketBody); }, "Cart"},
        {"the farther body destroyed at the frame's end", [&] {
             Component::Destroy(cartBody);
             runner->Step(1);
         }, ""},
        {"a body on the part itself", [&] { still(part); }, "Part"},
        {"back to the root", [&] { part->transform()->SetParent(nullptr); }, "Part"},
    };
    for (const Case& c : cases) {
        c.change();
        runner->Step(1);
        EXPECT_EQ(Attached(part), c.owner) << c.what;
        EXPECT_EQ(BodyHitAt(part), c.owner) << c.what;
    }
}

}  // namespace
