/*
 * Drives a GameManager frame by frame and checks the traces it leaves: components on its object,
 * recorded service calls, log lines, the notifications file and the music source. MakeScene only
 * puts the objects in place; the start-up runs with the first runner->Step, so whatever the
 * start-up should read must exist before that step. Later steps give fades and delayed answers
 * time to finish. The test that looks only at the services disables the manager first, so that no
 * start-up adds them.
 */
#include "hoplet/core/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "hoplet/level/level_test_fixture.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/services/notifications.h"
#include "platform/services/services.h"

namespace {

using Hoplet::AssetsLoaderManager;
using Hoplet::GameManager;
using Hoplet::SoundLoaderManager;
using Hoplet::TweenManager;
using leveltest::GameObject;
using leveltest::Ref;
using platform::Services;

class GameManagerTest : public leveltest::LevelTest {
protected:
    // The jumper's scene as far as the manager needs it: the two canvases and the manager's object.
    GameManager* MakeScene(const std::string& name = "GameManager") {
        // Both canvases exist before the manager does, because its start-up builds the screens
        // under them.
        Add<platform::Canvas>(Make("MainCanvas"));
        Add<platform::Canvas>(Make("PopupCanvas"));
        managerObject = Make(name);
        return manager = Add<GameManager>(managerObject);
    }
    // Index of the first recorded call `call`, or -1.
    static int CallAt(const std::string& call) {
        // The whole string must match and the first match counts: with "Ads.Initialize" recorded
        // first and "GameServices.LogIn" second, asking for the latter gives 1.
        const auto& calls = Services::Calls();
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
    // Null until the loader has added a source, so tests step the runner first and check the
    // pointer before using it.
    platform::AudioSource* MusicSource() {
        // The first source the loader adds to its host is the music's: AddMusic comes before any effect.
        auto sources = managerObject->GetComponents<platform::AudioSource>();
        return sources.empty() ? nullptr : sources.front().TryGet();
    }
    // Reads the file afresh on each call, so a list taken earlier does not change. With no file
    // yet the result is an empty array, and its size is still 0.
    nlohmann::json Notifications() {
        std::ifstream in(platform::Notifications::FilePath());
        if (!in) return nlohmann::json::array();
        return nlohmann::json::parse(in)["notifications"];
    }

    // Null until MakeScene runs. These are plain pointers that own nothing; the world holds the
    // objects.
    GameObject* managerObject = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, StartUpRunsItsStepsInOrder) {
    MakeScene();
    EXPECT_FALSE(managerObject->GetComponent<Hoplet::UserInputManager>()) << "nothing before the start";
    // One step is enough for the whole start-up; everything checked below has happened by its end.
    runner->Step(1);

    EXPECT_EQ(managerObject->scene(), &runner->world().persistentScene()) << "kept across scene loads";
    EXPECT_EQ(platform::Screen::GetSleepTimeout(), platform::SleepTimeout::NeverSleep);
    EXPECT_TRUE(managerObject->GetComponent<Hoplet::UserInputManager>());
    EXPECT_TRUE(managerObject->GetComponent<AssetsLoaderManager>());
    EXPECT_TRUE(managerObject->GetComponent<SoundLoaderManager>());
    EXPECT_EQ(Infos("Load failed "), 1u) << "first launch: no saved record";

    // Every screen built under its canvas; the title popup open.
    for (const char* screen : {"InGameInterface", "TitleScreenPopup", "PausePopup", "LevelCompletePopup"}) {
        bool built = false;
        // Walks all the world's objects because GameObject::Find does not return a screen that is
        // built but closed, as InGameInterface shows below.
        for (GameObject* go : runner->world().objects())
            if (go && go->IsAlive() && go->name() == screen) built = true;
        EXPECT_TRUE(built) << screen;
    }
    EXPECT_TRUE(GameObject::Find("TitleScreenPopup")) << "the title popup is open";
    EXPECT_FALSE(GameObject::Find("InGameInterface"));

    // The packages, in order.
    const int ads = CallAt("Ads.Initialize");
    const int login = CallAt("GameServices.LogIn");
    const int promo = CallAt("CrossPromo.Initialize");
    const int notifications = CallAt("Notifications.Initialize");
    // This one check also covers the other three calls: a missing call has index -1, so with ads
    // at 0 and no login the next comparison, 0 < -1, fails.
    ASSERT_GE(ads, 0);
    EXPECT_LT(ads, login);
    EXPECT_LT(login, promo);
    EXPECT_LT(promo, notifications);
    EXPECT_EQ(Services::CallCount("Ads.Initialize"), 1u);
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(GameManagerTest, OnAFirstLaunchTheMusicFadesInToFullVolumeLooping) {
    MakeScene();
    runner->Step(1);
    EXPECT_EQ(Plays("Music"), 1);
    platform::AudioSource* music = MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_LT(music->volume(), 0.1f) << "it starts from silence";
    // Forty more frames are enough for the fade to end, and it must end on exactly 1, not close to
    // it.
    runner->Step(40);
    EXPECT_EQ(music->volume(), 1);
    EXPECT_EQ(manager->SoundLoader()->GetFxVolume(), 1);
    EXPECT_EQ(Plays("Woosh"), 0) << "the title's opening sound comes before the loader has started";
}

TEST_F(GameManagerTest, ASavedSilentRecordStartsTheGameSilent) {
    {
        // The inner block closes the stream, so the record is fully on disk before the start-up
        // loads it.
        std::ofstream out(platform::DataPaths::FilePath("GameValues"));
        out << R"({"musicVolume": 0, "fxVolume": 0, "highScore": 42})";
    }
    MakeScene();
    runner->Step(1);
    EXPECT_EQ(Infos("Load failed "), 0u);
    EXPECT_EQ(manager->GameStatus()->FxVolume(), 0);
    EXPECT_EQ(manager->GameStatus()->MusicVolume(), 0);
    // The same number of frames brings a first launch to full volume, so a fade that ignored the
    // saved 0 would show here.
    runner->Step(40);
    ASSERT_NE(MusicSource(), nullptr);
    EXPECT_EQ(MusicSource()->volume(), 0);
    // Offering 0 reads the best score without changing it, since 0 is not higher than 42.
    EXPECT_EQ(manager->GameStatus()->UpdateHighScore(0), 42) << "the record was loaded, not replaced";
}

TEST_F(GameManagerTest, TheCrossPromotionAnswerIsLoggedOnALaterFrame) {
    MakeScene();
    runner->Step(1);
    EXPECT_EQ(Infos("True Cross-promotion ready"), 0u) << "the package answers later, not inside the call";
    runner->Step(2);
    EXPECT_EQ(Infos("True Cross-promotion ready"), 1u);

    // Called directly to see the failure answer, which the package does not give here; the log
    // line is the flag followed by the message.
    manager->PromotionInitialized(false, "no network");
    EXPECT_EQ(Infos("False no network"), 1u);
}

TEST_F(GameManagerTest, ASecondManagerDestroysItselfAndTheFirstGoesOnUntouched) {
    MakeScene();
    // Long enough for the fade to end and the cross-promotion answer to arrive, so the volume and
    // the number of calls noted below are settled.
    runner->Step(45);
    platform::AudioSource* music = MusicSource();
    ASSERT_NE(music, nullptr);
    const std::size_t callsBefore = Services::Calls().size();

    GameObject* second = Make("GameManager (1)");
    // The Ref turns false once its object is destroyed; the plain pointer must not be used after
    // the component is added.
    Ref<GameObject> secondRef(second);
    Ref<GameManager> duplicate = second->AddComponent<GameManager>();
    EXPECT_FALSE(duplicate);
    EXPECT_FALSE(secondRef) << "destroyed inside its creation handler";
    EXPECT_EQ(Warnings("GameManager (1) Has been destroyed. Another instance of Hoplet.GameManager already exists"),
              1u);
    // A start-up runs on a step, so a second one would only show after some frames have passed.
    runner->Step(10);
    EXPECT_EQ(GameManager::Instance().TryGet(), manager);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->volume(), 1);
    EXPECT_EQ(Plays("Music"), 1) << "no second start-up";
    EXPECT_EQ(Services::Calls().size(), callsBefore);
}

TEST_F(GameManagerTest, EachServiceIsAddedOnItsFirstReadAndAgainAfterItWasDestroyed) {
    MakeScene();
    manager->SetEnabled(false);  // no start-up: only the services are looked at
    EXPECT_FALSE(managerObject->GetComponent<TweenManager>());
    Ref<TweenManager> tween = manager->Tween();
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween.TryGet(), managerObject->GetComponent<TweenManager>().TryGet()) << "on the manager's own object";
    EXPECT_EQ(manager->Tween().TryGet(), tween.TryGet());

    Ref<SoundLoaderManager> sound = manager->SoundLoader();
    Ref<AssetsLoaderManager> assets = manager->AssetsLoader();
    // Destroyed at once, not at the end of a frame, so the next read of each service has to add a
    // new one.
    platform::Component::DestroyImmediate(tween.TryGet());
    platform::Component::DestroyImmediate(sound.TryGet());
    platform::Component::DestroyImmediate(assets.TryGet());
    EXPECT_TRUE(manager->Tween());
    EXPECT_TRUE(manager->SoundLoader());
    EXPECT_TRUE(manager->AssetsLoader());
    EXPECT_FALSE(tween) << "the old one is gone; a fresh one took its place";
    // Reading the service several times leaves one component, not one for each read.
    EXPECT_EQ(managerObject->GetComponents<TweenManager>().size(), 1u);

    Hoplet::GameStatusStore* status = manager->GameStatus();
    EXPECT_EQ(manager->GameStatus(), status) << "the status is made once";
    EXPECT_FALSE(status->savedProperties()) << "and nothing is loaded into it by reading it";
}

TEST_F(GameManagerTest, EachLossOfFocusSchedulesTheReminderAndRegainingItInitialisesAgain) {
    MakeScene();
    runner->Step(1);
    // The start-up has already initialised the notifications, so the checks below compare with
    // this count instead of with 0.
    const std::size_t initialised = Services::CallCount("Notifications.Initialize");
    runner->world().SendFocus(false);
    // A second loss with no return of focus in between still adds its own reminder.
    runner->world().SendFocus(false);
    nlohmann::json list = Notifications();
    ASSERT_EQ(list.size(), 2u) << "one per loss of focus, none cancelled";
    for (const auto& n : list) {
        EXPECT_EQ(n["title"], "Hoplet");
        EXPECT_EQ(n["text"], "It is time to beat your high score");
        // 24 * 60 * 60 is 86400 seconds, one day after the loss of focus.
        EXPECT_EQ(n["delaySeconds"], 24 * 60 * 60);
        EXPECT_EQ(n["smallIcon"], "");
        EXPECT_EQ(n["largeIcon"], "");
        EXPECT_EQ(n["data"], "Opened from notification");
    }
    EXPECT_EQ(Services::CallCount("Notifications.Initialize"), initialised);
    runner->world().SendFocus(true);
    EXPECT_EQ(Services::CallCount("Notifications.Initialize"), initialised + 1);
    // Coming back to the game leaves the reminders already scheduled in the file.
    EXPECT_EQ(Notifications().size(), 2u);
}

}  // namespace
