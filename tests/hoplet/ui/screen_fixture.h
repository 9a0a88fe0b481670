// Shared set-up of the screen tests: a headless 540 × 960 runner with the jumper's two canvases, a game
// manager whose services are made by hand (its own start-up stays off, so each test decides what
// opens), the input poll for the back key, the saved status loaded from an empty data folder of the
// test's own, a started sound loader and every screen built from the game's templates. Helpers click,
// press and release interface elements with the mouse, press the back key, and step until something
// holds. PlayTest adds the camera and a started game loop.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hoplet/core/game_manager.h"
#include "hoplet/core/game_status_store.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "hoplet/ui/animator_events_trigger.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/generic_popup.h"
#include "hoplet/ui/in_game_interface.h"
#include "platform/audio/audio_system.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/storage/data_paths.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/probe.h"

namespace screentest {

using namespace platform;
using namespace Hoplet;

// Clears the class-level lists the screens use, so that no test sees another's listeners.
inline void ClearScreenEvents() {
    AnimatorEventsTrigger::onStateExited.Clear();
    AssetsLoaderManager::onPopupWasClosed.Clear();
    UserInputManager::onButtonPressed.Clear();
    UserInputManager::onButtonDown.Clear();
    UserInputManager::onButtonUp.Clear();
    UserInputManager::onButtonHover.Clear();
    UserInputManager::onButtonHoverExit.Clear();
    UserInputManager::onScreenTouch.Clear();
    UserInputManager::onBeginScreenTouch.Clear();
    UserInputManager::onEndScreenTouch.Clear();
    UserInputManager::onBackButtonPressed.Clear();
}

// Journals the popup-closed event.
struct ClosedEvents {
    std::vector<std::string> names;
    void Closed(std::string name) { names.push_back(std::move(name)); }
};

class ScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartClean();
        Add<Canvas>(Make("MainCanvas"));
        Add<Canvas>(Make("PopupCanvas"))->SetSortingOrder(1);
        BuildServices();
        runner->Step(1);  // the sound loader starts: effects play from now on
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
        ClearScreenEvents();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // A folder of this test's own (the saved record lands in root_/data; ctest runs tests in parallel
    // processes), no listeners, no recorded calls or sounds, and the jumper's portrait screen.
    void StartClean() {
        root_ = ::testing::TempDir() + "hoplet-screens-" + std::to_string(::getpid()) + "-" + std::to_string(serial_++);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/data");
        DataPaths::SetOverride(root_ + "/data");
        ClearScreenEvents();
        InGameInterface::currentDistance = 0;
        Services::ClearCalls();
        AudioSystem::ClearPlayLog();
        Screen::SetSize(540, 960);
    }

    // The game manager without its start-up, and the services that start-up would make.
    virtual void BuildServices() {
        managerObject = Make("GameManager");
        manager = Add<GameManager>(managerObject);
        manager->SetEnabled(false);
        Add<UserInputManager>(managerObject);
        manager->GameStatus()->Load();
        manager->SoundLoader()->InitializeSoundManager(managerObject, 1, 1);
        loader = manager->AssetsLoader().TryGet();
        loader->PrepareGameUI();
    }

    GameObject* Built(const std::string& name) const {
        for (const auto& s : loader->builtInterfaces())
            if (s && s->name() == name) return s.TryGet();
        for (const auto& s : loader->builtPopups())
            if (s && s->name() == name) return s.TryGet();
        return nullptr;
    }
    template <class T>
    T* ScreenOf(const std::string& name) const {
        GameObject* go = Built(name);
        return go ? go->GetComponent<T>().TryGet() : nullptr;
    }
    // A descendant of a screen by name (depth first).
    static GameObject* Child(GameObject* root, const std::string& name) {
        for (Transform* t : root->transform()->children()) {
            if (t->gameObject()->name() == name) return t->gameObject();
            if (GameObject* found = Child(t->gameObject(), name)) return found;
        }
        return nullptr;
    }

    // Steps until `done` holds (true) or `limit` frames have passed (false).
    bool StepUntil(const std::function<bool()>& done, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            runner->Step(1);
        }
        return done();
    }

    // Mouse input, applied in the next frame.
    Vector2 CentreOf(GameObject* element) {
        EventSystem::UpdateLayout();
        return element->GetComponent<RectTransform>()->screenCenter();
    }
    void MouseDownOn(GameObject* element) {
        Vector2 p = CentreOf(element);
        InputState::Get().QueueMouseMove(p.x, p.y);
        InputState::Get().QueueMouseButton(0, true);
        runner->Step(1);
    }
    void MouseUp() {
        InputState::Get().QueueMouseButton(0, false);
        runner->Step(1);
    }
    void MouseUpAt(Vector2 p) {
        InputState::Get().QueueMouseMove(p.x, p.y);
        MouseUp();
    }
    void Click(GameObject* element) {
        MouseDownOn(element);
        MouseUp();
    }
    void BackKey() {
        InputState::Get().QueueKey(KeyCode::Escape, true);
        runner->Step(1);
        InputState::Get().QueueKey(KeyCode::Escape, false);
        runner->Step(1);
    }

    static int Plays(const std::string& sound) { return AudioSystem::PlayCount("Sounds/" + sound); }
    static bool Interactable(GameObject* screen) { return screen->GetComponent<CanvasGroup>()->interactable(); }

    // Shows the in-game interface and waits for its intro to end.
    InGameInterface* ShowInterface() {
        loader->LoadInterface(InterfaceType::InGameInterface);
        InGameInterface* ui = ScreenOf<InGameInterface>("InGameInterface");
        EXPECT_TRUE(StepUntil([&] { return ui->buttonsEnabledNow(); })) << "the interface's intro never ended";
        return ui;
    }
    // Opens a popup (over `controller`, or none) and waits until it takes input.
    template <class P>
    P* OpenPopup(PopupType type, GenericInterfaceController* controller = nullptr) {
        loader->LoadPopup(type, Ref<GenericInterfaceController>(controller));
        P* popup = ScreenOf<P>(ToString(type));
        EXPECT_TRUE(StepUntil([&] { return popup->buttonsEnabledNow(); })) << "the popup's intro never ended";
        return popup;
    }
    // Steps until the popup object has gone inactive (its closing ended).
    bool WaitClosed(GameObject* popup) {
        return StepUntil([&] { return !popup->activeSelf(); });
    }

    GameObject* managerObject = nullptr;
    GameManager* manager = nullptr;
    AssetsLoaderManager* loader = nullptr;
    std::string root_;
    static inline int serial_ = 0;
};

}  // namespace screentest

// ---- with the game loop ----------------------------------------------------------------------------------

#include "hoplet/level/level_manager.h"
#include "hoplet/level/player.h"
#include "platform/render/camera.h"

namespace screentest {

// ScreenTest plus what the game loop needs: "Main Camera" (orthographic, 16 units tall, at z = −10) and
// a started LevelManager. The level's templates come from the game's resources; while the game has
// none yet, from the level tests' data. Everything else (screens, sounds, texts) is the game's own.
class PlayTest : public ScreenTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        testsupport::EngineTest::SetUp();
        StartClean();
        const std::string resources = root_ + "/assets/resources";
        fs::create_directories(resources);
        const std::string game = std::string(GAMES_ASSETS_DIR) + "/resources";
        for (const char* folder : {"UI", "Loading", "Sounds", "Localization", "Sprites", "Animations"})
            fs::create_directory_symlink(game + "/" + folder, resources + "/" + folder);
        const std::string levelFolder = fs::exists(game + "/Level")
                                      ? game + "/Level"
                                      : std::string(GAMES_TESTS_DIR) + "/data/hoplet/level/resources/Level";
        fs::create_directory_symlink(levelFolder, resources + "/Level");
        Resources::SetAssetsFolder(root_ + "/assets");

        GameObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
        auto* camera = Add<Camera>(cameraObject);
        camera->orthographic = true;
        camera->orthographicSize = 8;
        Add<Canvas>(Make("MainCanvas"));
        Add<Canvas>(Make("PopupCanvas"))->SetSortingOrder(1);
        BuildServices();
        level = Add<LevelManager>(Make("LevelManager"));
        runner->Step(1);  // the sound loader and the game loop start
    }
    // What the title popup's play does, without the title: the interface, then the game loop's restart.
    InGameInterface* StartPlaying() {
        InGameInterface* ui = ShowInterface();
        level->RestartLevel();
        runner->Step(26);  // the camera's move after the restart
        return ui;
    }

    LevelManager* level = nullptr;
};

}  // namespace screentest
