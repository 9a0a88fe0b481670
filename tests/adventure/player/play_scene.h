// Shared fixture for the adventure's player and item tests: a fresh headless world with a main camera,
// a hold point in front of it, and helpers that make items, receivers and taps. The process-wide
// statics of the items (the two hands-free flags and the egg count) are put back to their start values
// before every test, since no scene load resets them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "adventure/player/egg_holder.h"
#include "adventure/player/pick_up_controller.h"
#include "adventure/player/pick_up_egg.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/auto_rotate.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "support/probe.h"

// The egg count is private to EggHolder; tests reach it through this friend.
struct EggHolderStatics {
    static std::int32_t& Count() { return EggHolder::eggCount; }
};

namespace advtest {

using namespace platform;

inline void ResetAdventureStatics() {
    PickUpController::check = true;
    PickUpEgg::check = true;
    EggHolderStatics::Count() = 0;
}

// Exact information lines (the trace lines are whole messages, e.g. an object's name).
inline std::size_t InfoLines(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(Log::Lines().begin(), Log::Lines().end(), [&](const LogLine& l) {
        return l.level == LogLevel::Info && l.message == text;
    }));
}

inline std::size_t ErrorCount() {
    return static_cast<std::size_t>(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                                                  [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

// Sounds started by sources on the object with this name.
inline int PlaysOn(const std::string& objectName) {
    return static_cast<int>(std::count_if(AudioSystem::PlayLog().begin(), AudioSystem::PlayLog().end(),
                                          [&](const AudioPlayRecord& r) { return r.object == objectName; }));
}

inline std::shared_ptr<AnimatorController> Controller(const char* json) {
    return AnimatorController::FromJson(Json::parse(json), "test controller");
}

enum class ItemKind { Controller, Egg };

class PlaySceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAdventureStatics();
        Time::SetTimeScale(1);
        camera = Make("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 1.6f, 0});
        camera->AddComponent<Camera>();
        hold = Make("HoldPoint");
        hold->transform()->SetParent(camera->transform(), false);
        hold->transform()->SetLocalPosition({0.3f, -0.4f, 1.0f});
        hold->transform()->SetLocalRotation(Quat::Euler(0, 30, 0));
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetAdventureStatics();
    }

    // An audio source with a clip of its own, so that its plays show in the audio log.
    static AudioSource* AddSound(GameObject* go) {
        auto* s = go->AddComponent<AudioSource>().TryGet();
        auto clip = std::make_shared<AudioClip>();
        clip->path = "Test/" + go->name();
        s->SetClip(clip);
        return s;
    }

    // A carryable item resting in the world: a body, its pick-up sound, `boxes` box colliders, a mesh
    // renderer and the item component. With two boxes the first is a trigger (it stays on while the
    // item is carried and meets the receivers) and the second is solid (switched off while carried, so
    // the items stacked on the hold point do not push each other about).
    GameObject* MakeItem(const std::string& name, const std::string& tag, const Vector3& position,
                         ItemKind kind = ItemKind::Controller, int boxes = 2) {
        GameObject* go = Make(name);
        go->SetTag(tag);
        go->transform()->SetPosition(position);
        go->AddComponent<Rigidbody>();
        AddSound(go);
        for (int i = 0; i < boxes; ++i) {
            auto box = go->AddComponent<BoxCollider>();
            box->SetSize({0.4f, 0.4f, 0.4f});
            box->SetIsTrigger(boxes > 1 && i == 0);
        }
        go->AddComponent<MeshRenderer>();
        if (kind == ItemKind::Controller)
            go->AddComponent<PickUpController>()->theDest = Ref<GameObject>(hold);
        else
            go->AddComponent<PickUpEgg>()->theDest = Ref<GameObject>(hold);
        return go;
    }

    // The scene objects the remote wakes: the drone (animator and sound disabled) and two spheres.
    void MakeDroneAndSpheres() {
        drone = Make("Drone100 (1)");
        drone->AddComponent<Animator>()->SetEnabled(false);
        AddSound(drone)->SetEnabled(false);
        for (GameObject** s : {&sphere1, &sphere2}) {
            *s = Make(s == &sphere1 ? "Sphere_1" : "Sphere_2");
            (*s)->AddComponent<AutoRotate>()->SetEnabled(false);
        }
    }

    static Ref<BoxCollider> Box(GameObject* go, std::size_t i) { return go->GetComponents<BoxCollider>().at(i); }
    bool Held(GameObject* item) const { return item->transform()->parentPtr() == hold->transform(); }

    // A press of the primary pointer at a screen point in one frame, released in the next.
    void TapScreen(const Vector2& p) {
        InputState::Get().QueueMouseMove(p.x, p.y);
        InputState::Get().QueueMouseButton(0, true);
        runner->Step(1);
        InputState::Get().QueueMouseButton(0, false);
        runner->Step(1);
    }
    Vector2 ScreenPointOf(const Vector3& world) const {
        Vector3 s = camera->GetComponent<Camera>()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Tap(GameObject* go) { TapScreen(ScreenPointOf(go->transform()->position())); }

    GameObject* camera = nullptr;
    GameObject* hold = nullptr;
    GameObject* drone = nullptr;
    GameObject* sphere1 = nullptr;
    GameObject* sphere2 = nullptr;
};

}  // namespace advtest
