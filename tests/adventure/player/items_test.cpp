// Carryable items: what a pick-up and a release do to the item, in order, and the hands-free flags.
#include <gtest/gtest.h>

#include "play_scene.h"

using namespace platform;
using advtest::ItemKind;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class Items : public advtest::PlaySceneTest {};

TEST_F(Items, TheRemoteIsHeldVisibleAndWakesTheDroneAndTheSpheres) {
    MakeDroneAndSpheres();
    // One box collider is enough for this tag, while other items need two.
    GameObject* remote = MakeItem("Remote", "Remot", {0, 1, 5}, ItemKind::Controller, 1);
    remote->GetComponent<PickUpController>()->PickUpCake();

    EXPECT_FALSE(Box(remote, 0)->enabled()) << "the remote's only box collider goes off";
    auto body = remote->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_TRUE(Held(remote));
    EXPECT_NEAR(Vec3::Distance(remote->transform()->position(), hold->transform()->position()), 0, 1e-5);
    // The hold point is turned by 30 degrees, so the match shows that the item took over its
    // rotation and did not merely keep its own.
    EXPECT_NEAR(Quat::Angle(remote->transform()->rotation(), hold->transform()->rotation()), 0, 1e-3);
    EXPECT_EQ(advtest::PlaysOn("Remote"), 1);
    EXPECT_TRUE(remote->GetComponent<MeshRenderer>()->enabled()) << "the remote stays visible";
    EXPECT_TRUE(drone->GetComponent<Animator>()->enabled());
    EXPECT_TRUE(drone->GetComponent<AudioSource>()->enabled());
    EXPECT_TRUE(sphere1->GetComponent<AutoRotate>()->enabled());
    EXPECT_TRUE(sphere2->GetComponent<AutoRotate>()->enabled());
    EXPECT_TRUE(PickUpController::check) << "taking an item never clears the flag";
    EXPECT_EQ(advtest::ErrorCount(), 0u);

    // Carried: it moves with the hold point.
    camera->transform()->SetPosition({4, 1.6f, -2});
    // No frame is stepped in between: the item follows through its parent transform alone.
    EXPECT_NEAR(Vec3::Distance(remote->transform()->position(), hold->transform()->position()), 0, 1e-5);
}

TEST_F(Items, OtherItemsAreHiddenAndKeepTheirFirstColliderOn) {
    for (const char* tag : {"Usb", "Hammer", "Card", "Card2"}) {
        GameObject* item = MakeItem(std::string("Item-") + tag, tag, {1, 1, 5});
        item->GetComponent<PickUpController>()->PickUpCake();
        SCOPED_TRACE(tag);
        // The first box is the trigger that has to meet the receivers while the item is carried.
        // The second is the solid one and goes off, so that carried items do not push each other.
        EXPECT_TRUE(Box(item, 0)->enabled());
        EXPECT_FALSE(Box(item, 1)->enabled());
        EXPECT_FALSE(item->GetComponent<Rigidbody>()->useGravity());
        EXPECT_TRUE(item->GetComponent<Rigidbody>()->freezeRotation());
        EXPECT_TRUE(Held(item));
        EXPECT_EQ(advtest::PlaysOn(item->name()), 1);
        EXPECT_FALSE(item->GetComponent<MeshRenderer>()->enabled());
    }
    EXPECT_EQ(advtest::ErrorCount(), 0u);
}

TEST_F(Items, TheRemoteAndTwoMoreItemsAreCarriedAtOnce) {
    // Needed although the test is about carrying: without the drone, taking the remote would fail,
    // and unguarded here.
    MakeDroneAndSpheres();
    GameObject* remote = MakeItem("Remote", "Remot", {0, 1, 5}, ItemKind::Controller, 1);
    GameObject* usb = MakeItem("Usb", "Usb", {1, 1, 5});
    GameObject* card = MakeItem("Card", "Card", {2, 1, 5});
    for (GameObject* go : {remote, usb, card}) go->GetComponent<PickUpController>()->PickUpCake();
    EXPECT_TRUE(Held(remote));
    EXPECT_TRUE(Held(usb));
    EXPECT_TRUE(Held(card));
    EXPECT_TRUE(remote->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(usb->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(card->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(Items, NothingIsTakenWhileTheFlagIsDown) {
    GameObject* usb = MakeItem("Usb", "Usb", {1, 1, 5});
    // The flag is static and shared by all items of this kind. The fixture raises it again around
    // each test, so it can be left down.
    PickUpController::check = false;
    usb->GetComponent<PickUpController>()->PickUpCake();
    EXPECT_FALSE(Held(usb));
    EXPECT_TRUE(Box(usb, 1)->enabled());
    EXPECT_TRUE(usb->GetComponent<Rigidbody>()->useGravity());
    EXPECT_EQ(advtest::PlaysOn("Usb"), 0);
}

// A step that meets a missing part stops there, with an error; what it did before stays done.
TEST_F(Items, AMissingPartStopsThePickUpWhereItIs) {
    // An item other than the remote with one box collider is not taken at all.
    GameObject* usb = MakeItem("Usb", "Usb", {1, 1, 5}, ItemKind::Controller, 1);
    // The guard turns the failure into a logged error and a false result. The item is untouched
    // afterwards, so the missing second collider is met before the first change is made.
    EXPECT_FALSE(RunGuarded(nullptr, "Tap", [&] { usb->GetComponent<PickUpController>()->PickUpCake(); }));
    EXPECT_FALSE(Held(usb));
    EXPECT_TRUE(Box(usb, 0)->enabled());
    EXPECT_TRUE(usb->GetComponent<Rigidbody>()->useGravity());
    EXPECT_EQ(advtest::ErrorCount(), 1u);

    // Without "Drone100 (1)" the remote is in the hands, with its sound, but the spheres stay still.
    Log::ClearCapture();
    // The sphere is present but still disabled at the end, which places the look-up of the drone
    // before the waking of the spheres.
    GameObject* s1 = Make("Sphere_1");
    s1->AddComponent<AutoRotate>()->SetEnabled(false);
    GameObject* remote = MakeItem("Remote", "Remot", {0, 1, 5}, ItemKind::Controller, 1);
    EXPECT_FALSE(RunGuarded(nullptr, "Tap", [&] { remote->GetComponent<PickUpController>()->PickUpCake(); }));
    EXPECT_TRUE(Held(remote));
    EXPECT_EQ(advtest::PlaysOn("Remote"), 1);
    EXPECT_FALSE(s1->GetComponent<AutoRotate>()->enabled());
    EXPECT_EQ(Errors("Drone100 (1)"), 1u);
}

TEST_F(Items, ReleaseLetsGoWhereItIsAndLeavesTheRestAsItWas) {
    GameObject* usb = MakeItem("Usb", "Usb", {1, 1, 5});
    usb->GetComponent<PickUpController>()->PickUpCake();
    // Read after the pick-up, so this is the place at the hold point and not where the item first
    // lay.
    Vector3 at = usb->transform()->position();
    PickUpController::check = false;  // not reachable in play; shows that a release sets it
    usb->GetComponent<PickUpController>()->DropCake();

    EXPECT_EQ(usb->transform()->parentPtr(), nullptr);
    EXPECT_NEAR(Vec3::Distance(usb->transform()->position(), at), 0, 1e-5) << "world placement kept";
    EXPECT_TRUE(usb->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(Box(usb, 0)->enabled());
    EXPECT_TRUE(PickUpController::check);
    // A release undoes the parenting, the gravity and the flag, but not the rest of the pick-up.
    // The three checks from here fix that difference.
    EXPECT_TRUE(usb->GetComponent<Rigidbody>()->freezeRotation()) << "rotation stays frozen";
    EXPECT_FALSE(Box(usb, 1)->enabled()) << "the second collider stays off";
    EXPECT_FALSE(usb->GetComponent<MeshRenderer>()->enabled()) << "still hidden";
    EXPECT_TRUE(usb->activeSelf()) << "the controller's release does not deactivate";
}

// ---- eggs ------------------------------------------------------------------------------------------

TEST_F(Items, AnEggIsTakenHiddenAndBlocksTheNextOne) {
    GameObject* egg1 = MakeItem("Egg1", "Egg", {0, 1, 5}, ItemKind::Egg);
    GameObject* egg2 = MakeItem("Egg2", "Egg", {1, 1, 5}, ItemKind::Egg);
    egg1->GetComponent<PickUpEgg>()->PickUpCake();
    EXPECT_TRUE(Held(egg1));
    EXPECT_TRUE(Box(egg1, 0)->enabled());
    EXPECT_FALSE(Box(egg1, 1)->enabled());
    EXPECT_FALSE(egg1->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(egg1->GetComponent<Rigidbody>()->freezeRotation());
    EXPECT_FALSE(egg1->GetComponent<MeshRenderer>()->enabled());
    EXPECT_NEAR(Quat::Angle(egg1->transform()->rotation(), hold->transform()->rotation()), 0, 1e-3);
    EXPECT_EQ(advtest::PlaysOn("Egg1"), 1);
    // Unlike the other items, an egg lowers its flag when taken, which limits the player to one
    // egg at a time.
    EXPECT_FALSE(PickUpEgg::check);
    EXPECT_TRUE(PickUpController::check) << "the two flags are separate";

    egg2->GetComponent<PickUpEgg>()->PickUpCake();
    EXPECT_EQ(advtest::InfoLines("fullOfEggs"), 1u);
    EXPECT_FALSE(Held(egg2));
    // The refusal comes before any change: the solid collider is still on and no sound was played.
    EXPECT_TRUE(Box(egg2, 1)->enabled());
    EXPECT_EQ(advtest::PlaysOn("Egg2"), 0);

    // The release raises the flag again, which is what lets the second egg be taken below.
    egg1->GetComponent<PickUpEgg>()->DropCake();
    EXPECT_FALSE(egg1->activeSelf()) << "a delivered egg goes away";
    EXPECT_EQ(egg1->transform()->parentPtr(), nullptr);
    EXPECT_TRUE(egg1->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(PickUpEgg::check);
    egg2->GetComponent<PickUpEgg>()->PickUpCake();
    EXPECT_TRUE(Held(egg2));
}

TEST_F(Items, AnEggComponentOnAnotherTagDoesNothing) {
    GameObject* odd = MakeItem("Odd", "Usb", {0, 1, 5}, ItemKind::Egg);
    // With the flag down, a flag test placed first would log the refusal. With the flag raised
    // afterwards, only the tag can be what stops the pick-up.
    PickUpEgg::check = false;
    odd->GetComponent<PickUpEgg>()->PickUpCake();
    EXPECT_EQ(advtest::InfoLines("fullOfEggs"), 0u) << "the tag test comes before the flag";
    PickUpEgg::check = true;
    odd->GetComponent<PickUpEgg>()->PickUpCake();
    EXPECT_FALSE(Held(odd));
    // Taking an egg would have lowered the flag, so this confirms that the call left the shared
    // state alone.
    EXPECT_TRUE(PickUpEgg::check);
}

}  // namespace
