// Player: the jumper's character, a behaviour on the template "Level/Player".
//
// The character clings to one of the two walls, its look mirrored by the wall: (1, 1, 1) on the right,
// (−1, 1, 1) on the left. While sliding it moves down its own y axis at 1 unit per second of game time.
// JumpAcross flips it to the other wall and moves it, in 0.4 s, to 1 unit inside that wall and
// 1 + 5 × the charge higher than where it took off, at depth 0; the arrival reports the landing to the
// game loop. Every trigger contact begun with an object whose name contains "Corn" hands the corn to
// the game loop; any other is lethal (a death sound, the box collider off, the run ends). Die turns the
// death pivot a quarter turn in 0.2 s, then lets the body fall under gravity. ResetPlayer puts it back
// on the left wall, shown, frozen and with its box collider on.
//
// The template supplies the five public parts, a box collider (its only collider) and a rigid body. The
// jump and death feathers are copies of "Level/Feathers" and "Level/FeathersDeath" made at the scene
// root on first use and never destroyed; each is moved to the character whenever it is shown.
//
// Main thread only; the game loop and the tween manager's completions drive it.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class Animator;
class ClassBuilder;
}  // namespace platform

namespace Hoplet {

class Player : public platform::MonoBehaviour {
public:
    // Parts set in the template.
    platform::Ref<platform::Transform> playerToMirror;    // mirrored left to right by the wall
    platform::Ref<platform::Animator> playerAnimator;     // "FlyLeft", "FlyRight", "PushLeft", "PushRight"
    platform::Ref<platform::Transform> chickenFaceToScale;  // squashed across while a jump is charged
    platform::Ref<platform::GameObject> bubble;           // shown while the corn protects the character
    platform::Ref<platform::GameObject> forDeath;         // turns a quarter turn at the death

    // Operations of the game loop.
    void SetVisible(bool visible);
    void PlayFlyAnimation();
    void SquashFace(float tapTime);
    void JumpAcross(float tapTime, const platform::Ref<platform::Transform>& bottomRight,
                    const platform::Ref<platform::Transform>& bottomLeft);
    void Die();
    void ResetPlayer();
    void SetColliderEnabled(bool enabled);
    void SetSliding(bool slide);
    void ShowBubble(bool show);

    // Used by the character itself.
    void SetMirrorRight();
    void SetMirrorLeft();
    void ResetFaceScale();
    void ShowFeathers(bool show);
    void ShowDeathFeathers(bool show);
    void FreezeBody();

    // Read-outs for the tests and the dump.
    bool IsSliding() const { return sliding; }
    bool IsOnRightWall() const { return onRightWall; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);

private:
    platform::Ref<platform::GameObject> GetFeathers();
    platform::Ref<platform::GameObject> GetDeathFeathers();
    // Completion of the jump move.
    void Landed();
    // Completion of the death turn.
    void StartFalling();

    bool sliding = false;
    bool onRightWall = false;
    platform::Ref<platform::GameObject> feathers;
    platform::Ref<platform::GameObject> deathFeathers;
};

}  // namespace Hoplet
