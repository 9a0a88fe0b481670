// Test support for the jumper's level: a resources folder holding the level's test templates
// (tests/data/hoplet/level/resources) and the game's own sounds, a data folder of the test's own, the
// scene objects the level expects ("Main Camera", the two canvases), and helpers to drive a run.
//
// LevelTest gives the parts: the camera (orthographic, 16 units tall, at (0, 0, −10), looking along +z,
// on a 540 × 960 screen: the view spans x −4.5..4.5 and y −8..8 on the plane z = 0), the resources and
// a fresh random stream. LoopTest adds the game loop as the jumper's scene has it: a GameManager whose
// start-up does not run (its component is disabled, so it only serves its services), the screens built
// and the in-game interface shown, and a LevelManager that has started.
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "hoplet/core/game_manager.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/level/corn.h"
#include "hoplet/level/cylinder.h"
#include "hoplet/level/level_builder.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/level/level_obstacles.h"
#include "hoplet/level/player.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/in_game_interface.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/storage/data_paths.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/probe.h"

namespace leveltest {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

class LevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        namespace fs = std::filesystem;
        // A folder of this test's own: ctest runs tests in parallel processes.
        root_ = ::testing::TempDir() + "hoplet-level-" + std::to_string(::getpid()) + "-" + std::to_string(serial_++);
        fs::remove_all(root_);
        const std::string resources = root_ + "/assets/resources";
        fs::create_directories(resources);
        const std::string data = std::string(GAMES_TESTS_DIR) + "/data/hoplet/level/resources";
        for (const char* folder : {"Level", "UI", "Loading"})
            fs::create_directory_symlink(data + "/" + folder, resources + "/" + folder);
        fs::create_directory_symlink(std::string(GAMES_ASSETS_DIR) + "/resources/Sounds", resources + "/Sounds");
        platform::Resources::SetAssetsFolder(root_ + "/assets");
        fs::create_directories(root_ + "/data");
        platform::DataPaths::SetOverride(root_ + "/data");
        platform::Random::InitState(20240601);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // "Main Camera": orthographic, 16 units tall, at (0, y, −10).
    platform::Camera* MakeCamera(float y = 0) {
        GameObject* go = Make("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(Vector3(0, y, -10));
        auto* cam = Add<platform::Camera>(go);
        cam->orthographic = true;
        cam->orthographicSize = 8;
        return cam;
    }

    static int Plays(const std::string& sound) { return platform::AudioSystem::PlayCount("Sounds/" + sound); }
    static std::size_t Infos(const std::string& text) { return platform::Log::Count(platform::LogLevel::Info, text); }
    static std::size_t Warnings(const std::string& text) {
        return platform::Log::Count(platform::LogLevel::Warning, text);
    }

    // Frames of the fixed 1/60 s for `seconds`, rounded to the nearest frame.
    void StepSeconds(double seconds) { runner->Step(static_cast<int>(std::lround(seconds * 60.0))); }

    std::string root_;
    static inline int serial_ = 0;
};

// The game loop as the jumper's scene holds it, started, with the in-game interface on screen.
class LoopTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        camera = MakeCamera();
        Add<platform::Canvas>(Make("MainCanvas"));
        Add<platform::Canvas>(Make("PopupCanvas"));

        GameObject* managerObject = Make("GameManager");
        manager = Add<Hoplet::GameManager>(managerObject);
        manager->SetEnabled(false);  // serves its services; its start-up does not run
        manager->GameStatus()->Load();
        manager->SoundLoader()->InitializeSoundManager(managerObject, 1, 1);
        manager->AssetsLoader()->PrepareGameUI();

        level = Add<Hoplet::LevelManager>(Make("LevelManager"));
        runner->Step(1);  // starts: the level is built, the title idle begins
        player = FindAny<Hoplet::Player>();  // hidden during the title idle
        corn = FindAny<Hoplet::Corn>();
        builder = level->GetComponent<Hoplet::LevelBuilder>().TryGet();
        obstacles = level->GetComponent<Hoplet::LevelObstacles>().TryGet();
        cylinder = runner->world().FindObjectOfType<Hoplet::Cylinder>();
    }

    // What the title popup's play does: the interface on screen, then the game loop's restart.
    void ShowInterfaceAndRestart() {
        manager->AssetsLoader()->LoadInterface(Hoplet::InterfaceType::InGameInterface);
        level->RestartLevel();
        ui = runner->world().FindObjectOfType<Hoplet::InGameInterface>();
    }

    // One charged jump, released at once, and the frames until its landing has been reported.
    void JumpAndLand(float tapTime) {
        level->PrepareJump();
        level->UpdateJumpCharge(tapTime);
        level->Jump(tapTime);
        runner->Step(26);  // 0.4 s of move, then the completion one frame after the landing step
    }

    Transform* CameraTransform() const { return camera->transform(); }
    float SpawnLine() const { return obstacles->GetYPozObstacle()->position().y; }
    std::string CounterText() const { return ui->counterText->text(); }
    bool CounterShown() const { return ui->counterText->gameObject()->activeSelf(); }
    bool BoxColliderOn() const { return player->GetComponent<platform::BoxCollider>()->enabled(); }
    bool PopupShown(const std::string& name) const {
        Ref<GameObject> popup = GameObject::Find(name);
        return static_cast<bool>(popup);
    }

    platform::Camera* camera = nullptr;
    Hoplet::GameManager* manager = nullptr;
    Hoplet::LevelManager* level = nullptr;
    Hoplet::Player* player = nullptr;
    Hoplet::LevelBuilder* builder = nullptr;
    Hoplet::LevelObstacles* obstacles = nullptr;
    Hoplet::Cylinder* cylinder = nullptr;
    Hoplet::Corn* corn = nullptr;
    Hoplet::InGameInterface* ui = nullptr;
};

}  // namespace leveltest
