// Shared fixture of the code-lock tests: a headless world with a main camera at z = −10 looking
// along +z, an empty preference store, and helpers that make the digit buttons, the lock manager
// with its scene objects, and taps at an object's place on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "adventure/codelock/button_lock_manager.h"
#include "adventure/codelock/code_lock_button.h"
#include "adventure/codelock/codepuzzlecam.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/storage/prefs.h"
#include "support/probe.h"

namespace locktest {

using namespace platform;

// Counts the play-log records whose object name equals the given one exactly, since the log was
// last cleared; two objects sharing a name are counted together.
inline int Plays(const std::string& object) {
    return static_cast<int>(std::count_if(AudioSystem::PlayLog().begin(), AudioSystem::PlayLog().end(),
                                          [&](const AudioPlayRecord& r) { return r.object == object; }));
}

inline std::shared_ptr<AudioClip> Clip(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    return clip;
}

class CodeLockTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The time scale is static state, so a value left behind by another test would change how
        // fast game time runs here.
        Time::SetTimeScale(1);
        PlayerPrefs::Reload();  // the store of this test's fresh data folder: empty
        PlayerPrefs::DeleteAll();
        camera = Make("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        grey = std::make_shared<Material>(Color{0.5f, 0.5f, 0.5f, 1});
        white = std::make_shared<Material>(Color::White());
        // Cleared last, so that the counts made by Plays start from zero in each test.
        AudioSystem::ClearPlayLog();
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        EngineTest::TearDown();
    }

    // A digit button: its tag, a box collider, a renderer, a click sound, a label child and T.
    template <class T>
    T* Button(const std::string& name, const std::string& tag, const Vector3& at, const std::string& label) {
        GameObject* go = Make(name);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        // The buttons share one white material; Greyed later compares material pointers, not
        // colours.
        go->AddComponent<MeshRenderer>()->SetMaterial(white);
        go->AddComponent<AudioSource>()->SetClip(Clip("Test/click"));
        GameObject* text = Make(name + " label");
        // With false the child keeps its local placement, so the label sits at the button's own
        // position. It has no collider and cannot catch a tap.
        text->transform()->SetParent(go->transform(), false);
        Ref<TextMesh> mesh = text->AddComponent<TextMesh>();
        mesh->SetText(label);
        // Added after the collider, renderer and sound source, so its sibling components already
        // exist; the label and grey material are then set before any frame is stepped.
        T* b = Add<T>(go);
        b->M_text = mesh;
        b->grisMaterial = grey;
        return b;
    }
    // The buttons stand two units apart with one-unit boxes, so a tap at one centre cannot land on
    // a neighbour.
    void MakeThreeButtons(const char* l1 = "1", const char* l2 = "1", const char* l3 = "1") {
        b1 = Button<buttonLock1>("Button1", "ButtonLock1", {-2, 0, 0}, l1);
        b2 = Button<buttonLock2>("Button2", "ButtonLock2", {0, 0, 0}, l2);
        b3 = Button<buttonLock3>("Button3", "ButtonLock3", {2, 0, 0}, l3);
    }

    // The manager and the objects of its unlock sequence.
    void MakeManager() {
        GameObject* lock = Make("Lock");
        manager = Add<ButtonLockManager>(lock);
        // The source gets no clip here, so a test can tell that the unlock itself assigned
        // unlockSound.
        manager->audioSource = lock->AddComponent<AudioSource>();
        manager->unlockSound = Clip("Test/unlock");
        green = std::make_shared<Material>(Color{0, 1, 0, 1});
        manager->greenMaterial = green;
        greenbtn = Make("GreenButton");
        greenbtn->AddComponent<MeshRenderer>()->SetMaterial(white);
        manager->greenbtn = Ref<GameObject>(greenbtn);
        chest = Make("Chest");
        Animator* a = chest->AddComponent<Animator>().Get();
        // The controller has the "play" parameter but no transitions: tests read the parameter,
        // not a state change.
        a->SetController(AnimatorController::FromJson(
            Json::parse(
                R"({"parameters": [{"name": "play", "type": "bool"}], "states": [{"name": "Shut"}]})"),
            "test controller"));
        chest->AddComponent<AudioSource>()->SetClip(Clip("Test/chest"));
        manager->anim = Ref<Animator>(a);
        coins = Make("Coins");
        // Hidden at first, so that finding the coins active proves the unlock sequence ran.
        coins->SetActive(false);
        manager->coins = Ref<GameObject>(coins);
        detector = Make("Detector");
        detector->transform()->SetPosition({0, -20, 0});
        // Two triggers, so that a sequence switching off just the first collider would be noticed.
        for (int i = 0; i < 2; ++i) detector->AddComponent<BoxCollider>()->SetIsTrigger(true);
        manager->puzzlecodeDetec = Ref<GameObject>(detector);
        // A plain object without a Camera component, left active: taps still go through the main
        // camera, and the unlock's hiding of it can be seen.
        puzzleCamera = Make("Puzzle Camera");
        manager->Maincam = Ref<GameObject>(camera);
        manager->codePuzzlecam = Ref<GameObject>(puzzleCamera);
    }

    static std::string Label(CodeLockButton* b) { return b->M_text->text(); }
    // Both halves must hold; a button with the grey material whose collider is still enabled does
    // not count as greyed.
    static bool Greyed(CodeLockButton* b) {
        return b->GetComponent<Renderer>()->sharedMaterial() == b->grisMaterial &&
               !b->GetComponent<BoxCollider>()->enabled();
    }

    // A press of the primary pointer at a screen point in one frame, released in the next.
    void TapScreen(const Vector2& p) {
        // The move is queued before the press, so the press frame already sees the new position.
        // The release gets a frame of its own, which makes the next tap a new press; a tap
        // therefore costs two frames.
        InputState::Get().QueueMouseMove(p.x, p.y);
        InputState::Get().QueueMouseButton(0, true);
        runner->Step(1);
        InputState::Get().QueueMouseButton(0, false);
        runner->Step(1);
    }
    void Tap(const Vector3& world) {
        // Needs an active main camera, since the result of Camera::main() is used unchecked.
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        TapScreen({s.x, s.y});
    }
    void Tap(Component* c, int times = 1) {
        for (int i = 0; i < times; ++i) Tap(c->transform()->position());
    }

    // The button and manager pointers stay null until MakeThreeButtons or MakeManager has run, so
    // a test must call the helper before using them.
    GameObject* camera = nullptr;
    std::shared_ptr<Material> grey, white, green;
    buttonLock1* b1 = nullptr;
    buttonLock2* b2 = nullptr;
    buttonLock3* b3 = nullptr;
    ButtonLockManager* manager = nullptr;
    GameObject *greenbtn = nullptr, *chest = nullptr, *coins = nullptr, *detector = nullptr,
               *puzzleCamera = nullptr;
};

}  // namespace locktest
