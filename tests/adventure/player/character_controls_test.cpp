// The player controller: the tap dispatch, the trigger reactions and the panel operations.
#include <gtest/gtest.h>

#include <functional>

#include "adventure/player/character_controls.h"
#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/services/advertising.h"
#include "platform/services/services.h"
#include "play_scene.h"

using namespace platform;
using advtest::ItemKind;

namespace {

// One state and no transitions are enough here: the tests read the "kick" bool back from the
// animator, and no animation has to play.
const char* kPlayerController = R"({
    "parameters": [{"name": "kick", "type": "bool"}],
    "states": [{"name": "Idle"}]})";

// Adds a wired-up player to the shared scene. Tests reach the component through `controls` in one
// of two ways. A guarded call (Touch, Call) turns a failing step into a logged error and a false
// result, while a plain call is for steps expected to finish.
class Player : public advtest::PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        playerObject = Make("Player");
        playerObject->SetTag("Player");
        auto animator = playerObject->AddComponent<Animator>();
        animator->SetController(advtest::Controller(kPlayerController));
        // Looping over the addresses of the members lets one body fill all four pointers. The
        // panels start inactive, so a panel found active later was shown by the controller.
        for (GameObject** panel : {&win, &lose, &noVideo, &pause}) {
            *panel = Make("Panel");
            (*panel)->SetActive(false);
        }
        win->SetName("Winpanel");
        lose->SetName("Gameoverpanel");
        noVideo->SetName("RewardedVideoPanel");
        pause->SetName("PasuePanel");
        hintButton = Make("Hint_btn");
        hint = Make("Hint");
        hint->SetActive(false);
        // The references are assigned before the first Step, so the component is fully wired when
        // it starts.
        controls = playerObject->AddComponent<characterControls>().TryGet();
        controls->player = animator;
        controls->Winpanel = Ref<GameObject>(win);
        controls->Gameoverpanel = Ref<GameObject>(lose);
        controls->RewardedVideoPanel = Ref<GameObject>(noVideo);
        controls->PasuePanel = Ref<GameObject>(pause);
        controls->Hint_btn = Ref<GameObject>(hintButton);
        runner->Step(1);  // started
        // Cleared only after the starting frame, so every count in the tests begins at zero and
        // leaves out whatever start-up logged or called.
        Log::ClearCapture();
        Services::ClearCalls();
    }

    // A contact delivered as the physics world does: one guarded step with the other collider.
    bool Touch(const std::string& tag) {
        // The handler is called directly with the collider, so no overlap is needed and the zone's
        // position does not matter. The zone stays in the scene, but the tests that use Touch do
        // not step the world afterwards.
        GameObject* zone = Make("Zone-" + tag);
        zone->SetTag(tag);
        auto box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        return RunGuarded(controls, "OnTriggerEnter", [&] { controls->OnTriggerEnter(box.TryGet()); });
    }
    // A button press: one guarded step, as a binding runs it.
    template <class Op>
    bool Call(Op op) {
        // std::invoke accepts a pointer to member function together with the object pointer, so
        // Call(&characterControls::Pause) ends up as c->Pause(). The result is false when the step
        // stopped on an error.
        characterControls* c = controls;
        return RunGuarded(c, "button", [c, op] { std::invoke(op, c); });
    }

    GameObject* playerObject = nullptr;
    GameObject *win = nullptr, *lose = nullptr, *noVideo = nullptr, *pause = nullptr;
    GameObject* hintButton = nullptr;
    // Not a field of the controller: it is handed to ShowHint as an argument, as the button
    // binding does.
    GameObject* hint = nullptr;
    characterControls* controls = nullptr;
};

TEST_F(Player, CreatingThePlayerStartsTheGameRunning) {
    // SetUp has already left the scale at 1, so it is put to 0 first. The 1 checked below can then
    // come only from the new component, and no Step runs in between.
    Time::SetTimeScale(0);
    Make("Another player")->AddComponent<characterControls>();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "set when the object is created, before any frame";
}

// ---- tap dispatch ----------------------------------------------------------------------------------

TEST_F(Player, ATapTakesTheTappedItemOfEachTagAndLogsItsName) {
    // The "Remot" item looks up the drone and the spheres when it is taken. Without them that tap
    // would log an error and fail the zero-error check below.
    MakeDroneAndSpheres();
    struct Case {
        const char* tag;
        ItemKind kind;
    };
    const Case cases[] = {{"Remot", ItemKind::Controller}, {"Usb", ItemKind::Controller},
                          {"Hammer", ItemKind::Controller}, {"Egg", ItemKind::Egg},
                          {"Card", ItemKind::Controller}, {"Card2", ItemKind::Controller}};
    // The six items stand at x = -1.5, -0.9, -0.3, 0.3, 0.9 and 1.5. With boxes 0.4 wide that
    // leaves gaps of 0.2. Items already taken sit at the hold point, 0.4 below the camera, so
    // their boxes reach up to 1.4 and stay under the taps' rays, which run at about 1.6.
    float x = -1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each round counts its own lines only, so an error or a name from an earlier tag cannot
        // affect this one.
        Log::ClearCapture();
        GameObject* item = MakeItem(std::string("Tapped ") + c.tag, c.tag, {x, 1.6f, 6}, c.kind);
        x += 0.6f;
        Tap(item);
        EXPECT_TRUE(Held(item));
        EXPECT_EQ(advtest::InfoLines(item->name()), 1u);
        EXPECT_EQ(advtest::ErrorCount(), 0u);
    }
}

TEST_F(Player, ATapOnAnUntaggedOrDistantObjectOrOnNothingDoesNothing) {
    GameObject* plain = MakeItem("Plain", "Untagged", {0, 1.6f, 6});
    Tap(plain);
    EXPECT_FALSE(Held(plain));

    // Straight ahead along the camera's axis: at 99 units it is taken, beyond 100 it is not.
    plain->SetActive(false);
    // The box is 0.4 deep, so its front face is at 100.8 here and at 98.8 for the item at 99. The
    // two distances lie on either side of the limit even when the size of the box is counted.
    GameObject* far = MakeItem("Far", "Usb", {0, 1.6f, 101});
    TapScreen({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_FALSE(Held(far));
    GameObject* near = MakeItem("Near", "Usb", {0, 1.6f, 99});
    TapScreen({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_TRUE(Held(near));
    EXPECT_EQ(advtest::InfoLines("Far"), 0u);
    EXPECT_EQ(advtest::InfoLines("Plain"), 0u);

    TapScreen({1, 1});  // nothing there
    EXPECT_EQ(advtest::ErrorCount(), 0u);
}

TEST_F(Player, TheHitObjectIsTheBodysObjectNotTheChildCollider) {
    GameObject* remote = MakeItem("Remote", "Usb", {0, 1.6f, 6}, ItemKind::Controller, 2);
    // With both of its own boxes off, only the child's collider can be hit. They are disabled
    // rather than removed because an item of this tag needs two box colliders to be taken.
    for (auto& b : remote->GetComponents<BoxCollider>()) b->SetEnabled(false);
    GameObject* grip = Make("Grip");  // untagged child collider of the item's body
    // Passing false keeps the local placement, so the grip sits at the centre of the item, which
    // is where Tap aims.
    grip->transform()->SetParent(remote->transform(), false);
    grip->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Tap(remote);
    EXPECT_TRUE(Held(remote));
    EXPECT_EQ(advtest::InfoLines("Remote"), 1u);
    EXPECT_EQ(advtest::InfoLines("Grip"), 0u);
}

TEST_F(Player, ASecondEggIsRefusedButItsNameIsStillLogged) {
    GameObject* egg1 = MakeItem("Egg1", "Egg", {-0.5f, 1.6f, 6}, ItemKind::Egg);
    GameObject* egg2 = MakeItem("Egg2", "Egg", {0.5f, 1.6f, 6}, ItemKind::Egg);
    Tap(egg1);
    // Read after the first tap, because gravity is still on for this egg and it has been falling
    // since it was made. The tolerance of 0.1 covers the two frames of the second tap, while a
    // taken egg would have moved about five units to the hold point.
    Vector3 at = egg2->transform()->position();
    Tap(egg2);
    EXPECT_EQ(advtest::InfoLines("fullOfEggs"), 1u);
    EXPECT_EQ(advtest::InfoLines("Egg2"), 1u);
    EXPECT_FALSE(Held(egg2));
    EXPECT_LT(Vec3::Distance(egg2->transform()->position(), at), 0.1f);
    // The log order within the step: the refusal, then the name.
    auto& lines = Log::Lines();
    auto refusal = std::find_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.message == "fullOfEggs"; });
    ASSERT_NE(refusal, lines.end());
    // A fatal check, since the next line dereferences this iterator and must not do so at the end
    // of the log.
    ASSERT_NE(refusal + 1, lines.end());
    EXPECT_EQ((refusal + 1)->message, "Egg2");
}

TEST_F(Player, ATaggedObjectWithoutItsComponentStopsThatTapOnly) {
    GameObject* bare = Make("Bare card");
    bare->SetTag("Card");
    bare->transform()->SetPosition({0, 1.6f, 6});
    // The collider makes the object hittable and the tag selects a reaction, but there is no item
    // component for that reaction to use.
    bare->AddComponent<BoxCollider>();
    Tap(bare);
    EXPECT_EQ(advtest::ErrorCount(), 1u);
    EXPECT_EQ(advtest::InfoLines("Bare card"), 0u) << "the step stopped before the name";
    // Taken out of the way because the next item is placed at the same point, where this collider
    // would compete for the ray.
    bare->SetActive(false);
    GameObject* usb = MakeItem("Usb", "Usb", {0, 1.6f, 6});
    Tap(usb);
    EXPECT_TRUE(Held(usb)) << "the next tap runs normally";
}

TEST_F(Player, TapsWorkWhilePausedAndBehindPanels) {
    GameObject* usb = MakeItem("Usb", "Usb", {0, 1.6f, 6});
    controls->Pause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // A frame stepped at time scale 0 still reads input, so the press reaches the controller
    // although game time stands still.
    Tap(usb);
    EXPECT_TRUE(Held(usb));
}

TEST_F(Player, WithoutAMainCameraATapIsAnErrorAndTheNextFrameRuns) {
    // The controller finds its camera by tag, so removing the tag is enough. The tap uses a raw
    // screen point because there is nothing to aim at.
    camera->SetTag("Untagged");
    TapScreen({10, 10});
    // The tap spans two frames, press and release. One error shows that only the press casts a
    // ray.
    EXPECT_EQ(advtest::ErrorCount(), 1u);
    runner->Step(2);
    EXPECT_EQ(advtest::ErrorCount(), 1u) << "no tap, no ray";
}

// ---- trigger reactions -----------------------------------------------------------------------------

TEST_F(Player, TriggerTagsShowTheirPanelsKickAndStopTheGame) {
    // A tag without a reaction must still finish normally and leave the game running.
    EXPECT_TRUE(Touch("Untagged"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    EXPECT_TRUE(Touch("bigDoor"));
    EXPECT_TRUE(controls->player->GetBool("kick"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(win->activeSelf());

    EXPECT_TRUE(Touch("Finish"));
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // The game is already stopped by the finish, so this also shows that the handler does not look
    // at the time scale. The last check proves only that the enemy does not start the game again.
    EXPECT_TRUE(Touch("Enemy"));
    EXPECT_TRUE(lose->activeSelf()) << "both panels end up shown";
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(Player, AMissingWinPanelStopsTheFinishReactionOnly) {
    controls->Winpanel = nullptr;
    EXPECT_FALSE(Touch("Finish"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the step stopped before the time scale";
    EXPECT_TRUE(Touch("Enemy"));
    EXPECT_TRUE(lose->activeSelf());
}

TEST_F(Player, GameOverShowsItsPanelAndStopsTheGame) {
    EXPECT_TRUE(Call(&characterControls::gameOver));
    EXPECT_TRUE(lose->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Checked only for finishing without an error; it follows gameOver, so the game is stopped
    // when it runs.
    EXPECT_TRUE(Call(&characterControls::SkipLevel));
}

// ---- panel operations ------------------------------------------------------------------------------

TEST_F(Player, PauseAndResumeShowHideThePanelWithAnInterstitialEach) {
    EXPECT_TRUE(Call(&characterControls::Pause));
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // The counts in this test are running totals since SetUp cleared the calls: 1 after Pause, 2
    // after Resume, 3 after ShowInter.
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u);
    EXPECT_TRUE(Call(&characterControls::Resume));
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 2u);
    EXPECT_TRUE(Call(&characterControls::ShowInter));
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 3u);
}

TEST_F(Player, PauseWithoutItsPanelStopsBeforeTheAdvertAndTheStop) {
    controls->PasuePanel = nullptr;
    EXPECT_FALSE(Call(&characterControls::Pause));
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 0u);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The failed Pause never reached the time scale, so it is stopped by hand to make the effect
    // of Resume visible.
    Time::SetTimeScale(0);
    EXPECT_FALSE(Call(&characterControls::Resume));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "resume runs the game before it reaches the panel";
    // Pause added no call, so this one is Resume's: its advert, like the time scale, comes before
    // the panel.
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u);
}

TEST_F(Player, TheHintIsShownAtOnceWhenAVideoIsReady) {
    Advertising::SetRewardedReady(true);
    controls->ShowHint(Ref<GameObject>(hint));
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(hintButton->activeSelf());
    EXPECT_FALSE(noVideo->activeSelf());
    // One query and one show: readiness is asked once per press, and the hint does not wait for
    // the video's answer.
    EXPECT_EQ(Services::CallCount("Ads.IsRewardedVideoAvailable"), 1u);
    EXPECT_EQ(Services::CallCount("Ads.ShowRewardedVideo"), 1u);
    runner->Step(2);  // the video's answer arrives and changes nothing
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(hintButton->activeSelf());
    EXPECT_EQ(advtest::ErrorCount(), 0u);
}

TEST_F(Player, WithoutAVideoTheNoVideoPanelShowsAndTheHintStaysHidden) {
    Advertising::SetRewardedReady(false);
    controls->ShowHint(Ref<GameObject>(hint));
    EXPECT_TRUE(noVideo->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    // The button stays, so the hint can be asked for again later.
    EXPECT_TRUE(hintButton->activeSelf());
    EXPECT_EQ(Services::CallCount("Ads.ShowRewardedVideo"), 0u);
}

TEST_F(Player, TheHintButtonBindingPassesTheHintObjectByName) {
    // Bindings find classes, methods and fields by string, so these spellings are a contract.
    // Renaming a member together with its registration breaks the lookups here.
    const ClassInfo* info = ClassRegistry::Find("characterControls");
    ASSERT_NE(info, nullptr);
    const MethodInfo* show = info->FindMethod("ShowHint");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->arity, 1);
    // The argument travels as a plain Object pointer and has to arrive as the GameObject the
    // method expects. Readiness is not set in this test, which relies on a video counting as ready
    // when a test starts.
    show->invoke(*controls, MethodArg(static_cast<Object*>(hint)));
    EXPECT_TRUE(hint->activeSelf());
    for (const char* m : {"Pause", "Resume", "Restart", "Next", "Home", "ShowInter", "gameOver", "SkipLevel"})
        EXPECT_NE(info->FindMethod(m), nullptr) << m;
    for (const char* f : {"player", "Winpanel", "Gameoverpanel", "RewardedVideoPanel", "PasuePanel", "Hint_btn"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
}

TEST_F(Player, ABindingWithoutItsHintObjectStopsAfterTheVideoStarted) {
    // The call fails on the missing hint, between starting the video and hiding the button. That
    // is why one video is counted while the button is still active.
    EXPECT_FALSE(RunGuarded(controls, "button", [&] { controls->ShowHint(nullptr); }));
    EXPECT_EQ(Services::CallCount("Ads.ShowRewardedVideo"), 1u);
    EXPECT_TRUE(hintButton->activeSelf());
    EXPECT_EQ(advtest::ErrorCount(), 1u);
}

TEST_F(Player, AVideoAnswerAfterThePlayerIsGoneReachesNothing) {
    controls->ShowHint(Ref<GameObject>(hint));
    Component::Destroy(playerObject);
    runner->Step(3);
    EXPECT_EQ(advtest::ErrorCount(), 0u);
    // Proves that the video's answer did arrive. Without this check the test would also pass if
    // the frames ended before the answer came.
    EXPECT_EQ(advtest::InfoLines("Advertising: rewarded video closed, completed"), 1u);
}

}  // namespace
