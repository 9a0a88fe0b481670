#include <gtest/gtest.h>

#include "platform/character/character_actions.h"
#include "platform/character/character_actor.h"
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
    void Hold(Vector2 move, bool jump = false) {
        CharacterActions a;
        a.movement.value = move;
        a.jump.value = a.jump.Started = jump;
        brain->SetActions(a);
    }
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
    EXPECT_GT(player->transform()->position().y, 1.3f);
    runner->RunSeconds(1.5);
    EXPECT_TRUE(actor->IsGrounded());
}

TEST_F(Walker, AnOutsideTurnIsTheCharactersTurn) {
    runner->RunSeconds(0.5);
    player->transform()->LookAt(Vector3(10, player->transform()->position().y, 0));
    Hold({0, 1});
    runner->RunSeconds(0.5);
    EXPECT_GT(player->transform()->position().x, 0.8f) << "forward now points along +x";
}

}  // namespace
