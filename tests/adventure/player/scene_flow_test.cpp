// Scene flow from launch: the boot wait, the title's buttons, and the play scenes' restart, next and
// home, with their adverts; and the items' process-wide state across scene loads.
#include <gtest/gtest.h>

#include <functional>

#include "adventure/player/egg_holder.h"
#include "adventure/player/pick_up_egg.h"
#include "adventure/player/start_scene.h"
#include "adventure/player/character_controls.h"
#include "platform/core/guard.h"
#include "platform/core/resources.h"
#include "platform/core/settings.h"
#include "platform/data/scene_manager.h"
#include "platform/services/services.h"
#include "play_scene.h"

using namespace platform;

namespace {

// Runs the scene files of the test data folder through the engine's runner and calls the button
// methods directly. A requested load is applied only at the end of a frame, so a test presses,
// steps once and then looks at the active scene, the time scale and the recorded service calls.
// Scenes are known by their place in the build list: 0 boot, 1 title, 2 and 3 the play scenes. The
// items' static state outlives a scene load, and the last tests rely on that.
class SceneFlow : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics left by an earlier test in the same process would change the egg count and the
        // pick-up flags, so they are reset here and again after the teardown.
        advtest::ResetAdventureStatics();
        Time::SetTimeScale(1);
        Resources::SetAssetsFolder(GAMES_TESTS_DIR "/data/adventure");
        // The position in this list is the build index that Start and Active work with.
        SceneManager::SetBuildList({"scenes/Boot.json", "scenes/Title.json", "scenes/Level2.json", "scenes/Level3.json"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        advtest::ResetAdventureStatics();
    }
    // Gives -1 for a scene that was started by its path and is not in the build list.
    static int Active() { return SceneManager::GetActiveScene().buildIndex; }
    // Works only in a scene with an active Player. The lookup is repeated for each press, because
    // a load replaces the object and an old pointer would dangle.
    static characterControls* Controls() { return GameObject::Find("Player")->GetComponent<characterControls>().Get(); }
    // A button press: one guarded step, as a binding runs it.
    template <class Op>
    static void Press(Op op) {
        characterControls* c = Controls();
        RunGuarded(c, "button", [c, op] { std::invoke(op, c); });
    }
    // Index of the first log line with exactly this text (or the line count).
    static std::size_t LineOf(const std::string& text) {
        // The text may be any part of a message, so a short piece such as "build index -1" is
        // enough. The line count as the result means it was not found.
        const auto& lines = Log::Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message.find(text) != std::string::npos) return i;
        return lines.size();
    }
};

// ---- boot and title --------------------------------------------------------------------------------

TEST_F(SceneFlow, BootInitialisesAdvertsAndOpensTheTitleAfterFiveSecondsOfGameTime) {
    ASSERT_TRUE(runner->Start(0));
    runner->Step(1);
    EXPECT_EQ(Services::CallCount("Ads.Initialize"), 1u) << "when the boot object starts";
    // With the step before, 295 frames at 60 a second are 4.92 s. The ten further on make 305, or
    // 5.08 s, so the five seconds fall between the two checks.
    runner->Step(294);  // 4.92 s
    EXPECT_EQ(Active(), 0);
    runner->Step(10);
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(Services::CallCount("Ads.Initialize"), 1u);
}

TEST_F(SceneFlow, TheBootWaitFollowsTheTimeScale) {
    Time::SetTimeScale(0.5f);
    ASSERT_TRUE(runner->Start(0));
    runner->Step(590);  // 9.8 s of real time, 4.9 s of game time
    EXPECT_EQ(Active(), 0);
    // 610 frames are 10.17 s of real time, which at half speed is 5.08 s of game time.
    runner->Step(20);
    EXPECT_EQ(Active(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the boot and title leave the time scale alone";
}

TEST_F(SceneFlow, ABootEnteredPausedWaitsFiveSecondsOfRealTime) {
    Time::SetTimeScale(0);
    ASSERT_TRUE(runner->Start(0));
    // The same frame counts as at normal speed, now with game time standing still.
    runner->Step(295);
    EXPECT_EQ(Active(), 0);
    runner->Step(10);
    EXPECT_EQ(Active(), 1) << "a game-time wait would never end";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(SceneFlow, PlayLoadsTheFirstPlaySceneThenAsksForAnInterstitial) {
    ASSERT_TRUE(runner->Start(1));
    // Stopped on purpose, so that a scale of 1 after the load can only have been set on the way
    // into the play scene.
    Time::SetTimeScale(0);
    GameObject::Find("Title")->GetComponent<StartScene>()->Play();
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u);
    EXPECT_TRUE(runner->world().sceneLoadPending()) << "requested before the advert, applied at the frame's end";
    EXPECT_EQ(Active(), 1);
    runner->Step(1);
    EXPECT_EQ(Active(), 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "a play scene starts running";
}

TEST_F(SceneFlow, RateAndMoreGamesGoToTheirPackages) {
    ASSERT_TRUE(runner->Start(1));
    StartScene* title = GameObject::Find("Title")->GetComponent<StartScene>().Get();
    title->RateUs();
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), 1u);

    ProjectSettings::Get().storeUrl = "https://play.google.com/store/apps/developer?id=Vornik";
    title->MoreGame();
    // The address is part of the recorded call's name, so this also checks which page was opened.
    EXPECT_EQ(Services::CallCount("Url.Open https://play.google.com/store/apps/developer?id=Vornik"), 1u);

    ProjectSettings::Get().storeUrl.clear();
    // Drops the earlier lines, so that the single warning counted below belongs to the call with
    // the empty address.
    Log::ClearCapture();
    title->MoreGame();
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 1u) << "no address: refused with a warning";
    EXPECT_EQ(advtest::ErrorCount(), 0u);

    const ClassInfo* info = ClassRegistry::Find("StartScene");
    ASSERT_NE(info, nullptr);
    // Checks that the methods can also be found by name in the class registry, apart from the
    // direct calls above.
    for (const char* m : {"Play", "RateUs", "MoreGame"}) EXPECT_NE(info->FindMethod(m), nullptr) << m;
}

// ---- play scenes -----------------------------------------------------------------------------------

TEST_F(SceneFlow, RestartWhilePausedReloadsTheSceneRunning) {
    ASSERT_TRUE(runner->Start(2));
    Press(&characterControls::Pause);
    ASSERT_TRUE(GameObject::Find("PasuePanel"));
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Forgets the calls made so far, so the count below covers the restart alone.
    Services::ClearCalls();
    Press(&characterControls::Restart);
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u);
    EXPECT_TRUE(runner->world().sceneLoadPending());
    runner->Step(1);
    EXPECT_EQ(Active(), 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameObject::Find("PasuePanel")) << "the pause panel went with the old scene";
}

TEST_F(SceneFlow, NextLoadsTheFollowingSceneWithoutAnAdvertAndTheRunningTitleAfterTheLast) {
    ASSERT_TRUE(runner->Start(2));
    Press(&characterControls::Next);
    runner->Step(1);
    EXPECT_EQ(Active(), 3);
    // Scene 3 is the last in the list. The press has to lead to index 1 and not to the boot at 0,
    // and has to set the time running again as well.
    Time::SetTimeScale(0);  // the win panel is up
    Press(&characterControls::Next);
    runner->Step(1);
    EXPECT_EQ(Active(), 1) << "after the last play scene: the title";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "its items turn";
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 0u);
    EXPECT_EQ(advtest::ErrorCount(), 0u);
}

TEST_F(SceneFlow, HomeFromAStoppedGameLoadsTheBootSceneAsksForAnInterstitialAndRunsAgain) {
    ASSERT_TRUE(runner->Start(3));
    Press(&characterControls::gameOver);
    Press(&characterControls::Home);
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u);
    runner->Step(1);
    EXPECT_EQ(Active(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the boot and the title run";
    // The boot's wait begins anew: 294 frames are 4.9 s, and ten more carry it past five.
    runner->Step(294);
    EXPECT_EQ(Active(), 0) << "five seconds of game time";
    runner->Step(10);
    EXPECT_EQ(Active(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SceneFlow, TheLoadIsRequestedBeforeTheInterstitial) {
    // In a scene outside the build list the reload request fails with an error; that error comes
    // before the advert's line, which shows the order of the two calls.
    ASSERT_TRUE(runner->Start(GAMES_TESTS_DIR "/data/adventure/scenes/Level3.json"));
    ASSERT_EQ(Active(), -1);
    Log::ClearCapture();
    Press(&characterControls::Restart);
    std::size_t load = LineOf("build index -1");
    std::size_t advert = LineOf("Advertising: show interstitial");
    EXPECT_LT(load, advert);
    // A missing advert line would give an index equal to the line count and fail here. A missing
    // load error would fail the comparison above in the same way.
    EXPECT_LT(advert, Log::Lines().size());
}

// ---- process-wide item state -----------------------------------------------------------------------

TEST_F(SceneFlow, EggsDeliveredBeforeARestartStillCount) {
    ASSERT_TRUE(runner->Start(2));
    // Takes and delivers eggs 1 to n without a step in between, so the per-frame check sees only
    // the total. The scene has to hold at least n eggs with these names.
    auto deliver = [](int n) {
        Collider* trigger = nullptr;
        for (int i = 1; i <= n; ++i) {
            GameObject* egg = GameObject::Find("Egg " + std::to_string(i)).Get();
            egg->GetComponent<PickUpEgg>()->PickUpCake();
            trigger = egg->GetComponents<BoxCollider>()[0].Get();
            GameObject::Find("Nest")->GetComponent<EggHolder>()->OnTriggerEnter(trigger);
        }
    };
    deliver(3);
    EXPECT_EQ(EggHolderStatics::Count(), 3);
    Press(&characterControls::Restart);
    runner->Step(1);
    EXPECT_TRUE(GameObject::Find("Egg 1")) << "a fresh scene";
    EXPECT_EQ(EggHolderStatics::Count(), 3);
    // The fresh scene has its eggs 1 to 3 again; with the three kept from before they make six,
    // and the next frame's check releases the key card.
    deliver(3);
    runner->Step(1);
    EXPECT_EQ(advtest::InfoLines("compleet"), 1u);
    EXPECT_TRUE(GameObject::Find("KeyCard")->transform()->GetChild(1)->gameObject()->activeSelf());

    // After the key card the count is 7: a restart never brings it out again.
    Press(&characterControls::Restart);
    runner->Step(1);
    deliver(6);
    runner->Step(2);
    // Seven plus six. The count only rises from 7, so it is never at six when the check runs.
    EXPECT_EQ(EggHolderStatics::Count(), 13);
    EXPECT_FALSE(GameObject::Find("KeyCard")->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(SceneFlow, AnEggStillHeldWhenTheSceneIsLeftKeepsTheHandsFull) {
    ASSERT_TRUE(runner->Start(2));
    GameObject::Find("Egg 1")->GetComponent<PickUpEgg>()->PickUpCake();
    Press(&characterControls::Restart);
    runner->Step(1);
    // The flag is static and the egg that cleared it went with the old scene, so nothing sets it
    // back.
    EXPECT_FALSE(PickUpEgg::check);
    // Refused although egg 2 is a new object: the pick-up looks at the shared flag and logs that
    // the hands are full.
    GameObject::Find("Egg 2")->GetComponent<PickUpEgg>()->PickUpCake();
    EXPECT_EQ(advtest::InfoLines("fullOfEggs"), 1u);
}

}  // namespace
