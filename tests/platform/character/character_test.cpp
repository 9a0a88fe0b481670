/*
 * Runs a player character through the physics world and checks where it ends up. The fixture
 * builds a floor and a player with capsule, body, actor, brain, movement state and state
 * controller. A test feeds actions to the brain in place of a player's input, lets the runner
 * advance, and reads the transform and the grounded flag. Positions are compared with tolerances
 * because they come out of the simulation.
 */
#include <gtest/gtest.h>

#include "platform/character/character_actor.h"
#include "platform/character/character_brain.h"
#include "platform/character/character_state_controller.h"
#include "platform/character/normal_movement.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/probe.h"

using namespace platform;

namespace {

class Walker : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = Make("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and the capsule, 2 high,
        // stands with its centre at y = 1. The player starts at 1.2 and has to fall the rest.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        player = Make("Player");
        player->transform()->SetPosition({0, 1.2f, 0});
        auto capsule = player->AddComponent<CapsuleCollider>();
        capsule->SetHeight(2);
        capsule->SetRadius(0.4f);
        player->AddComponent<Rigidbody>();
        actor = player->AddComponent<CharacterActor>().Get();
        brain = player->AddComponent<CharacterBrain>().Get();
        walk = player->AddComponent<NormalMovement>().Get();
        controller = player->AddComponent<CharacterStateController>().Get();
        brain->SetActions({});
    }
    // Replaces the whole set of actions, which then stays in force until the next call: one call
    // keeps the character walking for as long as the runner runs. Leaving out jump releases it.
    void Hold(Vector2 move, bool jump = false) {
        CharacterActions a;
        a.movement.value = move;
        a.jump.value = a.jump.started = jump;
        brain->SetActions(a);
    }
    // Plain pointers into the Player object, filled by SetUp and valid only while that object
    // lives.
    GameObject* player = nullptr;
    CharacterActor* actor = nullptr;
    CharacterBrain* brain = nullptr;
    NormalMovement* walk = nullptr;
    CharacterStateController* controller = nullptr;
};

TEST_F(Walker, FallsOntoTheFloorAndStands) {
    runner->RunSeconds(1.0);
    EXPECT_TRUE(actor->IsGrounded());
    EXPECT_NEAR(player->transform()->position().y, 1.0f, 0.12f) << "the capsule's bottom rests on the floor top";
    EXPECT_EQ(controller->CurrentState(), walk);
}

TEST_F(Walker, WalksAlongTheMovementReferenceAndJumps) {
    runner->RunSeconds(0.5);
    Hold({0, 1});
    runner->RunSeconds(1.0);
    Vector3 p = player->transform()->position();
    EXPECT_GT(p.z, 2.5f) << "about walkSpeed metres per second forward";
    EXPECT_NEAR(p.x, 0, 0.05f);
    Hold({0, 0}, true);
    runner->RunSeconds(0.2);
    Hold({0, 0});
    // Standing height is about 1.0, so 1.3 is reached only by leaving the floor.
    EXPECT_GT(player->transform()->position().y, 1.3f);
    runner->RunSeconds(1.5);
    EXPECT_TRUE(actor->IsGrounded());
}

// A plank moved by game code (no body, its transform written each frame) carries a character standing on
// it, sideways and back; the character keeps its place on it and can walk off it.
TEST_F(Walker, GroundThatSlidesCarriesTheCharacterStandingOnIt) {
    GameObject* plank = Make("Plank");
    plank->transform()->SetPosition({0, 0.1f, 0});
    // The plank's top is at y = 0.2, its ends at z = 2.5 and -2.5, and its half width is 1.2. A
    // slide of 1.5 therefore takes it out from under a character it does not carry.
    plank->AddComponent<BoxCollider>()->SetSize({2.4f, 0.2f, 5});
    player->transform()->SetPosition({0, 1.35f, 0});
    runner->RunSeconds(0.5);
    ASSERT_TRUE(actor->IsGrounded());
    const float z0 = player->transform()->position().z;
    for (float dx : {1.5f, -1.5f}) {
        SCOPED_TRACE(dx);
        const float plankX = plank->transform()->position().x, playerX = player->transform()->position().x;
        for (int i = 0; i < 60; ++i) {
            plank->transform()->SetPosition(plank->transform()->position() + Vector3(dx / 60, 0, 0));
            runner->Step(1);
        }
        // Two more frames give the character time to take up the plank's last move before the
        // distances are compared.
        runner->Step(2);
        EXPECT_NEAR(player->transform()->position().x - playerX, plank->transform()->position().x - plankX, 0.05f);
        EXPECT_NEAR(player->transform()->position().z, z0, 0.02f);
        EXPECT_TRUE(actor->IsGrounded());
    }
    Hold({0, 1});
    runner->RunSeconds(1.0);
    Hold({0, 0});
    runner->RunSeconds(0.5);
    const float x = player->transform()->position().x;
    // The plank now moves 1 m at once, after the character has passed its end, so the character's
    // x must stay.
    plank->transform()->SetPosition(plank->transform()->position() + Vector3(1, 0, 0));
    runner->RunSeconds(0.5);
    EXPECT_GT(player->transform()->position().z, 2.6f) << "walked off the plank";
    EXPECT_NEAR(player->transform()->position().x, x, 0.02f) << "ground it no longer stands on does not carry it";
}

TEST_F(Walker, AnOutsideTurnIsTheCharactersTurn) {
    runner->RunSeconds(0.5);
    // The target is at the player's own height, so the turn is a pure yaw towards +x without any
    // tilt.
    player->transform()->LookAt(Vector3(10, player->transform()->position().y, 0));
    Hold({0, 1});
    runner->RunSeconds(0.5);
    EXPECT_GT(player->transform()->position().x, 0.8f) << "forward now points along +x";
}

}  // namespace
