// The same reactions driven by the physics world: a carried item brought into a receiver's trigger,
// the player's body walking into the finish, and the spheres the remote sets spinning.
#include <gtest/gtest.h>

#include "adventure/player/pc_usb.h"
#include "adventure/player/character_controls.h"
#include "platform/core/time.h"
#include "play_scene.h"

using namespace platform;

namespace {

// No handler is called directly in these tests: reactions have to come out of stepping the world,
// with objects moved a little per frame so that they do not jump across a trigger.
class Contacts : public advtest::PlaySceneTest {
protected:
    // Moves the camera (and so the hold point) a little each frame toward `to`.
    void WalkCameraTo(const Vector3& to, int frames) {
        // The start is read once, so each frame is a fixed fraction of the whole way and the last
        // one, i == frames, lands exactly on `to`. Forty frames over 7 units make 0.175 per frame.
        Vector3 from = camera->transform()->position();
        for (int i = 1; i <= frames; ++i) {
            camera->transform()->SetPosition(Vec3::Lerp(from, to, static_cast<float>(i) / frames));
            runner->Step(1);
        }
    }
};

TEST_F(Contacts, ACarriedStickBroughtIntoThePcIsTaken) {
    GameObject* pc = Make("Pc");
    pc->transform()->SetPosition({0, 1.2f, 8});
    pc->AddComponent<BoxCollider>()->SetIsTrigger(true);
    AddSound(pc);
    for (int i = 0; i < 2; ++i) {
        GameObject* c = Make("Screen" + std::to_string(i));
        c->transform()->SetParent(pc->transform(), false);
        c->SetActive(false);
    }
    pc->AddComponent<PcUsb>();
    GameObject* usb = MakeItem("Usb", "Usb", {0, 1.6f, 4});
    usb->GetComponent<PickUpController>()->PickUpCake();
    ASSERT_TRUE(Held(usb));
    runner->Step(5);
    EXPECT_TRUE(usb->activeSelf()) << "not there yet";
    // The hold point is offset by (0.3, -0.4, 1.0) from the unrotated camera, so this target puts
    // it at (0, 1.2, 8), exactly on the Pc.
    WalkCameraTo({-0.3f, 1.6f, 7}, 40);
    runner->Step(3);
    EXPECT_FALSE(usb->activeSelf());
    EXPECT_TRUE(pc->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(pc->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(advtest::PlaysOn("Pc"), 1);
}

TEST_F(Contacts, ThePlayersChildColliderReachingTheFinishShowsTheWinPanel) {
    GameObject* player = Make("Player");
    auto body = player->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the player down and only the Translate below moves it.
    // The body is on the parent, which is how a contact of the child's capsule reaches the
    // component there.
    body->SetIsKinematic(true);
    GameObject* feet = Make("Feet");
    feet->transform()->SetParent(player->transform(), false);
    feet->AddComponent<CapsuleCollider>();
    GameObject* win = Make("Winpanel");
    win->SetActive(false);
    auto controls = player->AddComponent<characterControls>();
    controls->Winpanel = Ref<GameObject>(win);

    GameObject* finish = Make("Finish zone");
    finish->SetTag("Finish");
    finish->transform()->SetPosition({0, 1, 10});
    finish->AddComponent<BoxCollider>()->SetIsTrigger(true);

    runner->Step(5);
    EXPECT_FALSE(win->activeSelf());
    // Sixty steps of 0.25 cover up to 15 units and the finish is at 10, so the player is sure to
    // pass through it. The bound ends the loop even if the panel never shows.
    for (int i = 0; i < 60 && !win->activeSelf(); ++i) {
        player->transform()->Translate({0, 0, 0.25f}, Space::World);
        runner->Step(1);
    }
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(Contacts, TheSpheresSpinOnceTheRemoteIsTakenAndStandStillWhilePaused) {
    MakeDroneAndSpheres();
    GameObject* remote = MakeItem("Remote", "Remot", {0, 1.6f, 5}, advtest::ItemKind::Controller, 1);
    Quaternion start = sphere1->transform()->rotation();
    runner->Step(10);
    EXPECT_NEAR(Quat::Angle(sphere1->transform()->rotation(), start), 0, 1e-3) << "still until the remote is taken";
    remote->GetComponent<PickUpController>()->PickUpCake();
    runner->Step(10);
    EXPECT_GT(Quat::Angle(sphere1->transform()->rotation(), start), 1.0f);
    EXPECT_GT(Quat::Angle(sphere2->transform()->rotation(), start), 1.0f);
    // Step still runs ten frames, but they carry no game time, so a rotation that depends on
    // elapsed time must not change.
    Time::SetTimeScale(0);
    Quaternion paused = sphere1->transform()->rotation();
    runner->Step(10);
    EXPECT_NEAR(Quat::Angle(sphere1->transform()->rotation(), paused), 0, 1e-3);
}

}  // namespace
