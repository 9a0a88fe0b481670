// characterControls: the player of every play scene — the tap that picks items up, the trigger
// contacts that win, lose or kick, and the operations the panels' buttons call.
//
// When the player object is created the time scale is set to 1, so every play scene (first entry,
// restart, next scene) starts running. Each frame, a press of the primary pointer casts a ray from the
// main camera through it, up to 100 units on the default ray layers; the hit object (the rigid body's
// object, else the collider's) is tested against six item tags, each an independent test, and a match
// calls the item's PickUpCake() and logs the object's name. This runs at any time scale and ignores
// on-screen buttons. The player never puts an item down; receivers take items out of the hands.
//
// Trigger contacts, independent tests in order: "Finish" shows the win panel and stops the game
// (time scale 0); "bigDoor" sets the player animator's bool "kick"; "Enemy" shows the game-over panel
// and stops the game. No operation hides the win or game-over panel.
//
// Scene loads are requested (they happen at the end of the frame); the interstitial that follows a
// load request in the same operation is still asked for. A missing panel, animator or camera stops
// the step with an error; the next frame runs normally.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class characterControls : public platform::MonoBehaviour {
public:
    // All set in the scene, never written at run time.
    platform::Ref<platform::Animator> player;          // has the bool "kick"
    platform::Ref<platform::GameObject> Winpanel;      // inactive until shown
    platform::Ref<platform::GameObject> Gameoverpanel;
    platform::Ref<platform::GameObject> RewardedVideoPanel;  // shown when no rewarded video is ready
    platform::Ref<platform::GameObject> PasuePanel;
    platform::Ref<platform::GameObject> Hint_btn;

    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;

    void Pause();
    void Resume();
    void Restart();
    void Next();
    void Home();
    void ShowInter();
    void ShowHint(platform::Ref<platform::GameObject> hint);
    void gameOver();
    void SkipLevel();

    static void Describe(platform::ClassBuilder& c);

protected:
    void Awake() override;

private:
    void OnHintVideoClosed(bool completed);
};
