// ButtonLockManager: opens the code lock when the three stored digits are 6, 2, 8.
//
// At start it deletes the lock's preference keys, in the order "buttonlock1", "buttonlock3",
// "buttonlock2", "unlockbtnlock", so every visit begins closed with no digit stored; then it takes every
// box collider of `puzzlecodeDetec`. Each frame it reads the integers under "buttonlock1" ..
// "buttonlock3" (0 when absent) — the digits the buttons stored, not what their labels show — and, the
// first time they equal the solution position by position, runs the unlock sequence once: `greenbtn`
// turns green, "true" is stored under "unlockbtnlock" (which greys the buttons out), the unlock sound
// plays, `anim` gets "play" and its object's sound plays, `coins` appear, the detector colliders go
// off, and the view goes back to `Maincam` (then `codePuzzlecam` is hidden).
//
// A missing scene value stops the frame's step with an error; since the lock is marked open only
// part-way through the sequence, a sequence stopped before that point is tried again next frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"

class ButtonLockManager : public platform::MonoBehaviour {
public:
    std::shared_ptr<platform::Material> greenMaterial;
    platform::Ref<platform::GameObject> greenbtn;
    std::shared_ptr<platform::AudioClip> unlockSound;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::Animator> anim;  // its object also carries the audio source that plays
    platform::Ref<platform::GameObject> puzzlecodeDetec;
    platform::Ref<platform::GameObject> Maincam;
    platform::Ref<platform::GameObject> codePuzzlecam;
    platform::Ref<platform::GameObject> coins;

    // The keys deleted at start, in the order they are deleted.
    static constexpr std::array<const char*, 4> kKeysClearedAtStart{"buttonlock1", "buttonlock3",
                                                                    "buttonlock2", "unlockbtnlock"};

    void Start() override;
    void Update() override;

    // Whether the lock is still closed (the unlock sequence has not cleared it).
    bool closed() const { return playSound; }

    static void Describe(platform::ClassBuilder& c);

private:
    void Unlock();

    std::array<std::int32_t, 3> enteredCode{};
    std::array<std::int32_t, 3> solutionCode{};
    bool playSound = true;
    std::vector<platform::Ref<platform::BoxCollider>> detectorColliders;
};
