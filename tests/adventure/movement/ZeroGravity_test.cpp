#include <gtest/gtest.h>

#include "adventure/movement/ZeroGravity.h"
#include "platform/character/character_actions.h"
#include "platform/character/character_actor.h"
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
    EXPECT_FALSE(actor->UseRootMotion);
    EXPECT_FALSE(actor->IsGrounded());
}

TEST_F(Floating, JumpWinsOverCrouchAndNeitherLeavesTheVerticalVelocity) {
    // The planar step also eases the whole velocity toward the movement target; keep it still here.
    zg->deceleration = 0;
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

#include "platform/character/normal_movement.h"
#include "platform/character/state_zone.h"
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

}  // namespace
