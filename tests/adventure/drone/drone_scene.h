// Shared fixture of the drone-chain tests: a headless world with the checker (Remot) at the origin,
// its two animators, and the named objects the chain looks up — the two drones, the two doors, the
// sensors, the moving plank and the three parts, all far outside the checker's spheres unless a test
// moves them in. Frames are a quarter of a second, so the chain's waits are whole frame counts
// (2 s = 8 frames, 3 s = 12, 9 s = 36; 2.3 s elapses in the 10th frame).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "adventure/drone/movable_obs.h"
#include "adventure/drone/remot.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/probe.h"

namespace dronetest {

using namespace platform;

inline constexpr float kFrame = 0.25f;
inline constexpr int kArmed = 9;      // the chain's layer for armed parts, seen by both checks here
inline constexpr int kSightOnly = 8;  // a layer only the sight check sees here

inline const Color kGreen{0, 1, 0, 1};
inline const Color kGrey{0.5f, 0.5f, 0.5f, 1};

inline int Frames(float seconds) {
    return static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
}

// Information lines that are exactly `text` (the trace lines are whole object names).
inline std::size_t InfoLines(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(Log::Lines().begin(), Log::Lines().end(),
                      [&](const LogLine& l) { return l.level == LogLevel::Info && l.message == text; }));
}
inline std::size_t ErrorLines(const std::string& text) {
    return Log::Count(LogLevel::Error, text);
}

// Sounds started by sources on objects with this name.
inline int Plays(const std::string& object) {
    return static_cast<int>(std::count_if(AudioSystem::PlayLog().begin(), AudioSystem::PlayLog().end(),
                                          [&](const AudioPlayRecord& r) { return r.object == object; }));
}

inline const char* kPlayController = R"({
    "parameters": [{"name": "play", "type": "bool"}],
    "states": [{"name": "Idle"}, {"name": "Playing"}],
    "transitions": [{"from": "Idle", "to": "Playing", "conditions": [{"parameter": "play"}]}]})";

inline const std::string kEmptyNameLookup = "No active game object named \"\" was found.";

class DroneChainTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(1);
        runner->SetFrameTime(kFrame);

        checker = Make("Checker");
        remot = Add<Remot>(checker);
        remot->sightRange = 10;
        remot->attackRange = 3;
        remot->Box = LayerMask(LayerBit(kSightOnly) | LayerBit(kArmed));
        remot->BoxOpen = LayerMask(LayerBit(kArmed));
        eye = Animated(Make("Eye"));
        jaw = Animated(Make("Jaw"));
        remot->Animation1 = Ref<Animator>(eye);
        remot->Animation2 = Ref<Animator>(jaw);
        red = std::make_shared<Material>(Color{1, 0, 0, 1});
        red->name = "red";
        remot->red = red;

        drone1 = Make("Drone100 (1)");
        drone2 = Make("Drone100 (2)");
        bigDoor = Make("BigDoor (1)");
        Sound(bigDoor);
        Animated(bigDoor);
        door = Make("Door");
        Sound(door);
        Animated(door);
        sansors = Make("sansors");
        Animated(sansors);
        wood = Make("MovingWood");
        wood->transform()->SetPosition({100, 0, 0});
        plank = Add<MovableObs>(wood);
        plank->SetEnabled(false);
        part779 = Piece("Part779", "Untagged", {40, 0, 0}, 0);
        part428 = Piece("Part428", "Untagged", {40, 0, 10}, 0);
        part550 = Piece("Part550", "Untagged", {40, 0, 20}, 0);
        AudioSystem::ClearPlayLog();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
    }

    static Animator* Animated(GameObject* go) {
        Animator* a = go->AddComponent<Animator>().Get();
        a->SetController(AnimatorController::FromJson(Json::parse(kPlayController), "test controller"));
        return a;
    }
    static AudioSource* Sound(GameObject* go) {
        AudioSource* s = go->AddComponent<AudioSource>().Get();
        auto clip = std::make_shared<AudioClip>();
        clip->path = "Test/" + go->name();
        s->SetClip(clip);
        return s;
    }
    // A box or part: a unit box collider, a grey renderer, a sound and (by default) an inactive
    // first child.
    GameObject* Piece(const std::string& name, const std::string& tag, const Vector3& at, int layer = kArmed,
                      bool withChild = true, int colliders = 1) {
        GameObject* go = Make(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        for (int i = 0; i < colliders; ++i) go->AddComponent<BoxCollider>();
        go->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(kGrey));
        Sound(go);
        if (withChild) {
            GameObject* child = Make(name + " light");
            child->transform()->SetParent(go->transform(), false);
            child->SetActive(false);
        }
        return go;
    }
    GameObject* BoxAt(const std::string& name, const std::string& tag, const Vector3& at = {1, 0, 0}) {
        return Piece(name, tag, at);
    }
    static Color MainColour(GameObject* go) {
        return go->GetComponent<Renderer>()->sharedMaterial()->color();
    }
    static Color Emission(GameObject* go) {
        return go->GetComponent<Renderer>()->sharedMaterial()->GetColor("_EmissionColor");
    }
    static bool Green(GameObject* go) { return MainColour(go) == kGreen && Emission(go) == kGreen; }
    static bool Done(GameObject* go) { return go->CompareTag("Untagged") && go->layer() == 0; }
    static bool FirstChildShown(GameObject* go) {
        return go->transform()->GetChild(0)->gameObject()->activeSelf();
    }
    static bool Playing(GameObject* go) { return go->GetComponent<Animator>()->GetBool("play"); }
    std::size_t Routines() { return runner->world().routineCount(); }

    GameObject* checker = nullptr;
    Remot* remot = nullptr;
    Animator* eye = nullptr;  // Animation1
    Animator* jaw = nullptr;  // Animation2
    std::shared_ptr<Material> red;
    GameObject *drone1 = nullptr, *drone2 = nullptr, *bigDoor = nullptr, *door = nullptr, *sansors = nullptr;
    GameObject* wood = nullptr;
    MovableObs* plank = nullptr;
    GameObject *part779 = nullptr, *part428 = nullptr, *part550 = nullptr;
};

}  // namespace dronetest
