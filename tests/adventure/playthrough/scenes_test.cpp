// The game's own adventure scenes as content: each loads and runs without an error, every sound source
// has its sound and every animator its controller; each play scene gives the player controller what it
// needs; and the barriers hold a walking player until they are solved.
#include <gtest/gtest.h>

#include <set>

#include "adventure/player/character_controls.h"
#include "adventure/player/egg_holder.h"
#include "adventure/player/pick_up_controller.h"
#include "adventure/player/pick_up_egg.h"
#include "adventure/player/play_scene.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/character/character_brain.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/advertising.h"
#include "platform/ui/button.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Loads the real scenes in process through the runner, by build index, and looks at live objects
// instead of dumps. The adventure's statics can outlive a test's world, so they are reset on both
// sides of each test, and SetUp puts the time scale back to 1 because a game over leaves it at 0.
class AdventureScenes : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        advtest::ResetAdventureStatics();
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        advtest::ResetAdventureStatics();
    }
    std::vector<GameObject*> Objects() const {
        std::vector<GameObject*> out;
        for (GameObject* go : runner->world().objects())
            if (go && go->IsAlive()) out.push_back(go);
        return out;
    }
    static std::string Problems() {
        std::string out;
        for (const LogLine& l : Log::Lines())
            if (l.level != LogLevel::Info) out += l.message + "\n";
        return out;
    }
    // Walks the player with a held movement input (x: right, y: forward) for `seconds`.
    void Walk(Vector2 move, double seconds) {
        auto brain = GameObject::Find("Player")->GetComponent<CharacterBrain>();
        CharacterActions a;
        a.movement.value = move;
        brain->SetActions(a);
        runner->RunSeconds(seconds);
        // Actions stay set until they are replaced, so without this the player would go on walking
        // in the steps that follow.
        brain->SetActions({});
    }
    static Vector3 PlayerAt() { return GameObject::Find("Player")->transform()->position(); }
    static void Place(const Vector3& p) { GameObject::Find("Player")->transform()->SetPosition(p); }
};

TEST_F(AdventureScenes, TheBuildListHoldsTheBootTheTitleAndThePlayScenesInOrder) {
    // Order matters: a scene's place here is the build index that Start takes and the dumps
    // report, 0 for the boot, 1 for the title and 2 to 6 for the play scenes.
    const std::vector<std::string> want = {"scenes/Boot.json",   "scenes/Title.json",  "scenes/Level2.json", "scenes/Level3.json",
                                           "scenes/Level4.json", "scenes/Level5.json", "scenes/Level6.json"};
    EXPECT_EQ(SceneManager::BuildList(), want);
}

class EachScene : public AdventureScenes, public ::testing::WithParamInterface<int> {};

TEST_P(EachScene, LoadsAndRunsCleanlyWithASoundForEverySourceAndAControllerForEveryAnimator) {
    ASSERT_TRUE(runner->Start(GetParam())) << Problems();
    runner->Step(60);
    // No scene may have moved on by itself. Even the boot, which leaves for the title after five
    // seconds, is still there: the playthrough finds it active at frame 299, long after 60 steps.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, GetParam());
    EXPECT_EQ(Problems(), "");
    EXPECT_TRUE(Camera::main()) << "a camera tagged \"MainCamera\"";
    for (GameObject* go : Objects()) {
        for (auto& s : go->GetComponents<AudioSource>()) EXPECT_TRUE(s->clip()) << go->name() << " has a silent source";
        for (auto& a : go->GetComponents<Animator>()) EXPECT_TRUE(a->controller()) << go->name();
        for (auto& r : go->GetComponents<MeshRenderer>()) {
            EXPECT_TRUE(r->sharedMaterial()) << go->name();
            auto filter = go->GetComponent<MeshFilter>();
            EXPECT_TRUE(filter && filter->sharedMesh()) << go->name();
        }
        // Every button does something, and sounds its click first.
        if (auto b = go->GetComponent<Button>()) {
            // This is an assert because front() on an empty list is undefined. It ends the test at
            // the first unbound button, so later objects go unchecked in that run.
            ASSERT_FALSE(b->onClick.persistent.empty()) << go->name() << " is bound to nothing";
            EXPECT_EQ(b->onClick.persistent.front().method, "Play") << go->name();
            EXPECT_EQ(b->onClick.persistent.front().component, "AudioSource") << go->name();
        }
    }
}

// The values are indices into the build list, so a scene added there needs a number here too. The
// lambda names the cases Scene0 to Scene6.
INSTANTIATE_TEST_SUITE_P(Adventure, EachScene, ::testing::Values(0, 1, 2, 3, 4, 5, 6),
                         [](const auto& p) { return std::string("Scene") + std::to_string(p.param); });

class EachPlayScene : public AdventureScenes, public ::testing::WithParamInterface<int> {};

TEST_P(EachPlayScene, GivesThePlayerItsPanelsButtonsTriggersAndItems) {
    ASSERT_TRUE(runner->Start(GetParam()));
    runner->Step(2);
    Ref<GameObject> player = GameObject::Find("Player");
    ASSERT_TRUE(player);
    auto controls = player->GetComponent<characterControls>();
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->player && controls->player->HasParameter("kick"));
    // The panels are reached through the controller's own references because GameObject::Find does
    // not return hidden objects. Each reference is asserted before it is followed.
    for (auto* panel : {&controls->Winpanel, &controls->Gameoverpanel, &controls->RewardedVideoPanel, &controls->PasuePanel}) {
        ASSERT_TRUE(*panel);
        EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name() << " starts hidden";
    }
    ASSERT_TRUE(controls->Hint_btn);
    EXPECT_TRUE(controls->Hint_btn->activeSelf());
    // The hold points sit under the camera, so it must hang on the player for carried items to
    // follow when the player walks or turns.
    EXPECT_EQ(Camera::main()->gameObject()->transform()->parentPtr(), player->transform()) << "the camera is the player's";

    // The panels' operations are all reachable from buttons.
    std::set<std::string> bound;
    for (GameObject* go : Objects())
        if (auto b = go->GetComponent<Button>())
            for (const ClickBinding& c : b->onClick.persistent)
                if (c.component == "characterControls") {
                    // Method names go into a set, so two buttons may share an operation; the check
                    // after the loop just wants each of the six on some button.
                    bound.insert(c.method);
                    EXPECT_EQ(c.target.Get(), player.Get()) << go->name();
                    if (c.method == "ShowHint") {
                        EXPECT_TRUE(c.objectArgument && !c.objectArgument->activeSelf()) << "the hint, hidden";
                    }
                }
    for (const char* op : {"Pause", "Resume", "Restart", "Next", "Home", "ShowHint"}) EXPECT_TRUE(bound.count(op)) << op;

    // Triggers the player meets, out of the taps' way; items with their parts.
    std::set<std::string> tags;
    int eggs = 0;
    for (GameObject* go : Objects()) {
        const std::string& tag = go->tag();
        tags.insert(tag);
        // A trigger lets the player walk in instead of stopping them, and the Ignore Raycast layer
        // keeps the zone from catching a tap meant for something behind it.
        if (tag == "Finish" || tag == "bigDoor" || tag == "Enemy") {
            auto box = go->GetComponent<BoxCollider>();
            EXPECT_TRUE(box && box->isTrigger()) << go->name();
            EXPECT_EQ(go->layer(), LayerMask::NameToLayer("Ignore Raycast")) << go->name();
        }
        if (tag == "Remot" || tag == "Usb" || tag == "Hammer" || tag == "Card" || tag == "Card2" || tag == "Egg") {
            eggs += tag == "Egg";
            // Eggs are carried by PickUpEgg, the other items by PickUpController. IsChildOf has to
            // look past direct children, since HoldPoint and Pocket are under the camera.
            Ref<GameObject> dest = tag == "Egg" ? go->GetComponent<PickUpEgg>()->theDest : go->GetComponent<PickUpController>()->theDest;
            EXPECT_TRUE(dest && dest->transform()->IsChildOf(*player->transform())) << go->name() << ": a hold point of the player";
            EXPECT_TRUE(go->GetComponent<Rigidbody>()) << go->name();
            // The remote needs one collider. The others need two: the playthrough checks that a
            // carried stick or hammer has its first on and its second off.
            EXPECT_GE(go->GetComponents<BoxCollider>().size(), tag == "Remot" ? 1u : 2u) << go->name();
            EXPECT_TRUE(go->GetComponent<MeshRenderer>()) << go->name();
        }
    }
    EXPECT_TRUE(tags.count("Finish"));
    if (GetParam() <= 3) {
        EXPECT_TRUE(tags.count("Enemy")) << "the live floors";
    }
    if (GetParam() == 2) {
        for (const char* t : {"bigDoor", "Remot", "Usb", "Hammer", "Card2"}) EXPECT_TRUE(tags.count(t)) << t;
        // The nest takes six eggs before the key card comes out.
        EXPECT_GE(eggs, 6);
        for (const char* name : {"Drone100 (1)", "Sphere_1", "Sphere_2", "KeyCard", "Part779", "BigDoor (2)"})
            EXPECT_TRUE(GameObject::Find(name)) << name << " is found by name, so it starts active";
        // The child is taken by position, so reordering KeyCard's children would break this check.
        EXPECT_FALSE(GameObject::Find("KeyCard")->transform()->GetChild(1)->gameObject()->activeSelf());
        EXPECT_FALSE(GameObject::Find("Drone100 (1)")->GetComponent<Animator>()->enabled());
        EXPECT_FALSE(GameObject::Find("Drone100 (1)")->GetComponent<AudioSource>()->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Adventure, EachPlayScene, ::testing::Values(2, 3, 4, 5, 6),
                         [](const auto& p) { return std::string("Scene") + std::to_string(p.param); });

TEST_F(AdventureScenes, ThePlanksHoldAWalkingPlayerUntilTheHammerBreaksThem) {
    ASSERT_TRUE(runner->Start(2));
    runner->Step(10);
    // Both walks start from this spot with the same input, so the planks account for the
    // difference: x stays above -6.0 while they stand and drops below -6.8 once they are broken.
    Place({-4.6f, 0.95f, 15.0f});
    runner->Step(2);
    Walk({-1, 0}, 2.0);
    EXPECT_GT(PlayerAt().x, -6.0f) << "the doorway is shut";

    // Bring the hammer in: pick it up and walk into the planks' zone.
    Place({2.4f, 0.95f, 2.2f});
    runner->Step(2);
    // Called directly in place of a tap; the hammer then travels with the player when Place moves
    // them.
    GameObject::Find("Hammer")->GetComponent<PickUpController>()->PickUpCake();
    Place({-4.6f, 0.95f, 14.7f});
    runner->Step(5);
    EXPECT_FALSE(GameObject::Find("Planks")->GetComponents<BoxCollider>()[0]->enabled());
    // Gives the loosened planks time to fall before the second walk.
    runner->Step(60);
    Place({-4.6f, 0.95f, 15.0f});
    Walk({-1, 0}, 2.0);
    EXPECT_LT(PlayerAt().x, -6.8f) << "into the side room";
    // Find returns active objects only, so a null result means that the panel is still hidden.
    EXPECT_FALSE(GameObject::Find("Gameoverpanel")) << "and not onto its live floor";
    EXPECT_EQ(Problems(), "");
}

TEST_F(AdventureScenes, WalkingIntoSceneThreesPitWithoutTheBridgeEndsTheGame) {
    ASSERT_TRUE(runner->Start(3));
    runner->Step(10);
    // Starts before the pit with the USB stick undelivered, so the bridge is still hidden. The
    // live floor sets the time scale to 0, which holds the player short of z = 8.5.
    Place({0, 0.95f, 3.2f});
    Walk({0, 1}, 2.0);
    Ref<GameObject> lost = GameObject::Find("Gameoverpanel");
    EXPECT_TRUE(lost) << "the live pit";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_LT(PlayerAt().z, 8.5f) << "the player never reached the far side";
}

TEST_F(AdventureScenes, SceneTwosLiveFloorEndsTheGame) {
    ASSERT_TRUE(runner->Start(2));
    runner->Step(10);
    Place({-7.9f, 0.95f, 18.3f});
    runner->Step(5);
    EXPECT_TRUE(GameObject::Find("Gameoverpanel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(AdventureScenes, WithoutAVideoTheHintButtonShowsANoticeThatGoesAwayByItselfOrByItsButton) {
    Advertising::SetRewardedReady(false);
    ASSERT_TRUE(runner->Start(2));
    runner->Step(2);
    // Fires the button's bindings without a pointer event. The button is found only while it is
    // active, so NoticeOk can be pressed only with the notice open. An assert in a lambda leaves
    // just the lambda, not the test.
    auto press = [](const char* name) {
        Ref<GameObject> go = GameObject::Find(name);
        ASSERT_TRUE(go) << name;
        go->GetComponent<Button>()->onClick.Invoke(go.Get());
    };
    press("Hint_btn");
    runner->Step(1);
    EXPECT_TRUE(GameObject::Find("RewardedVideoPanel")) << "the notice";
    EXPECT_TRUE(GameObject::Find("Hint_btn")) << "the hint button stays";
    EXPECT_FALSE(GameObject::Find("Hint")) << "no hint without a video";
    runner->RunSeconds(3.3);
    EXPECT_FALSE(GameObject::Find("RewardedVideoPanel")) << "gone after three seconds";

    press("Hint_btn");
    // Few enough steps that the three-second timer is not what closes the notice this time.
    runner->Step(5);
    press("NoticeOk");
    runner->Step(2);
    EXPECT_FALSE(GameObject::Find("RewardedVideoPanel")) << "gone with its button";
    EXPECT_EQ(Problems(), "");
}

}  // namespace
