#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/probe.h"

using namespace platform;

namespace {

using Carried = testsupport::EngineTest;

// An item held on a moving body's hold point (a dynamic body with gravity off, as the adventure's items
// are while carried) goes along with its carrier, whether the carrier moves by physics or by game code.
TEST_F(Carried, ADynamicBodyOnAMovingCarriersHoldPointGoesAlong) {
    GameObject* carrier = Make("Carrier");
    carrier->AddComponent<CapsuleCollider>();
    auto body = carrier->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    GameObject* hold = Make("Hold");
    hold->transform()->SetParent(carrier->transform(), false);
    hold->transform()->SetLocalPosition({0, 0.5f, 1.5f});
    GameObject* item = Make("Item");
    item->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto itemBody = item->AddComponent<Rigidbody>();
    itemBody->SetUseGravity(false);
    item->transform()->SetParent(hold->transform(), false);

    body->SetVelocity({2, 0, 0});
    runner->RunSeconds(1.0);
    EXPECT_NEAR(carrier->transform()->position().x, 2.0f, 0.1f);
    EXPECT_NEAR(Vec3::Distance(item->transform()->position(), hold->transform()->position()), 0, 0.02f)
        << "the item stays on the hold point while its carrier moves by physics";

    body->SetVelocity({0, 0, 0});
    carrier->transform()->SetPosition({-5, 0, 0});
    runner->Step(3);
    EXPECT_NEAR(Vec3::Distance(item->transform()->position(), hold->transform()->position()), 0, 0.02f)
        << "and when game code moves the carrier";
    EXPECT_NEAR(Vec3::Distance(itemBody->position(), item->transform()->position()), 0, 0.02f);
}

}  // namespace
