// Receivers: each reacts to the tag of the collider that enters its trigger and takes the carried item.
#include <gtest/gtest.h>

#include "adventure/player/card_holder.h"
#include "adventure/player/egg_holder.h"
#include "adventure/player/pc_usb.h"
#include "adventure/player/wood.h"
#include "play_scene.h"

using namespace platform;
using advtest::ItemKind;

namespace {

// Each test builds a receiver and its items from nothing, picks an item up through the item's own
// pick-up component and then calls the receiver's OnTriggerEnter directly, so no physics contact
// has to happen. The base fixture holds these helpers; the egg and card fixtures add the objects
// their receivers act on. The call runs guarded: its result tells whether the reaction ran to its
// end, and the state left behind shows how far it got. The egg count and the pick-up flags are
// static, so they belong to no single object.
const char* kEggHolderController = R"({
    "parameters": [{"name": "play", "type": "trigger"}],
    "states": [{"name": "Idle"}, {"name": "Filled"}],
    "transitions": [{"from": "Idle", "to": "Filled", "conditions": [{"parameter": "play"}]}]})";

// The parameter is a bool here, so the card tests can read it back with GetBool right after the
// contact, without stepping the animator. The egg holder's is a trigger, and its test looks at the
// state reached instead.
const char* kDoorController = R"({
    "parameters": [{"name": "play", "type": "bool"}],
    "states": [{"name": "Closed"}, {"name": "Open"}],
    "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "play"}]}]})";

// A test calls MakeReceiver, adds the component under test, takes an item with Carried and hands
// it over with Enter. The component comes after the collider, the sound and the children, so these
// already exist when it is added.
class Receivers : public advtest::PlaySceneTest {
protected:
    // A receiver zone: a trigger box first (its "first box collider"), a sound, and `children` children.
    GameObject* MakeReceiver(const std::string& name, int children) {
        GameObject* go = Make(name);
        go->transform()->SetPosition({0, 1, 8});
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        AddSound(go);
        for (int i = 0; i < children; ++i) {
            GameObject* c = Make(name + "-child" + std::to_string(i));
            c->transform()->SetParent(go->transform(), false);
            // Children start hidden so that a test can see the receiver switch them on. The wood
            // and egg tests, which need them active from the start, switch them on themselves.
            c->SetActive(false);
        }
        return go;
    }
    GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }
    // A carried item, taken the way a tap takes it.
    GameObject* Carried(const std::string& name, const std::string& tag, ItemKind kind = ItemKind::Controller) {
        GameObject* item = MakeItem(name, tag, {0, 1, 5}, kind);
        // The kind decides which component takes the item. The two components keep separate static
        // check flags, so the flag to look at afterwards depends on the kind as well.
        if (kind == ItemKind::Controller)
            item->GetComponent<PickUpController>()->PickUpCake();
        else
            item->GetComponent<PickUpEgg>()->PickUpCake();
        return item;
    }
    static Collider* FirstCollider(GameObject* item) { return Box(item, 0).TryGet(); }
    // The contact, delivered as the physics world delivers it: one guarded step.
    template <class R>
    bool Enter(GameObject* receiver, GameObject* item) {
        // R has to be named at the call, as in Enter<PcUsb>(pc, usb), because it appears in no
        // parameter. An error inside the reaction makes the result false instead of ending the
        // test.
        return RunGuarded(receiver, "OnTriggerEnter", [&] { receiver->GetComponent<R>()->OnTriggerEnter(FirstCollider(item)); });
    }
};

// ---- PcUsb -----------------------------------------------------------------------------------------

TEST_F(Receivers, ThePcTakesTheUsbStickAndSwitchesItsChildrenOn) {
    // Two children are needed for a full run: the reaction shows both before it plays the sound
    // and releases the item.
    GameObject* pc = MakeReceiver("Pc", 2);
    pc->AddComponent<PcUsb>();
    GameObject* card = Carried("Card", "Card");
    EXPECT_TRUE(Enter<PcUsb>(pc, card));
    EXPECT_FALSE(Child(pc, 0)->activeSelf()) << "another tag does nothing";
    EXPECT_TRUE(card->activeSelf());

    GameObject* usb = Carried("Usb", "Usb");
    EXPECT_TRUE(Enter<PcUsb>(pc, usb));
    EXPECT_TRUE(Child(pc, 0)->activeSelf());
    EXPECT_TRUE(Child(pc, 1)->activeSelf());
    // Plays add up over the test, so exactly one also proves that the card's contact before it was
    // silent.
    EXPECT_EQ(advtest::PlaysOn("Pc"), 1);
    EXPECT_EQ(usb->transform()->parentPtr(), nullptr) << "released";
    EXPECT_TRUE(usb->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(Box(usb, 0)->enabled());
    EXPECT_FALSE(usb->activeSelf()) << "and gone";
    // True means the hands are free for the next item.
    EXPECT_TRUE(PickUpController::check);
    EXPECT_TRUE(Box(pc, 0)->enabled()) << "the pc stays ready";
}

TEST_F(Receivers, APcWithOneChildStopsAfterShowingIt) {
    GameObject* pc = MakeReceiver("Pc", 1);
    pc->AddComponent<PcUsb>();
    GameObject* usb = Carried("Usb", "Usb");
    // Child 0 is shown, then the access to the absent child 1 fails. The sound and the release
    // come later in the reaction, so neither happens: no play is counted and the stick is still
    // held.
    EXPECT_FALSE(Enter<PcUsb>(pc, usb));
    EXPECT_TRUE(Child(pc, 0)->activeSelf()) << "done before the failure stays done";
    EXPECT_EQ(advtest::PlaysOn("Pc"), 0);
    EXPECT_TRUE(Held(usb));
    EXPECT_TRUE(usb->activeSelf());
    EXPECT_EQ(advtest::ErrorCount(), 1u);
}

// ---- Wood ------------------------------------------------------------------------------------------

TEST_F(Receivers, TheHammerBreaksThePlanksAndKeepsFallingHidden) {
    GameObject* wood = MakeReceiver("Wood", 2);
    wood->AddComponent<Wood>();
    for (int i = 0; i < 2; ++i) {
        Child(wood, i)->SetActive(true);
        // Gravity starts off, so finding it on after the contact can only be the receiver's doing.
        Child(wood, i)->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    GameObject* hammer = Carried("Hammer", "Hammer");
    EXPECT_TRUE(Enter<Wood>(wood, hammer));
    EXPECT_FALSE(Box(wood, 0)->enabled()) << "the plank collider is gone";
    EXPECT_TRUE(Child(wood, 0)->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(Child(wood, 1)->GetComponent<Rigidbody>()->useGravity());
    EXPECT_EQ(hammer->transform()->parentPtr(), nullptr);
    EXPECT_TRUE(hammer->activeSelf()) << "the hammer stays in the world";
    EXPECT_TRUE(hammer->GetComponent<Rigidbody>()->useGravity());
    // The hammer is hidden through its renderer and not by deactivating it, because an inactive
    // object would not go on falling.
    EXPECT_FALSE(hammer->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(Box(hammer, 1)->enabled());
    EXPECT_EQ(advtest::PlaysOn("Wood"), 1);

    // The hammer falls freely from where it was let go.
    float y = hammer->transform()->position().y;
    // At 60 steps a second this is half a second. Free fall from rest under 9.81 m/s² covers about
    // 1.2 units in that time, so the bound of 0.5 leaves ample room.
    runner->Step(30);
    EXPECT_LT(hammer->transform()->position().y, y - 0.5f);
}

// ---- EggHolder -------------------------------------------------------------------------------------

class Eggs : public Receivers {
protected:
    GameObject* MakeHolder(const std::string& name) {
        GameObject* holder = MakeReceiver(name, 1);
        Child(holder, 0)->SetActive(true);
        // The holder fires "play" on its child 0, so the animator has to sit on that child and the
        // child has to be active.
        Child(holder, 0)->AddComponent<Animator>()->SetController(advtest::Controller(kEggHolderController));
        holder->AddComponent<EggHolder>();
        return holder;
    }
    void MakeKeyCard() {
        keyCard = Make("KeyCard");
        for (int i = 0; i < 2; ++i) {
            GameObject* c = Make("KeyCard-child" + std::to_string(i));
            c->transform()->SetParent(keyCard->transform(), false);
            // Child 0 starts shown and child 1 hidden. Child 1 is the one the holder switches on
            // when the eggs are complete.
            c->SetActive(i == 0);
        }
    }
    // Eggs are carried and delivered one by one, because an egg still in the hands blocks the next
    // pick-up. The ASSERT macros return from this helper only; the calling test goes on after a
    // failure.
    void Deliver(GameObject* holder, int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* egg = Carried("Egg" + std::to_string(eggsMade++), "Egg", ItemKind::Egg);
            ASSERT_TRUE(Enter<EggHolder>(holder, egg));
            ASSERT_FALSE(egg->activeSelf());
        }
    }
    GameObject* keyCard = nullptr;
    // Runs on across calls of Deliver, so five eggs and then one more get the names Egg0 to Egg5
    // without a repeat.
    int eggsMade = 0;
};

TEST_F(Eggs, AnEggIsTakenCountedAndFreesTheHands) {
    GameObject* holder = MakeHolder("Nest");
    GameObject* egg = Carried("Egg", "Egg", ItemKind::Egg);
    EXPECT_FALSE(PickUpEgg::check);
    EXPECT_TRUE(Enter<EggHolder>(holder, egg));
    EXPECT_EQ(EggHolderStatics::Count(), 1);
    EXPECT_EQ(advtest::InfoLines("teeest"), 1u);
    EXPECT_FALSE(egg->activeSelf());
    EXPECT_TRUE(PickUpEgg::check);
    // The contact only sets the trigger; the animator needs a frame to move from Idle to Filled.
    runner->Step(1);
    EXPECT_TRUE(Child(holder, 0)->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Filled"))
        << "the trigger \"play\" fired on child 0";

    GameObject* usb = Carried("Usb", "Usb");
    EXPECT_TRUE(Enter<EggHolder>(holder, usb));
    EXPECT_EQ(EggHolderStatics::Count(), 1) << "only eggs count";
    EXPECT_TRUE(Held(usb));
}

// The count goes 5, then 6 at the contact, then 7 in the next frame's check. That extra one is
// what makes the release happen once: at 7 and above the check finds nothing to do.
TEST_F(Eggs, TheSixthEggReleasesTheKeyCardOnceInTheNextFrame) {
    MakeKeyCard();
    GameObject* holder = MakeHolder("Nest");
    Deliver(holder, 5);
    runner->Step(1);
    EXPECT_EQ(advtest::InfoLines("compleet"), 0u);
    Deliver(holder, 1);
    EXPECT_EQ(advtest::InfoLines("teeest"), 6u);
    EXPECT_EQ(advtest::InfoLines("compleet"), 0u) << "the check is the per-frame step";
    EXPECT_FALSE(Child(keyCard, 1)->activeSelf());
    runner->Step(1);
    EXPECT_EQ(advtest::InfoLines("compleet"), 1u);
    EXPECT_TRUE(Child(keyCard, 1)->activeSelf());
    EXPECT_FALSE(Box(holder, 0)->enabled());
    EXPECT_EQ(EggHolderStatics::Count(), 7);

    // A seventh egg counts on but releases nothing more.
    Child(keyCard, 1)->SetActive(false);
    // The holder's box is disabled by now, but Enter calls the reaction directly, so the egg is
    // still taken and the count goes from 7 to 8.
    Deliver(holder, 1);
    runner->Step(3);
    EXPECT_EQ(EggHolderStatics::Count(), 8);
    EXPECT_EQ(advtest::InfoLines("compleet"), 1u);
    // The child was switched off by hand above, so a second release would show here.
    EXPECT_FALSE(Child(keyCard, 1)->activeSelf());
}

TEST_F(Eggs, AllHoldersShareTheCountAndTheFirstToCheckSwitchesOff) {
    MakeKeyCard();
    GameObject* first = MakeHolder("Nest A");
    GameObject* second = MakeHolder("Nest B");
    Deliver(first, 4);
    // Four eggs in one holder and two in the other make the six.
    Deliver(second, 2);
    runner->Step(1);
    EXPECT_EQ(advtest::InfoLines("compleet"), 1u);
    EXPECT_FALSE(Box(first, 0)->enabled()) << "its check runs first (scene order)";
    // The first holder's check has already raised the count to 7, so the second one's check no
    // longer matches in the same frame and its collider stays on.
    EXPECT_TRUE(Box(second, 0)->enabled());
}

TEST_F(Eggs, WithoutTheKeyCardTheCheckFailsEveryFrameAndTheCountStays) {
    GameObject* holder = MakeHolder("Nest");
    // Setting the count directly reaches the check without carrying six eggs.
    EggHolderStatics::Count() = 6;
    runner->Step(2);
    EXPECT_EQ(advtest::InfoLines("compleet"), 2u);
    EXPECT_EQ(Errors("KeyCard"), 2u);
    EXPECT_FALSE(Box(holder, 0)->enabled()) << "done before the lookup stays done";
    // The raise to 7 comes after the lookup of the key card. While the lookup fails the count
    // stays at 6, so the check matches again in each frame: two steps, two log lines, two errors.
    EXPECT_EQ(EggHolderStatics::Count(), 6);
    MakeKeyCard();
    runner->Step(1);
    EXPECT_TRUE(Child(keyCard, 1)->activeSelf()) << "the next frame runs normally";
    EXPECT_EQ(EggHolderStatics::Count(), 7);
}

// ---- CardHolder ------------------------------------------------------------------------------------

class Cards : public Receivers {
protected:
    // The slot is handed only the red material. The part and the door are not wired to it, so
    // their names here must stay as they are. Slot and part begin with the same shared material,
    // which shows whether recolouring one would leak into the other.
    void SetUp() override {
        Receivers::SetUp();
        red = std::make_shared<Material>(Color{1, 0, 0, 1});
        red->name = "red";
        slotLook = std::make_shared<Material>(Color{0.2f, 0.2f, 0.2f, 1});
        slot = MakeReceiver("Slot", 0);
        slot->AddComponent<MeshRenderer>()->SetMaterial(slotLook);
        slot->AddComponent<CardHolder>()->red = red;
        part = Make("Part779");
        part->AddComponent<MeshRenderer>()->SetMaterial(slotLook);
        door = Make("BigDoor (2)");
        door->AddComponent<Animator>()->SetController(advtest::Controller(kDoorController));
        AddSound(door);
    }
    std::shared_ptr<Material> red, slotLook;
    GameObject* slot = nullptr;
    GameObject* part = nullptr;
    GameObject* door = nullptr;
};

TEST_F(Cards, ACardLightsTheSlotGreenAndArmsPart779) {
    GameObject* card = Carried("Card", "Card");
    EXPECT_TRUE(Enter<CardHolder>(slot, card));
    EXPECT_EQ(advtest::PlaysOn("Slot"), 1);
    auto look = slot->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(look);
    // Compares pointers: the slot must have a material object of its own before it is coloured, or
    // everything that uses the shared one would turn green too.
    EXPECT_NE(look, slotLook) << "the slot's own copy";
    EXPECT_EQ(look->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(look->GetColor("_EmissionColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(slotLook->color(), (Color{0.2f, 0.2f, 0.2f, 1})) << "the shared material is untouched";
    // The part gets the red material itself and not a copy, which is why pointers are compared and
    // not colours.
    EXPECT_EQ(part->GetComponent<MeshRenderer>()->sharedMaterial(), red);
    EXPECT_EQ(part->tag(), "Box2");
    EXPECT_EQ(part->layer(), 9);
    EXPECT_EQ(card->transform()->parentPtr(), nullptr);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(advtest::InfoLines("open"), 0u) << "a taken \"Card\" does not match the second test";
    EXPECT_FALSE(door->GetComponent<Animator>()->GetBool("play"));
}

TEST_F(Cards, ASecondCardTurnsTheSlotRedAndOpensTheBigDoor) {
    GameObject* card = Carried("Card2", "Card2");
    EXPECT_TRUE(Enter<CardHolder>(slot, card));
    EXPECT_EQ(advtest::InfoLines("open"), 1u);
    EXPECT_EQ(advtest::PlaysOn("Slot"), 1);
    // Here the slot takes the shared red object as it is, so the test also checks at its end that
    // the red was not recoloured.
    EXPECT_EQ(slot->GetComponent<MeshRenderer>()->sharedMaterial(), red);
    EXPECT_TRUE(door->GetComponent<Animator>()->GetBool("play"));
    EXPECT_EQ(advtest::PlaysOn("BigDoor (2)"), 1);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(part->tag(), "Untagged");
    EXPECT_EQ(red->color(), (Color{1, 0, 0, 1}));
}

TEST_F(Cards, AMissingPart779StopsAfterTheSlotTurnedGreen) {
    part->SetActive(false);  // lookups by name see only active objects
    GameObject* card = Carried("Card", "Card");
    // The slot turns green before the part is looked up, and the card is released after it. The
    // failed lookup therefore leaves a green slot and a card still in the hands.
    EXPECT_FALSE(Enter<CardHolder>(slot, card));
    EXPECT_EQ(slot->GetComponent<MeshRenderer>()->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(Held(card)) << "the card stays in the hands";
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(Errors("Part779"), 1u);
}

TEST_F(Cards, AnUnsetRedMaterialIsAMissingField) {
    slot->GetComponent<CardHolder>()->red = nullptr;
    GameObject* card = Carried("Card2", "Card2");
    Enter<CardHolder>(slot, card);
    // The log line comes before the material is read, so it appears although the step then stops.
    // The slot's look, the door and the card's release come later and stay as they were.
    EXPECT_EQ(advtest::InfoLines("open"), 1u);
    EXPECT_EQ(Errors("red"), 1u);
    EXPECT_EQ(slot->GetComponent<MeshRenderer>()->sharedMaterial(), slotLook);
    EXPECT_FALSE(door->GetComponent<Animator>()->GetBool("play"));
    EXPECT_TRUE(Held(card));
}

}  // namespace
