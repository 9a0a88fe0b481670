#include <gtest/gtest.h>

#include "adventure/movement/zero_gravity.h"
#include "platform/character/character_actor.h"
#include "platform/character/character_brain.h"
#include "platform/character/character_state_controller.h"
#include "support/probe.h"

using namespace platform;

namespace {

// The state driven by hand: no body, so only the state's own arithmetic moves the actor's values.
class Floating : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = Make("Player");
        actor = go->AddComponent<CharacterActor>().Get();
        brain = go->AddComponent<CharacterBrain>().Get();
        zg = go->AddComponent<ZeroGravity>().Get();
        controller = go->AddComponent<CharacterStateController>().Get();
        brain->SetActions({});
        runner->Step(1);  // the controller starts in its first state
    }
    void Set(bool jump, bool crouch, float pitch = 0, float roll = 0) {
        CharacterActions a;
        a.jump.value = jump;
        a.crouch.value = crouch;
        a.pitch.value = pitch;
        a.roll.value = roll;
        brain->SetActions(a);
    }
    CharacterActor* actor = nullptr;
    CharacterBrain* brain = nullptr;
    ZeroGravity* zg = nullptr;
    CharacterStateController* controller = nullptr;
};

TEST_F(Floating, EnterSwitchesTheActorToNeverGrounded) {
    EXPECT_EQ(controller->CurrentState(), zg);
    EXPECT_TRUE(actor->alwaysNotGrounded);
    EXPECT_FALSE(actor->constraintRotation);
    EXPECT_FALSE(actor->useRootMotion);
    EXPECT_FALSE(actor->IsGrounded());
}

TEST_F(Floating, JumpWinsOverCrouchAndNeitherLeavesTheVerticalVelocity) {
    Set(true, true);
    zg->UpdateBehaviour(0.1f);
    // Toward up × 10 at 20 per second squared: 2 in 0.1 s.
    EXPECT_NEAR(actor->verticalVelocity().y, 2.0f, 1e-4f);
    Set(false, true);
    zg->UpdateBehaviour(0.1f);
    EXPECT_NEAR(actor->verticalVelocity().y, 0.0f, 1e-4f);
    actor->SetVerticalVelocity({0, 3, 0});
    Set(false, false);
    zg->UpdateBehaviour(0.1f);
    EXPECT_NEAR(actor->verticalVelocity().y, 3.0f, 1e-4f) << "without jump or crouch the vertical velocity stays";
}

TEST_F(Floating, VelocityEasesAtDecelerationWithoutInput) {
    actor->SetVelocity({0, 0, 5});
    Set(false, false);
    zg->UpdateBehaviour(0.1f);
    EXPECT_NEAR(actor->velocity().z, 3.0f, 1e-4f) << "20 per second squared toward zero";
}

TEST_F(Floating, ThePlanarEasingLeavesTheVerticalVelocityToThePush) {
    // Moving forward while drifting up, with neither jump nor crouch: the planar part eases toward
    // forward × 10 at 20 per second squared, and the upward drift is not eased away with it.
    actor->SetVelocity({0, 3, 0});
    CharacterActions a;
    a.movement.value = {0, 1};
    brain->SetActions(a);
    runner->Step(1);  // the controller's movement reference takes the input
    actor->SetVelocity({0, 3, 0});
    zg->UpdateBehaviour(0.1f);
    EXPECT_NEAR(actor->velocity().y, 3.0f, 1e-4f);
    EXPECT_NEAR(actor->velocity().z, 2.0f, 1e-3f);
}

TEST_F(Floating, PitchAndRollTurnTheTargetUpWhichTheUpFollows) {
    Set(false, false, 0.5f, 0);  // 90 degrees per second of pitch
    zg->UpdateBehaviour(0.05f);  // target turned 4.5 degrees; up follows a quarter of the way
    float tilted = Quat::Angle(Quat::FromToRotation(Vec3::Up, actor->up()), Quat::Identity);
    EXPECT_GT(tilted, 0.5f);
    EXPECT_LT(tilted, 4.5f);
    // A step of 0.2 s or more makes t = 1: up jumps straight onto its target.
    Set(false, false, 0, 0);
    zg->UpdateBehaviour(0.25f);
    Vector3 upAfter = actor->up();
    zg->UpdateBehaviour(0.25f);
    EXPECT_NEAR(Vec3::Distance(actor->up(), upAfter), 0, 1e-4f) << "already on the target";
    // Roll has the opposite default sign from pitch; invertRoll flips it.
    Vector3 before = actor->up();
    Set(false, false, 0, 1);
    zg->UpdateBehaviour(0.25f);
    Vector3 rolled = actor->up();
    EXPECT_GT(Vec3::Distance(rolled, before), 0.5f);
}

}  // namespace

#include "platform/character/character_state_zone.h"
#include "platform/character/normal_movement.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// A trigger zone of the scene hands the walking character to the floating state and back.
using StateZones = testsupport::EngineTest;

TEST_F(StateZones, AZoneSwitchesTheCharacterIntoZeroGravityAndBack) {
    GameObject* zone = Make("Zone");
    zone->transform()->SetPosition({0, 0, 5});
    auto box = zone->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 2});
    box->SetIsTrigger(true);
    zone->AddComponent<CharacterStateZone>();

    GameObject* player = Make("Player");
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>();
    auto actor = player->AddComponent<CharacterActor>();
    player->AddComponent<CharacterBrain>()->SetActions({});
    auto walk = player->AddComponent<NormalMovement>();
    auto zg = player->AddComponent<ZeroGravity>();
    auto controller = player->AddComponent<CharacterStateController>();
    controller->initialState = walk;
    runner->Step(2);
    EXPECT_EQ(controller->CurrentState(), walk.TryGet());
    player->transform()->SetPosition({0, 0, 5});
    runner->Step(4);
    EXPECT_EQ(controller->CurrentState(), zg.TryGet());
    EXPECT_TRUE(actor->alwaysNotGrounded);
    player->transform()->SetPosition({0, 0, 20});
    runner->Step(4);
    EXPECT_EQ(controller->CurrentState(), walk.TryGet());
}

// A floating body with the default rates: holding jump pushes it up along its up axis. The planar easing
// must not eat the push (it did when it eased the whole velocity: 0.2 m in half a second).
TEST_F(StateZones, HoldingJumpInZeroGravityRaisesTheBody) {
    GameObject* player = Make("Player");
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>();
    player->AddComponent<CharacterActor>();
    auto brain = player->AddComponent<CharacterBrain>();
    brain->SetActions({});
    auto zg = player->AddComponent<ZeroGravity>();
    player->AddComponent<CharacterStateController>()->initialState = zg;
    runner->Step(2);
    float y0 = player->transform()->position().y;
    CharacterActions a;
    a.jump.value = true;
    brain->SetActions(a);
    runner->Step(30);
    float rise = player->transform()->position().y - y0;
    // Toward 10 units per second at 20 per second squared: about 2.5 m in 0.5 s of steady push.
    EXPECT_GT(rise, 1.5f);
    EXPECT_LT(rise, 3.0f);
    EXPECT_NEAR(Vec3::Magnitude(player->GetComponent<CharacterActor>()->planarVelocity()), 0, 1e-3f);
}

}  // namespace
